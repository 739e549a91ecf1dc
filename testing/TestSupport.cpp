/*
 * Supplies tests with files, child processes, temporary folders and tools of the host system under
 * Wine. The host tools go through RunHost: UnixPath and ShellQuote prepare the paths, a shell
 * script in a TempDir runs the command, and ReadWholeFile fetches what it wrote. Failures show in
 * different ways: ReadWholeFile, ProbeAudio and ReadPicture return an empty or default result,
 * while StartProcess, RunHost and DecodeWithFfmpeg throw.
 */
#include "TestSupport.h"

#include <windows.h>

#include "CorePath.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace {

// Wine maps drive Z: to the host's root folder, so "/src/data" becomes "Z:\src\data\". Callers
// append a file name directly, hence the closing backslash.
std::wstring FromHostDir(const char* unixDir)
{
    std::wstring p = L"Z:" + Widen(unixDir);
    for (auto& c : p)
        if (c == L'/') c = L'\\';
    if (p.back() != L'\\') p += L'\\';
    return p;
}

// Goes depth first, since RemoveDirectoryW takes only an empty folder. Failures are not reported:
// a file that cannot be deleted stays, together with the folders above it.
void RemoveTree(const std::wstring& dir)  // dir with trailing backslash
{
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = fd.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring full = dir + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(full + L"\\");
            } else {
                // DeleteFileW refuses a read-only file, so the attribute is cleared first.
                SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(full.c_str());
            }
        } while (FindNextFileW(h, &fd));
        // The search keeps the folder open, so it has to end before the folder can be removed.
        FindClose(h);
    }
    RemoveDirectoryW(dir.c_str());
}

}  // namespace

std::string ReadWholeFile(const std::wstring& path)
{
    // Sharing for writing lets this read a file that another process still has open for output. A
    // file that cannot be opened gives the same empty string as an empty one.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    std::string data;
    char buf[65536];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) data.append(buf, n);
    CloseHandle(h);
    return data;
}

PROCESS_INFORMATION StartProcess(const std::wstring& exe, const std::wstring& arguments,
                                 const std::vector<std::wstring>& extraEnvironment, const std::wstring& folder)
{
    // The program's path is quoted here because it may contain spaces; arguments are appended as
    // they are, so the caller quotes those that need it.
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    // The environment block: ours, then the extra variables.
    std::wstring environment;
    if (!extraEnvironment.empty()) {
        LPWCH pStrings = GetEnvironmentStringsW();
        // The block is a row of NUL-terminated strings closed by an empty one. Each step skips a
        // string and its NUL, and stops at the empty string.
        for (LPCWSTR p = pStrings; *p; p += lstrlenW(p) + 1) environment.append(p).push_back(L'\0');
        FreeEnvironmentStringsW(pStrings);
        for (const std::wstring& variable : extraEnvironment) environment.append(variable).push_back(L'\0');
        // The second NUL in a row closes the block: A=1 and B=2 are stored as A=1, NUL, B=2, NUL,
        // NUL.
        environment.push_back(L'\0');
    }
    const std::wstring startIn = folder.empty() ? exe.substr(0, exe.find_last_of(L'\\') + 1) : folder;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // The command line is passed as a writable buffer because CreateProcessW may change it in
    // place. With no extra variables the null environment lets the child inherit ours; otherwise
    // the flag declares the block as wide characters.
    if (!CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        environment.empty() ? nullptr : &environment[0], startIn.c_str(), &si, &pi))
        throw std::runtime_error("cannot start " + Narrow(exe) + ": error " + std::to_string(GetLastError()));
    // The process and thread handles now belong to the caller, who must close both.
    return pi;
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD n = 0;
    const bool ok = WriteFile(h, bytes.data(), DWORD(bytes.size()), &n, nullptr) && n == bytes.size();
    // CloseHandle stands first so that the file is closed even when the write failed.
    return CloseHandle(h) && ok;
}

