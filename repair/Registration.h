// Running one registration of the Repair walk to its end.
#pragma once

#include "Framework.h"

// Starts lpszFile with lpszParameters silently and waits for it to end,
// handling the calling thread's paint and sent messages meanwhile (user
// input and posted messages wait until it is over). TRUE only when the
// process could be started and ended with exit code 0.
BOOL RunToCompletion(LPCSTR lpszFile, LPCSTR lpszParameters);
