#include "LameEnc.h"

#include "CorePath.h"

#include <cstring>
#include <string>

namespace {

template <typename Fn>
void Lookup(HMODULE hLame, const char* name, Fn& fn)
{
    fn = reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(hLame, name)));
}

}  // namespace

BOOL LameEntryPoints::Resolve(HMODULE hLame)
{
    Lookup(hLame, "beInitStream", beInitStream);
    Lookup(hLame, "beEncodeChunkFloatS16NI", beEncodeChunkFloatS16NI);
    Lookup(hLame, "beDeinitStream", beDeinitStream);
    Lookup(hLame, "beCloseStream", beCloseStream);
    Lookup(hLame, "beWriteVBRHeader", beWriteVBRHeader);
    Lookup(hLame, "beWriteInfoTag", beWriteInfoTag);
    Lookup(hLame, "lame_close", lame_close);
    return beInitStream && beEncodeChunkFloatS16NI && beDeinitStream && beCloseStream && beWriteVBRHeader;
}

HMODULE LoadLameEncLibrary()
{
    // Never by bare name: without a folder the system would search its path.
    CStringW folder;
    if (!AfxGetModuleFolder(nullptr, folder) || folder.IsEmpty()) return nullptr;
    const std::wstring path = std::wstring(folder, folder.GetLength()) + L"lame_enc.dll";
    // The library's own imports come from its folder and the system folder only.
    HMODULE h = LoadLibraryExW(path.c_str(), nullptr,
                               LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!h && GetLastError() == ERROR_INVALID_PARAMETER)  // a system without those search flags
        h = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    return h;
}

void FillLameConfig(BE_CONFIG& cfg, int nOutRate, int nOutChannels, int nKbps, int nQuality)
{
    std::memset(&cfg, 0, sizeof cfg);
    cfg.dwConfig = BE_CONFIG_LAME;
    cfg.LHV1.dwStructVersion = 1;
    cfg.LHV1.dwStructSize = sizeof cfg;
    cfg.LHV1.dwSampleRate = DWORD(nOutRate);
    // Without an output frequency LAME picks its own for low bitrates (44100 Hz
    // at 96 kbit/s becomes 32000 Hz); given one, it keeps it and takes the
    // nearest bitrate that frequency allows.
    cfg.LHV1.dwReSampleRate = DWORD(nOutRate);
    cfg.LHV1.nMode = nOutChannels == 1 ? BE_MP3_MODE_MONO : BE_MP3_MODE_STEREO;
    cfg.LHV1.dwBitrate = DWORD(nKbps);
    cfg.LHV1.nPreset = LQP_NOPRESET;
    cfg.LHV1.dwMpegVersion = 1;
    cfg.LHV1.bWriteVBRHeader = TRUE;
    cfg.LHV1.bNoRes = TRUE;
    // The library takes the low byte only when the high byte is its complement.
    cfg.LHV1.nQuality = WORD(((255 - nQuality) << 8) + nQuality);
}
