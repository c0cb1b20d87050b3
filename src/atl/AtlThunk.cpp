/*
 * Builds small blocks of x64 code that swap the window handle for an object pointer and jump to a
 * procedure. Allocate must succeed before Init or a detach writes to the block. The block belongs
 * to the thunk until a detach turns it into a forwarder, which frees itself at WM_NCDESTROY. A
 * separate per-thread stack holds the objects whose windows have yet to see their first message.
 */
#include "atl/AtlThunk.h"

#include <cstring>
#include <utility>
#include <stdexcept>

namespace ATL {

CAtlWinModule _AtlWinModule;

namespace {

// mov rcx, object; mov rax, procedure; jmp rax
#pragma pack(push, 1)
struct ThunkCode
{
    // RCX carries the first argument, the window handle, so only that one is replaced; the jump
    // leaves the other arguments and the return address as they were. Packing keeps each pointer
    // right behind its two opcode bytes: object at offset 2, procedure at 12, 22 bytes in all.
    BYTE movRcx[2];
    void* object;
    BYTE movRax[2];
    void* procedure;
    BYTE jmpRax[2];
};
#pragma pack(pop)

// What a detached thunk forwards to; it lives in the same block as the code.
struct Forward
{
    HWND window;
    WNDPROC next;  // null for a dialog
};

struct ThunkBlock
{
    // Must stay first: the block's address is also the address the window calls.
    ThunkCode code;
    Forward forward;
};

HANDLE ExecutableHeap() noexcept
{
    static const HANDLE heap = ::HeapCreate(HEAP_CREATE_ENABLE_EXECUTE, 0, 0);
    return heap;
}

void FreeBlock(void* block) noexcept
{
    if (block)
        ::HeapFree(ExecutableHeap(), 0, block);
}

void WriteCode(void* block, void* procedure, void* object) noexcept
{
    const ThunkCode code = {{0x48, 0xB9}, object, {0x48, 0xB8}, procedure, {0xFF, 0xE0}};
    std::memcpy(block, &code, sizeof code);
    ::FlushInstructionCache(::GetCurrentProcess(), block, sizeof code);
}

// The code jumps here rather than calls, so freeing the block on the last
// message is safe.
LRESULT CALLBACK ForwardWindowProc(HWND self, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* block = reinterpret_cast<ThunkBlock*>(self);
    // Copied out because the block may be freed before the call below uses it.
    const Forward forward = block->forward;
    if (message == WM_NCDESTROY)
        FreeBlock(block);
    return ::CallWindowProcW(forward.next, forward.window, message, wParam, lParam);
}

INT_PTR CALLBACK ForwardDialogProc(HWND self, UINT message, WPARAM, LPARAM)
{
    if (message == WM_NCDESTROY)
        FreeBlock(reinterpret_cast<ThunkBlock*>(self));
    return FALSE;
}

// The objects whose windows are being created on this thread, innermost
// last. Plain storage: a thread-local object with a destructor is destroyed
// at thread exit after the runtime has already freed its storage.
constexpr size_t kMaxNestedCreates = 64;
// With A added and then B inside it, the count is 2; extracting gives B first, then A.
thread_local void* t_creating[kMaxNestedCreates];
thread_local size_t t_creatingCount = 0;

}  // namespace

CWndProcThunk::~CWndProcThunk()
{
    FreeBlock(m_code);
}

bool CWndProcThunk::Allocate() noexcept
{
    if (m_code)
        return true;
    const HANDLE heap = ExecutableHeap();
    m_code = heap ? ::HeapAlloc(heap, HEAP_ZERO_MEMORY, sizeof(ThunkBlock)) : nullptr;
    return m_code != nullptr;
}

void CWndProcThunk::Init(void* procedure, void* object) noexcept
{
    WriteCode(m_code, procedure, object);
}

WNDPROC CWndProcThunk::GetWNDPROC() const noexcept
{
    return reinterpret_cast<WNDPROC>(m_code);
}

DLGPROC CWndProcThunk::GetDLGPROC() const noexcept
{
    return reinterpret_cast<DLGPROC>(m_code);
}

void CWndProcThunk::DetachWindow(HWND window, WNDPROC next) noexcept
{
    // Ownership leaves the thunk here, so its destructor frees nothing. The block becomes its own
    // object argument, which is how the forwarder finds the window and next procedure.
    auto* block = static_cast<ThunkBlock*>(std::exchange(m_code, nullptr));
    block->forward = {window, next};
    WriteCode(block, reinterpret_cast<void*>(&ForwardWindowProc), block);
}

WNDPROC CWndProcThunk::Subclass(HWND window, void* procedure, void* object) noexcept
{
    if (!Allocate()) {
        ::SetLastError(ERROR_OUTOFMEMORY);
        return nullptr;
    }
    // The code must be complete before the window gets its address, since a message may follow at
    // once.
    Init(procedure, object);
    return reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetWNDPROC())));
}

bool CWndProcThunk::Unsubclass(HWND window, WNDPROC previous, BOOL force) noexcept
{
    // A different procedure here means someone subclassed later and may still call this code;
    // restoring previous would cut them out of the chain.
    const auto current = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC));
    if (current == GetWNDPROC())
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    else if (force)
        DetachWindow(window, previous);
    else
        return false;
    return true;
}

void CWndProcThunk::DetachDialog(HWND window) noexcept
{
    auto* block = static_cast<ThunkBlock*>(std::exchange(m_code, nullptr));
    block->forward = {window, nullptr};
    WriteCode(block, reinterpret_cast<void*>(&ForwardDialogProc), block);
}

void CAtlWinModule::AddCreateWndData(void* object)
{
    if (t_creatingCount == kMaxNestedCreates)
        throw std::length_error("CAtlWinModule::AddCreateWndData: windows created too deeply nested");
    t_creating[t_creatingCount++] = object;
}

void* CAtlWinModule::ExtractCreateWndData() noexcept
{
    if (t_creatingCount == 0)
        return nullptr;
    return t_creating[--t_creatingCount];
}

void CAtlWinModule::CancelCreateWndData(void* object) noexcept
{
    // Only the innermost entry is compared: if the window already took the object, an outer
    // creation's entry may be on top and must stay.
    if (t_creatingCount != 0 && t_creating[t_creatingCount - 1] == object)
        --t_creatingCount;
}

}  // namespace ATL
