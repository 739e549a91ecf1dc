// The file being decoded: opened with CreateFileW (any Unicode path, shared
// with other readers and writers) and handed to FFmpeg through an AVIOContext
// of our own, so that FFmpeg never sees the path.
#pragma once

#include <windows.h>

#include <cstdint>

struct AVIOContext;

class FileSource {
public:
    FileSource() = default;
    ~FileSource() { Close(); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    HRESULT Open(const wchar_t* path);
    void Close();

    // Reads up to `size` bytes at `offset`; returns the count read (0 at the end), -1 on failure.
    int64_t ReadAt(uint64_t offset, void* buffer, uint32_t size);
    int64_t Size() const;
    // The reader for FFmpeg from the file's start, valid until Close; null when
    // it cannot be made (a lack of memory). It keeps a position of its own,
    // so ReadAt may be called between its reads.
    AVIOContext* Avio();
    // Set when a read or a seek failed: a Win32 error as HRESULT, else S_OK.
    HRESULT Failure() const { return m_failure; }

private:
    static int ReadPacket(void* opaque, uint8_t* buf, int size);
    static int64_t Seek(void* opaque, int64_t offset, int whence);
    void Fail();

    HANDLE m_file = INVALID_HANDLE_VALUE;
    AVIOContext* m_avio = nullptr;
    int64_t m_avioPos = 0;
    HRESULT m_failure = S_OK;
};
