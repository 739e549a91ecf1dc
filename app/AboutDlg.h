// CAboutDlg: the About box, with the application icon, the product name and
// a link to the home page.
#pragma once

#include "Framework.h"

#include "HyperLink.h"

// The home page (shown as the link's text) and the download address of
// Ostrawind, the maker's CD ripper.
extern const wchar_t kQuillaryHomepage[];
extern const wchar_t kOstrawindDownload[];

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    ~CAboutDlg() override;

    CHyperLink m_linkHomepage;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()
};
