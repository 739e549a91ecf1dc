// The control across threads, as Quillary uses it: created on the UI thread
// (single-threaded apartment) and called directly from the loader and worker
// threads (multithreaded apartment); and several threads on one object.
#include "ControlTestSupport.h"
#include "TestSupport.h"

#include <atomic>
#include <thread>

using namespace control_test;
using namespace testing_support;

namespace {

::testing::Environment* const g_server = ::testing::AddGlobalTestEnvironment(new RegisteredServer);

// Runs `fn` on a new thread that has joined the multithreaded apartment.
template <typename Fn>
void OnMtaThread(Fn fn)
{
    std::thread t([&] {
        Apartment mta(COINIT_MULTITHREADED);
        ASSERT_HRESULT_SUCCEEDED(mta.Result());
        fn();
    });
    t.join();
}

TEST(Threading, CreatedOnStaUsedDirectlyOnMta)
{
    Apartment sta(COINIT_APARTMENTTHREADED);
    ASSERT_EQ(sta.Result(), S_OK);
    ComPtr<IWmaFileControl> control;
    ASSERT_HRESULT_SUCCEEDED(CreateControl(control));
    IWmaFileControl* shared = control.Get();  // the raw pointer, as g_pWmaControl is shared

    const std::wstring path = FixturePath(L"tone-wmav2-44100-2.wma");
    ReadOutcome r;
    long channels = 0, rate = 0;
    OnMtaThread([&] {
        // As the file loader: properties, then close.
        ASSERT_HRESULT_SUCCEEDED(OpenFile(shared, path));
        ASSERT_HRESULT_SUCCEEDED(shared->get_Channels(&channels));
        ASSERT_HRESULT_SUCCEEDED(shared->get_SampleRate(&rate));
        ASSERT_HRESULT_SUCCEEDED(shared->Close());
    });
    OnMtaThread([&] {
        // As the decoding stage: the source's own format, 128-frame reads.
        ASSERT_HRESULT_SUCCEEDED(shared->SetOutputFormat(rate, channels));
        ASSERT_HRESULT_SUCCEEDED(OpenFile(shared, path));
        r = ReadToEnd(shared, 128, channels);
        ASSERT_HRESULT_SUCCEEDED(shared->Close());
    });
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 44100);
    ASSERT_HRESULT_SUCCEEDED(r.hr);
    EXPECT_TRUE(SameDecoding(r.samples, DecodeWithFfmpeg(path)));

    // Marshaled the standard way, the other apartment gets the object itself, not a proxy.
    IStream* stream = nullptr;
    ASSERT_HRESULT_SUCCEEDED(CoMarshalInterThreadInterfaceInStream(IID_IWmaFileControl, shared, &stream));
    IWmaFileControl* unmarshaled = nullptr;
    OnMtaThread([&] {
        ASSERT_HRESULT_SUCCEEDED(
            CoGetInterfaceAndReleaseStream(stream, IID_IWmaFileControl, reinterpret_cast<void**>(&unmarshaled)));
        EXPECT_EQ(unmarshaled, shared);
        unmarshaled->Release();
    });
    // Released on the thread that created it, as at Quillary's shut-down.
    control.Reset();
}

// Calls from several threads at once on one object are serialised: every
// read is whole, nothing is delivered twice or lost, and opening and closing
// beside the reads does no harm.
TEST(Threading, ConcurrentCallsOnOneObject)
{
    Apartment mta(COINIT_MULTITHREADED);
    ComPtr<IWmaFileControl> control;
    ASSERT_HRESULT_SUCCEEDED(CreateControl(control));
    IWmaFileControl* shared = control.Get();
    const std::wstring path = FixturePath(L"long.wma");
    const size_t expected = DecodeWithFfmpeg(path).size();

    ASSERT_HRESULT_SUCCEEDED(OpenFile(shared, path));
    std::atomic<size_t> total{0};
    std::atomic<bool> broken{false};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            Apartment a(COINIT_MULTITHREADED);
            std::vector<int16_t> block;
            long count = 0, frames = 0;
            for (;;) {
                if (FAILED(ReadBlock(shared, 128, block, &count)) || count % 2 != 0) broken = true;
                if (count == 0) break;
                total += count;
                if (FAILED(shared->get_FrameCount(&frames))) broken = true;
            }
        });
    }
    for (auto& t : readers) t.join();
    EXPECT_FALSE(broken);
    EXPECT_EQ(total.load(), expected);

    // Open and Close on one thread, reads and getters on another.
    std::atomic<bool> done{false};
    std::thread opener([&] {
        Apartment a(COINIT_MULTITHREADED);
        for (int i = 0; i < 40; ++i) {
            if (FAILED(OpenFile(shared, FixturePath(i % 2 ? L"short.wma" : L"tone-wmav1-8000-1.wma")))) broken = true;
            Sleep(1);
            if (FAILED(shared->Close())) broken = true;
        }
        done = true;
    });
    std::thread reader([&] {
        Apartment a(COINIT_MULTITHREADED);
        std::vector<int16_t> block;
        long count = 0, channels = 0;
        while (!done) {
            HRESULT hr = ReadBlock(shared, 64, block, &count);
            if (FAILED(hr) && hr != WMAFILE_E_NOTOPEN) broken = true;
            hr = shared->get_Channels(&channels);
            if (FAILED(hr) && hr != WMAFILE_E_NOTOPEN) broken = true;
        }
    });
    opener.join();
    reader.join();
    EXPECT_FALSE(broken);
    VARIANT_BOOL open = VARIANT_TRUE;
    ASSERT_HRESULT_SUCCEEDED(shared->get_IsOpen(&open));
    EXPECT_EQ(open, VARIANT_FALSE);
}

}  // namespace
