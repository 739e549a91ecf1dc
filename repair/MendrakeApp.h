// Mendrake's application object: runs its one dialog and ends with it.
#pragma once

#include "Framework.h"

class CMendrakeApp : public CWinApp {
public:
    CMendrakeApp();
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CMendrakeApp theApp;
