// CTALOApp: Quillary's application object. It lets one instance run per
// executable name, prepares OLE, the common controls and RichEdit, and runs
// the main window, inside which the process ends.
#pragma once

#include "Framework.h"

class CTALOApp : public CWinAppEx {
public:
    CTALOApp();
    ~CTALOApp() override;

    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CTALOApp theApp;
