/*
 * Writes one output file so that an unfinished result does not stay on disk. Create claims a name
 * exclusively and records the file's identity, Write collects bytes and hands full buffers to
 * WriteBuffered, Close flushes the rest, and CheckWhole then compares the size on disk with the
 * bytes handed in. Fail latches the first error, after which Write, Close and CheckWhole return
 * FALSE. Unless Keep was called, the destructor removes the file, so a caller that gives up early
 * needs no cleanup of its own.
 */
#include "OutputFile.h"

#include "PathsAndChoices.h"

void (*g_pfnBeforeOutputCreate)(LPCWSTR pszPath) = NULL;

namespace {

constexpr int MAX_NAME_TRIES = 100;  // names taken one after the other: give up rather than loop
constexpr size_t BUFFER_BYTES = 64 * 1024;

using FileId = COutputFile::FileId;

bool IdOf(HANDLE hFile, FileId& id)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(hFile, &info)) return false;
    id = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
    return true;
}

// Removes the file at strPath only if it is the one that hFile was: a file
// that took the name meanwhile is somebody's data.
void RemoveIfSame(const CString& strPath, const FileId& ours)
{
    const HANDLE hFile = CreateFileW(strPath, DELETE | FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE) return;  // gone already, or not ours to remove
    FileId id;
    if (IdOf(hFile, id) && id.dwVolume == ours.dwVolume && id.dwHigh == ours.dwHigh && id.dwLow == ours.dwLow) {
        // Marks the file behind this handle, not the name, so a rename after the identity check
        // cannot redirect the removal. The file goes once its handles are closed.
        FILE_DISPOSITION_INFO disposition = {TRUE};
        SetFileInformationByHandle(hFile, FileDispositionInfo, &disposition, sizeof disposition);
    }
    CloseHandle(hFile);
}

}  // namespace

HANDLE CreateOutputFile(const CString& strRequested, CString& strPath)
{
    for (int nTry = 0; nTry < MAX_NAME_TRIES; ++nTry) {
        if (g_pfnBeforeOutputCreate) g_pfnBeforeOutputCreate(strPath);
        const HANDLE hFile = CreateFileW(strPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        if (hFile != INVALID_HANDLE_VALUE) return hFile;
        const DWORD dwError = GetLastError();
        // Only a taken name is worth another try; a missing folder or denied access would fail the
        // same way under the next name.
        if (dwError != ERROR_FILE_EXISTS && dwError != ERROR_ALREADY_EXISTS) return INVALID_HANDLE_VALUE;
        strPath = MakeUniquePath(strRequested);
    }
    return INVALID_HANDLE_VALUE;
}

COutputFile::~COutputFile()
{
    // Must come before RemoveIfSame: this handle was opened without FILE_SHARE_DELETE, so opening
    // the file for DELETE would fail while it is still open.
    if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
    if (!m_bKeep && m_bIdKnown) RemoveIfSame(m_strPath, m_id);
}

BOOL COutputFile::Create(const CString& strRequested, CString& strPath)
{
    m_hFile = CreateOutputFile(strRequested, strPath);
    if (m_hFile == INVALID_HANDLE_VALUE) return Fail(GetLastError());
    m_strPath = strPath;
    // If the identity cannot be read, Create still succeeds, but the destructor will then leave
    // the file alone.
    m_bIdKnown = IdOf(m_hFile, m_id);
    m_buffer.reserve(BUFFER_BYTES);
    return TRUE;
}

BOOL COutputFile::Write(const BYTE* pData, DWORD nBytes)
{
    if (m_dwError) return FALSE;
    m_buffer.insert(m_buffer.end(), pData, pData + nBytes);
    m_nWritten += nBytes;
    // TRUE may mean only that the bytes are buffered. With 65,000 bytes waiting, 1,000 more make
    // 66,000, which passes 65,536 and sends the whole buffer out.
    return m_buffer.size() < BUFFER_BYTES || WriteBuffered();
}

BOOL COutputFile::WriteBuffered()
{
    size_t nDone = 0;
    while (nDone < m_buffer.size()) {
        DWORD nWritten = 0;
        if (!WriteFile(m_hFile, m_buffer.data() + nDone, DWORD(m_buffer.size() - nDone), &nWritten, NULL))
            return Fail(GetLastError());
        // A successful write of zero bytes would never advance nDone, so it counts as an error
        // instead of looping forever.
        if (nWritten == 0) return Fail(ERROR_WRITE_FAULT);
        nDone += nWritten;
    }
    m_buffer.clear();
    return TRUE;
}

BOOL COutputFile::Close()
{
    if (m_hFile == INVALID_HANDLE_VALUE) return FALSE;
    const BOOL bWritten = !m_dwError && WriteBuffered();
    const BOOL bClosed = CloseHandle(m_hFile);
    // Read at once, before another call can replace the thread's last error; it is used only if
    // closing failed.
    const DWORD dwError = GetLastError();
    m_hFile = INVALID_HANDLE_VALUE;
    if (!bWritten) return FALSE;
    return bClosed || Fail(dwError);
}

BOOL COutputFile::CheckWhole()
{
    if (m_dwError) return FALSE;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(m_strPath, GetFileExInfoStandard, &data)) return Fail(GetLastError());
    const uint64_t nSize = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    // Something else under its name, or the file changed from outside.
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || nSize != m_nWritten) return Fail(ERROR_FILE_INVALID);
    return TRUE;
}

BOOL COutputFile::Fail(DWORD dwError)
{
    // Later errors are mostly consequences, so the first code stays. A zero code is replaced
    // because zero in m_dwError means no failure.
    if (!m_dwError) m_dwError = dwError ? dwError : ERROR_WRITE_FAULT;
    return FALSE;
}
