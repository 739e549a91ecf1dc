// Paths the system hands out (a module's file, the system folder), read whole
// however long they are (up to the system's limit of 32767 characters). Each comes as a wide and as an ANSI
// string whatever the character set of the caller.
#pragma once

#include "CoreString.h"

// The full path of hModule's file (NULL: the running program's). FALSE, with
// the path empty, when it cannot be read whole. Through the ANSI function a
// character without an ANSI form comes back changed: see AfxAnsiMatchesWide.
BOOL AfxGetModulePath(HMODULE hModule, CStringW& strPath);
BOOL AfxGetModulePath(HMODULE hModule, CStringA& strPath);

// The folder of hModule's file, ending with its backslash (empty when the
// path holds none). The ANSI form is given only when it names exactly the
// folder of the wide path: a changed character would name another folder.
BOOL AfxGetModuleFolder(HMODULE hModule, CStringW& strFolder);
BOOL AfxGetModuleFolder(HMODULE hModule, CStringA& strFolder);

// The system folder, without a trailing backslash. The ANSI form only when it
// names exactly the folder of the wide one.
BOOL AfxGetSystemFolder(CStringW& strFolder);
BOOL AfxGetSystemFolder(CStringA& strFolder);

// The name of hModule's file without folder and extension ("Quillary").
BOOL AfxGetModuleBaseName(HMODULE hModule, CStringW& strName);
BOOL AfxGetModuleBaseName(HMODULE hModule, CStringA& strName);

// Text read through an ANSI function is whole when it turns back into
// exactly the text the wide function gives: nothing was cut, and every
// character has an ANSI form.
BOOL AfxAnsiMatchesWide(const CStringA& strAnsi, const CStringW& strWide);
