// Command-UI update of a pop-up menu: which items are asked, what the
// handlers may do to the menu, and the parent menu they see.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"

namespace {

// Two of these ids, ID_NO_HANDLER and ID_SUB_NO_HANDLER, appear in no entry of the map below.
// ID_SUB_COMMAND has a command handler but no update handler, and the others have an update
// handler only.
constexpr UINT ID_FIRST = 0x9001;
constexpr UINT ID_REMOVES_ITSELF = 0x9002;
constexpr UINT ID_AFTER_REMOVED = 0x9003;
constexpr UINT ID_NO_HANDLER = 0x9004;
constexpr UINT ID_SUB_NO_HANDLER = 0x9005;
constexpr UINT ID_SUB_COMMAND = 0x9006;
constexpr UINT ID_LAST = 0x9007;

class CMenuOwner : public CWnd {
public:
    std::vector<std::string> m_log;
    // Overwritten by every logged update, so it holds the parent seen by the latest one. NULL
    // stands both for an update without a parent and for no update yet.
    HMENU m_hParentSeen = NULL;
    BOOL m_bUpdateOnInitPopup = FALSE;

protected:
    void Log(CCmdUI* pCmdUI, const char* name)
    {
        m_log.push_back(std::string(name) + " at " + std::to_string(pCmdUI->m_nIndex));
        m_hParentSeen = pCmdUI->m_pParentMenu != nullptr ? pCmdUI->m_pParentMenu->m_hMenu : NULL;
    }
    afx_msg void OnUpdateFirst(CCmdUI* pCmdUI) { Log(pCmdUI, "first"); }
    // Deleting the item moves those behind it down by one, so the update loop must ask about the
    // same position again. The index is logged before the deletion, while it still refers to this
    // item.
    afx_msg void OnUpdateRemovesItself(CCmdUI* pCmdUI)
    {
        Log(pCmdUI, "removes itself");
        pCmdUI->m_pMenu->DeleteMenu(pCmdUI->m_nIndex, MF_BYPOSITION);
    }
    afx_msg void OnUpdateAfterRemoved(CCmdUI* pCmdUI) { Log(pCmdUI, "after removed"); }
    afx_msg void OnUpdateLast(CCmdUI* pCmdUI) { Log(pCmdUI, "last"); }
    // The body is empty because only the map entry counts: it is what makes the sub-menu holding
    // this command count as handled.
    afx_msg void OnSubCommand() {}
    // EndMenu closes the menu being tracked, so TrackPopupMenu returns without anybody choosing an
    // item. The update has to come before it, while the menu is still open.
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL)
    {
        if (m_bUpdateOnInitPopup)
            UpdatePopupMenuCommands(pPopupMenu);
        ::EndMenu();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuOwner, CWnd)
    ON_UPDATE_COMMAND_UI(ID_FIRST, &CMenuOwner::OnUpdateFirst)
    ON_UPDATE_COMMAND_UI(ID_REMOVES_ITSELF, &CMenuOwner::OnUpdateRemovesItself)
    ON_UPDATE_COMMAND_UI(ID_AFTER_REMOVED, &CMenuOwner::OnUpdateAfterRemoved)
    ON_UPDATE_COMMAND_UI(ID_LAST, &CMenuOwner::OnUpdateLast)
    ON_COMMAND(ID_SUB_COMMAND, &CMenuOwner::OnSubCommand)
    ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

class MenuUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_wnd.CreateEx(0, TestWindowClass(), TEXT("menu owner"), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                   20, 20, 300, 200, NULL, NULL));
    }
    void TearDown() override { m_wnd.DestroyWindow(); }

    // A pop-up with one sub-menu holding the one command id.
    static HMENU SubMenu(UINT nID)
    {
        // The caller must attach the returned handle with MF_POPUP. From then on the outer menu
        // owns it and destroys it along with itself.
        HMENU hSub = ::CreatePopupMenu();
        ::AppendMenu(hSub, MF_STRING, nID, TEXT("inner"));
        return hSub;
    }
    static BOOL IsGrayed(HMENU hMenu, int nIndex)
    {
        // For an item with a sub-menu, GetMenuState keeps the flags in the low byte and the item
        // count in the high byte, so the mask suits both kinds. A position that does not exist
        // gives -1, which would read as grayed; the test therefore asserts the item count first.
        return (::GetMenuState(hMenu, static_cast<UINT>(nIndex), MF_BYPOSITION) & MF_GRAYED) != 0;
    }

    CMenuOwner m_wnd;
};

