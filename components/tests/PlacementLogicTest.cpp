/*
 * Checks the arithmetic and the rules behind a stored window placement, without creating a window.
 * Three steps are covered: centring a rectangle on a screen of given size, choosing the show
 * command from an override and the stored flags, and deciding whether stored bytes are a placement
 * that can be used. Most cases sit in tables, and a failing one prints its values or its name.
 */
#include "PlacementLogic.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PlacementLogic, CentresKeepingTheSize)
{
    // Across, (1024 - 301) / 2 = 361.5 becomes 361, and 361 + 301 = 662. Down, (768 - 200) / 2 =
    // 284, and 284 + 200 = 484.
    RECT rc{10, 20, 311, 220};  // 301 x 200
    CenterRectOnScreen(rc, 1024, 768);
    EXPECT_EQ(rc.left, 361);
    EXPECT_EQ(rc.right, 662);
    EXPECT_EQ(rc.top, 284);
    EXPECT_EQ(rc.bottom, 484);
    RECT big{0, 0, 1301, 900};  // larger than the screen: rounds toward zero
    CenterRectOnScreen(big, 1024, 768);
    EXPECT_EQ(big.left, -138);
    EXPECT_EQ(big.right, 1162);
}

// With override 0 a minimised window comes back maximised if WPF_RESTORETOMAXIMIZED is among its
// flags and normal otherwise; 7, a value with no meaning of its own, gives the same as 0 here.
// Override 1 leaves the minimised command alone, while 2, 3 and 4 ask for normal, maximised and
// minimised.
TEST(PlacementLogic, ShowOverrides)
{
    struct Case {
        int override_;
        UINT showCmd, flags, expected;
    } cases[] = {
        {0, SW_SHOWMINIMIZED, WPF_RESTORETOMAXIMIZED, SW_SHOWMAXIMIZED},
        {0, SW_SHOWMINIMIZED, 0, SW_SHOWNORMAL},
        {0, SW_SHOWMINIMIZED, WPF_SETMINPOSITION, SW_SHOWNORMAL},
        {0, SW_SHOWMINIMIZED, WPF_SETMINPOSITION | WPF_RESTORETOMAXIMIZED, SW_SHOWMAXIMIZED},
        {0, SW_SHOWMAXIMIZED, 0, SW_SHOWMAXIMIZED},
        {7, SW_SHOWMINIMIZED, 0, SW_SHOWNORMAL},
        {1, SW_SHOWMINIMIZED, WPF_RESTORETOMAXIMIZED, SW_SHOWMINIMIZED},
        {2, SW_SHOWMAXIMIZED, 0, SW_SHOWNORMAL},
        {3, SW_SHOWNORMAL, 0, SW_SHOWMAXIMIZED},
        {4, SW_SHOWNORMAL, 0, SW_SHOWMINIMIZED},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixShowCmd(c.override_, c.showCmd, c.flags), c.expected)
            << c.override_ << " " << c.showCmd << " " << c.flags;
}

// Gives the placement as a block of the wanted size: a smaller one cuts the structure off, a
// larger one is padded with zeros.
std::vector<BYTE> Bytes(const WINDOWPLACEMENT& wp, size_t size = sizeof(WINDOWPLACEMENT))
{
    std::vector<BYTE> b(size, 0);
    memcpy(b.data(), &wp, size < sizeof wp ? size : sizeof wp);
    return b;
}

TEST(PlacementLogic, StoredPlacementsAreChecked)
{
    WINDOWPLACEMENT good{};
    good.length = sizeof good;
    good.showCmd = SW_SHOWMAXIMIZED;
    good.flags = WPF_RESTORETOMAXIMIZED;
    good.rcNormalPosition = RECT{10, 10, 500, 400};

    WINDOWPLACEMENT out{};
    auto ok = [&](const WINDOWPLACEMENT& wp, size_t size = sizeof(WINDOWPLACEMENT)) {
        std::vector<BYTE> b = Bytes(wp, size);
        return ParseStoredPlacement(b.data(), static_cast<UINT>(b.size()), &out);
    };
    EXPECT_TRUE(ok(good));
    EXPECT_EQ(out.rcNormalPosition.right, 500);

    // The structure takes 44 bytes, so one byte less and one byte more are both refused.
    EXPECT_FALSE(ok(good, 43));
    EXPECT_FALSE(ok(good, 45));
    EXPECT_FALSE(ParseStoredPlacement(nullptr, 44, &out));
    WINDOWPLACEMENT bad = good;
    // The block has the right size here, but the length field inside it disagrees, which is enough
    // to refuse it.
    bad.length = 40;
    EXPECT_FALSE(ok(bad));
    // The accepted commands are 1, 2 and 3: normal, minimised and maximised. Every round starts
    // again from the good placement, so the command is the one thing wrong with it.
    for (UINT cmd : {0u, 4u, 6u, 11u, 0xFFFFFFFFu}) {
        bad = good;
        bad.showCmd = cmd;
        EXPECT_FALSE(ok(bad)) << cmd;
    }
    bad = good;
    // A bit outside the defined WPF_ flags, which go up to 4.
    bad.flags = 0x80;
    EXPECT_FALSE(ok(bad));
    for (UINT cmd : {1u, 2u, 3u}) {
        bad = good;
        bad.showCmd = cmd;
        EXPECT_TRUE(ok(bad)) << cmd;
    }
}

TEST(PlacementLogic, NormalRectanglesAWindowCannotTakeCountAsDamaged)
{
    // The ends of the LONG range. Between them right - left does not fit in 32 bits, so a check
    // that relied on the plain difference could take such a rectangle for an inverted or a small
    // one.
    const LONG kMin = LONG(0x80000000u), kMax = 0x7FFFFFFF;
    struct Case {
        const char* what;
        RECT rc;
        bool usable;
    } cases[] = {
        {"ordinary", {10, 10, 500, 400}, true},
        {"one pixel", {0, 0, 1, 1}, true},
        {"off-screen to the left and above", {-2000, -1500, -1200, -900}, true},
        {"off-screen far right and below", {30000, 20000, 30800, 20600}, true},
        {"at the bounds", {-32767, -32767, 32767, 32767}, true},
        {"empty", {0, 0, 0, 0}, false},
        {"no width", {100, 100, 100, 400}, false},
        {"no height", {100, 100, 500, 100}, false},
        {"inverted", {500, 400, 10, 10}, false},
        {"inverted across", {10, 400, 500, 10}, false},
        {"corners near -2^31", {kMin, kMin, kMin + 800, kMin + 600}, false},
        {"corners near 2^31", {kMax - 800, kMax - 600, kMax, kMax}, false},
        {"spanning the whole range", {kMin, kMin, kMax, kMax}, false},
        {"just past the bound", {100, 100, 32768, 400}, false},
        {"just past the negative bound", {-32768, 100, 500, 400}, false},
    };
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    wp.showCmd = SW_SHOWNORMAL;
    for (const Case& c : cases) {
        // The rule is tested directly and then through ParseStoredPlacement, which must refuse the
        // same rectangles. Coordinates up to 32767 either way pass; 32768 does not.
        EXPECT_EQ(IsUsableNormalRect(c.rc), c.usable) << c.what;
        wp.rcNormalPosition = c.rc;
        for (UINT cmd : {1u, 2u, 3u}) {  // minimised and maximised values are checked alike
            wp.showCmd = cmd;
            WINDOWPLACEMENT out{};
            EXPECT_EQ(ParseStoredPlacement(&wp, sizeof wp, &out), c.usable) << c.what << " show " << cmd;
        }
    }
}

}  // namespace
