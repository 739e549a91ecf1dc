// The program's entry point: hands over to the application object. Alone in
// its file, so that only programs (not test programs) take it from the library.
#include "WinApp.h"

namespace {

// The command line after the program's own name.
LPTSTR CommandLineArguments()
{
    LPTSTR p = ::GetCommandLine();
    if (*p == TEXT('"')) {
        for (++p; *p && *p != TEXT('"'); ++p) {
        }
        if (*p == TEXT('"'))
            ++p;
    } else {
        while (*p && *p != TEXT(' ') && *p != TEXT('\t'))
            ++p;
    }
    while (*p == TEXT(' ') || *p == TEXT('\t'))
        ++p;
    return p;
}

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR /*lpCmdLine*/, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, CommandLineArguments(), nCmdShow);
}
