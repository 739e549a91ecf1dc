// The application object, its start-up data and its message loop.
#include "WinApp.h"

#include <atomic>
#include <new>

#include "CoreException.h"
#include "CorePath.h"
#include "FrameworkRes.h"
#include "Internal.h"
#include "MessageBox.h"
#include "Wnd.h"

namespace {

// The registered application, null before its constructor runs and after its destructor.
std::atomic<CWinApp*> g_pApp{nullptr};
// Null means that no resource module was set, and AfxGetResourceHandle falls back to the instance
// handle.
std::atomic<HINSTANCE> g_hInstResource{nullptr};

// Empty when the program's path cannot be read: the application then has no name.
std::basic_string<TCHAR> ModuleBaseName()
{
    CString strName;
    AfxGetModuleBaseName(NULL, strName);
    return std::basic_string<TCHAR>(strName, strName.GetLength());
}

// The framework's exceptions report through the application's message box.
int RouteReportError(LPCTSTR lpszText, UINT nType)
{
    return AfxMessageBox(lpszText, nType);
}

}  // namespace

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    CWinApp* pExpected = nullptr;
    // The exchange succeeds only while no application is registered, so a second object does not
    // displace the first.
    g_pApp.compare_exchange_strong(pExpected, this);
    FxSetReportErrorRoute(RouteReportError);
    m_strExeName = ModuleBaseName();
    m_pszExeName = m_strExeName.c_str();
    if (lpszAppName != NULL) {
        m_strAppName = lpszAppName;
        m_bAppNameGiven = TRUE;
    } else {
        m_strAppName = m_strExeName;
    }
    // Taken after the string has its final value, since an assignment may move its characters.
    // Code that changes m_strAppName must refresh this pointer too.
    m_pszAppName = m_strAppName.c_str();
    m_hInstance = ::GetModuleHandle(NULL);
}

CWinApp::~CWinApp()
{
    CWinApp* pExpected = this;
    // Clears the registration only if it names this object; destroying an unregistered one leaves
    // the other in place.
    g_pApp.compare_exchange_strong(pExpected, nullptr);
}

// A name given to the constructor wins; otherwise the title resource is used, then the
// executable's name. m_hInstance is set first because the resource lookup can fall back to it.
void CWinApp::SetStartupInfo(HINSTANCE hInstance, LPTSTR lpCmdLine, int nCmdShow)
{
    m_hInstance = hInstance;
    m_lpCmdLine = lpCmdLine;
    m_nCmdShow = nCmdShow;
    if (!m_bAppNameGiven) {
        TCHAR szTitle[256];
        if (::LoadString(AfxGetResourceHandle(), AFX_IDS_APP_TITLE, szTitle, 256) > 0)
            m_strAppName = szTitle;
        else
            m_strAppName = m_strExeName;
        m_pszAppName = m_strAppName.c_str();
    }
}

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

BOOL CWinApp::OnIdle(LONG /*lCount*/)
{
    return FALSE;
}

int CWinApp::ExitInstance()
{
    return m_nExitCode;
}

void CWinApp::OnHelp() {}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    HWND hWndMain = m_pMainWnd ? m_pMainWnd->m_hWnd : NULL;
    return CWnd::WalkPreTranslateTree(hWndMain, pMsg);
}

// Peeks without removing, so OnIdle runs with counts 0, 1, 2 and so on until it returns FALSE or a
// message arrives. GetMessage then blocks or takes the waiting message.
int CWinApp::Run()
{
    m_bRunning = TRUE;
    MSG msg;
    LONG lIdleCount = 0;
    for (;;) {
        while (!::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++))
                break;
        }
        const BOOL bGot = ::GetMessage(&msg, NULL, 0, 0);
        // GetMessage returns 0 for WM_QUIT, whose wParam is the exit code, and -1 for an error,
        // which ends the loop with exit code -1.
        if (bGot == 0 || bGot == -1) {
            m_nExitCode = bGot == 0 ? static_cast<int>(msg.wParam) : -1;
            break;
        }
        // TRUE means the message was consumed and must not be dispatched as well.
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        lIdleCount = 0;
    }
    m_bRunning = FALSE;
    return ExitInstance();
}

