#pragma once

#include "archive/IpcClient.h"
#include "archive/IpcHandles.h"
#include "archive/VntArgs.h"
#include "foundation/FileMapping.h"
#include "foundation/HandleOwner.h"

#include <memory>

// Everything one request to the plug-in server needs: the request mapping,
// its completion event, the input data mapping of a picture request, and
// their copies in the server. Whatever exists is released when the object
// goes, copies in the server first, so every failure path closes them.
class CVntRequest
{
public:
    CVntRequest() = default;
    CVntRequest(const CVntRequest&) = delete;
    CVntRequest& operator=(const CVntRequest&) = delete;

    // Finds or starts the server (IDS_FAILED_FIND_SERVER_WINDOW), opens its
    // process (IDS_FAILED_OPEN_PROCESS), makes the request mapping and the
    // event and duplicates both into the server
    // (IDS_FAILED_CREATE_FILE_MAPPING, IDS_FAILED_MAP_VIEW_FILE,
    // IDS_FAILED_CREATE_EVENT, IDS_FAILED_DUPLICATE_HANDLE), and writes the
    // record's head.
    void Begin(const std::shared_ptr<CIpcClient>& client, size_t mappingSize, UINT32 type);
    // Puts the bytes into a sized mapping for the server and names its copy
    // in field.
    void AttachData(const BYTE* bytes, UINT32 size, uint32_t& field);
    // Announces the request and waits until the server signals it done;
    // IDS_FAILED_CALL_SERVER_FUNCTION when the server refuses, ends or runs
    // out of time. Then closes the event, the data mapping and the server's
    // copies.
    void Execute();

    BYTE* Record() const { return m_requestView.Get() + kSizedMappingHead; }
    const CServerRef& Server() const { return m_server; }
    // A result handle the server put into this process, or null for 0 and for
    // the request's own handles, which are not the server's to hand over.
    HANDLE ResultHandle(uint32_t value) const;

private:
    void Wait();

    std::shared_ptr<CIpcClient> m_client;
    CServerRef m_server;
    // Declared first so it outlives the copies closed through it.
    CHandleOwner m_serverProcess;
    CHandleOwner m_requestMapping;
    CMappedView m_requestView;
    CHandleOwner m_event;
    CHandleOwner m_dataMapping;
    CMappedView m_dataView;
    CRemoteHandle m_remoteRequest;
    CRemoteHandle m_remoteEvent;
    CRemoteHandle m_remoteData;
};

// One request of a record type; Args() is the record in the request mapping.
template <class TArgs>
class CVntCall : public CVntRequest
{
public:
    explicit CVntCall(const std::shared_ptr<CIpcClient>& client)
    {
        Begin(client, kVntMappingSize<TArgs>, GetVntArgsType<TArgs>());
    }

    TArgs& Args() const { return *reinterpret_cast<TArgs*>(Record()); }
};

template <class TArgs>
CVntCall<TArgs> BeginVntCall(const std::shared_ptr<CIpcClient>& client)
{
    return CVntCall<TArgs>(client);
}
