// Shared bits of the core's tests: readable failure output for the strings.
#pragma once

#include "FrameworkCore.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

inline void PrintTo(const CStringA& s, std::ostream* os) { *os << '"' << s.GetString() << '"'; }
inline void PrintTo(const CStringW& s, std::ostream* os) {
    *os << "L\"";
    for (int i = 0; i < s.GetLength(); ++i) {
        wchar_t c = s[i];
        if (c >= 0x20 && c < 0x7F)
            *os << static_cast<char>(c);
        else
            *os << "\\x" << std::hex << static_cast<unsigned>(c) << std::dec;
    }
    *os << '"';
}

// Runs body, expecting it to throw the framework exception E (by pointer), and frees it.
template <class E, class F>
bool ThrowsFx(F body) {
    try {
        body();
    } catch (E* e) {
        e->Delete();
        return true;
    } catch (CException* e) {
        e->Delete();
    }
    return false;
}