// Rethrows the stored exception to find its type, then shows a matching text. The result stands in
// for the one the window procedure could not give.
LRESULT CWinApp::ProcessWndProcException(std::exception_ptr e, const MSG* pMsg)
{
    const TCHAR* pszText = TEXT("An unexpected error occurred.");
    TCHAR szMessage[512];
    try {
        std::rethrow_exception(e);
    } catch (CException* pException) {
        if (pException->GetErrorMessage(szMessage, 512))
            pszText = szMessage;
        // These exceptions are thrown by pointer, so the catcher disposes of them. The text has
        // already been copied to szMessage and outlives the object.
        pException->Delete();
    } catch (const std::bad_alloc&) {
        pszText = TEXT("Out of memory.");
    } catch (...) {
    }
    // Must come before the message box, whose own message loop would otherwise deliver the same
    // paint again.
    if (pMsg->message == WM_PAINT)
        ::ValidateRect(pMsg->hwnd, NULL); // or the paint would come back at once, forever
    AfxMessageBox(pszText, MB_ICONERROR);
    return pMsg->message == WM_CREATE ? -1 : 0; // a window that failed to set up is not created
}

CWinApp* AfxGetApp()
{
    return g_pApp.load();
}

CWnd* AfxGetMainWnd()
{
    CWinApp* pApp = AfxGetApp();
    return pApp ? pApp->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle()
{
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->m_hInstance ? pApp->m_hInstance : ::GetModuleHandle(NULL);
}

HINSTANCE AfxGetResourceHandle()
{
    HINSTANCE hInst = g_hInstResource.load();
    return hInst ? hInst : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE hInstResource)
{
    g_hInstResource.store(hInstResource);
}

// The pointer belongs to the application object, and SetStartupInfo may replace the name behind
// it, so callers should not keep it.
LPCTSTR AfxGetAppName()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr)
        return pApp->m_pszAppName;
    static const std::basic_string<TCHAR> exeName = ModuleBaseName();
    return exeName.c_str();
}

namespace afx {

LRESULT OnWndProcException(CWnd* pWnd, UINT message)
{
    // AfxWndProc filled this in before calling the handler and restores the outer message only
    // after this function returns, so the parameters belong to the failed message.
    const CurrentMessage& current = ThreadCurrentMessage();
    MSG msg{pWnd->m_hWnd, message, current.wParam, current.lParam, 0, {0, 0}};
    CWinApp* pApp = AfxGetApp();
    // Works only while the exception is being handled, so this function must be called from a
    // catch block.
    std::exception_ptr e = std::current_exception();
    try {
        if (pApp != nullptr)
            return pApp->ProcessWndProcException(e, &msg);
    } catch (...) {
        // The report itself failed; the message still must not unwind into the system.
    }
    return message == WM_CREATE ? -1 : 0;
}

void OnWindowDestroyed(CWnd* pWnd)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || pApp->m_pMainWnd != pWnd)
        return;
    pApp->m_pMainWnd = nullptr;
    // Quits only while Run is active; a main window destroyed earlier leaves no stray WM_QUIT in
    // the queue.
    if (pApp->IsRunning())
        ::PostQuitMessage(0);
}

}  // namespace afx

// Waits for hObject while answering messages sent from other threads, which could otherwise
// deadlock if the awaited thread is blocked in SendMessage to this one. TRUE means signalled; a
// timeout, an abandoned mutex or an error gives FALSE.
BOOL AfxWaitServingSentMessages(HANDLE hObject, BOOL bServePaint, DWORD dwMilliseconds)
{
    const DWORD dwWake = QS_SENDMESSAGE | (bServePaint ? QS_PAINT : 0);
    const UINT nPeek = PM_REMOVE | PM_QS_SENDMESSAGE | (bServePaint ? PM_QS_PAINT : 0);
    // A fixed deadline keeps served messages from stretching the wait: started at tick 10000 with
    // 500 ms, a wake at 10200 leaves 300. It is not used for INFINITE.
    const ULONGLONG nEnd = ::GetTickCount64() + dwMilliseconds;
    for (;;) {
        DWORD dwLeft = INFINITE;
        if (dwMilliseconds != INFINITE) {
            const ULONGLONG nNow = ::GetTickCount64();
            dwLeft = nNow < nEnd ? static_cast<DWORD>(nEnd - nNow) : 0;
        }
        const DWORD dwWait = ::MsgWaitForMultipleObjects(1, &hObject, FALSE, dwLeft, dwWake);
        if (dwWait == WAIT_OBJECT_0)
            return TRUE;
        // The value one past the object's index reports messages to serve; anything else ends the
        // wait.
        if (dwWait != WAIT_OBJECT_0 + 1)
            return FALSE;
        // PeekMessage delivers the sent messages itself; it hands back only paint messages.
        MSG msg;
        while (::PeekMessage(&msg, NULL, 0, 0, nPeek))
            ::DispatchMessage(&msg);
    }
}
