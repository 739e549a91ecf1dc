// Resource ids of the window layer's test programs.
#pragma once

#define IDD_TEST_BASIC 100
#define IDD_TEST_BADCLASS 101
#define IDD_TEST_HIDDEN 102
#define IDD_TEST_BARS 103

#define IDC_TEST_EDIT 1001
#define IDC_TEST_BUTTON 1002
#define IDC_TEST_OTHER 1003
#define IDC_TEST_VIEW 1004
// In the control-bar id range, but not a bar.
#define IDC_TEST_NOT_A_BAR 0xE802

#define IDS_TEST_PROMPT 200
#define IDS_TEST_INDICATOR 201
