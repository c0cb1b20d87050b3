// A stand-in for the plug-in server, built as "Vantorel.exe" beside the test
// program. Its "plug-ins" are text files that script it, one instruction a
// line:
//   info N TEXT        information string N
//   accept PREFIX      files whose header starts with PREFIX are supported
//   fault KIND [N]     what goes wrong with picture, archive and entry
//                      requests (and for some kinds the others): status N,
//                      code N, answer1, die, silent, one-less (a mapping one
//                      byte short of its payload), short-size (a size field
//                      of 4), huge-size (one beyond the mapping),
//                      handle0, stale-handle, not-mapping; for information
//                      requests text300, endless-info and die-on-info N; for
//                      the load itself load-status N
// Pictures come in a raw form ("TSTP", width, height, bit count, compression,
// colour count, then table or masks and the rows) and go back as packed
// DIBs. An archive is a file: its information is the file's bytes, entry N
// the bytes from offset N, an entry's record the archive path and the entry
// name as they arrived (200 bytes each). FOTIVA_TEST_SERVER_START makes the
// start go wrong: "exit" ends at once, "no-window" shows none, "late:MS"
// shows it after MS milliseconds. It loads no DLL.

#include "HandleCount.h"
#include "archive/VntArgs.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct PlugIn
{
    std::map<int, std::string> info;
    std::string accept;
    std::string fault;
    long faultArg = 0;
};

std::vector<PlugIn> g_plugIns;
HANDLE g_client = nullptr;
constexpr UINT kWork = WM_APP + 1;
// The information number that answers the server's own handle count.
constexpr int kHandleCountInfo = -1;

#pragma pack(push, 1)
struct RawPictureHead
{
    char magic[4];
    int32_t width;
    int32_t height;
    uint16_t bitCount;
    uint16_t compression;
    uint32_t colors;
};
#pragma pack(pop)

bool ReadPlugIn(const wchar_t* path, PlugIn& plugIn)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "info") {
            int number = 0;
            words >> number;
            std::string text;
            std::getline(words, text);
            plugIn.info[number] = text.empty() ? text : text.substr(1);
        } else if (key == "accept") {
            words >> plugIn.accept;
        } else if (key == "fault") {
            words >> plugIn.fault >> plugIn.faultArg;
        }
    }
    return true;
}

const PlugIn* FindPlugIn(uint32_t id)
{
    return id >= 1 && id <= g_plugIns.size() ? &g_plugIns[id - 1] : nullptr;
}

uint32_t PlugInIdOf(const BYTE* record, uint32_t type)
{
    switch (type) {
    case VntGetPluginInfo:
        return reinterpret_cast<const VntGetPluginInfoArgs*>(record)->plugInId;
    case VntIsSupported:
        return reinterpret_cast<const VntIsSupportedArgs*>(record)->plugInId;
    case VntGetPicture:
        return reinterpret_cast<const VntGetPictureArgs*>(record)->plugInId;
    case VntGetArchiveInfo:
        return reinterpret_cast<const VntGetArchiveInfoArgs*>(record)->plugInId;
    case VntGetFileInfo:
        return reinterpret_cast<const VntGetFileInfoArgs*>(record)->plugInId;
    case VntGetFile:
        return reinterpret_cast<const VntGetFileArgs*>(record)->plugInId;
    default:
        return 0;
    }
}

bool HasResultFault(const PlugIn* plugIn, const char* kind, uint32_t type)
{
    const bool resultRequest = type == VntGetPicture || type == VntGetArchiveInfo || type == VntGetFileInfo
                               || type == VntGetFile;
    return plugIn && resultRequest && plugIn->fault == kind;
}

// A sized mapping of payload bytes duplicated into the client, as the fault
// asks; the value to write into the record.
uint32_t SendResult(const std::string& payload, const PlugIn& plugIn)
{
    if (plugIn.fault == "handle0")
        return 0;
    if (plugIn.fault == "not-mapping") {
        HANDLE event = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
        HANDLE value = nullptr;
        ::DuplicateHandle(::GetCurrentProcess(), event, g_client, &value, 0, FALSE,
                          DUPLICATE_SAME_ACCESS | DUPLICATE_CLOSE_SOURCE);
        return static_cast<uint32_t>(reinterpret_cast<ULONG_PTR>(value));
    }
    UINT64 total = 8 + payload.size();
    UINT64 field = total;
    if (plugIn.fault == "one-less") {
        total -= 1;
        field = total;
    } else if (plugIn.fault == "short-size") {
        field = 4;
    } else if (plugIn.fault == "huge-size") {
        field = total + (1u << 20);
    }
    HANDLE mapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                          static_cast<DWORD>(total), nullptr);
    BYTE* view = static_cast<BYTE*>(::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    std::memcpy(view, &field, 8);
    std::memcpy(view + 8, payload.data(), static_cast<size_t>(total - 8));
    ::UnmapViewOfFile(view);
    HANDLE value = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), mapping, g_client, &value, 0, FALSE,
                      DUPLICATE_SAME_ACCESS | DUPLICATE_CLOSE_SOURCE);
    if (plugIn.fault == "stale-handle") {
        // Closed in the client again (Wine needs a target for that).
        HANDLE moved = nullptr;
        if (::DuplicateHandle(g_client, value, ::GetCurrentProcess(), &moved, 0, FALSE,
                              DUPLICATE_CLOSE_SOURCE | DUPLICATE_SAME_ACCESS))
            ::CloseHandle(moved);
    }
    return static_cast<uint32_t>(reinterpret_cast<ULONG_PTR>(value));
}

