// The outside decoder control WMAFile2 through its interface IWmaFileControl:
// the one process-wide reference and wrappers of the methods that turn every
// failure into a COM error exception.
#pragma once

#include "FrameworkCore.h"
#include "WmaFileControl.h"

_COM_SMARTPTR_TYPEDEF(IWmaFileControl, __uuidof(IWmaFileControl));

// Created on the UI thread at start-up; null when the control is missing.
extern IWmaFileControlPtr g_pWmaControl;

// Every decoded 16-bit sample goes into the upper half of a 32-bit sample and
// is ANDed with this mask, which keeps all 16 bits.
extern const int g_nSampleMask;

// Each throws _com_error for a failing call, and with E_POINTER when the
// control is missing.
void WmaOpen(LPCWSTR pszPath);
void WmaClose();
SAFEARRAY* WmaReadSamples(long nFrames);  // the caller destroys the array
void WmaSetOutputFormat(long nSampleRate, long nChannels);
long WmaGetFrameCount();
long WmaGetChannels();
long WmaGetDurationMs();
long WmaGetSampleRate();
short WmaGetIsOpen();
