// Measures the decoder control through COM, as Quillary uses it: decoding
// speed (x real time) on one file in 128- and 4096-frame reads, and for every
// fixture how the reported frame count compares with the frames the reads
// deliver and how the reads end; given a folder, only the latter for its
// files. Not a test: run it by hand (see bench/CMakeLists.txt).
#include "ControlTestSupport.h"
#include "TestSupport.h"

#include <cstdio>
#include <cstdlib>

using namespace control_test;
using testing_support::FixturePath;
using testing_support::Narrow;

namespace {

double Seconds(const LARGE_INTEGER& a, const LARGE_INTEGER& b)
{
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return double(b.QuadPart - a.QuadPart) / double(f.QuadPart);
}

// Best of `runs` full decodes of `path` in reads of `frames` frames.
void MeasureSpeed(IWmaFileControl* control, const std::wstring& path, long frames, int runs)
{
    double best = 1e9, audio = 0;
    for (int i = 0; i < runs; ++i) {
        LARGE_INTEGER t0, t1;
        QueryPerformanceCounter(&t0);
        if (FAILED(OpenFile(control, path))) {
            std::printf("cannot open %s\n", Narrow(path).c_str());
            return;
        }
        long channels = 0, rate = 0;
        control->get_Channels(&channels);
        control->get_SampleRate(&rate);
        ReadOutcome r = ReadToEnd(control, frames, channels);
        control->Close();
        QueryPerformanceCounter(&t1);
        if (FAILED(r.hr)) {
            std::printf("read failed: 0x%08lx\n", static_cast<unsigned long>(r.hr));
            return;
        }
        audio = double(r.samples.size()) / channels / rate;
        best = std::min(best, Seconds(t0, t1));
    }
    std::printf("%5ld-frame reads: %.2f s of audio in %.3f s = %.0fx real time (best of %d)\n", frames, audio, best,
                audio / best, runs);
}

// What a file list pays per file: open, the four properties, close.
void MeasureOpen(IWmaFileControl* control, const std::wstring& path, int runs)
{
    LARGE_INTEGER t0, t1;
    QueryPerformanceCounter(&t0);
    for (int i = 0; i < runs; ++i) {
        if (FAILED(OpenFile(control, path))) {
            std::printf("cannot open %s\n", Narrow(path).c_str());
            return;
        }
        long value = 0;
        control->get_Channels(&value);
        control->get_SampleRate(&value);
        control->get_FrameCount(&value);
        control->get_DurationMs(&value);
        control->Close();
    }
    QueryPerformanceCounter(&t1);
    std::printf("open, properties, close: %.2f ms a file (%d runs)\n", 1000.0 * Seconds(t0, t1) / runs, runs);
}

// For every WMA file in the folder (with a trailing backslash): the frame
// count against the frames read, and how the reads ended.
void CompareFrameCounts(IWmaFileControl* control, const std::wstring& folder)
{
    std::printf("\n%-26s %6s %3s %9s %9s %7s %8s %s\n", "file", "Hz", "ch", "FrameCnt", "read", "diff", "diff ms",
                "end");
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW((folder + L"*.wma").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring path = folder + fd.cFileName;
        HRESULT hr = OpenFile(control, path);
        if (FAILED(hr)) {
            std::printf("%-26s refused: 0x%08lx\n", Narrow(fd.cFileName).c_str(), static_cast<unsigned long>(hr));
            continue;
        }
        long frames = 0, channels = 0, rate = 0;
        control->get_FrameCount(&frames);
        control->get_Channels(&channels);
        control->get_SampleRate(&rate);
        ReadOutcome r = ReadToEnd(control, 4096, channels);
        control->Close();
        long read = static_cast<long>(r.samples.size() / channels);
        std::printf("%-26s %6ld %3ld %9ld %9ld %7ld %8.1f 0x%08lx\n", Narrow(fd.cFileName).c_str(), rate, channels,
                    frames, read, frames - read, 1000.0 * (frames - read) / rate, static_cast<unsigned long>(r.hr));
    } while (FindNextFileW(find, &fd));
    FindClose(find);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    std::wstring path = argc > 1 ? argv[1] : FixturePath(L"long.wma");
    // A folder: only the frame counts and the ends of its files.
    const bool folder = !path.empty() && path.back() == L'\\';
    if (RunRegsvr32(ServerPath()) != 0) {
        std::printf("regsvr32 failed for %s\n", Narrow(ServerPath()).c_str());
        return 1;
    }
    // The object is agile: these are direct calls, as those of Quillary's worker.
    Apartment apartment(COINIT_MULTITHREADED);
    ComPtr<IWmaFileControl> control;
    HRESULT hr = CreateControl(control);
    if (FAILED(hr)) {
        std::printf("cannot create the control: 0x%08lx\n", static_cast<unsigned long>(hr));
        return 1;
    }
    std::printf("%s\n", Narrow(path).c_str());
    if (folder) {
        CompareFrameCounts(control.Get(), path);
        return 0;
    }
    MeasureSpeed(control.Get(), path, 128, 5);
    MeasureSpeed(control.Get(), path, 4096, 5);
    MeasureOpen(control.Get(), FixturePath(L"short.wma"), 200);
    CompareFrameCounts(control.Get(), FixturePath(L""));
    return 0;
}
