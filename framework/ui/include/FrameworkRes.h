// Identifiers of the framework that resource scripts and code share. Plain
// #defines only, so that windres can include this file as well.
#pragma once

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// Framework commands.
#define ID_HELP 0xE146

// The application title in a string table (optional; without it the
// application name is the executable's base name).
#define AFX_IDS_APP_TITLE 0xE000

// Control-bar window identifiers.
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_REBAR 0xE804
#define AFX_IDW_PANE_FIRST 0xE900

// Sent by the framework's modal loop when the message queue is empty;
// wParam MSGF_DIALOGBOX, lParam the number of idle calls so far.
#define WM_KICKIDLE 0x036A