// The packed DIB of a raw picture; false when the data is not one.
bool DecodePicture(const BYTE* data, UINT64 size, std::string& dib)
{
    RawPictureHead head{};
    if (size < sizeof(head))
        return false;
    std::memcpy(&head, data, sizeof(head));
    if (std::memcmp(head.magic, "TSTP", 4) != 0)
        return false;
    const UINT64 table = head.compression == BI_BITFIELDS ? 12 : UINT64{head.colors} * 4;
    const UINT64 stride = ((UINT64{head.bitCount} * static_cast<UINT32>(head.width) + 31) / 32) * 4;
    const UINT64 rows = stride * static_cast<UINT64>(head.height < 0 ? -INT64{head.height} : head.height);
    if (size < sizeof(head) + table + rows)
        return false;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = head.width;
    header.biHeight = head.height;
    header.biPlanes = 1;
    header.biBitCount = head.bitCount;
    header.biCompression = head.compression;
    header.biSizeImage = static_cast<DWORD>(rows);
    header.biClrUsed = head.colors;
    dib.assign(reinterpret_cast<const char*>(&header), sizeof(header));
    dib.append(reinterpret_cast<const char*>(data) + sizeof(head), static_cast<size_t>(table + rows));
    return true;
}

std::string ReadWholeFile(const char* path, bool& found)
{
    std::ifstream in(path, std::ios::binary);
    found = static_cast<bool>(in);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void LoadPlugIn(VntLoadDllArgs& args)
{
    PlugIn plugIn;
    if (!ReadPlugIn(args.path, plugIn)) {
        args.head.status = 2;
        return;
    }
    if (plugIn.fault == "load-status") {
        args.head.status = static_cast<uint32_t>(plugIn.faultArg);
        return;
    }
    g_plugIns.push_back(plugIn);
    args.plugInId = static_cast<uint32_t>(g_plugIns.size());
}

void AnswerInfo(const PlugIn& plugIn, VntGetPluginInfoArgs& args)
{
    if (plugIn.fault == "die-on-info" && args.number == plugIn.faultArg)
        ::ExitProcess(4);
    std::string text;
    const auto found = plugIn.info.find(args.number);
    if (args.number == kHandleCountInfo) {
        text = std::to_string(archive_test::CountOpenHandles());
    } else if (found != plugIn.info.end()) {
        text = found->second;
    } else if (plugIn.fault == "endless-info") {
        text = "*.e" + std::to_string(args.number);
    } else {
        args.head.status = 1;
        return;
    }
    const size_t length = std::min<size_t>(text.size(), kVntInfoTextWidth);
    args.length = plugIn.fault == "text300" ? 300 : static_cast<int32_t>(length);
    std::memcpy(args.text, text.data(), length);
}

void DecodeRequest(const PlugIn& plugIn, VntGetPictureArgs& args)
{
    const HANDLE data = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(args.data));
    const BYTE* view = static_cast<const BYTE*>(::MapViewOfFile(data, FILE_MAP_READ, 0, 0, 0));
    UINT64 size = 0;
    std::memcpy(&size, view, 8);
    std::string dib;
    if (!DecodePicture(view + 8, size - 8, dib))
        args.returnCode = 2;
    else
        args.result = SendResult(dib, plugIn);
    ::UnmapViewOfFile(view);
}

// The archive's bytes from offset on as a result; return code 7 when the
// file or the offset is not there.
template <class TArgs>
void SendArchiveBytes(const PlugIn& plugIn, TArgs& args, int32_t offset)
{
    bool found = false;
    const std::string bytes = ReadWholeFile(args.archivePath, found);
    if (!found || offset < 0 || static_cast<size_t>(offset) > bytes.size())
        args.returnCode = 7;
    else
        args.result = SendResult(bytes.substr(static_cast<size_t>(offset)), plugIn);
}

