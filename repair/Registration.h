// The pieces of the Repair walk that talk to the system: reading the system
// folder whole (the program's folder is AfxGetModuleFolder's), and running one
// registration to its end.
#pragma once

#include "Framework.h"

// The system folder, without a trailing backslash. FALSE when it cannot be
// read whole (nothing may then be registered).
BOOL ReadSystemFolder(CStringA& strFolder);

// Starts lpszFile with lpszParameters silently and waits for it to end,
// handling the calling thread's paint and sent messages meanwhile (user
// input and posted messages wait until it is over). TRUE only when the
// process could be started and ended with exit code 0.
BOOL RunToCompletion(LPCSTR lpszFile, LPCSTR lpszParameters);
