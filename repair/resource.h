// Resource identifiers of Mendrake.
#pragma once

#define IDD_MENDRAKE_DIALOG 102
#define IDR_MAINFRAME 128
#define IDC_REPAIR 1000
#define IDC_EXIT 1001
#define IDC_REPAIR_LOG 1002