// Works on a copy and overwrites bytes in place, so the length never changes. The seed is fixed:
// the same input and kind give the same damage on every run.
std::string DamageAudio(const std::string& wma, AudioDamage kind)
{
    std::string bytes = wma;
    uint32_t seed = 20240611;
    // The shift drops the lowest bits, which repeat quickly in such a generator. It leaves values
    // up to 16777215, so the bit flips below reach no further than the first 16 MB of the packets.
    auto next = [&seed] { return (seed = seed * 1103515245 + 12345) >> 8; };  // a fixed sequence
    switch (kind) {
    case AudioDamage::Zeroed: {
        const size_t at = bytes.size() / 3;
        // Of 1200000 bytes, 400000 to 699999 are zeroed. Of 300000 bytes, the range starts at
        // 100000 and is cut to the 200000 that remain.
        std::fill_n(bytes.begin() + at, std::min<size_t>(300000, bytes.size() - at), '\0');
        break;
    }
    case AudioDamage::RandomBytes: {
        const size_t at = bytes.size() / 2;
        for (size_t i = at; i < std::min<size_t>(bytes.size(), at + 200 * 1024); ++i) bytes[i] = static_cast<char>(next());
        break;
    }
    case AudioDamage::BitFlips: {
        // The data packets follow the header object (its size at 16) and the data object's 50-byte head.
        uint64_t begin = 0;
        // The size is little-endian, so the loop starts at its highest byte: 10 27 followed by
        // zeros gives 0x2710 = 10000, and the packets begin at 10050. A file under 24 bytes skips
        // the loop.
        for (int i = 7; i >= 0 && bytes.size() >= 24; --i) begin = (begin << 8) | static_cast<uint8_t>(bytes[16 + i]);
        begin += 50;
        // Leaves a file without packet bytes unchanged, and keeps the modulo below from dividing
        // by zero.
        if (begin >= bytes.size()) break;
        for (int i = 0; i < 512; ++i) {
            const size_t at = begin + next() % (bytes.size() - begin);
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << (next() % 8)));
        }
        break;
    }
    }
    return bytes;
}

std::string Utf16FileBytes(const std::wstring& text)
{
    // In memory the mark is the bytes FF FE, so "A" becomes FF FE 41 00. No NUL is added at the
    // end.
    const std::wstring withMark = L"\xFEFF" + text;
    return std::string(reinterpret_cast<const char*>(withMark.data()), withMark.size() * sizeof(wchar_t));
}

bool ReadUtf16Lines(const std::wstring& path, std::vector<std::wstring>& lines)
{
    lines.clear();
    const std::string bytes = ReadWholeFile(path);
    // A missing or empty file ends here too, because ReadWholeFile returns no bytes for it.
    if (bytes.size() < 2 || uint8_t(bytes[0]) != 0xFF || uint8_t(bytes[1]) != 0xFE) return false;
    // The division drops an odd last byte: 7 bytes give (7 - 2) / 2 = 2 characters.
    std::wstring text((bytes.size() - 2) / 2, L'\0');
    memcpy(&text[0], bytes.data() + 2, text.size() * sizeof(wchar_t));
    size_t start = 0;
    for (size_t end; (end = text.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // Keeps a last line without a line break. A text that ends in a break adds no empty line,
    // while an empty line between two breaks is kept.
    if (start < text.size()) lines.push_back(text.substr(start));
    return true;
}

std::string Narrow(const std::wstring& s)
{
    // The conversion calls reject a length of 0, so an empty string is answered here. The first
    // call below measures and the second converts; as the length is passed, NULs inside the text
    // survive.
    if (s.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), (int)s.size(), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, s.data(), (int)s.size(), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring Widen(const std::string& s)
{
    if (s.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), (int)s.size(), nullptr, 0);
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), (int)s.size(), out.data(), n);
    return out;
}

bool WaitUntil(const std::function<bool()>& cond, DWORD nMilliseconds)
{
    const DWORD start = ::GetTickCount();
    for (;;) {
        if (cond())
            return true;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms. The condition is tested once more, since it may have come true after the test
        // above.
        if (::GetTickCount() - start > nMilliseconds)
            return cond();
        ::Sleep(20);
    }
}

std::wstring FixturePath(const std::wstring& name) { return FromHostDir(QUILLARY_FIXTURE_DIR) + name; }
std::wstring DistPath(const std::wstring& name) { return FromHostDir(QUILLARY_DIST_DIR) + name; }

