/*
 * Marks a point in the device's work with an event query and polls until it is passed.
 */
#include "render/dx/DxEvent.h"

namespace dx {

QueryHandle IssueEvent(const DeviceHandle& device)
{
    QueryHandle event;
    if (FAILED(device->CreateQuery(D3DQUERYTYPE_EVENT, &event)) || FAILED(event->Issue(D3DISSUE_END)))
        return {};
    return event;
}

bool IsEventPassed(const QueryHandle& event)
{
    // Only S_FALSE means pending; a null event or an error counts as passed, so neither holds up
    // WaitForEvent.
    return !event || event->GetData(nullptr, 0, D3DGETDATA_FLUSH) != S_FALSE;
}

void WaitForEvent(const QueryHandle& event, DWORD timeoutMs)
{
    const ULONGLONG start = ::GetTickCount64();
    while (!IsEventPassed(event) && ::GetTickCount64() - start < timeoutMs)
        ::Sleep(1);
}

}  // namespace dx
