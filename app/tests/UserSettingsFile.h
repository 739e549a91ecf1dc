// The test user's "Config.ini" as Quillary keeps it, for the window tests and
// the benchmarks that drive Quillary: written before the program starts.
#pragma once

#include <string>

namespace testing_support {

// Application data + "\Quillary\Config.ini"; empty when the folder is unknown.
std::wstring SettingsFile();
// Writes it with these bytes, making its folder first; whether it was written.
bool WriteSettingsBytes(const std::string& bytes);
// Writes it with this text as Quillary keeps it (UTF-16 with its mark).
bool WriteSettingsText(const std::wstring& iniText);

}  // namespace testing_support