std::wstring ProgramDir()
{
    CStringW folder;
    if (!AfxGetModuleFolder(nullptr, folder)) throw std::runtime_error("cannot read the test program's path");
    return std::wstring(folder, folder.GetLength());
}

TempDir::TempDir(const std::wstring& tag)
{
    // Shared by every TempDir of this process. The process id in the name keeps test programs that
    // run side by side apart.
    static std::atomic<unsigned> counter{0};
    wchar_t tmp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, tmp);
    for (;;) {
        std::wstring p = std::wstring(tmp) + tag + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                         std::to_wstring(counter++);
        if (CreateDirectoryW(p.c_str(), nullptr)) {
            m_path = p + L"\\";
            return;
        }
        // A folder left by an earlier run with the same process id just moves the loop to the next
        // number. Other errors would repeat forever, so they throw.
        if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot create a temporary folder");
    }
}

TempDir::~TempDir() { RemoveTree(m_path); }

// The folder needs its closing backslash, as the pattern is appended directly. A missing folder
// gives an empty list.
std::vector<std::wstring> FilesIn(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((folder + L"*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(fd.cFileName);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    // The search order depends on the file system; sorting makes it the same everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

std::string UnixPath(const std::wstring& windowsPath)
{
    using Fn = char*(CDECL*)(LPCWSTR);
    // Looked up once and kept. Only Wine's kernel32 exports this function, so a null pointer means
    // real Windows.
    static Fn toUnix = reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) throw std::runtime_error("not running under Wine");
    char* p = toUnix(windowsPath.c_str());
    if (!p) throw std::runtime_error("no host path for " + Narrow(windowsPath));
    std::string out = p;
    // Wine allocates the path on the process heap and leaves it to the caller to free.
    HeapFree(GetProcessHeap(), 0, p);
    return out;
}

std::string ShellQuote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        // Within single quotes the shell treats just the quote itself as special. It is written by
        // closing the string, adding an escaped quote and opening it again: it's becomes
        // 'it'\''s'.
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

// Wine starts a host executable through CreateProcess, but its standard handles,
// its exit code and its end do not come back: the command's output and status
// travel through files, and the status file appears (by rename) when it is done.
HostResult RunHost(const std::string& shellCommand)
{
    TempDir dir(L"host");
    std::string script = UnixPath(dir / L"run.sh");
    std::string out = UnixPath(dir / L"out.txt");
    std::string rc = UnixPath(dir / L"rc.txt");
    std::string rcTmp = UnixPath(dir / L"rc.tmp");
    {
        // The inner block closes the stream, so the script is completely on disk before the shell
        // starts.
        std::ofstream f((dir / L"run.sh").c_str(), std::ios::binary);
        // The parentheses send the output of the whole command to the file and confine an exit to
        // the subshell, so the status line still runs. Empty input keeps a command from waiting
        // for the keyboard.
        f << "(" << shellCommand << ") >" << ShellQuote(out) << " 2>&1 </dev/null\n"
          << "echo $? >" << ShellQuote(rcTmp) << " && mv " << ShellQuote(rcTmp) << " " << ShellQuote(rc) << "\n";
    }
    std::wstring cmd = L"/bin/sh " + Widen(script);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        throw std::runtime_error("cannot start /bin/sh");
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // The existence of rc.txt is the signal, so it must be seen before either file is read. The
    // limit is 600000 ms, ten minutes.
    if (!WaitUntil([&] { return GetFileAttributesW((dir / L"rc.txt").c_str()) != INVALID_FILE_ATTRIBUTES; }, 600000))
        throw std::runtime_error("host command did not end: " + shellCommand);
    HostResult r;
    r.output = ReadWholeFile(dir / L"out.txt");
    r.exitCode = std::atoi(ReadWholeFile(dir / L"rc.txt").c_str());
    return r;
}

AudioInfo ProbeAudio(const std::wstring& path)
{
    HostResult r = RunHost(
        "ffprobe -v error -select_streams a:0 -show_entries stream=codec_name,sample_rate,channels,bit_rate "
        "-show_entries format=duration -of default=noprint_wrappers=1 " + ShellQuote(UnixPath(path)));
    AudioInfo info;
    if (r.exitCode != 0) return info;
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) {
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string k = line.substr(0, eq), v = line.substr(eq + 1);
        // A value the tool does not know leaves the field at its default.
        if (v == "N/A") continue;
        if (k == "codec_name") info.codec = v;
        else if (k == "sample_rate") info.sampleRate = std::atoi(v.c_str());
        else if (k == "channels") info.channels = std::atoi(v.c_str());
        else if (k == "bit_rate") info.bitRate = std::atoll(v.c_str());
        else if (k == "duration") info.duration = std::atof(v.c_str());
    }
    info.ok = !info.codec.empty();
    return info;
}

HostResult Screenshot(const std::wstring& pngPath, int left, int top, int width, int height)
{
    std::string crop;
    // Without a positive width and height the whole screen is taken. Otherwise 640 by 480 at 10,
    // 20 becomes 640x480+10+20.
    if (width > 0 && height > 0)
        crop = "-crop " + std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(left) + "+" +
               std::to_string(top) + " ";
    return RunHost("import -window root " + crop + ShellQuote(UnixPath(pngPath)));
}

Picture ReadPicture(const std::wstring& path)
{
    TempDir dir(L"pic");
    const std::wstring ppm = dir / L"picture.ppm";
    Picture picture;
    if (RunHost("convert " + ShellQuote(UnixPath(path)) + " -depth 8 " + ShellQuote("ppm:" + UnixPath(ppm)))
            .exitCode != 0)
        return picture;
    // "P6 <width> <height> 255" and one white-space byte, then the pixels.
    const std::string data = ReadWholeFile(ppm);
    std::istringstream header(data);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    header >> magic >> width >> height >> maxValue;
    if (!header || magic != "P6" || maxValue != 255 || width <= 0 || height <= 0) return picture;
    // The position stands on the white-space byte after 255. For a 2 by 1 picture whose header is
    // "P6", "2 1" and "255" on lines of their own, it is 10, so the 6 pixel bytes start at 11.
    const size_t start = static_cast<size_t>(header.tellg()) + 1;
    const size_t size = static_cast<size_t>(width) * height * 3;
    if (data.size() < start + size) return picture;
    picture.width = width;
    picture.height = height;
    picture.rgb.assign(data.begin() + start, data.begin() + start + size);
    return picture;
}

int Picture::Count(int left, int top, int right, int bottom, uint32_t colorref, int tolerance) const
{
    // A COLORREF has red in its lowest byte, while the pixels are stored as red, green, blue:
    // 0x0000FF gives 255, 0, 0.
    const int want[3] = {int(colorref & 255), int((colorref >> 8) & 255), int((colorref >> 16) & 255)};
    int n = 0;
    // The rectangle is clipped to the picture, and right and bottom are exclusive, so one that
    // lies outside counts 0.
    for (int y = std::max(top, 0); y < std::min(bottom, height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, width); ++x) {
            const uint8_t* px = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            if (std::abs(px[0] - want[0]) <= tolerance && std::abs(px[1] - want[1]) <= tolerance &&
                std::abs(px[2] - want[2]) <= tolerance)
                ++n;
        }
    return n;
}

std::vector<int16_t> DecodeWithFfmpeg(const std::wstring& path, int rate, int channels)
{
    TempDir dir(L"dec");
    std::wstring pcm = dir / L"out.pcm";
    // The first audio stream, as the decoder control takes it.
    std::string cmd = "ffmpeg -nostdin -v error -y -i " + ShellQuote(UnixPath(path)) + " -map 0:a:0";
    // A rate or channel count of 0 keeps that of the stream.
    if (rate > 0) cmd += " -ar " + std::to_string(rate);
    if (channels > 0) cmd += " -ac " + std::to_string(channels);
    cmd += " -f s16le -acodec pcm_s16le " + ShellQuote(UnixPath(pcm));
    HostResult r = RunHost(cmd);
    if (r.exitCode != 0) throw std::runtime_error("ffmpeg failed: " + r.output);
    std::string data = ReadWholeFile(pcm);
    // The file is bare 16-bit samples with no header, the channels interleaved, so a second of
    // 44100 Hz stereo gives 88200 values.
    std::vector<int16_t> samples(data.size() / 2);
    if (!samples.empty()) memcpy(samples.data(), data.data(), samples.size() * 2);
    return samples;
}

}  // namespace testing_support
