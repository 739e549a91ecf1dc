// quillary-bench.exe [--bitrate KBPS] [--rate auto|HZ] [--channels auto|1|2] --out DIR
//                    [--list LISTFILE] FILE...
// Converts the files (those named and those listed one per line in the UTF-8
// LISTFILE, for batches whose names would pass a command line's length) as one batch through the real engine, under a hidden
// window that receives the engine's messages, and prints the engine's log
// lines and the speed in times real time per file and overall. Exits non-zero
// when a file was left out or the batch did not finish.
#include "BatchHost.h"
#include "Settings.h"
#include "SourceInfo.h"
#include "TaskBuilder.h"

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

void Print(const std::wstring& text)
{
    // The length is passed, so n counts no terminator; empty text gives 0 and prints just the line
    // end.
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), NULL, 0, NULL, NULL);
    std::string utf8(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), &utf8[0], n, NULL, NULL);
    std::fputs((utf8 + "\n").c_str(), stdout);
    // Flushed line by line, so that a reader on a pipe can follow the batch while it runs.
    std::fflush(stdout);
}

std::wstring Format(const wchar_t* fmt, ...)
{
    wchar_t buf[1024];
    va_list args;
    va_start(args, fmt);
    std::vswprintf(buf, 1024, fmt, args);
    va_end(args);
    return buf;
}

int Usage()
{
    Print(L"usage: quillary-bench.exe [--bitrate KBPS] [--rate auto|HZ] [--channels auto|1|2] --out DIR "
          L"[--list LISTFILE] FILE...");
    // 2 means that no batch was begun; a batch that left files out or did not finish ends with 1.
    return 2;
}

// The position of value in the table from first on, -1 for none. Sample rates are searched from 1:
// position 0 is what "auto" gives, so no number may choose it.
template <typename T, size_t N>
int IndexOf(const T (&table)[N], long value, size_t first)
{
    for (size_t i = first; i < N; ++i)
        if (table[i] == value) return int(i);
    return -1;
}

std::wstring FullPath(const std::wstring& path)
{
    wchar_t buf[32768];
    DWORD n = GetFullPathNameW(path.c_str(), 32768, buf, NULL);
    // The call returns 0 on failure and the size it needs when buf is too small; either way the
    // path stays as it was given.
    return n > 0 && n < 32768 ? std::wstring(buf, n) : path;
}

