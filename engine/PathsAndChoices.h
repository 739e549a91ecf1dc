// Paths, destination naming and the automatic choices that the engine and
// the application share.
#pragma once

#include "FrameworkCore.h"

// Makes sure the folder exists, creating missing parents on the way; TRUE when
// it exists at the end. A path of MAX_PATH characters or more is refused.
BOOL CreateFolderPath(LPCWSTR pszPath);

// A full path: a drive letter and its root (C:\ or C:/) or a UNC path
// (\\server). Relative, drive-relative and root-relative paths are not.
BOOL IsAbsolutePath(LPCWSTR pszPath);

// The folder of a destination path: the text before its last backslash, but
// the root itself ("E:\") for a file in a drive root, since a bare "E:"
// names the current folder of that drive.
CString FolderOfDestination(const CString& strDstPath);

// Makes sure an output folder exists, creating it and its missing parents;
// a relative or empty folder is refused, as it would depend on the current
// folder.
BOOL EnsureOutputFolder(LPCWSTR pszFolder);

// The first free "%s (%d)%s" variant of a path (n = 2, 3, ...), split at its
// last '.'; the path itself is not tested.
CString MakeUniquePath(CString strPath);

// The output frequency for a source when the automatic frequency is chosen:
// the first table frequency not below the source's, else 44100 Hz.
int GetAutoSampleRate(int nSourceRate);

// The bitrate in kbit/s of a constant-bitrate MP3 of this frequency asked
// for nKbps: LAME takes the nearest that the frequency's MPEG version allows
// (MPEG-1 from 32,000 Hz: 32-320; MPEG-2 from 16,000 Hz: 8-160; MPEG-2.5
// below: 8-64), the lower of two as near.
int EncodedBitrate(int nSampleRate, int nKbps);

// A new ANSI copy of a wide string; an empty one for NULL or a string that does
// not fit two bytes a character. Free with delete[].
char* AllocAnsiString(LPCWSTR pszText);
