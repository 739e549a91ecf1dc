// The framework's core: strings, collections, exceptions, files, time,
// threads and COM support; nothing here creates a window.
#pragma once

#include "CoreTypes.h"
#include "CoreException.h"
#include "CoreMbcs.h"
#include "CoreString.h"
#include "CoreArray.h"
#include "CoreMap.h"
#include "CoreFile.h"
#include "CoreTime.h"
#include "CoreFileFind.h"
#include "CorePath.h"
#include "CoreThread.h"
#include "CoreCom.h"
