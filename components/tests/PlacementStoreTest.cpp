// The window placement store against the registry profile: the first start,
// the round trip, the show-state override, and stored values that are damaged.
#include <gtest/gtest.h>

#include "ComponentsTestSupport.h"
#include "PlacementLogic.h"
#include "WindowPlacementStore.h"

namespace {

// Runs a placement store against a real but hidden window and raw values written straight into the
// profile. The helpers read the window's placement, build a WINDOWPLACEMENT by hand and put bytes
// of a chosen size under the test's own entry. A test then calls Restore, Save or Apply and looks
// at three places: the window, the store's saved and default placements, and the profile. The show
// override is a separate integer in the same section, so tests set and read it apart from the
// binary entry.
class PlacementStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // WS_VISIBLE is left out, so the window stays hidden until a restored show command shows
        // it.
        m_wnd = ::CreateWindowExW(0, L"STATIC", L"placement", WS_OVERLAPPEDWINDOW, 40, 50, 301, 200, NULL, NULL,
                                  NULL, NULL);
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a null
        // handle.
        ASSERT_NE(m_wnd, nullptr);
    }
    void TearDown() override { ::DestroyWindow(m_wnd); }
    WINDOWPLACEMENT Placement()
    {
        WINDOWPLACEMENT wp = {};
        // GetWindowPlacement needs the length filled in before the call.
        wp.length = sizeof wp;
        ::GetWindowPlacement(m_wnd, &wp);
        return wp;
    }
    // Takes the size apart from the data so that a test can store too few or too many bytes.
    // WriteProfileBinary wants a non-const pointer but only reads from it, hence the cast. A
    // failed assertion here leaves this helper, not the calling test.
    void Store(const void* data, UINT size)
    {
        ASSERT_TRUE(TestApp().WriteProfileBinary(L"Position", kTestEntry,
                                                 static_cast<LPBYTE>(const_cast<void*>(data)), size));
    }
    // Fields that are not passed in, the minimized and maximized corners, stay zero.
    WINDOWPLACEMENT Stored(UINT showCmd, UINT flags, RECT normal)
    {
        WINDOWPLACEMENT wp = {};
        wp.length = sizeof wp;
        wp.showCmd = showCmd;
        wp.flags = flags;
        wp.rcNormalPosition = normal;
        return wp;
    }
    // An entry of this test's own, in its own profile.
    static constexpr const wchar_t* kTestEntry = L"{3DD10DF8-9C78-4C82-9755-75CD23F1FED4}";
    // As a member it is constructed before SetUp and destroyed after TearDown, so it outlives the
    // window and each store a test makes.
    ScopedProfile m_profile{L"Placement"};
    HWND m_wnd = NULL;
};

