/*
 * Sends messages with a time limit and keeps their arguments in one block of another process,
 * allocated by the constructor and freed by the destructor. Send uses the start of the block each
 * time, so it overwrites the record before it, while text placed beyond the record stays.
 */
#include "RemoteMemory.h"

#include <stdexcept>
#include <vector>

namespace testing_support {

LRESULT SendOrThrow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD nTimeout)
{
    DWORD_PTR result = 0;
    // The window's answer comes through result, so an answer of 0 is not taken for a failure,
    // which is the call's own return of 0.
    if (!::SendMessageTimeoutW(hWnd, message, wParam, lParam, SMTO_NORMAL, nTimeout, &result))
        throw std::runtime_error("window does not answer message " + std::to_string(message) + ", error " +
                                 std::to_string(::GetLastError()));
    return static_cast<LRESULT>(result);
}

RemoteMemory::RemoteMemory(HANDLE process, size_t nBytes)
    : m_process(process), m_nBytes(nBytes),
      m_pBase(::VirtualAllocEx(process, NULL, nBytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))
{
    if (m_pBase == nullptr)
        throw std::runtime_error("cannot allocate memory in the other process: error " +
                                 std::to_string(::GetLastError()));
}

RemoteMemory::~RemoteMemory()
{
    // Fails only once the process has ended, which frees the block anyway.
    ::VirtualFreeEx(m_process, m_pBase, 0, MEM_RELEASE);
}

void RemoteMemory::Write(size_t nOffset, const void* p, size_t n) const
{
    if (nOffset + n > m_nBytes || !::WriteProcessMemory(m_process, At(nOffset), p, n, NULL))
        throw std::runtime_error("cannot write into the other process's memory");
}

void RemoteMemory::Read(size_t nOffset, void* p, size_t n) const
{
    if (nOffset + n > m_nBytes || !::ReadProcessMemory(m_process, At(nOffset), p, n, NULL))
        throw std::runtime_error("cannot read the other process's memory");
}

std::wstring RemoteMemory::ReadText(size_t nOffset, size_t nChars) const
{
    // The extra NUL ends a text that fills all nChars; a shorter one ends at its own NUL.
    std::vector<wchar_t> buf(nChars + 1, L'\0');
    Read(nOffset, buf.data(), nChars * sizeof(wchar_t));
    return std::wstring(buf.data());
}

LRESULT RemoteMemory::Send(HWND hWnd, UINT message, WPARAM wParam, const void* pIn, size_t cbIn, void* pOut,
                           size_t cbOut) const
{
    if (cbIn != 0)
        Write(0, pIn, cbIn);
    const LRESULT result = SendOrThrow(hWnd, message, wParam, reinterpret_cast<LPARAM>(At(0)));
    // Read back whatever the answer was; judging result is left to the caller.
    if (pOut != nullptr)
        Read(0, pOut, cbOut);
    return result;
}

}  // namespace testing_support
