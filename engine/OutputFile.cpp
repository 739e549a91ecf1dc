#include "OutputFile.h"

#include "PathsAndChoices.h"

#include <fcntl.h>
#include <io.h>

void (*g_pfnBeforeOutputCreate)(LPCWSTR pszPath) = NULL;

namespace {

constexpr int MAX_NAME_TRIES = 100;  // names taken one after the other: give up rather than loop

// A C stream over a new file's handle, or NULL (the handle closed then).
FILE* StreamOver(HANDLE hFile)
{
    const int fd = _open_osfhandle(intptr_t(hFile), _O_BINARY);
    if (fd == -1) {
        CloseHandle(hFile);
        return NULL;
    }
    FILE* pFile = _wfdopen(fd, L"w+b");
    if (!pFile) _close(fd);  // closes the handle too
    return pFile;
}

}  // namespace

FILE* CreateOutputFile(const CString& strRequested, CString& strPath)
{
    for (int nTry = 0; nTry < MAX_NAME_TRIES; ++nTry) {
        if (g_pfnBeforeOutputCreate) g_pfnBeforeOutputCreate(strPath);
        const HANDLE hFile = CreateFileW(strPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        if (hFile != INVALID_HANDLE_VALUE) {
            FILE* pFile = StreamOver(hFile);
            if (!pFile) DeleteFileW(strPath);  // ours and empty; a failed delete leaves an empty file only
            return pFile;
        }
        const DWORD dwError = GetLastError();
        if (dwError != ERROR_FILE_EXISTS && dwError != ERROR_ALREADY_EXISTS) return NULL;
        strPath = MakeUniquePath(strRequested);
    }
    return NULL;
}
