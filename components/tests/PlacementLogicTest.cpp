#include "PlacementLogic.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PlacementLogic, CentresKeepingTheSize)
{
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

    EXPECT_FALSE(ok(good, 43));
    EXPECT_FALSE(ok(good, 45));
    EXPECT_FALSE(ParseStoredPlacement(nullptr, 44, &out));
    WINDOWPLACEMENT bad = good;
    bad.length = 40;
    EXPECT_FALSE(ok(bad));
    for (UINT cmd : {0u, 4u, 6u, 11u, 0xFFFFFFFFu}) {
        bad = good;
        bad.showCmd = cmd;
        EXPECT_FALSE(ok(bad)) << cmd;
    }
    bad = good;
    bad.flags = 0x80;
    EXPECT_FALSE(ok(bad));
    for (UINT cmd : {1u, 2u, 3u}) {
        bad = good;
        bad.showCmd = cmd;
        EXPECT_TRUE(ok(bad)) << cmd;
    }
}

}  // namespace
