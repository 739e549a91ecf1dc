/*
 * Formats numbers for cells and copies paths into fixed buffers, measuring each text before
 * writing it.
 */
#include "CellText.h"

#include <cstdio>
#include <cwchar>
#include <vector>

std::wstring FormatCellDouble(double value, int precision)
{
    char format[32];
    if (precision < 0)
        std::snprintf(format, sizeof format, "%%f");
    else
        std::snprintf(format, sizeof format, "%%.%df", precision);
    // Only measures: "%f" of 1e300 takes over 300 characters.
    const int n = std::snprintf(nullptr, 0, format, value);
    if (n <= 0) return std::wstring();
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::snprintf(buf.data(), buf.size(), format, value);
    std::wstring text(buf.begin(), buf.begin() + n);  // digits, sign and point only
    // The point stops the zero stripping, so 10.000000 ends as 10, not 1.
    if (precision < 0) {
        while (!text.empty() && text.back() == L'0') text.pop_back();
        while (!text.empty() && text.back() == L'.') text.pop_back();
    }
    return text;
}

bool CopyPathBounded(WCHAR* dst, size_t capacity, LPCWSTR src)
{
    if (!dst || capacity == 0) return false;
    dst[0] = L'\0';
    if (!src) return true;
    // A length equal to capacity leaves no room for the terminator.
    const size_t len = wcsnlen(src, capacity);
    if (len >= capacity) return false;
    wmemcpy(dst, src, len + 1);
    return true;
}
