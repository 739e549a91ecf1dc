// The tests' message pump: waits that keep this thread's windows answering.
#pragma once

#include <windows.h>

#include <functional>

namespace testing_support {

// Handles this thread's messages until pred() holds; false after timeoutMs.
bool PumpUntil(const std::function<bool()>& pred, DWORD timeoutMs = 5000);

// Handles the messages waiting now, those this thread posted before the call
// included, and returns once the queue is empty.
void PumpWaiting();

}  // namespace testing_support
