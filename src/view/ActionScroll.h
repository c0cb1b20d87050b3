#pragma once

#include "view/Action.h"

namespace fvt {

// Moves the page by a row, a page or one target per notch; a row scroll in
// a single-row layout, and every page step, turns the page with the
// configured transition.
class CActionScroll : public CActionWheel
{
public:
    // delta > 0: up (Backward); else down.
    static CActionPtr Create(int delta, int rows, DWORD flags);

    DWORD GetPeriod() const override;
    CMotionPtr CreateMotion(const CScene& scene) const override;
    void Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
               const CTargets& targets, bool doIt) override;
    // The targets one step moves over; 0 without a layout.
    int GetStepItems(const CLayoutPtr& current) const;
    // The pixels one step scrolls, negative backward; 0 without a layout.
    int GetStepPixels(const CLayoutPtr& current) const;

    int m_rows;  // the row count the creator saw

protected:
    CActionScroll(int delta, int rows, DWORD flags);

private:
    // The anchor that shows a zoomed image from the edge the movement
    // comes from.
    void AnchorAtLeadingEdge(const CScene& scene, const CLayout& layout, CLayoutParam& param) const;
};

class CActionScrollUp : public CActionScroll
{
public:
    CActionScrollUp(int delta, int rows, DWORD flags) : CActionScroll(delta, rows, flags) {}
};

class CActionScrollDown : public CActionScroll
{
public:
    CActionScrollDown(int delta, int rows, DWORD flags) : CActionScroll(delta, rows, flags) {}
};

class CActionPage : public CActionScroll
{
public:
    static CActionPtr Create(int delta, int rows, DWORD flags);

protected:
    using CActionScroll::CActionScroll;
};

class CActionPageUp : public CActionPage
{
public:
    CActionPageUp(int delta, int rows, DWORD flags) : CActionPage(delta, rows, flags) {}
};

class CActionPageDown : public CActionPage
{
public:
    CActionPageDown(int delta, int rows, DWORD flags) : CActionPage(delta, rows, flags) {}
};

class CActionFrame : public CActionScroll
{
public:
    static CActionPtr Create(int delta, int rows, DWORD flags);

protected:
    using CActionScroll::CActionScroll;
};

class CActionFrameUp : public CActionFrame
{
public:
    CActionFrameUp(int delta, int rows, DWORD flags) : CActionFrame(delta, rows, flags) {}
};

class CActionFrameDown : public CActionFrame
{
public:
    CActionFrameDown(int delta, int rows, DWORD flags) : CActionFrame(delta, rows, flags) {}
};

// Moves a zoomed image by a fixed distance per notch; at its edge it turns
// to the neighbouring image, unless the cool time or StopAtEdge holds the
// burst at the edge.
class CActionScrollPos : public CActionWheel
{
public:
    // With Horizontal: delta > 0 left, else right; without: up, else down.
    static CActionPtr Create(int delta, DWORD flags);

    DWORD GetPeriod() const override;
    double GetSpeed() const override;
    CMotionPtr CreateMotion(const CScene& scene) const override;
    void Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
               const CTargets& targets, bool doIt) override;
    // Whether a candidate offset moves the image; param gets its anchor.
    bool TryScroll(CLayoutParam& param, const CLayoutPtr& current, const CTargets& targets) const;

    bool m_hasLast = false;
    DWORD m_lastTick = 0;
    bool m_lastMoved = false;

protected:
    using CActionWheel::CActionWheel;

private:
    std::vector<SIZE> GetCandidates(const CLayout& layout) const;
    void CheckCoolTime(bool moved, DWORD now) const;
};

class CActionScrollPosUp : public CActionScrollPos
{
public:
    CActionScrollPosUp(DWORD flags, int delta) : CActionScrollPos(flags, delta) {}
};

class CActionScrollPosDown : public CActionScrollPos
{
public:
    CActionScrollPosDown(DWORD flags, int delta) : CActionScrollPos(flags, delta) {}
};

class CActionScrollPosLeft : public CActionScrollPos
{
public:
    CActionScrollPosLeft(DWORD flags, int delta) : CActionScrollPos(flags, delta) {}
};

class CActionScrollPosRight : public CActionScrollPos
{
public:
    CActionScrollPosRight(DWORD flags, int delta) : CActionScrollPos(flags, delta) {}
};

}  // namespace fvt
