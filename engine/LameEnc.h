// The LAME encoder library "lame_enc.dll" as the encoding stage uses it: the
// configuration record of the LHV1 layout, the entry points, and loading the
// library from the program's own folder.
#pragma once

#include <windows.h>

#pragma pack(push, 1)
// 331 bytes, packed, as the library expects it.
struct BE_CONFIG {
    DWORD dwConfig;
    struct {
        DWORD dwStructVersion;
        DWORD dwStructSize;
        DWORD dwSampleRate;
        DWORD dwReSampleRate;
        LONG nMode;
        DWORD dwBitrate;
        DWORD dwMaxBitrate;
        LONG nPreset;
        DWORD dwMpegVersion;
        DWORD dwPsyModel;
        DWORD dwEmphasis;
        BOOL bPrivate;
        BOOL bCRC;
        BOOL bCopyright;
        BOOL bOriginal;
        BOOL bWriteVBRHeader;
        BOOL bEnableVBR;
        INT nVBRQuality;
        DWORD dwVbrAbr_bps;
        INT nVbrMethod;
        BOOL bNoRes;
        BOOL bStrictIso;
        WORD nQuality;
        BYTE btReserved[237];
    } LHV1;
};
#pragma pack(pop)
static_assert(sizeof(BE_CONFIG) == 331, "BE_CONFIG is 331 bytes");

constexpr DWORD BE_CONFIG_LAME = 256;
constexpr LONG BE_MP3_MODE_STEREO = 0;
constexpr LONG BE_MP3_MODE_MONO = 3;
constexpr LONG LQP_NOPRESET = -1;

// The library's stream handle is pointer-sized on x64.
typedef void* HBE_STREAM;
typedef DWORD BE_ERR;

// beInitStream is called with 15 further arguments after its own four; the
// caller removes the arguments, so an entry point taking only four works too.
typedef BE_ERR (*BEINITSTREAM)(BE_CONFIG*, DWORD*, DWORD*, HBE_STREAM*, int, int, const wchar_t*,
                               const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*,
                               const wchar_t*, const wchar_t*, int, int, int, int, int, int);
typedef BE_ERR (*BEENCODECHUNKFLOATS16NI)(HBE_STREAM, DWORD, float*, float*, BYTE*, DWORD*);
typedef BE_ERR (*BEDEINITSTREAM)(HBE_STREAM, BYTE*, DWORD*);
typedef BE_ERR (*BECLOSESTREAM)(HBE_STREAM);
typedef BE_ERR (*BEWRITEVBRHEADER)(const char*);
typedef BE_ERR (*BEWRITEINFOTAG)(HBE_STREAM, const char*);
typedef int (*LAMECLOSE)(HBE_STREAM);

// The entry points of one loaded library; beWriteInfoTag and lame_close may be missing.
struct LameEntryPoints {
    BEINITSTREAM beInitStream = nullptr;
    BEENCODECHUNKFLOATS16NI beEncodeChunkFloatS16NI = nullptr;
    BEDEINITSTREAM beDeinitStream = nullptr;
    BECLOSESTREAM beCloseStream = nullptr;
    BEWRITEVBRHEADER beWriteVBRHeader = nullptr;
    BEWRITEINFOTAG beWriteInfoTag = nullptr;
    // Frees a stream that beCloseStream kept for a tag (the handle is LAME's
    // own record); only the tag writers free it otherwise.
    LAMECLOSE lame_close = nullptr;

    // Looks every entry point up; FALSE when one of the five needed ones is missing.
    BOOL Resolve(HMODULE hLame);
};

// Loads "lame_enc.dll" by its full path in the folder of the running program,
// never through the general library search. NULL on failure.
HMODULE LoadLameEncLibrary();

// The record for a constant-bitrate stream of the given output format: the
// MP3 keeps nOutRate, the frequency of the samples handed in.
void FillLameConfig(BE_CONFIG& cfg, int nOutRate, int nOutChannels, int nKbps, int nQuality);
