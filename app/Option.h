// COption: the options dialog. It shows the output folder and the three MP3
// encoder choices and works on the settings variables directly: OK stores
// them in memory, Reset deletes "Config.ini" and reloads every default at once.
#pragma once

#include "Framework.h"

class COption : public CDialog {
    DECLARE_DYNAMIC(COption)

public:
    explicit COption(CWnd* pParent = NULL);
    ~COption() override;

    CComboBox m_cbFrequency;
    CComboBox m_cbChannelMode;
    CComboBox m_cbBitrate;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // Fills the three lists and selects the current settings.
    void FillCombos();

    afx_msg void OnBnClickedOk();
    afx_msg void OnBrowseFolder();
    afx_msg void OnReset();
    DECLARE_MESSAGE_MAP()
};
