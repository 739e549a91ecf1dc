// The handle-owning wrappers: which handles they destroy, Attach/Detach, FromHandle tables.
#include <gtest/gtest.h>

#include "Framework.h"

namespace {

// GetObjectType gives 0 for a handle that is no longer valid, so one comparison checks both that
// the object exists and that it has the expected type.
bool BrushAlive(HGDIOBJ h) { return ::GetObjectType(h) == OBJ_BRUSH; }
bool DcAlive(HDC h) { return ::GetObjectType(h) == OBJ_MEMDC; }

TEST(HandleOwner, AnObjectDestroysItsOwnHandle)
{
    HMENU hOwned = NULL;
    HMENU hWrapped = ::CreateMenu();
    ASSERT_NE(hWrapped, nullptr);
    {
        CMenu menu;
        ASSERT_TRUE(menu.CreateMenu());
        hOwned = menu.m_hMenu;
        // A wrapper from FromHandle does not own its handle, which is why hWrapped outlives the
        // block and the test destroys it itself.
        CMenu* pWrapper = CMenu::FromHandle(hWrapped);
        ASSERT_NE(pWrapper, nullptr);
        EXPECT_EQ(pWrapper->m_hMenu, hWrapped);
    }
    EXPECT_FALSE(::IsMenu(hOwned));
    EXPECT_TRUE(::IsMenu(hWrapped));
    EXPECT_TRUE(::DestroyMenu(hWrapped));

    HGDIOBJ hBrush = NULL;
    {
        CBrush brush(RGB(1, 2, 3));
        hBrush = brush.m_hObject;
        ASSERT_TRUE(BrushAlive(hBrush));
    }
    EXPECT_FALSE(BrushAlive(hBrush));

    HIMAGELIST hList = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    ASSERT_NE(hList, nullptr);
    {
        CImageList list;
        // Attach hands the image list over. DeleteImageList destroys it and clears the member, so
        // a second call finds nothing and returns FALSE.
        ASSERT_TRUE(list.Attach(hList));
        EXPECT_TRUE(list.DeleteImageList());
        EXPECT_EQ(list.m_hImageList, nullptr);
        EXPECT_FALSE(list.DeleteImageList()) << "nothing left to delete";
    }
}

TEST(HandleOwner, AttachTakesOneHandleAndDetachGivesItBack)
{
    CMenu menu;
    EXPECT_FALSE(menu.Attach(NULL));
    HMENU hFirst = ::CreatePopupMenu();
    HMENU hSecond = ::CreatePopupMenu();
    ASSERT_TRUE(hFirst && hSecond);
    EXPECT_TRUE(menu.Attach(hFirst));
    // An object that already holds a handle refuses another and keeps the first, so neither handle
    // is lost.
    EXPECT_FALSE(menu.Attach(hSecond));
    EXPECT_EQ(menu.m_hMenu, hFirst);
    EXPECT_EQ(menu.Detach(), hFirst);
    EXPECT_EQ(menu.m_hMenu, nullptr);
    EXPECT_FALSE(menu.DestroyMenu());
    EXPECT_TRUE(::IsMenu(hFirst)) << "a detached handle is the caller's";
    // Detach left the object empty, so it can take a new handle.
    EXPECT_TRUE(menu.Attach(hSecond));
    EXPECT_TRUE(menu.DestroyMenu());
    EXPECT_FALSE(::IsMenu(hSecond));
    EXPECT_TRUE(::DestroyMenu(hFirst));
}

TEST(HandleOwner, FromHandleKeepsOneWrapperPerHandleAndType)
{
    HBRUSH hBrush = ::CreateSolidBrush(RGB(4, 5, 6));
    ASSERT_NE(hBrush, nullptr);
    CBrush* pBrush = CBrush::FromHandle(hBrush);
    CGdiObject* pObject = CGdiObject::FromHandle(hBrush);
    ASSERT_TRUE(pBrush && pObject);
    EXPECT_EQ(CBrush::FromHandle(hBrush), pBrush);
    EXPECT_EQ(CGdiObject::FromHandle(hBrush), pObject);
    // Both pointers are compared as CGdiObject, so the difference is between two objects and not
    // two pointer types.
    EXPECT_NE(static_cast<CGdiObject*>(pBrush), pObject) << "each type has its own table";
    EXPECT_EQ(pBrush->m_hObject, hBrush);
    EXPECT_EQ(pObject->m_hObject, hBrush);
    EXPECT_EQ(CBrush::FromHandle(NULL), nullptr);
    // Neither wrapper owns the brush, so the test deletes it.
    EXPECT_TRUE(::DeleteObject(hBrush));
}

TEST(HandleOwner, ADcIsDeletedOnlyWhenTheObjectMadeIt)
{
    HDC hMade = NULL;
    HDC hAttached = ::CreateCompatibleDC(NULL);
    ASSERT_NE(hAttached, nullptr);
    {
        CDC made;
        ASSERT_TRUE(made.CreateCompatibleDC(NULL));
        hMade = made.m_hDC;
        CDC attached;
        // Unlike the attached image list above, which the object could delete, an attached DC
        // stays the caller's: it must survive this block while the created one must not.
        ASSERT_TRUE(attached.Attach(hAttached));
    }
    EXPECT_FALSE(DcAlive(hMade));
    EXPECT_TRUE(DcAlive(hAttached));

    {
        CDC made;
        ASSERT_TRUE(made.CreateCompatibleDC(NULL));
        // Detaching ends ownership even of a DC the object created, so the destructor leaves it
        // alone and the test deletes it.
        hMade = made.Detach();
    }
    EXPECT_TRUE(DcAlive(hMade)) << "a detached DC is the caller's";
    EXPECT_TRUE(::DeleteDC(hMade));
    EXPECT_TRUE(::DeleteDC(hAttached));
}

}  // namespace
