/*
 * Runs the steps the control's tests share, from registering the server to judging the decoded
 * samples. RegisteredServer must succeed before the first control is created; ControlTest then
 * fills m_control through CreateControl. A test opens a file with OpenFile and hands the control
 * to ReadToEnd, which loops on ReadBlock and gathers the samples of each SAFEARRAY in one vector.
 * SameDecoding compares that vector with a reference decoding.
 */
#include "ControlTestSupport.h"

#include "TestSupport.h"

#include <ole2.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace control_test {

std::wstring ServerPath() { return testing_support::DistPath(L"NCTWMAFile2.dll"); }

int RunRegsvr32(const std::wstring& dll, bool unregister)
{
    wchar_t system[MAX_PATH];
    UINT n = GetSystemDirectoryW(system, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return -1;
    std::wstring exe = std::wstring(system) + L"\\regsvr32.exe";
    // Both paths are quoted because they may contain spaces. The string is not const because
    // CreateProcessW may write to its command line buffer.
    std::wstring cmd = L"\"" + exe + L"\" /s " + (unregister ? L"/u " : L"") + L"\"" + dll + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    CloseHandle(pi.hThread);
    DWORD code = DWORD(-1);
    // A wait of over 60 seconds or a failed query also gives -1, so callers need only compare with
    // 0.
    if (WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0 || !GetExitCodeProcess(pi.hProcess, &code))
        code = DWORD(-1);
    CloseHandle(pi.hProcess);
    return static_cast<int>(code);
}

void RegisteredServer::SetUp() { ASSERT_EQ(RunRegsvr32(ServerPath()), 0) << "regsvr32 failed"; }

HRESULT CreateControl(ComPtr<IWmaFileControl>& control)
{
    // Emptied first, so that after a failure the caller holds a null pointer and not an earlier
    // control.
    control.Reset();
    ComPtr<IUnknown> unknown;
    HRESULT hr = CoCreateInstance(CLSID_WMAFile2, nullptr, CLSCTX_ALL, IID_IUnknown,
                                  reinterpret_cast<void**>(unknown.GetAddressOf()));
    if (FAILED(hr)) return hr;
    hr = OleRun(unknown.Get());
    if (FAILED(hr)) return hr;
    return unknown->QueryInterface(IID_IWmaFileControl, reinterpret_cast<void**>(control.GetAddressOf()));
}

void ControlTest::SetUp()
{
    // The apartment was entered in the constructor; a failure there stops the test before any COM
    // call. m_apartment is declared before m_control, so the control is released before
    // CoUninitialize runs.
    ASSERT_HRESULT_SUCCEEDED(m_apartment.Result());
    ASSERT_HRESULT_SUCCEEDED(CreateControl(m_control));
}

HRESULT OpenFile(IWmaFileControl* control, const std::wstring& path)
{
    // The BSTR stays ours and is freed whether or not Open succeeds.
    BSTR b = SysAllocStringLen(path.data(), static_cast<UINT>(path.size()));
    if (!b) return E_OUTOFMEMORY;
    HRESULT hr = control->Open(b);
    SysFreeString(b);
    return hr;
}

HRESULT ReadBlock(IWmaFileControl* control, long frames, std::vector<int16_t>& samples, long* count)
{
    samples.clear();
    if (count) *count = 0;
    SAFEARRAY* array = nullptr;
    HRESULT hr = control->ReadSamples(frames, &array);
    if (FAILED(hr)) return hr;
    if (!array || SafeArrayGetDim(array) != 1) return E_UNEXPECTED;
    VARTYPE vt = VT_EMPTY;
    LONG lower = 0, upper = -1;
    if (FAILED(SafeArrayGetVartype(array, &vt)) || vt != VT_I2 || FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(array, 1, &upper))) {
        SafeArrayDestroy(array);
        return E_UNEXPECTED;
    }
    // Counts samples, not frames: bounds 0 and 255 give 256, and an empty array with bounds 0 and
    // -1 gives 0.
    const long n = upper - lower + 1;
    if (count) *count = n;
    if (n > 0) {
        void* data = nullptr;
        hr = SafeArrayAccessData(array, &data);
        if (SUCCEEDED(hr)) {
            const auto* p = static_cast<const int16_t*>(data);
            samples.assign(p, p + n);
            SafeArrayUnaccessData(array);
        }
    }
    SafeArrayDestroy(array);
    return hr;
}

ReadOutcome ReadToEnd(IWmaFileControl* control, long frames, int channels)
{
    ReadOutcome r;
    std::vector<int16_t> block;
    bool shortSeen = false;
    for (;;) {
        r.hr = ReadBlock(control, frames, block);
        // Both endings keep the samples gathered so far; r.hr tells a plain end from a failure.
        if (FAILED(r.hr) || block.empty()) break;
        ++r.blocks;
        if (block.size() % channels != 0) r.wholeFrames = false;
        // Tested before this block's own size, so a short last block is allowed. With 256 samples
        // expected, 256, 256, 100 passes, while 256, 100, 256 clears the flag at the third block.
        if (shortSeen) r.wholeBlocks = false;  // a short block before the last
        if (block.size() != static_cast<size_t>(frames) * channels) shortSeen = true;
        r.samples.insert(r.samples.end(), block.begin(), block.end());
    }
    return r;
}

std::string TestName(const wchar_t* fixture)
{
    std::string name = testing_support::Narrow(fixture);
    // GoogleTest accepts only letters, digits and underscores in parameter names. The cast keeps
    // negative char values out of isalnum, where they are undefined.
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

bool CopyFixture(const std::wstring& fixture, const std::wstring& target)
{
    // FALSE lets the copy replace an existing target.
    return CopyFileW(testing_support::FixturePath(fixture).c_str(), target.c_str(), FALSE) != 0;
}

int MaxDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b)
{
    int worst = 0;
    // The operands are promoted to int, so even 32767 and -32768 subtract without overflow.
    for (size_t i = 0, n = std::min(a.size(), b.size()); i < n; ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

::testing::AssertionResult SameDecoding(const std::vector<int16_t>& actual, const std::vector<int16_t>& expected)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " samples instead of " << expected.size();
    size_t differing = 0;
    for (size_t i = 0; i < actual.size(); ++i) differing += actual[i] != expected[i];
    const int worst = MaxDifference(actual, expected);
    // The division is in integers: 25,000 samples may hold 2 that differ, and fewer than 10,000
    // may hold none.
    if (worst > 1 || differing > actual.size() / 10000)
        return ::testing::AssertionFailure() << differing << " of " << actual.size()
                                             << " samples differ, by up to " << worst;
    return ::testing::AssertionSuccess();
}

}  // namespace control_test
