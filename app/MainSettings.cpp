// The main window's routines for "Config.ini" and the encoder-settings text.
#include "TALODlg.h"

#include "Settings.h"
#include "SettingsFile.h"

BOOL CTALODlg::LoadSettings()
{
    try {
        ReadSettingsFile(GetSettingsFilePath());
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox(L"An Error Occurred while loading settings!", MB_ICONERROR);
        return FALSE;
    }
    return TRUE;
}

BOOL CTALODlg::SaveSettings()
{
    BOOL bSaved = FALSE;
    try {
        bSaved = WriteSettingsFile(GetSettingsFilePath());
    } catch (CException* e) {
        e->Delete();
    }
    // A save that fails loses the session's options: the user is told, as
    // for an exception.
    if (!bSaved) AfxMessageBox(L"An error occurred while saving settings!", MB_ICONERROR);
    return bSaved;
}

void CTALODlg::UpdateEncoderStatus()
{
    const CString strText = FormatEncoderStatus(g_nFreq, g_nLameChannel, g_nLameBits);
    SetStatusPane(2, strText, strText);
}
