/*
 * Walks an object's COM map row by row and hands out the first matching interface, with a
 * reference added for the caller.
 */
#include "atl/AtlCom.h"

namespace ATL {

HRESULT CComObjectRootBase::InternalQueryInterface(void* object, const _ATL_INTMAP_ENTRY* entries, REFIID iid,
                                                   void** out) noexcept
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    for (const _ATL_INTMAP_ENTRY* entry = entries; entry->piid; ++entry) {
        // IUnknown resolves through the first row alone, so COM identity comparisons see one
        // pointer per object.
        if (InlineIsEqualGUID(iid, *entry->piid) || (entry == entries && InlineIsEqualGUID(iid, IID_IUnknown))) {
            auto* found = static_cast<IUnknown*>(entry->cast(object));
            found->AddRef();
            *out = found;
            return S_OK;
        }
    }
    return E_NOINTERFACE;
}

}  // namespace ATL