// The lines of a UTF-8 file, without a byte-order mark before them, their
// line ends and empty lines; FALSE when it cannot be read.
bool ReadLines(const std::wstring& path, std::vector<std::wstring>& lines)
{
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file) return false;
    std::string text;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, file)) > 0;) text.append(buf, n);
    std::fclose(file);
    const size_t first = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;  // Notepad writes one
    for (size_t at = first; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        // Both kinds of line end work: "a.wma\r\n\r\nb.wma" gives two names, as the middle line is
        // empty once its \r is gone.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) {
            const int n = MultiByteToWideChar(CP_UTF8, 0, line.data(), int(line.size()), NULL, 0);
            std::wstring wide(n, L'\0');
            MultiByteToWideChar(CP_UTF8, 0, line.data(), int(line.size()), &wide[0], n);
            lines.push_back(wide);
        }
        // A last line without a line end has end at text.size(), so this steps past it and the
        // loop ends.
        at = end + 1;
    }
    return true;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    return double(to.QuadPart - from.QuadPart) / double(freq.QuadPart);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    std::wstring outFolder;
    std::vector<std::wstring> files;
    // What holds when an option is not given; g_nLameBits and g_nFreq are positions in the tables
    // of bitrates and sample rates, not rates.
    g_nLameBits = 11;
    g_nFreq = 0;
    g_nLameChannel = 0;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        // An option that comes last, without its value, matches none of the branches that need one
        // and falls to the "--" test, which prints the usage.
        const bool hasValue = i + 1 < argc;
        if (arg == L"--bitrate" && hasValue) {
            int index = IndexOf(g_nBitrates, wcstol(argv[++i], NULL, 10), 0);
            if (index < 0) return Usage();
            g_nLameBits = short(index);
        } else if (arg == L"--rate" && hasValue) {
            const std::wstring v = argv[++i];
            int index = v == L"auto" ? 0 : IndexOf(g_nSampleRates, wcstol(v.c_str(), NULL, 10), 1);
            if (index < 0) return Usage();
            g_nFreq = short(index);
        } else if (arg == L"--channels" && hasValue) {
            const std::wstring v = argv[++i];
            if (v != L"auto" && v != L"1" && v != L"2") return Usage();
            g_nLameChannel = short(v == L"auto" ? 0 : v == L"1" ? 1 : 2);
        } else if (arg == L"--out" && hasValue) {
            outFolder = FullPath(argv[++i]);
        } else if (arg == L"--list" && hasValue) {
            std::vector<std::wstring> listed;
            if (!ReadLines(argv[++i], listed)) {
                Print(L"cannot read the list " + std::wstring(argv[i]));
                return 2;
            }
            // Relative names count from the current folder, not from the list's.
            for (const std::wstring& name : listed) files.push_back(FullPath(name));
        } else if (arg.rfind(L"--", 0) == 0) {
            return Usage();
        } else {
            files.push_back(FullPath(arg));
        }
    }
    if (outFolder.empty() || files.empty()) return Usage();
    if (outFolder.back() != L'\\') outFolder += L'\\';
    g_strOutputFolder = outFolder.c_str();

    HRESULT hr = InitEngineProcess();
    if (FAILED(hr)) {
        Print(Format(L"cannot create the decoder control (0x%08lX); is NCTWMAFile2.dll registered?", hr));
        return 2;
    }

    CBatchHost host;
    std::vector<double> audioSeconds;
    bool bLeftOut = false;
    for (const std::wstring& file : files) {
        SourceInfo info;
        if (!ReadSourceInfo(file.c_str(), info)) {
            Print(L"left out, its properties cannot be read: " + file);
            bLeftOut = true;
            continue;
        }
        const size_t slash = file.find_last_of(L'\\');
        CConversionTask task = BuildConversionTask(file.substr(0, slash + 1).c_str(), file.substr(slash + 1).c_str(),
                                                   AUDIO_FORMAT_WMA, info.nSampleRate, info.nChannels,
                                                   info.nTotalSamples);
        host.AddTask(task);
        // m_nOutSamples counts the samples of all channels together: 5,292,000 in 2 channels at
        // 44,100 Hz are 60 s. Pushed along with AddTask, so that position i means the same file
        // here and in the host's tasks; files left out have no place in either.
        audioSeconds.push_back(double(task.m_nOutSamples) / task.m_nOutChannels / task.m_nOutRate);
    }
    if (audioSeconds.empty()) return 1;

    // A file runs from its separator line to its status line.
    std::vector<LARGE_INTEGER> starts, ends;
    host.m_onLog = [&](const LogLine& line) {
        // Taken before the line is printed, so that printing a status line does not count for its
        // file.
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        // A separator starts a file only when the one before has its status line, and only while
        // files remain: with 2 files, a separator after the second status line is ignored.
        if (line.strText == std::wstring(99, L'-') && starts.size() == ends.size() && starts.size() < audioSeconds.size())
            starts.push_back(now);
        else if (line.strText.rfind(L"Converting status:", 0) == 0)
            ends.push_back(now);
        Print(line.strText);
    };
    host.Run();

    double totalAudio = 0, totalWall = 0;
    // A batch that breaks off can leave a start without an end; that file gets no speed line.
    for (size_t i = 0; i < ends.size() && i < starts.size(); ++i) {
        const double wall = Seconds(starts[i], ends[i]);
        const CConversionTask& task = host.State().m_arrTasks[int(i)];
        Print(Format(L"file %ls: %.2f s of audio in %.3f s: %.1fx real time", LPCWSTR(task.m_strSrcPath),
                     audioSeconds[i], wall, wall > 0 ? audioSeconds[i] / wall : 0.0));
        totalAudio += audioSeconds[i];
    }
    // From the first start to the last end, so gaps between files count: two files of 2 s with 1 s
    // between them take 5 s.
    if (!starts.empty() && !ends.empty()) totalWall = Seconds(starts.front(), ends.back());
    Print(Format(L"overall: %.2f s of audio in %.3f s: %.1fx real time", totalAudio, totalWall,
                 totalWall > 0 ? totalAudio / totalWall : 0.0));
    if (!host.Finished()) Print(L"the batch did not finish");
    return bLeftOut || !host.Finished() ? 1 : 0;
}
