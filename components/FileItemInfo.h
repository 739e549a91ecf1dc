// The record behind each row of Quillary's file list: what was learnt about
// the file when it was added. The main window owns it; the report list's sort
// and row colours read it through the row's item data.
#pragma once

#include <cstdint>

struct FileItemInfo {
    int32_t error = 0;         // 1: the file's properties could not be read
    uint8_t format = 0;        // input-format id of the extension, 0 unknown
    int32_t sampleRate = 0;    // Hz
    int32_t channels = 0;
    int64_t totalSamples = 0;  // channels x frames
    double sizeMB = 0.0;       // bytes / 2^20
    double duration = 0.0;     // seconds
};
