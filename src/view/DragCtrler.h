#pragma once

#include "settings/UISetting.h"
#include "uikit/windows/MouseCtrler.h"
#include "view/DragImpl.h"
#include "view/MainViewCtrlerImpl.h"

#include <memory>

namespace fvt {

class CInfoTag;

// The controller of one press in the main view: its click, double click
// and long push run the mouse-action record's push actions; its drag phase
// runs a drag implementation chosen by the record and the zoom state.
class CDragCtrlerBase : public CDragLongPushCtrler, public CMainViewCtrlerImpl
{
public:
    explicit CDragCtrlerBase(CMainView& view);

    // The record lives in the settings, which outlive every press.
    void SetMouseAction(const CMouseActionSetting* action) { m_action = action; }
    const CMouseActionSetting& GetMouseAction() const;

    // The implementation for the drag phase; replacing: the layout switched
    // between rows and zoom during the drag.
    std::shared_ptr<CDragImpl> CreateDragImpl(bool replacing);
    // The implementation that gets the steps: the replacement when there is
    // one; empty before the drag phase.
    const std::shared_ptr<CDragImpl>& GetActiveDragImpl() const;

    bool OnLButtonDblClk(UINT keys, POINT point) override;
    bool OnRButtonDblClk(UINT keys, POINT point) override;
    bool OnMouseWheel(UINT keys, int delta, POINT point) override;

protected:
    bool OnDragStart(UINT keys, POINT point, bool hover) override;
    bool OnRightDragStart(UINT keys, POINT point) override;
    bool OnDrag(UINT keys, POINT point, bool end) override;
    POINT AutoScroll(UINT keys, POINT point, POINT overshoot) override;
    bool OnLongPush(UINT keys, POINT point, bool end) override;
    bool OnClick(UINT keys, POINT point) override;

private:
    const CMouseActionSetting* m_action = nullptr;
    bool m_zoomedAtStart = false;
    std::shared_ptr<CDragImpl> m_impl;
    std::shared_ptr<CDragImpl> m_replacement;
};

// A press on an information or folder tag: the tag's links get their
// cursor and their clicks; a drag does nothing.
class CDragCtrlerInfoTag : public CDragCtrlerBase
{
public:
    // The tag belongs to its target, which outlives the press.
    CDragCtrlerInfoTag(CMainView& view, CInfoTag& tag) : CDragCtrlerBase(view), m_tag(tag) {}

protected:
    bool OnDragStart(UINT keys, POINT point, bool hover) override;
    bool OnClick(UINT keys, POINT point) override;

private:
    CInfoTag& m_tag;
};

}  // namespace fvt
