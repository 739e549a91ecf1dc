// Everything that is not a whole ASF file with WMA audio fails Open with an
// error, and the object goes on serving the next file.
#include "ControlTestSupport.h"
#include "TestSupport.h"

using namespace control_test;
using namespace testing_support;

namespace {

::testing::Environment* const g_server = ::testing::AddGlobalTestEnvironment(new RegisteredServer);

class BadInput : public ControlTest {
protected:
    // After a refused Open nothing is open, and a good file opens and reads.
    void ExpectNothingOpenThenUsable()
    {
        VARIANT_BOOL open = VARIANT_TRUE;
        long value = -1;
        EXPECT_HRESULT_SUCCEEDED(m_control->get_IsOpen(&open));
        EXPECT_EQ(open, VARIANT_FALSE);
        EXPECT_EQ(m_control->get_Channels(&value), WMAFILE_E_NOTOPEN);
        EXPECT_EQ(m_control->get_FrameCount(&value), WMAFILE_E_NOTOPEN);
        std::vector<int16_t> block;
        EXPECT_EQ(ReadBlock(m_control.Get(), 128, block), WMAFILE_E_NOTOPEN);

        ASSERT_HRESULT_SUCCEEDED(OpenFile(m_control.Get(), FixturePath(L"short.wma")));
        long count = 0;
        ASSERT_HRESULT_SUCCEEDED(ReadBlock(m_control.Get(), 128, block, &count));
        EXPECT_EQ(count, 256);
        EXPECT_HRESULT_SUCCEEDED(m_control->Close());
    }
};

struct BadFixture {
    const wchar_t* name;
    HRESULT expected;
};

class BadFixtures : public BadInput, public ::testing::WithParamInterface<BadFixture> {};

// Each bad input fails, also when it comes while a good file is open (which
// is closed first).
TEST_P(BadFixtures, FailToOpenAndLeaveTheObjectUsable)
{
    const std::wstring path = FixturePath(GetParam().name);
    EXPECT_EQ(OpenFile(m_control.Get(), path), GetParam().expected);
    ExpectNothingOpenThenUsable();

    ASSERT_HRESULT_SUCCEEDED(OpenFile(m_control.Get(), FixturePath(L"short.wma")));
    EXPECT_EQ(OpenFile(m_control.Get(), path), GetParam().expected);
    ExpectNothingOpenThenUsable();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, BadFixtures,
                         ::testing::Values(BadFixture{L"empty.wma", WMAFILE_E_NOTWMA},
                                           BadFixture{L"truncated.wma", WMAFILE_E_TRUNCATED},
                                           BadFixture{L"random.wma", WMAFILE_E_NOTWMA},
                                           BadFixture{L"mp3-renamed.wma", WMAFILE_E_NOTWMA},
                                           BadFixture{L"bad-header.wma", WMAFILE_E_NOTWMA}),
                         [](const auto& info) { return TestName(info.param.name); });

TEST_F(BadInput, MissingFileFolderAndEmptyPath)
{
    TempDir dir;
    EXPECT_EQ(OpenFile(m_control.Get(), dir / L"missing.wma"), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(FAILED(OpenFile(m_control.Get(), dir.Path())));
    EXPECT_EQ(m_control->Open(nullptr), E_INVALIDARG);
    ExpectNothingOpenThenUsable();
}

// An ASF file whose audio is MP3: the container alone does not make it WMA.
TEST_F(BadInput, AsfWithOtherAudio)
{
    TempDir dir;
    const std::wstring path = dir / L"mp3-in-asf.wma";
    HostResult made = RunHost("ffmpeg -nostdin -v error -y -f lavfi -i sine=f=440:d=1 -c:a libmp3lame -f asf " +
                              ShellQuote(UnixPath(path)));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    ASSERT_TRUE(ProbeAudio(path).ok);
    EXPECT_EQ(OpenFile(m_control.Get(), path), WMAFILE_E_NOTWMA);
    ExpectNothingOpenThenUsable();
}

// Cut just after the header, or inside it: refused as cut off.
TEST_F(BadInput, FileCutAtTheHeader)
{
    TempDir dir;
    const std::wstring source = FixturePath(L"tone-wmav2-44100-2.wma");
    HANDLE in = CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    char head[4096];
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(in, head, sizeof head, &got, nullptr));
    CloseHandle(in);
    const uint32_t headerSize = *reinterpret_cast<const uint32_t*>(head + 16);  // the header object's size
    ASSERT_LT(headerSize + 50, got);

    for (DWORD cut : {DWORD(100), DWORD(headerSize), DWORD(headerSize + 50)}) {
        const std::wstring path = dir / (L"cut-" + std::to_wstring(cut) + L".wma");
        HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(out, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(out, head, cut, &written, nullptr));
        CloseHandle(out);
        EXPECT_EQ(OpenFile(m_control.Get(), path), WMAFILE_E_TRUNCATED) << "cut at " << cut;
    }
    ExpectNothingOpenThenUsable();
}

}  // namespace
