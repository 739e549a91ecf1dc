/*
 * Serves one Win32 file handle both to direct reads by offset and to FFmpeg, whose read callback
 * ends in the same ReadAt. Nothing relies on where the handle's own pointer stands: ReadAt sets it
 * before reading, and the callbacks track their place in m_avioPos. An error met while reading is
 * kept in m_failure until Close resets it, since FFmpeg is told no more than EIO.
 */
#include "FileSource.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}


namespace {
constexpr int kAvioBufferSize = 64 * 1024;
}

HRESULT FileSource::Open(const wchar_t* path)
{
    Close();
    m_file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (m_file == INVALID_HANDLE_VALUE) {
        DWORD err = GetLastError();
        return HRESULT_FROM_WIN32(err ? err : ERROR_OPEN_FAILED);
    }
    return S_OK;
}

void FileSource::Close()
{
    if (m_avio) {
        // avio_context_free leaves the buffer alone, and FFmpeg may have swapped the one Avio
        // allocated for another, so the context's current buffer is freed first.
        av_freep(&m_avio->buffer);
        avio_context_free(&m_avio);
    }
    if (m_file != INVALID_HANDLE_VALUE) {
        CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }
    m_failure = S_OK;
}

void FileSource::Fail()
{
    DWORD err = GetLastError();
    // HRESULT_FROM_WIN32(0) is S_OK, which would read as no failure, so a zero code becomes
    // ERROR_READ_FAULT.
    m_failure = HRESULT_FROM_WIN32(err ? err : ERROR_READ_FAULT);
}

int64_t FileSource::ReadAt(uint64_t offset, void* buffer, uint32_t size)
{
    LARGE_INTEGER pos;
    pos.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(m_file, pos, nullptr, FILE_BEGIN)) {
        Fail();
        return -1;
    }
    auto* p = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    // ReadFile may deliver less than asked, so only zero bytes count as the end: with 10 bytes
    // left and 64 asked, the first pass takes 10, the second gets 0, and 10 is returned.
    while (done < size) {
        DWORD n = 0;
        if (!ReadFile(m_file, p + done, size - done, &n, nullptr)) {
            Fail();
            return -1;
        }
        if (n == 0) break;
        done += n;
    }
    return done;
}

int64_t FileSource::Size() const
{
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_file, &size)) return -1;
    return size.QuadPart;
}

AVIOContext* FileSource::Avio()
{
    if (m_avio) return m_avio;
    m_avioPos = 0;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kAvioBufferSize));
    if (!buffer) return nullptr;
    m_avio = avio_alloc_context(buffer, kAvioBufferSize, 0, this, &FileSource::ReadPacket, nullptr,
                                &FileSource::Seek);
    if (!m_avio) av_free(buffer);
    return m_avio;
}

int FileSource::ReadPacket(void* opaque, uint8_t* buf, int size)
{
    auto* self = static_cast<FileSource*>(opaque);
    const int64_t n = self->ReadAt(static_cast<uint64_t>(self->m_avioPos), buf, static_cast<uint32_t>(size));
    if (n < 0) return AVERROR(EIO);
    self->m_avioPos += n;
    return n == 0 ? AVERROR_EOF : static_cast<int>(n);
}

int64_t FileSource::Seek(void* opaque, int64_t offset, int whence)
{
    auto* self = static_cast<FileSource*>(opaque);
    // AVSEEK_FORCE is a flag added to whence and would spoil the comparisons below. AVSEEK_SIZE
    // only asks for the size and leaves m_avioPos as it is.
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE || whence == SEEK_END) {
        const int64_t size = self->Size();
        if (size < 0) return AVERROR(EIO);
        if (whence == AVSEEK_SIZE) return size;
        offset += size;
    } else if (whence == SEEK_CUR) {
        offset += self->m_avioPos;
    } else if (whence != SEEK_SET) {
        return AVERROR(EINVAL);
    }
    if (offset < 0) return AVERROR(EINVAL);
    self->m_avioPos = offset;
    return offset;
}
