// Creating the MP3 file of a task without ever truncating a file that is there
// already, even one that appeared after its free name was chosen.
#pragma once

#include "FrameworkCore.h"

#include <cstdio>

// Creates strPath only if no file has that name (exclusively), for writing and
// reading. A name taken meanwhile is replaced by the next free variant of
// strRequested (MakeUniquePath) and tried again, a bounded number of times;
// strPath then names the file really created. NULL when no file could be created.
FILE* CreateOutputFile(const CString& strRequested, CString& strPath);

// Test seam: called with each name just before that file is created.
extern void (*g_pfnBeforeOutputCreate)(LPCWSTR pszPath);
