// The framework: its core (strings, containers, files, threads, COM helpers)
// and its window layer.
#pragma once

#include "FrameworkCore.h"

#include "FrameworkRes.h"
#include "FrameworkTypes.h"
#include "MessageMap.h"
#include "CmdTarget.h"
#include "CmdUI.h"
#include "Wnd.h"
#include "Gdi.h"
#include "Dc.h"
#include "Menu.h"
#include "DataExchange.h"
#include "Dialog.h"
#include "FileDialog.h"
#include "StdCtrls.h"
#include "CommCtrls.h"
#include "BarCtrls.h"
#include "ControlBars.h"
#include "ListCtrl.h"
#include "RichEditCtrl.h"
#include "WinApp.h"
#include "MessageBox.h"
