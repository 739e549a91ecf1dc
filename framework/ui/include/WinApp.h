// The application object and start-up. The program defines exactly one
// global object of a class derived from CWinApp; the framework's own WinMain
// fills in its start-up data and calls InitInstance. When InitInstance
// returns FALSE the process ends (after ExitInstance); otherwise Run runs the
// message loop until WM_QUIT.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

#include "CmdTarget.h"
#include "CoreString.h"

class CWnd;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)

public:
    // lpszAppName NULL: the application name is the string AFX_IDS_APP_TITLE
    // when the program has one, else the executable's base name.
    explicit CWinApp(LPCTSTR lpszAppName = NULL);
    ~CWinApp() override;

    LPCTSTR m_pszAppName = NULL;     // application name (message-box captions, profile)
    LPCTSTR m_pszExeName = NULL;     // executable's file name without folder and extension
    LPCTSTR m_pszRegistryKey = NULL; // company key set by SetRegistryKey
    LPCTSTR m_pszProfileName = NULL; // profile key under m_pszRegistryKey
    HINSTANCE m_hInstance = NULL;
    LPTSTR m_lpCmdLine = NULL;
    int m_nCmdShow = SW_SHOWNORMAL;
    CWnd* m_pMainWnd = NULL;

    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    virtual int Run();
    virtual BOOL OnIdle(LONG lCount);
    virtual int ExitInstance();
    // Offered every message of Run's loop: the main window's objects first.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Shows AfxMessageBox's box (caption and icon rules, test seam).
    virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);
    // A C++ exception left a message handler; returns the message's result.
    virtual LRESULT ProcessWndProcException(std::exception_ptr e, const MSG* pMsg);

    // Profile in the registry: HKEY_CURRENT_USER\Software\<key>\<application name>\<section>.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    HKEY GetAppRegistryKey();                // caller closes it; NULL without a registry key
    HKEY GetSectionKey(LPCTSTR lpszSection); // caller closes it
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    // *ppData is allocated with new[]; the caller frees it with delete[].
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);
    // Reads at most nMaxChars - 1 characters; lpszDefault when the entry is missing.
    BOOL GetProfileStringBuffer(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault,
                                LPTSTR lpszBuffer, DWORD nMaxChars);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = NULL);
    // lpszValue NULL deletes the entry; lpszEntry NULL the whole section.
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);

    // The framework's help command; these programs have no help content, so it does nothing.
    afx_msg void OnHelp();

    // Start-up data, filled in by the framework's WinMain.
    void SetStartupInfo(HINSTANCE hInstance, LPTSTR lpCmdLine, int nCmdShow);
    BOOL IsRunning() const { return m_bRunning; }

    DECLARE_MESSAGE_MAP()

private:
    std::basic_string<TCHAR> m_strAppName, m_strExeName, m_strRegistryKey, m_strProfileName;
    BOOL m_bAppNameGiven = FALSE;
    BOOL m_bRunning = FALSE; // Run's loop is active
    int m_nExitCode = 0;
};

// A thin subclass for programs that ask for the extended application class.
class CWinAppEx : public CWinApp {
public:
    explicit CWinAppEx(BOOL bResourceSmartUpdate = FALSE)
        : CWinApp(NULL), m_bResourceSmartUpdate(bResourceSmartUpdate) {}
    BOOL m_bResourceSmartUpdate;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
LPCTSTR AfxGetAppName();

// OLE for the calling thread (uninitialised when the framework's WinMain ends).
BOOL AfxOleInit();
// Loads RichEdit 1.0 ("RICHED32.DLL", window class "RICHEDIT") once per process.
BOOL AfxInitRichEdit();
// Loads RichEdit 2.0 ("RICHED20.DLL", window class RICHEDIT_CLASS) once per process.
BOOL AfxInitRichEdit2();
// Hosting ActiveX controls in dialog templates; no template of ours holds one,
// so there is nothing to prepare.
void AfxEnableControlContainer();

// Waits until hObject is signalled, serving meanwhile the messages other
// threads and programs send to this thread's windows (and painting them with
// bServePaint), so none of them hangs on this thread. Input and posted
// messages stay queued until it returns: no command can start inside the
// wait. FALSE when the wait itself failed or dwMilliseconds passed first.
BOOL AfxWaitServingSentMessages(HANDLE hObject, BOOL bServePaint = FALSE, DWORD dwMilliseconds = INFINITE);

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
