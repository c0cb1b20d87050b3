#pragma once

#include "foundation/EventListener.h"
#include "render/layout/Layout.h"
#include "view/DragImpl.h"
#include "view/MainViewCtrlerImpl.h"

#include <memory>
#include <vector>

namespace fvt {

// Drags the selected files out of the view with OLE drag and drop.
class CDragMoveImpl : public CDragImpl, public CMainViewCtrlerImpl
{
public:
    explicit CDragMoveImpl(CMainView& view) : CMainViewCtrlerImpl(view) {}

    void Begin(UINT keys, POINT pressPoint, POINT point) override;
    void Drag(UINT keys, POINT pressPoint, POINT point, bool& end) override;

private:
    void SelectUnder(UINT keys, POINT point);
    void DragSelection(UINT keys, POINT point);

    bool m_started = false;
};

// Moves a zoomed picture with the mouse; the cursor is hidden and held
// inside the view so that the movement has no limit.
class CDragPosImpl : public CDragImpl, public CMainViewCtrlerImpl
{
public:
    explicit CDragPosImpl(CMainView& view) : CMainViewCtrlerImpl(view) {}
    // A press that ends without its last step (the view went first) must
    // not leave the cursor hidden.
    ~CDragPosImpl() override;

    void Begin(UINT keys, POINT pressPoint, POINT point) override;
    void Drag(UINT keys, POINT pressPoint, POINT point, bool& end) override;

private:
    // The point, moved back inside the view's inner margin with the cursor.
    POINT HoldCursorInside(POINT point) const;

    bool m_started = false;
    POINT m_lastPoint = {};
};

// Selects the pictures under a rubber band.
class CDragSelectImpl : public ::CDragSelectImpl, public CMainViewCtrlerImpl
{
public:
    explicit CDragSelectImpl(CMainView& view);

    void Begin(UINT keys, POINT pressPoint, POINT point) override;

protected:
    void UpdateSelection(UINT keys, POINT pressPoint, POINT point, bool end) override;

private:
    CIndexList m_baseSelection;
    CIndexList m_lastHits;
};

// Zooms by dragging toward the edge the settings choose: one step of rows
// or zoom rate for each thirtieth of the view's longer side.
class CDragZoomImpl : public CDragImpl, public CMainViewCtrlerImpl
{
public:
    explicit CDragZoomImpl(CMainView& view);
    // A press that ends without its last step leaves no anchor and no
    // listener behind.
    ~CDragZoomImpl() override;

    void Begin(UINT keys, POINT pressPoint, POINT point) override;
    void Drag(UINT keys, POINT pressPoint, POINT point, bool& end) override;

    std::wstring GetZoomText() const;
    void OnStep(void* sender, void* argument);

private:
    int StepOf(POINT pressPoint, POINT point) const;
    void PushStep(int step, POINT pressPoint);
    void Finish();

    bool m_active = false;
    int m_lastStep = 0;
    int m_pressRows = 0;
    ::RateType m_pressRateType = ::RateType::FIT;
    double m_pressRate = 0;
    int m_targetIndex = -1;
    CImagePos m_imagePos = {0.5, 0.5};
    std::shared_ptr<CEventListener> m_stepListener;
};

}  // namespace fvt
