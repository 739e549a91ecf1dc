// Helpers of the decoder control's tests: registering the built server with
// Wine's regsvr32, COM apartments, creating the control as Quillary does, and
// reading a whole file through it.
#pragma once

#include "WmaFileControl.h"

#include <windows.h>
#include <wrl/client.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace control_test {

using Microsoft::WRL::ComPtr;

// build/dist/NCTWMAFile2.dll
std::wstring ServerPath();

// Runs "regsvr32.exe /s [/u] <dll>" and waits; its exit code, or -1 when it
// could not be started.
int RunRegsvr32(const std::wstring& dll, bool unregister = false);

// Registers the built server before a test program's first test.
class RegisteredServer : public ::testing::Environment {
public:
    void SetUp() override;
};

// CoInitializeEx for the life of the object.
class Apartment {
public:
    explicit Apartment(DWORD model = COINIT_APARTMENTTHREADED) : m_hr(CoInitializeEx(nullptr, model)) {}
    ~Apartment()
    {
        if (SUCCEEDED(m_hr)) CoUninitialize();
    }
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;
    HRESULT Result() const { return m_hr; }

private:
    HRESULT m_hr;
};

// CoCreateInstance(CLSCTX_ALL, IID_IUnknown), OleRun, QueryInterface, as
// Quillary's start-up does; the HRESULT of the first step that failed.
HRESULT CreateControl(ComPtr<IWmaFileControl>& control);

// A test that holds a control created as above, on this thread in an
// apartment of the given model (the loader's and workers' by default).
class ControlTest : public ::testing::Test {
protected:
    explicit ControlTest(DWORD model = COINIT_MULTITHREADED) : m_apartment(model) {}
    void SetUp() override;

    Apartment m_apartment;
    ComPtr<IWmaFileControl> m_control;
};

// Open with a path held in a BSTR.
HRESULT OpenFile(IWmaFileControl* control, const std::wstring& path);

struct ReadOutcome {
    HRESULT hr = S_OK;              // of the read that ended the loop
    std::vector<int16_t> samples;   // everything delivered
    long blocks = 0;                // non-empty reads
    bool wholeBlocks = true;        // every read but the last held exactly `frames` frames
    bool wholeFrames = true;        // every read a multiple of `channels` samples
};
// Reads in blocks of `frames` until an empty array or a failure.
ReadOutcome ReadToEnd(IWmaFileControl* control, long frames, int channels);

// One read; `count` is upper bound - lower bound + 1 (may be 0).
HRESULT ReadBlock(IWmaFileControl* control, long frames, std::vector<int16_t>& samples, long* count = nullptr);

// A test name made of a fixture's file name ("tone-wmav1-8000-1.wma" gives
// "tone_wmav1_8000_1_wma").
std::string TestName(const wchar_t* fixture);

// Copies a fixture to `target` (a new name, for instance with other letters).
bool CopyFixture(const std::wstring& fixture, const std::wstring& target);

// Largest absolute difference of two sample vectors over their common length.
int MaxDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b);

// WMA v1/v2 decode in floating point; our FFmpeg is built with mingw-w64 and
// its maths library, Debian's with glibc, so a sample rarely rounds the other
// way: equal length, at most 1 apart, and at most 1 sample in 10,000 differs.
::testing::AssertionResult SameDecoding(const std::vector<int16_t>& actual, const std::vector<int16_t>& expected);

}  // namespace control_test
