// CFileFind: walks the files that match a path with wildcards.
// FindFile starts the search; each FindNextFile moves onto the next match
// and returns FALSE when the match it moved onto is the last one, so
//   BOOL more = ff.FindFile(pattern); while (more) { more = ff.FindNextFile(); use(ff); }
// visits every match. The getters describe the match the finder stands on.
#pragma once

#include "CoreString.h"
#include "CoreTime.h"

class CFileFind {
public:
    CFileFind() = default;
    virtual ~CFileFind() { Close(); }
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // NULL searches "*.*" in the current folder. FALSE when nothing matches.
    virtual BOOL FindFile(LPCTSTR pstrName = NULL, DWORD dwUnused = 0);
    virtual BOOL FindNextFile();
    void Close();

    CString GetFileName() const;  // name and extension
    CString GetFilePath() const;  // folder of the search + name
    CString GetFileTitle() const; // name without its extension
    CString GetRoot() const;      // folder of the search, with a trailing backslash
    ULONGLONG GetLength() const;
    BOOL GetLastWriteTime(FILETIME* pTimeStamp) const;
    BOOL GetLastWriteTime(CTime& refTime) const;  // may raise CInvalidArgException
    BOOL GetCreationTime(FILETIME* pTimeStamp) const;
    BOOL GetCreationTime(CTime& refTime) const;
    BOOL GetLastAccessTime(FILETIME* pTimeStamp) const;
    BOOL GetLastAccessTime(CTime& refTime) const;
    BOOL MatchesMask(DWORD dwMask) const;
    BOOL IsDots() const;  // "." or ".."
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
    BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }
    BOOL IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }

private:
    const WIN32_FIND_DATA& Found() const;

    HANDLE m_hFind = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATA m_found{};  // the match the finder stands on
    WIN32_FIND_DATA m_next{};   // the match the next FindNextFile moves onto
    BOOL m_bHasFound = FALSE;
    BOOL m_bHasNext = FALSE;
    CString m_strRoot;
};
