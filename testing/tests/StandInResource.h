// Resource ids of the stand-in program; the ids of its controls are those of
// Quillary's main window, so the driver is tried on the same ids.
#pragma once

#define IDD_STANDIN 100
#define IDR_STANDIN_KEYS 101

#include "FrameworkRes.h"
#include "app/resource.h"

#define IDC_STANDIN_LIST IDC_FILE_LIST
#define IDC_STANDIN_STATUS AFX_IDW_STATUS_BAR
#define IDC_STANDIN_TOOLBAR AFX_IDW_TOOLBAR

// Commands of the toolbar and of the accelerator table.
#define ID_STANDIN_F3 32861
#define ID_STANDIN_SHIFT_F3 32874
#define ID_STANDIN_CTRL_A 32875
#define ID_STANDIN_DEL 32886
#define ID_STANDIN_SHIFT_DEL 32889
// Shows a Yes/No/Cancel message box.
#define ID_STANDIN_ASK 40001
