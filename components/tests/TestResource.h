// Resource ids of the components' test programs.
#pragma once

// Gives the dialog templates and the code that creates them and looks up their controls the same
// numbers: dialogs from 100, controls from 1003.
#define IDD_LIST_HOST 100
#define IDD_RESIZE_HOST 101
#define IDD_LINK_HOST 102
#define IDD_DEMO 103

#define IDC_REPORT 1003
#define IDC_STRETCH 1010
#define IDC_MOVE 1011
#define IDC_CENTER 1012
#define IDC_SCALE 1013
#define IDC_KEEP 1014
#define IDC_LINK_LEFT 1020
#define IDC_LINK_RIGHT 1021
#define IDC_LINK_CENTER 1022
#define IDC_LINK_EMPTY 1023
#define IDC_DEMO_LINK 1030
#define IDC_DEMO_BROWSE 1031
#define IDC_DEMO_FOLDER 1032
#define IDC_DEMO_LABEL 1033

#define IDC_TEST_CURSOR 106
