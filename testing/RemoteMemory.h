// Messages to another process's windows whose arguments point at memory
// (list view, header, status bar, toolbar, RichEdit): the record and its text
// buffers live in a block allocated in that process.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace testing_support {

// How long a window of the program under test may take to answer one message.
constexpr DWORD kAnswerTimeout = 10000;

// SendMessageTimeout that throws when the window does not answer in time, so a
// hung program fails the test instead of hanging it.
LRESULT SendOrThrow(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                    DWORD nTimeout = kAnswerTimeout);

class RemoteMemory {
public:
    // process needs PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE
    // (a handle from CreateProcess has them); it is not owned.
    explicit RemoteMemory(HANDLE process, size_t nBytes = 64 * 1024);
    ~RemoteMemory();
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;

    size_t Size() const { return m_nBytes; }
    // The address, in the other process, of the byte at nOffset.
    void* At(size_t nOffset) const { return static_cast<char*>(m_pBase) + nOffset; }
    void Write(size_t nOffset, const void* p, size_t n) const;
    void Read(size_t nOffset, void* p, size_t n) const;
    // A NUL-terminated UTF-16 string of at most nChars characters at nOffset.
    std::wstring ReadText(size_t nOffset, size_t nChars) const;

    // Writes cbIn bytes of pIn at the start of the block, sends the message with
    // lParam pointing at them, then reads cbOut bytes back into pOut.
    LRESULT Send(HWND hWnd, UINT message, WPARAM wParam, const void* pIn, size_t cbIn, void* pOut = nullptr,
                 size_t cbOut = 0) const;
    template <class T>
    LRESULT SendRecord(HWND hWnd, UINT message, WPARAM wParam, T& record) const
    {
        return Send(hWnd, message, wParam, &record, sizeof record, &record, sizeof record);
    }

private:
    HANDLE m_process;
    size_t m_nBytes;
    void* m_pBase;
};

}  // namespace testing_support
