// A dialog built in the test with four link controls bound by data exchange.
#pragma once

#include "ComponentsTestSupport.h"
#include "HyperLink.h"
#include "TestResource.h"

// A link whose opening is answered by the test.
class CTestHyperLink : public CHyperLink {
public:
    int m_nOpenResult = -1;  // -1: open for real
    CString m_strOpened;
    int OpenLink(LPCTSTR link, int showCmd) override
    {
        m_strOpened = link;
        return m_nOpenResult >= 0 ? m_nOpenResult : CHyperLink::OpenLink(link, showCmd);
    }
    using CHyperLink::m_fontPlain;
    using CHyperLink::m_fontUnderlined;
    using CHyperLink::m_tip;
};

class CLinkHostDlg : public CDialog {
public:
    CLinkHostDlg() : CDialog(IDD_LINK_HOST) {}
    CTestHyperLink m_left, m_right, m_centre, m_empty;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_LINK_LEFT, m_left);
        DDX_Control(pDX, IDC_LINK_RIGHT, m_right);
        DDX_Control(pDX, IDC_LINK_CENTER, m_centre);
        DDX_Control(pDX, IDC_LINK_EMPTY, m_empty);
    }
};
