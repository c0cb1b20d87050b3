#pragma once

#include "archive/IpcClient.h"
#include "imaging/SusiePlugIn.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class CVntRequest;

// A plug-in loaded in the plug-in server: every operation is one request.
// Operations may run on several threads at once once Load has finished.
class CSusiePlugInClient : public CSusiePlugIn
{
public:
    explicit CSusiePlugInClient(std::shared_ptr<CIpcClient> server) : m_server(std::move(server)) {}

    void Load(const std::wstring& path) override;
    std::string GetPluginInfo(int number) override;
    bool IsSupported(const std::string& fileName, const BYTE* header) override;
    void GetPicture(const BYTE* bytes, UINT32 size, CGlobalMemory& info, CGlobalMemory& bits) override;
    void GetPictureDib(std::shared_ptr<CDib>& dib, const BYTE* bytes, UINT32 size) override;
    void GetArchiveInfo(const std::wstring& archivePath, CGlobalMemory& info) override;
    void GetFileInfo(const std::wstring& archivePath, const std::wstring& name, BYTE* fileInfo) override;
    void GetFile(const std::wstring& archivePath, int position, CGlobalMemory& data) override;

    const std::shared_ptr<CIpcClient>& GetServer() const { return m_server; }

private:
    // The plug-in's id in the server of that start, loading it there again
    // after a restart.
    UINT32 GetPlugInId(const CVntRequest& request);
    void SendLoad();
    // The picture mapping of a decoded picture, owned by the caller.
    HANDLE RequestPicture(const BYTE* bytes, UINT32 size);
    // An archive or entry request whose result is a block of bytes: fill
    // writes the request's own inputs.
    template <class TArgs, class TFill>
    void RequestBlock(const std::wstring& archivePath, UINT errorId, const std::wstring& detail,
                      CGlobalMemory& block, TFill fill);
    // Copies the payload of an archive or entry result into a movable block
    // and closes the result; fail throws the operation's error.
    void ReadResult(const CVntRequest& request, uint32_t value, CGlobalMemory& block,
                    const std::function<void()>& fail) const;
    // The message id with the plug-in path, the status text and the others.
    [[noreturn]] void ThrowError(UINT id, const std::wstring& status, const std::wstring& text3 = {},
                                 const std::wstring& text4 = {}) const;

    std::shared_ptr<CIpcClient> m_server;
    std::mutex m_idLock;
    // Guarded by m_idLock: ids belong to one server start.
    UINT32 m_plugInId = 0;
    UINT m_idStart = 0;
};

// The status and return code of a record as one text: "status, code".
std::wstring FormatPlugInStatus(UINT32 status, INT32 returnCode);
