/*
 * Carries plug-in operations to a separate server process, each as a record in shared memory. An
 * operation checks its texts against the record's fields, creates the call, asks GetPlugInId for
 * an id that suits that call's server start, fills in the inputs and executes. Load has to come
 * first, since it sets the path that later reloads and error texts use. Small answers come back
 * inside the record; pictures and archive data come back as a mapping, which is checked and then
 * either copied and closed or handed to a bitmap.
 */
#include "archive/SusiePlugInClient.h"

#include "archive/VntCall.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Strings.h"
#include "imaging/FileMappingDib.h"
#include "resources/strings/archive.h"
#include "resources/strings/foundation.h"

#include <cstring>

namespace {

// What a result the server got wrong reads as: status 5, return code 0.
constexpr wchar_t kMalformedResult[] = L"5, 0";
constexpr UINT64 kPictureHeadSize = kSizedMappingHead + sizeof(BITMAPINFOHEADER);

// The calling thread's code page decides the bytes, and field limits count those bytes, not
// characters: 120 double-byte characters make 240 bytes and do not fit a 200-byte field.
std::string ToThreadAnsi(const std::wstring& text)
{
    std::string out;
    ToMultiByte(CP_THREAD_ACP, 0, text.c_str(), text.size(), out);
    return out;
}

// Checked before the request exists, so a text that does not fit sends
// nothing.
void CheckFits(const std::string& text, size_t width)
{
    // Equal is already too long, as the terminating zero needs a byte: a field of 200 takes at
    // most 199.
    if (text.size() >= width)
        throw my::CException(IDS_BUFFER_OVERRUN);
}

template <size_t width>
void CopyField(char (&field)[width], const std::string& text)
{
    // The width is deduced from the array, so the limit follows the record's layout. Clearing the
    // whole field supplies the terminator.
    CheckFits(text, width);
    std::memset(field, 0, width);
    std::memcpy(field, text.data(), text.size());
}

bool CopyToBlock(CGlobalMemory& block, const BYTE* bytes, UINT64 count)
{
    if (count > SIZE_MAX || !block.Alloc(static_cast<SIZE_T>(count), GMEM_MOVEABLE))
        return false;
    // GlobalLock returns null for a movable block of zero bytes, so an empty payload has to
    // succeed before the lock.
    if (count == 0)
        return true;
    CGlobalLocker locker;
    void* target = locker.Lock(block.Get());
    if (!target)
        return false;
    std::memcpy(target, bytes, static_cast<size_t>(count));
    return true;
}

}  // namespace

std::wstring FormatPlugInStatus(UINT32 status, INT32 returnCode)
{
    return ToDecString(status) + L", " + IntToWString(returnCode);
}

void CSusiePlugInClient::ThrowError(UINT id, const std::wstring& status, const std::wstring& text3,
                                    const std::wstring& text4) const
{
    CSimpleErr err;
    err.Set(id, m_path, status, text3, text4);
    throw my::CException(err);
}

void CSusiePlugInClient::Load(const std::wstring& path)
{
    m_path = path;
    if (path.size() >= kVntPathWidth)
        throw my::CException(IDS_BUFFER_OVERRUN);
    SendLoad();
    m_apiVersion = GetInfoText(0);
    m_name = GetInfoText(1);
    ReadInfoList(m_filePatterns, 2);
    ReadInfoList(m_formatDescriptions, 3);
    BuildExtensions();
}

void CSusiePlugInClient::SendLoad()
{
    CVntCall<VntLoadDllArgs> call(m_server);
    VntLoadDllArgs& args = call.Args();
    // Load has bounded the length: at most 259 characters, 518 of the field's 520 bytes.
    std::memcpy(args.path, m_path.c_str(), m_path.size() * sizeof(wchar_t));
    call.Execute();
    if (args.head.status != 0)
        ThrowError(IDS_PLUGIN_LOAD_FAILED, ToDecString(args.head.status));
    // Id and start change under one lock, so a reader never pairs an id with another start's
    // number.
    std::lock_guard<std::mutex> lock(m_idLock);
    m_plugInId = args.plugInId;
    m_idStart = call.Server().start;
}

