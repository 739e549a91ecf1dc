// Writing LAME's information tag into a finished MP3 file. The library opens
// the file by an ANSI path, so the path handed to it must name exactly this file.
#pragma once

#include "FrameworkCore.h"
#include "LameEnc.h"

#include <string>

// The ANSI form of a path when it converts exactly (no look-alike characters).
BOOL ToExactAnsi(LPCWSTR pszPath, std::string& strAnsi);

// What the engine passes as bUseShortForms (test seam: every volume under
// Wine has short names, so only without them is the temporary name used).
extern BOOL g_bInfoTagShortForms;

// What came of a tag write.
struct InfoTagResult {
    // FALSE when the writer failed (a message box that it raises is ended at
    // once and counts as a failure) or could not be handed the file: no
    // ANSI path names it, or it could not take the temporary name.
    BOOL bTagged = TRUE;
    // The writer was called: it frees the stream.
    bool bStreamFreed = false;
    bool bNoAnsiPath = false;
    // Why the file could not take the temporary name; 0 when it did or needed none.
    DWORD dwTempNameError = 0;
    // Set when the file was renamed for the call and could not be given back
    // its name: the temporary name that it still has, and why.
    CString strStrandedAt;
    DWORD dwRenameError = 0;
};

// Writes the tag through beWriteInfoTag, or beWriteVBRHeader where that is
// missing. A path without an exact ANSI form is reached through its short
// form, or the file is renamed to a temporary ASCII name in its folder for the
// call and back afterwards. bUseShortForms FALSE acts as on a volume without
// short names.
InfoTagResult WriteInfoTag(const LameEntryPoints& lame, HBE_STREAM hStream, const CString& strPath,
                           BOOL bUseShortForms = TRUE);
