/* A stand-in "lame_enc.dll" for the faults that the real library does not
 * produce at will. FAKE_LAME_FAIL names the call that fails ("init",
 * "encode", "deinit"; "tag": the tag writer fails as the real one does, with
 * a message box of its own; "taggone": the file goes just as the tag writer
 * opens it, the folder removed at that moment; "held": the tag is written,
 * and the file stays open without delete sharing for a moment afterwards, as
 * a virus scanner holds a new file; "heldbefore": the file named in
 * FAKE_LAME_HELD is held so from the close of the stream for a moment;
 * "heldlong": held so from the close until the stream is freed; "taken": the
 * tag is written, and a file of the name in FAKE_LAME_TAKEN appears
 * meanwhile); FAKE_LAME_LOG names a file that receives one line per tag,
 * close or free call, per box ended and as a held file is let go.
 * Built without beWriteInfoTag (FAKE_WITHOUT_INFOTAG) or without the needed
 * beWriteVBRHeader (FAKE_WITHOUT_VBRHEADER). */
#include <windows.h>

#include <stdio.h>
#include <string.h>

#define EXPORT __declspec(dllexport)

static int Failing(const char* call)
{
    char value[32] = "";
    GetEnvironmentVariableA("FAKE_LAME_FAIL", value, sizeof value);
    return strcmp(value, call) == 0;
}

static void LogLine(const char* line)
{
    char log[MAX_PATH] = "";
    if (!GetEnvironmentVariableA("FAKE_LAME_LOG", log, sizeof log)) return;
    FILE* f = fopen(log, "ab");
    if (!f) return;
    fprintf(f, "%s\n", line);
    fclose(f);
}

static void LogCall(const char* call, const char* path)
{
    char line[3 * MAX_PATH];
    /* whether the path names an existing file, as the real library needs */
    snprintf(line, sizeof line, "%s %s %s", call, GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES ? "found" : "missing",
             path);
    LogLine(line);
}

static const BYTE kFrame[4] = {0xFF, 0xFB, 0x90, 0x64};

EXPORT DWORD beInitStream(const BYTE* config, DWORD* samples, DWORD* bufferSize, void** stream)
{
    LONG mode;
    memcpy(&mode, config + 20, sizeof mode);
    *samples = mode == 3 ? 1152 : 2304;
    *bufferSize = 8192;
    *stream = (void*)(INT_PTR)1;
    return Failing("init") ? 2 : 0;
}

EXPORT DWORD beEncodeChunkFloatS16NI(void* stream, DWORD samples, float* left, float* right, BYTE* out,
                                     DWORD* written)
{
    (void)stream, (void)samples, (void)left, (void)right;
    if (Failing("encode")) return 4;
    memcpy(out, kFrame, sizeof kFrame);
    *written = sizeof kFrame;
    return 0;
}

EXPORT DWORD beDeinitStream(void* stream, BYTE* out, DWORD* written)
{
    (void)stream, (void)out;
    *written = 0;
    return Failing("deinit") ? 5 : 0;
}

/* Opened without delete sharing: the file cannot be renamed meanwhile. */
static HANDLE Hold(const WCHAR* path)
{
    return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
}

/* Logged first, so that the line comes before anything the release lets happen. */
static void LetGo(HANDLE file)
{
    LogLine("let go");
    CloseHandle(file);
}

static DWORD WINAPI LetGoLater(void* file)
{
    Sleep(300);
    LetGo(file);
    return 0;
}

static void HoldForAMoment(HANDLE file)
{
    HANDLE thread;
    if (file == INVALID_HANDLE_VALUE) return;
    thread = CreateThread(NULL, 0, LetGoLater, file, 0, NULL);
    if (thread)
        CloseHandle(thread);
    else
        CloseHandle(file);
}

static HANDLE g_heldUntilFreed = INVALID_HANDLE_VALUE;

EXPORT DWORD beCloseStream(void* stream)
{
    WCHAR held[MAX_PATH] = L"";
    (void)stream;
    LogLine("close");
    GetEnvironmentVariableW(L"FAKE_LAME_HELD", held, MAX_PATH);
    if (Failing("heldbefore")) HoldForAMoment(Hold(held));
    if (Failing("heldlong")) g_heldUntilFreed = Hold(held);
    return 0;
}

EXPORT int lame_close(void* stream)
{
    (void)stream;
    LogLine("free");
    if (g_heldUntilFreed != INVALID_HANDLE_VALUE) LetGo(g_heldUntilFreed);
    g_heldUntilFreed = INVALID_HANDLE_VALUE;
    return 0;
}

static void TakeName(void)
{
    WCHAR name[MAX_PATH] = L"";
    HANDLE file;
    DWORD written;
    if (!GetEnvironmentVariableW(L"FAKE_LAME_TAKEN", name, MAX_PATH)) return;
    file = CreateFileW(name, GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) return;
    WriteFile(file, "taken", 5, &written, NULL);
    CloseHandle(file);
}

static DWORD WriteTag(const char* call, const char* path)
{
    LogCall(call, path);
    if (Failing("held"))
        HoldForAMoment(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL));
    if (Failing("taken")) TakeName();
    if (Failing("taggone")) DeleteFileA(path);
    if (!Failing("tag") && !Failing("taggone")) return 0;
    MessageBoxA(NULL, "Error updating LAME-tag frame", "LAME_ENC.DLL", MB_OK | MB_ICONHAND);
    LogLine("box ended");
    return 2;
}

#ifndef FAKE_WITHOUT_VBRHEADER
EXPORT DWORD beWriteVBRHeader(const char* path)
{
    return WriteTag("vbrheader", path);
}
#endif

#ifndef FAKE_WITHOUT_INFOTAG
EXPORT DWORD beWriteInfoTag(void* stream, const char* path)
{
    (void)stream;
    return WriteTag("infotag", path);
}
#endif