// The request is already tied to one server start, and the id must belong to that same start. For
// a request of start 3 and an id from start 2, SendLoad fetches a new id; if that load ran on
// start 4, the second look fails too and the call throws.
UINT32 CSusiePlugInClient::GetPlugInId(const CVntRequest& request)
{
    const UINT start = request.Server().start;
    for (int attempt = 0; attempt < 2; ++attempt) {
        {
            std::lock_guard<std::mutex> lock(m_idLock);
            if (m_idStart == start)
                return m_plugInId;
        }
        // Called with the lock released, because SendLoad takes m_idLock itself and std::mutex is
        // not recursive.
        if (attempt == 0)
            SendLoad();
    }
    // The server started again while the plug-in was being loaded.
    throw my::CException(IDS_FAILED_CALL_SERVER_FUNCTION);
}

std::string CSusiePlugInClient::GetPluginInfo(int number)
{
    CVntCall<VntGetPluginInfoArgs> call(m_server);
    VntGetPluginInfoArgs& args = call.Args();
    args.plugInId = GetPlugInId(call);
    args.number = number;
    call.Execute();
    // The length comes from the other process and bounds the copy below. 256 is still good, as the
    // text needs no terminator, while -1 would turn into a huge size_t.
    if (args.head.status != 0 || args.length < 0 || args.length > static_cast<int32_t>(kVntInfoTextWidth))
        ThrowError(IDS_PLUGIN_GET_PLUGIN_INFO_FAILED, IntToWString(number));
    return std::string(args.text, static_cast<size_t>(args.length));
}

// header must point to kVntHeaderWidth (2048) readable bytes. A non-zero status counts as "not
// supported" instead of throwing, so the caller cannot tell a refusal from a failed request.
bool CSusiePlugInClient::IsSupported(const std::string& fileName, const BYTE* header)
{
    CheckFits(fileName, kVntPathWidth);
    CVntCall<VntIsSupportedArgs> call(m_server);
    VntIsSupportedArgs& args = call.Args();
    args.plugInId = GetPlugInId(call);
    CopyField(args.fileName, fileName);
    std::memcpy(args.header, header, kVntHeaderWidth);
    call.Execute();
    return args.head.status == 0 && args.supported != 0;
}

HANDLE CSusiePlugInClient::RequestPicture(const BYTE* bytes, UINT32 size)
{
    CVntCall<VntGetPictureArgs> call(m_server);
    VntGetPictureArgs& args = call.Args();
    args.plugInId = GetPlugInId(call);
    args.clientProcessId = ::GetCurrentProcessId();
    call.AttachData(bytes, size, args.data);
    call.Execute();
    if (args.head.status != 0 || args.returnCode != 0)
        ThrowError(IDS_PLUGIN_GET_PICTURE_FAILED, FormatPlugInStatus(args.head.status, args.returnCode), L"");
    const HANDLE mapping = call.ResultHandle(args.result);
    if (!mapping)
        ThrowError(IDS_PLUGIN_GET_PICTURE_FAILED, kMalformedResult, L"");
    return mapping;
}

void CSusiePlugInClient::GetPicture(const BYTE* bytes, UINT32 size, CGlobalMemory& info, CGlobalMemory& bits)
{
    const HANDLE handle = RequestPicture(bytes, size);
    // A handle that is no mapping throws here and is not closed: it may be ours.
    CMappedView view(handle);
    CHandleOwner mapping(handle);
    UINT64 total = 0;
    UINT64 infoSize = 0;
    UINT64 bitsSize = 0;
    const BYTE* header = view.Get() + kSizedMappingHead;
    // The order matters: infoSize is compared before it is subtracted. With a payload of 1000 and
    // an infoSize of 1064, 1000 - 1064 would wrap to a huge unsigned number and let an oversized
    // bitsSize pass.
    if (!ReadSizedMappingSize(view.Get(), kPictureHeadSize, total)
        || !MeasureForeignDib(*reinterpret_cast<const BITMAPINFOHEADER*>(header), infoSize, bitsSize)
        || infoSize > total - kSizedMappingHead || bitsSize > total - kSizedMappingHead - infoSize)
        ThrowError(IDS_PLUGIN_GET_PICTURE_FAILED, kMalformedResult, L"");
    // bits receives everything behind the info part, not just the measured size: payload 1000,
    // infoSize 40 and bitsSize 900 copy 960 bytes.
    if (!CopyToBlock(info, header, infoSize)
        || !CopyToBlock(bits, header + infoSize, total - kSizedMappingHead - infoSize))
        ThrowError(IDS_PLUGIN_GET_PICTURE_FAILED, kMalformedResult, L"");
    view.Unmap();
}