// Fills the record; false when it must never be signalled.
bool Work(BYTE* record, uint32_t type)
{
    auto& head = *reinterpret_cast<VntArgsHead*>(record);
    if (type == VntLoadDll) {
        LoadPlugIn(*reinterpret_cast<VntLoadDllArgs*>(record));
        return true;
    }
    const PlugIn* plugIn = FindPlugIn(PlugInIdOf(record, type));
    if (!plugIn) {
        head.status = 3;
        return true;
    }
    if (HasResultFault(plugIn, "die", type))
        ::ExitProcess(4);
    if (HasResultFault(plugIn, "silent", type))
        return false;
    if (HasResultFault(plugIn, "status", type)) {
        head.status = static_cast<uint32_t>(plugIn->faultArg);
        return true;
    }
    if (HasResultFault(plugIn, "code", type)) {
        // Every request with a return code has it at the same offset.
        reinterpret_cast<VntGetPictureArgs*>(record)->returnCode = static_cast<int32_t>(plugIn->faultArg);
        return true;
    }
    switch (type) {
    case VntGetPluginInfo:
        AnswerInfo(*plugIn, *reinterpret_cast<VntGetPluginInfoArgs*>(record));
        return true;
    case VntIsSupported: {
        auto& args = *reinterpret_cast<VntIsSupportedArgs*>(record);
        args.supported = !plugIn->accept.empty()
                         && std::memcmp(args.header, plugIn->accept.data(), plugIn->accept.size()) == 0;
        return true;
    }
    case VntGetPicture:
        DecodeRequest(*plugIn, *reinterpret_cast<VntGetPictureArgs*>(record));
        return true;
    case VntGetArchiveInfo:
        SendArchiveBytes(*plugIn, *reinterpret_cast<VntGetArchiveInfoArgs*>(record), 0);
        return true;
    case VntGetFileInfo: {
        auto& args = *reinterpret_cast<VntGetFileInfoArgs*>(record);
        std::memcpy(args.fileInfo, args.archivePath, kVntShortPathWidth);
        std::memcpy(args.fileInfo + kVntShortPathWidth, args.name, kVntShortPathWidth);
        return true;
    }
    case VntGetFile: {
        auto& args = *reinterpret_cast<VntGetFileArgs*>(record);
        SendArchiveBytes(*plugIn, args, args.position);
        return true;
    }
    default:
        head.status = 9;
        return true;
    }
}

// Answers the announcement: 1 for a plug-in scripted to refuse, else 0 and
// the work follows through the message queue.
LRESULT Announce(HWND window, LPARAM request)
{
    const HANDLE mapping = reinterpret_cast<HANDLE>(request);
    BYTE* view = static_cast<BYTE*>(::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    if (!view)
        return 2;
    const auto& head = *reinterpret_cast<const VntArgsHead*>(view + 8);
    const bool refuse = HasResultFault(FindPlugIn(PlugInIdOf(view + 8, head.type)), "answer1", head.type);
    ::UnmapViewOfFile(view);
    if (refuse)
        return 1;
    ::PostMessageW(window, kWork, 0, request);
    return 0;
}

void RunRequest(LPARAM request)
{
    const HANDLE mapping = reinterpret_cast<HANDLE>(request);
    BYTE* view = static_cast<BYTE*>(::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    if (!view)
        return;
    auto& head = *reinterpret_cast<VntArgsHead*>(view + 8);
    const HANDLE event = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(head.event));
    const bool signal = Work(view + 8, head.type);
    ::UnmapViewOfFile(view);
    if (signal)
        ::SetEvent(event);
}

LRESULT CALLBACK ServerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_USER:
        return Announce(window, lParam);
    case kWork:
        RunRequest(lParam);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2 || std::wcsncmp(argv[1], L"/PID:", 5) != 0)
        return 2;
    g_client = ::OpenProcess(PROCESS_DUP_HANDLE, FALSE, static_cast<DWORD>(std::wcstoul(argv[1] + 5, nullptr, 10)));
    if (!g_client)
        return 3;
    wchar_t start[64] = {};
    ::GetEnvironmentVariableW(L"FOTIVA_TEST_SERVER_START", start, 64);
    if (std::wcscmp(start, L"exit") == 0)
        return 5;
    if (std::wcscmp(start, L"no-window") == 0)
        ::Sleep(INFINITE);
    if (std::wcsncmp(start, L"late:", 5) == 0)
        ::Sleep(std::wcstoul(start + 5, nullptr, 10));
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ServerProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"FotivaTestPlugInServer";
    ::RegisterClassW(&windowClass);
    // Hidden: nothing on the screen changes while the tests run.
    if (!::CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                           windowClass.hInstance, nullptr))
        return 4;
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0)
        ::DispatchMessageW(&message);
    return 0;
}