// With nothing stored, Restore reports FALSE and leaves the window alone, but still fills the
// saved and the default placement. Moving the window is left to a separate Apply.
TEST_F(PlacementStore, FirstStartLeavesTheWindowAndKeepsTheCentredDefault)
{
    CWindowPlacementStore store;
    const WINDOWPLACEMENT before = Placement();
    EXPECT_FALSE(store.Restore(m_wnd, kTestEntry, L"Position"));
    const WINDOWPLACEMENT after = Placement();
    EXPECT_TRUE(::EqualRect(&after.rcNormalPosition, &before.rcNormalPosition)) << "not moved";
    RECT centred = before.rcNormalPosition;
    // The expected rectangle is worked out from the primary monitor's size, so no fixed
    // coordinates tie the test to one resolution.
    CenterRectOnScreen(centred, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(::EqualRect(&store.GetSaved().rcNormalPosition, &centred));
    EXPECT_TRUE(::EqualRect(&store.GetDefault().rcNormalPosition, &centred));
    EXPECT_TRUE(store.Apply(m_wnd));
    const WINDOWPLACEMENT applied = Placement();
    EXPECT_TRUE(::EqualRect(&applied.rcNormalPosition, &centred));
}

TEST_F(PlacementStore, SavedPlacementsComeBack)
{
    CWindowPlacementStore saver;
    ::MoveWindow(m_wnd, 70, 80, 400, 300, FALSE);
    ASSERT_TRUE(saver.Save(m_wnd, kTestEntry, L"Position"));
    // 99 is the fallback for a missing value, so reading 0 proves that Save wrote the integer.
    EXPECT_EQ(TestApp().GetProfileInt(L"Position", L"", 99), 0u) << "the override is written with every save";
    ::MoveWindow(m_wnd, 10, 10, 100, 100, FALSE);

    // A second store has nothing in memory from the first, so what it restores must come from the
    // profile.
    CWindowPlacementStore restorer;
    EXPECT_TRUE(restorer.Restore(m_wnd, kTestEntry, L"Position"));
    EXPECT_EQ(Placement().rcNormalPosition.left, 70);
    // The window was moved to top 80 with height 300, so bottom 380 less top 80 gives 300 again.
    EXPECT_EQ(Placement().rcNormalPosition.bottom - Placement().rcNormalPosition.top, 300);
}

// The same stored placement is restored twice. Without an override the minimized window comes back
// maximized, and with the override at 1 it comes back minimized. The first block never saves, so
// the entry written at the start still serves the second.
TEST_F(PlacementStore, AWindowMinimizedFromMaximizedComesBackByTheOverride)
{
    const WINDOWPLACEMENT wp = Stored(SW_SHOWMINIMIZED, WPF_RESTORETOMAXIMIZED, RECT{20, 20, 420, 320});
    Store(&wp, sizeof wp);
    {
        CWindowPlacementStore store;
        EXPECT_TRUE(store.Restore(m_wnd, kTestEntry, L"Position"));
        // The saved show command itself is changed from minimized to maximized, not just the way
        // the window is shown.
        EXPECT_EQ(store.GetSaved().showCmd, UINT(SW_SHOWMAXIMIZED));
        EXPECT_TRUE(::IsZoomed(m_wnd));
    }
    ::ShowWindow(m_wnd, SW_HIDE);
    ASSERT_TRUE(TestApp().WriteProfileInt(L"Position", L"", 1));
    {
        CWindowPlacementStore store;
        EXPECT_TRUE(store.Restore(m_wnd, kTestEntry, L"Position"));
        EXPECT_EQ(store.GetShowOverride(), 1);
        EXPECT_TRUE(::IsIconic(m_wnd));
        ASSERT_TRUE(store.Save(m_wnd, kTestEntry, L"Position"));
        // Save writes back the override that Restore read. A store that wrote a fixed 0 would lose
        // the user's setting at the first save.
        EXPECT_EQ(TestApp().GetProfileInt(L"Position", L"", 99), 1u) << "written back unchanged";
    }
}

TEST_F(PlacementStore, DamagedValuesCountAsNone)
{
    const RECT where = {200, 200, 500, 400};
    WINDOWPLACEMENT good = Stored(SW_SHOWNORMAL, 0, where);
    // One byte more than the 44 of a WINDOWPLACEMENT. The good value is copied to the front, so
    // the 43 and 45 byte cases are wrong in their size alone.
    BYTE bytes[45] = {};
    memcpy(bytes, &good, sizeof good);
    WINDOWPLACEMENT badLength = good, badShow = good, hidden = good, badFlags = good;
    badLength.length = 40;
    badShow.showCmd = 77;
    // SW_HIDE is a valid show command, but restoring it would leave the user without a window, so
    // it counts as damage.
    hidden.showCmd = SW_HIDE;
    // 0x100 is none of the defined WPF_ flags.
    badFlags.flags = 0x100;
    const WINDOWPLACEMENT emptyRect = Stored(SW_SHOWNORMAL, 0, RECT{0, 0, 0, 0});
    const WINDOWPLACEMENT inverted = Stored(SW_SHOWNORMAL, 0, RECT{500, 400, 200, 200});
    // The width would be 2^31 - 1 + 2^31 = 2^32 - 1, which does not fit in a LONG, so a plain
    // right minus left cannot be relied on to judge this rectangle.
    const WINDOWPLACEMENT absurd = Stored(SW_SHOWNORMAL, 0, RECT{LONG(0x80000000u), LONG(0x80000000u), 0x7FFFFFFF, 0x7FFFFFFF});
    // The normal rectangle has to be valid even when the window is to start minimized.
    const WINDOWPLACEMENT minimisedEmpty = Stored(SW_SHOWMINIMIZED, 0, RECT{0, 0, 0, 0});
    struct Case {
        const char* what;
        const void* data;
        UINT size;
    } cases[] = {{"43 bytes", bytes, 43}, {"45 bytes", bytes, 45}, {"empty", bytes, 0},
                 {"length field", &badLength, 44}, {"show command", &badShow, 44},
                 {"hidden", &hidden, 44}, {"flags", &badFlags, 44},
                 {"empty rectangle", &emptyRect, 44}, {"inverted rectangle", &inverted, 44},
                 {"corners near 2^31", &absurd, 44}, {"minimised, empty rectangle", &minimisedEmpty, 44}};
    // Each round overwrites the same entry and uses a fresh store, so no case sees the result of
    // the one before.
    for (const Case& c : cases) {
        Store(c.data, c.size);
        CWindowPlacementStore store;
        const WINDOWPLACEMENT before = Placement();
        EXPECT_FALSE(store.Restore(m_wnd, kTestEntry, L"Position")) << c.what;
        const WINDOWPLACEMENT after = Placement();
        EXPECT_TRUE(::EqualRect(&after.rcNormalPosition, &before.rcNormalPosition)) << c.what;
        EXPECT_TRUE(::EqualRect(&store.GetSaved().rcNormalPosition, &store.GetDefault().rcNormalPosition)) << c.what;
    }
    // The undamaged value is accepted through the same path, which shows that the refusals above
    // came from the damage and not from the setup.
    Store(&good, sizeof good);
    CWindowPlacementStore store;
    EXPECT_TRUE(store.Restore(m_wnd, kTestEntry, L"Position"));
    EXPECT_EQ(Placement().rcNormalPosition.left, 200);

    // Off the screen is not damaged: the value is applied as it stands.
    const WINDOWPLACEMENT offScreen = Stored(SW_SHOWNORMAL, 0, RECT{-2000, -1500, -1700, -1300});
    Store(&offScreen, sizeof offScreen);
    CWindowPlacementStore elsewhere;
    EXPECT_TRUE(elsewhere.Restore(m_wnd, kTestEntry, L"Position"));
    // Checked on the store and not on the window, because Windows itself may shift a placement
    // that lies wholly off the screen.
    EXPECT_EQ(elsewhere.GetSaved().rcNormalPosition.left, -2000);
}

// The handle is destroyed before Save sees it. Save must fail before it writes either value, the
// binary entry or the override.
TEST_F(PlacementStore, SavingAGoneWindowWritesNothing)
{
    CWindowPlacementStore store;
    HWND gone = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ::DestroyWindow(gone);
    EXPECT_FALSE(store.Save(gone, kTestEntry, L"Position"));
    // GetProfileBinary allocates the buffer and the caller frees it. On failure the pointer stays
    // null, and delete[] accepts that.
    LPBYTE data = nullptr;
    UINT size = 0;
    EXPECT_FALSE(TestApp().GetProfileBinary(L"Position", kTestEntry, &data, &size));
    delete[] data;
    EXPECT_EQ(TestApp().GetProfileInt(L"Position", L"", 99), 99u);
}

}  // namespace