void CSusiePlugInClient::GetPictureDib(std::shared_ptr<CDib>& dib, const BYTE* bytes, UINT32 size)
{
    const HANDLE handle = RequestPicture(bytes, size);
    CMappedView view(handle);
    CHandleOwner mapping(handle);
    UINT64 total = 0;
    const bool sized = ReadSizedMappingSize(view.Get(), kPictureHeadSize, total);
    view.Unmap();
    auto picture = std::make_shared<CFileMappingDib>();
    if (!sized || !picture->Attach(mapping.Get(), total, static_cast<UINT32>(kSizedMappingHead)))
        ThrowError(IDS_PLUGIN_GET_PICTURE_FAILED, kMalformedResult, L"");
    // Given up only once Attach has succeeded; until then a throw closes the mapping. dib is
    // assigned last, so a failure leaves the caller's picture as it was.
    mapping.Detach();
    dib = picture;
}

// fail must throw, since the code after it goes on as if the check had passed. A mapping with
// nothing behind its head is an empty result, not an error.
void CSusiePlugInClient::ReadResult(const CVntRequest& request, uint32_t value, CGlobalMemory& block,
                                    const std::function<void()>& fail) const
{
    const HANDLE handle = request.ResultHandle(value);
    if (!handle)
        fail();
    CMappedView view(handle);
    CHandleOwner mapping(handle);
    UINT64 total = 0;
    if (!ReadSizedMappingSize(view.Get(), kSizedMappingHead, total)
        || !CopyToBlock(block, view.Get() + kSizedMappingHead, total - kSizedMappingHead))
        fail();
    view.Unmap();
}

template <class TArgs, class TFill>
void CSusiePlugInClient::RequestBlock(const std::wstring& archivePath, UINT errorId, const std::wstring& detail,
                                      CGlobalMemory& block, TFill fill)
{
    const std::string ansiPath = ToThreadAnsi(archivePath);
    // The limit comes from the record type: 259 bytes for GetArchiveInfo, but 199 for GetFile.
    CheckFits(ansiPath, sizeof(TArgs::archivePath));
    CVntCall<TArgs> call(m_server);
    TArgs& args = call.Args();
    args.plugInId = GetPlugInId(call);
    args.clientProcessId = ::GetCurrentProcessId();
    CopyField(args.archivePath, ansiPath);
    fill(args);
    call.Execute();
    if (args.head.status != 0 || args.returnCode != 0)
        ThrowError(errorId, FormatPlugInStatus(args.head.status, args.returnCode), archivePath, detail);
    ReadResult(call, args.result, block, [&] { ThrowError(errorId, kMalformedResult, archivePath, detail); });
}

void CSusiePlugInClient::GetArchiveInfo(const std::wstring& archivePath, CGlobalMemory& info)
{
    RequestBlock<VntGetArchiveInfoArgs>(archivePath, IDS_PLUGIN_GET_ARCHIVE_INFO_FAILED, L"", info,
                                        [](VntGetArchiveInfoArgs&) {});
}

// The answer lies in the record itself, so no mapping is involved. fileInfo needs room for
// kSusieFileInfoSize bytes and is written only on success.
void CSusiePlugInClient::GetFileInfo(const std::wstring& archivePath, const std::wstring& name, BYTE* fileInfo)
{
    const std::string ansiPath = ToThreadAnsi(archivePath);
    const std::string ansiName = ToThreadAnsi(name);
    CheckFits(ansiPath, kVntShortPathWidth);
    CheckFits(ansiName, kVntShortPathWidth);
    CVntCall<VntGetFileInfoArgs> call(m_server);
    VntGetFileInfoArgs& args = call.Args();
    args.plugInId = GetPlugInId(call);
    CopyField(args.archivePath, ansiPath);
    CopyField(args.name, ansiName);
    call.Execute();
    if (args.head.status != 0 || args.returnCode != 0)
        ThrowError(IDS_PLUGIN_GET_FILE_INFO_FAILED, FormatPlugInStatus(args.head.status, args.returnCode), archivePath,
                   name);
    std::memcpy(fileInfo, args.fileInfo, kSusieFileInfoSize);
}

void CSusiePlugInClient::GetFile(const std::wstring& archivePath, int position, CGlobalMemory& data)
{
    RequestBlock<VntGetFileArgs>(archivePath, IDS_PLUGIN_GET_FILE_FAILED, ToDecString(static_cast<UINT32>(position)),
                                 data, [position](VntGetFileArgs& args) { args.position = position; });
}
