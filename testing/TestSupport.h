// Helpers for test programs running under Wine: where the fixtures and the
// deliverables are, scratch folders, and the host's own tools (ffprobe, ffmpeg,
// ImageMagick) for checking what the programs wrote or showed.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// A generous bound for anything a test waits for.
constexpr DWORD kWaitTimeout = 20000;

// Polls cond until it holds or nMilliseconds have passed; whether it held.
bool WaitUntil(const std::function<bool()>& cond, DWORD nMilliseconds = kWaitTimeout);

// Windows path of a generated fixture (build/fixtures/NAME).
std::wstring FixturePath(const std::wstring& name);
// Windows path of a file in build/dist.
std::wstring DistPath(const std::wstring& name);
// Folder of the running test program, with a trailing backslash.
std::wstring ProgramDir();

// A new empty folder under the temporary folder; removed with its content
// when the object goes.
class TempDir {
public:
    explicit TempDir(const std::wstring& tag = L"qt");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::wstring& Path() const { return m_path; }  // trailing backslash
    std::wstring operator/(const std::wstring& name) const { return m_path + name; }

private:
    std::wstring m_path;
};

// A file's bytes (empty when it cannot be read), and a new content for a file.
std::string ReadWholeFile(const std::wstring& path);
bool WriteWholeFile(const std::wstring& path, const std::string& bytes);
// A WMA file's bytes with its audio damaged, as a copy can come to be, the
// same on every run: 300,000 bytes zeroed at a third, 200 KB of random bytes
// at the middle, or 512 single bits flipped over the data packets.
enum class AudioDamage { Zeroed, RandomBytes, BitFlips };
std::string DamageAudio(const std::string& wma, AudioDamage kind);
// The bytes of a UTF-16LE text file with its byte-order mark holding text.
std::string Utf16FileBytes(const std::wstring& text);
// The lines of a UTF-16LE text file with its byte-order mark; false (and no
// lines) when the file is missing or has no such mark.
bool ReadUtf16Lines(const std::wstring& path, std::vector<std::wstring>& lines);

// Starts a program in folder (empty: its own folder) with these arguments and
// with the variables of extraEnvironment ("NAME=value") added to ours; throws
// when it cannot start. The caller closes the two handles.
PROCESS_INFORMATION StartProcess(const std::wstring& exe, const std::wstring& arguments,
                                 const std::vector<std::wstring>& extraEnvironment,
                                 const std::wstring& folder = std::wstring());

// The names of the files in a folder (with a trailing backslash), sorted.
std::vector<std::wstring> FilesIn(const std::wstring& folder);

// Host (Linux) path of a Windows path, as Wine maps it.
std::string UnixPath(const std::wstring& windowsPath);

struct HostResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};
// Runs a shell command line on the host (not under Wine) and waits for it.
HostResult RunHost(const std::string& shellCommand);
// Quotes a string as one shell word.
std::string ShellQuote(const std::string& s);

// What ffprobe reports of the first audio stream of a file.
struct AudioInfo {
    bool ok = false;
    std::string codec;
    int sampleRate = 0;
    int channels = 0;
    int64_t bitRate = 0;     // of the stream, bit/s
    double duration = 0.0;   // of the container, seconds
};
AudioInfo ProbeAudio(const std::wstring& path);

// Decodes the first audio stream of a file with the host's ffmpeg to
// interleaved signed 16-bit samples, at its own rate and channel count unless
// given.
std::vector<int16_t> DecodeWithFfmpeg(const std::wstring& path, int rate = 0, int channels = 0);

// Takes a PNG picture of the display with the host's ImageMagick: the whole
// screen, or the rectangle of the given size at (left, top).
HostResult Screenshot(const std::wstring& pngPath, int left = 0, int top = 0, int width = 0, int height = 0);

// A picture file read back with the host's ImageMagick: 8-bit RGB, rows top down.
struct Picture {
    int width = 0;  // 0: the file could not be read
    int height = 0;
    std::vector<uint8_t> rgb;
    // The pixels of [left, right) x [top, bottom), clipped to the picture,
    // within `tolerance` of a colour given as a COLORREF (0x00BBGGRR) in every channel.
    int Count(int left, int top, int right, int bottom, uint32_t colorref, int tolerance = 0) const;
};
Picture ReadPicture(const std::wstring& path);

std::string Narrow(const std::wstring& s);  // UTF-8
std::wstring Widen(const std::string& s);   // from UTF-8

}  // namespace testing_support
