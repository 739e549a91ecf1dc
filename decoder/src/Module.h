// The server module: its instance handle and the counts that decide
// DllCanUnloadNow.
#pragma once

#include <windows.h>

namespace module {

HINSTANCE Instance();
void AddObject();
void RemoveObject();

}  // namespace module
