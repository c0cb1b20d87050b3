#pragma once

#include "document/Target.h"

#include <windows.h>

namespace fvt {

struct CDocChangeEvent;

// What the list thread reads of the document it merges into and hands the
// merged list to; the document implements it.
class IListThreadHost
{
public:
    virtual const CTargets& GetTargets() const = 0;
    // The seed that orders new targets under the random order.
    virtual DWORD GetRandomSortSeed() const = 0;
    virtual void SetTargets(const CTargets& targets, const CDocChangeEvent& event) = 0;

protected:
    ~IListThreadHost() = default;
};

}  // namespace fvt
