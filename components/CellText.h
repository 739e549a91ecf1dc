// Texts that the report list and the folder picker compute without a window.
#pragma once

#include <windows.h>

#include <string>

// A number as a cell text: with a precision below 0 "%f" without its trailing
// zeros and point (2.5, 3, 0), else "%.<precision>f".
std::wstring FormatCellDouble(double value, int precision);

// Copies src (NULL means none) into dst of `capacity` characters. A path that
// does not fit whole leaves dst empty and gives FALSE: a cut path would name
// another folder.
bool CopyPathBounded(WCHAR* dst, size_t capacity, LPCWSTR src);
