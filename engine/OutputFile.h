// The MP3 file of a task: created without ever truncating a file that is
// there already, even one that appeared after its free name was chosen;
// written with every write checked; removed again unless it is kept.
#pragma once

#include "FrameworkCore.h"

#include <cstdint>
#include <vector>

// Creates strPath only if no file has that name (exclusively), for writing and
// reading. A name taken meanwhile is replaced by the next free variant of
// strRequested (MakeUniquePath) and tried again, a bounded number of times;
// strPath then names the file really created. INVALID_HANDLE_VALUE when no
// file could be created.
HANDLE CreateOutputFile(const CString& strRequested, CString& strPath);

// Test seam: called with each name just before that file is created.
extern void (*g_pfnBeforeOutputCreate)(LPCWSTR pszPath);

// One created file, written through a buffer. The first failure is kept with
// the system's error code; the writes after it do nothing. The file is
// removed when the object goes, unless Keep was called: a file that did not
// come out whole is nobody's data.
class COutputFile {
public:
    COutputFile() = default;
    ~COutputFile();
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    // CreateOutputFile; FALSE when no file was made.
    BOOL Create(const CString& strRequested, CString& strPath);
    BOOL Write(const BYTE* pData, DWORD nBytes);
    // Writes what is buffered and closes the file.
    BOOL Close();
    // After Close: the file is still at its path, holding every byte written.
    BOOL CheckWhole();
    void Keep() { m_bKeep = true; }
    // The closed file has been renamed to strPath: it is checked, kept or removed there.
    void Renamed(const CString& strPath) { m_strPath = strPath; }

    // The system's error code of the first failure; 0 while there is none.
    DWORD Error() const { return m_dwError; }
    const CString& Path() const { return m_strPath; }

    // The file that a handle refers to, wherever it is named.
    struct FileId {
        DWORD dwVolume = 0, dwHigh = 0, dwLow = 0;
    };

private:
    BOOL Fail(DWORD dwError);
    BOOL WriteBuffered();

    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    CString m_strPath;
    std::vector<BYTE> m_buffer;
    uint64_t m_nWritten = 0;  // bytes handed in, buffered or on disk
    DWORD m_dwError = 0;
    FileId m_id;  // only this file is ever removed, not one that took its name since
    bool m_bIdKnown = false;
    bool m_bKeep = false;
};
