#pragma once

#include <windows.h>

#include <memory>

namespace fvt {

class CNavi;

// The bits of CDocChangeEvent::m_flags. 0: the list, or the way it is shown,
// changed as a whole (a new place, sort type or search filter).
struct DocChangeEventFlags
{
    enum : INT32 {
        Canceled = 1,  // an open was cancelled; the list did not change
        Update = 2,    // the same place listed again; keep the layout
        Reload = 4,    // with Update: asked by the reload command
    };
};

// What the document's target listeners receive as their argument (the
// sender is the document).
struct CDocChangeEvent
{
    INT32 m_flags = 0;
    // The record the list belongs to.
    std::shared_ptr<CNavi> m_navi;
    // The control that caused the change, which its owner does not rewrite.
    void* m_origin = nullptr;
};

}  // namespace fvt