TEST_F(MenuUpdateTest, ItemsAreAskedInTurnAndARemovedItemSkipsNone)
{
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, ID_FIRST, TEXT("first"));
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING, ID_REMOVES_ITSELF, TEXT("removes itself"));
    popup.AppendMenu(MF_STRING, ID_AFTER_REMOVED, TEXT("after removed"));
    popup.AppendMenu(MF_STRING, ID_NO_HANDLER, TEXT("no handler"));
    popup.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(SubMenu(ID_SUB_NO_HANDLER)), TEXT("sub without handler"));
    popup.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(SubMenu(ID_SUB_COMMAND)), TEXT("sub with command"));
    popup.AppendMenu(MF_STRING, ID_LAST, TEXT("last"));

    // Before the call "after removed" is at 3 and "last" at 7. The deletion at 2 shifts them to 2
    // and 6, which are the indexes expected in the log. The separator at 1 adds no entry.
    m_wnd.UpdatePopupMenuCommands(&popup);
    EXPECT_EQ(m_wnd.m_log, (std::vector<std::string>{"first at 0", "removes itself at 2", "after removed at 2",
                                                      "last at 6"}));
    ASSERT_EQ(popup.GetMenuItemCount(), 7);
    EXPECT_EQ(popup.GetMenuItemID(2), ID_AFTER_REMOVED);
    EXPECT_FALSE(IsGrayed(popup, 3)) << "a command without any handler stays enabled";
    EXPECT_TRUE(IsGrayed(popup, 4)) << "a sub-menu whose first command has no handler is disabled";
    EXPECT_FALSE(IsGrayed(popup, 5)) << "a sub-menu whose first command has a handler is enabled";
}

TEST_F(MenuUpdateTest, TheParentMenuIsTheTrackedPopupOrTheMenuBarHoldingIt)
{
    CMenu bar;
    ASSERT_TRUE(bar.CreateMenu());
    CMenu inBar;
    ASSERT_TRUE(inBar.CreatePopupMenu());
    inBar.AppendMenu(MF_STRING, ID_FIRST, TEXT("first"));
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(inBar.m_hMenu), TEXT("File"));
    inBar.Detach(); // the bar owns it now
    HMENU hInBar = ::GetSubMenu(bar, 0);
    // The update is given only the pop-up, so the bar can be found as its parent only once it is
    // the window's menu.
    ASSERT_TRUE(m_wnd.SetMenu(&bar));

    CMenu loose;
    ASSERT_TRUE(loose.CreatePopupMenu());
    loose.AppendMenu(MF_STRING, ID_FIRST, TEXT("first"));

    m_wnd.UpdatePopupMenuCommands(CMenu::FromHandle(hInBar));
    EXPECT_EQ(m_wnd.m_hParentSeen, bar.m_hMenu);
    m_wnd.UpdatePopupMenuCommands(&loose);
    // The previous check left the bar's handle in the field, so NULL here proves that the handler
    // ran again and saw no parent.
    EXPECT_EQ(m_wnd.m_hParentSeen, HMENU(NULL));

    // Opened by TrackPopupMenu, the pop-up is its own parent; WM_INITMENUPOPUP runs the update.
    m_wnd.m_bUpdateOnInitPopup = TRUE;
    m_wnd.m_log.clear();
    m_wnd.m_hParentSeen = NULL;
    m_wnd.SetForegroundWindow();
    // The call runs a modal menu loop and sends WM_INITMENUPOPUP to m_wnd on the way in. Update
    // and EndMenu both happen inside it, so the log is complete when it returns.
    loose.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, 60, 60, &m_wnd);
    EXPECT_EQ(m_wnd.m_log, (std::vector<std::string>{"first at 0"}));
    EXPECT_EQ(m_wnd.m_hParentSeen, loose.m_hMenu);

    // The bar object goes out of scope before TearDown destroys the window, and a window destroys
    // the menu still assigned to it. Taking the bar off keeps the two lifetimes apart.
    m_wnd.SetMenu(nullptr);
}

}  // namespace
