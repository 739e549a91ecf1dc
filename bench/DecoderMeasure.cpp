// Measures the decoder control through COM, as Quillary uses it: decoding
// speed (x real time) on one file in 128- and 4096-frame reads, and for every
// fixture how the reported frame count compares with the frames the reads
// deliver and how the reads end; given a folder, only the latter for its
// files; with --damage and a folder of intact files, how often the reads
// fail on them and on damaged copies of them. Not a test: run it by hand
// (see bench/CMakeLists.txt).
#include "AsfEdit.h"
#include "ControlTestSupport.h"
#include "TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>

using namespace control_test;
using namespace testing_support;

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

// The reads of a whole file (hr S_OK when they reach the end).
ReadOutcome ReadWhole(IWmaFileControl* control, const std::wstring& path)
{
    ReadOutcome r;
    r.hr = OpenFile(control, path);
    if (FAILED(r.hr)) return r;
    long channels = 0;
    control->get_Channels(&channels);
    r = ReadToEnd(control, 4096, channels);
    control->Close();
    return r;
}

// Damaged copies of a file, as they come to be: the packets are found in the
// file, so a file too short for a packet in its middle gets none of these.
struct Damage {
    const char* name;
    std::function<std::string(const std::string&, const AsfLayout&)> make;
};

std::vector<Damage> Damages()
{
    const auto mid = [](const AsfLayout& l) { return l.packets / 2; };
    std::vector<Damage> damages = {
        {"packet zeroed", [=](const std::string& f, const AsfLayout& l) { return ZeroAsfPackets(f, mid(l)); }},
        {"packet removed", [=](const std::string& f, const AsfLayout& l) { return RemoveAsfPacket(f, mid(l)); }},
        {"packet overwritten by an earlier one",
         [=](const std::string& f, const AsfLayout& l) { return CopyAsfPacket(f, mid(l) / 2, mid(l)); }},
        {"512 bytes zeroed",
         [=](const std::string& f, const AsfLayout& l) { return OverwriteBytes(f, l.PacketAt(mid(l)) + 100, 512, false); }},
        {"offset bit flipped",
         [=](const std::string& f, const AsfLayout& l) { return FlipPayloadBit(f, mid(l), 0, PayloadField::Offset, 2); }},
        {"object size bit flipped",
         [=](const std::string& f, const AsfLayout& l) { return FlipPayloadBit(f, mid(l), 0, PayloadField::ObjectSize, 3); }},
    };
    // A 4 KB block of zeros or of other bytes at ten places across a packet's length in the middle.
    for (bool random : {false, true})
        for (int i = 0; i < 10; ++i)
            damages.push_back({random ? "4 KB of other bytes" : "4 KB zeroed",
                               [=](const std::string& f, const AsfLayout& l) {
                                   return OverwriteBytes(f, l.PacketAt(mid(l)) + i * l.packetSize / 10, 4096, random);
                               }});
    damages.push_back({"100 KB zeroed near the end", [](const std::string& f, const AsfLayout&) {
                           return OverwriteBytes(f, f.size() - std::min<size_t>(f.size(), 150 * 1024), 100 * 1024, false);
                       }});
    damages.push_back({"the last 64 KB zeroed", [](const std::string& f, const AsfLayout& l) {
                           return OverwriteBytes(f, std::max(l.dataBegin, f.size() - std::min<size_t>(f.size(), 64 * 1024)),
                                                 64 * 1024, false);
                       }});
    for (AudioDamage kind : {AudioDamage::Zeroed, AudioDamage::RandomBytes, AudioDamage::BitFlips})
        damages.push_back({kind == AudioDamage::Zeroed        ? "300,000 bytes zeroed at a third"
                           : kind == AudioDamage::RandomBytes ? "200 KB of other bytes at the middle"
                                                              : "512 bit flips",
                           [=](const std::string& f, const AsfLayout&) { return DamageAudio(f, kind); }});
    return damages;
}

// For every WMA file in the folder: whether its intact reads fail (a false
// alarm), and for each damage made to a copy of it whether the reads fail
// (the damage caught). Damages that need more of the file than it has, or
// that leave the decoded audio as it was (a packet of another stream), are
// left out.
void MeasureDamages(IWmaFileControl* control, const std::wstring& folder)
{
    TempDir scratch(L"dmg");
    const std::wstring copy = scratch / L"damaged.wma";
    int intact = 0, refused = 0;
    std::map<std::string, std::pair<int, int>> caught;  // by damage: caught, made
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW((folder + L"*.wma").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring path = folder + fd.cFileName;
        const ReadOutcome whole = ReadWhole(control, path);
        ++intact;
        if (FAILED(whole.hr)) {
            ++refused;
            std::printf("refused intact: %s 0x%08lx\n", Narrow(fd.cFileName).c_str(),
                        static_cast<unsigned long>(whole.hr));
            continue;
        }
        const std::string bytes = ReadWholeFile(path);
        AsfLayout layout;
        try {
            layout = AsfLayoutOf(bytes);
        } catch (const std::exception&) {
            continue;
        }
        if (layout.packets < 5) continue;
        for (const Damage& damage : Damages()) {
            std::string damaged;
            try {
                damaged = damage.make(bytes, layout);
            } catch (const std::exception&) {
                continue;  // no such field or packet in this file
            }
            if (damaged == bytes || !WriteWholeFile(copy, damaged)) continue;
            const ReadOutcome r = ReadWhole(control, copy);
            if (SUCCEEDED(r.hr) && r.samples == whole.samples) continue;
            auto& [hits, made] = caught[damage.name];
            ++made;
            if (FAILED(r.hr)) ++hits;
            else std::printf("missed: %s in %s\n", damage.name, Narrow(fd.cFileName).c_str());
        }
    } while (FindNextFileW(find, &fd));
    FindClose(find);
    int hits = 0, made = 0;
    std::printf("\nintact files refused: %d of %d\n", refused, intact);
    for (const auto& [name, counts] : caught) {
        std::printf("%-40s caught %4d of %4d\n", name.c_str(), counts.first, counts.second);
        hits += counts.first;
        made += counts.second;
    }
    std::printf("damaged files caught: %d of %d\n", hits, made);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const bool damage = argc > 2 && std::wstring(argv[1]) == L"--damage";
    if (damage) ++argv, --argc;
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
    if (folder && damage) {
        MeasureDamages(control.Get(), path);
        return 0;
    }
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
