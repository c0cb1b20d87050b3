/*
 * Carries one request to a plug-in server process through shared memory. Begin builds the request
 * mapping and the event and copies their handles into the server, AttachData may add input bytes,
 * and Execute announces the request and blocks. Begin must come first, since the later steps use
 * the client and the process handle it stores. After Execute the request mapping stays mapped, so
 * results can still be read from the record.
 */
#include "archive/VntCall.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Lock.h"
#include "resources/strings/archive.h"

#include <cstring>

void CVntRequest::Begin(const std::shared_ptr<CIpcClient>& client, size_t mappingSize, UINT32 type)
{
    m_client = client;
    m_server = client->GetServer();
    OpenServerProcess(m_serverProcess.Ref(), m_server.processId);
    CreateSharedMapping(m_requestMapping.Ref(), mappingSize);
    m_requestView.Map(m_requestMapping.Get());
    // The mapping opens with its own total size in 64 bits.
    const UINT64 size = mappingSize;
    std::memcpy(m_requestView.Get(), &size, sizeof(size));
    CreateEventChecked(m_event.Ref());
    m_remoteRequest.Duplicate(m_serverProcess.Get(), m_requestMapping.Get());
    m_remoteEvent.Duplicate(m_serverProcess.Get(), m_event.Get());
    auto& head = *reinterpret_cast<VntArgsHead*>(Record());
    head.status = 0;
    head.event = HandleToDword(m_remoteEvent.Get());
    head.type = type;
}

void CVntRequest::AttachData(const BYTE* bytes, UINT32 size, uint32_t& field)
{
    // Widened before the addition, so a size near 4 GiB does not wrap.
    const UINT64 total = UINT64{size} + kSizedMappingHead;
    CreateSharedMapping(m_dataMapping.Ref(), total);
    m_dataView.Map(m_dataMapping.Get());
    std::memcpy(m_dataView.Get(), &total, sizeof(total));
    if (size)
        std::memcpy(m_dataView.Get() + kSizedMappingHead, bytes, size);
    m_remoteData.Duplicate(m_serverProcess.Get(), m_dataMapping.Get());
    field = HandleToDword(m_remoteData.Get());
}

void CVntRequest::Execute()
{
    m_client->Call(m_server, HandleToDword(m_remoteRequest.Get()));
    Wait();
    m_event.Close();
    m_remoteData.Close();
    m_dataView.Unmap();
    m_dataMapping.Close();
    m_remoteRequest.Close();
    m_remoteEvent.Close();
}

void CVntRequest::Wait()
{
    const HANDLE waits[] = {m_event.Get(), m_serverProcess.Get()};
    // The event stands first because the lowest signalled index is reported: a request finished
    // just before the server ended still counts as done.
    const DWORD waited = ::WaitForMultipleObjects(2, waits, FALSE, m_client->GetTimeLimits().callMs);
    if (waited == WAIT_OBJECT_0)
        return;
    // A server that is still busy could write into this process later; one
    // that died is forgotten before its window is gone.
    m_client->EndServer(m_server.start);
    throw my::CException(IDS_FAILED_CALL_SERVER_FUNCTION);
}

HANDLE CVntRequest::ResultHandle(uint32_t value) const
{
    const HANDLE handle = DwordToHandle(value);
    if (!handle || handle == m_requestMapping.Get() || handle == m_event.Get() || handle == m_dataMapping.Get())
        return nullptr;
    return handle;
}
