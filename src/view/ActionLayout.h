#pragma once

#include "view/Action.h"

namespace fvt {

// Sets the row count; a point keeps the target under it in place. Setting
// rows ends any zoom.
class CActionRows : public CActionOne
{
public:
    static std::shared_ptr<CActionRows> Create(int rows, int index, std::shared_ptr<POINT> point, bool isOpen,
                                               bool fromRight);
    // Index -1 and the layout's spread and reading direction.
    static std::shared_ptr<CActionRows> CreateForLayout(const CLayout& layout, int rows, std::shared_ptr<POINT> point);

    void Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
               const CTargets& targets, bool doIt) override;

    int m_rows;
    int m_index;  // -1: from the point or the current page
    std::shared_ptr<POINT> m_point;
    bool m_isOpen;
    bool m_fromRight;

    CActionRows(int rows, int index, std::shared_ptr<POINT> point, bool isOpen, bool fromRight)
        : CActionOne(0), m_rows(rows), m_index(index), m_point(std::move(point)), m_isOpen(isOpen),
          m_fromRight(fromRight)
    {
    }
};

// One row fewer (in) or more (out) per notch, between 1 and 10 rows.
class CActionRowsInOut : public CActionWheel
{
public:
    // delta > 0: in; else out.
    static CActionPtr Create(int delta, std::shared_ptr<POINT> point);

    // The newer point replaces this one.
    bool Merge(const CAction* newer) override;
    void Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
               const CTargets& targets, bool doIt) override;

    std::shared_ptr<POINT> m_point;

protected:
    CActionRowsInOut(DWORD flags, int delta, std::shared_ptr<POINT> point)
        : CActionWheel(flags, delta), m_point(std::move(point))
    {
    }
};

class CActionRowsIn : public CActionRowsInOut
{
public:
    CActionRowsIn(int delta, std::shared_ptr<POINT> point) : CActionRowsInOut(0, delta, std::move(point)) {}
};

class CActionRowsOut : public CActionRowsInOut
{
public:
    CActionRowsOut(int delta, std::shared_ptr<POINT> point)
        : CActionRowsInOut(ActionFlags::Backward, delta, std::move(point))
    {
    }
};

// Sets the cell ratio; a point keeps the target under it in place.
class CActionRatio : public CActionOne
{
public:
    static std::shared_ptr<CActionRatio> Create(double ratio, std::shared_ptr<POINT> point);

    void Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
               const CTargets& targets, bool doIt) override;

    double m_ratio;
    int m_index = -1;
    std::shared_ptr<POINT> m_point;

    CActionRatio(double ratio, std::shared_ptr<POINT> point)
        : CActionOne(0), m_ratio(ratio), m_point(std::move(point))
    {
    }
};

// Zooms one row to a rate, showing a target; never refuses.
class CActionRate : public CActionOne
{
public:
    static std::shared_ptr<CActionRate> Create(::RateType rateType, double rate, int index, CImagePos imagePos,
                                               std::shared_ptr<POINT> anchor);

    void Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
               const CTargets& targets, bool doIt) override;

    ::RateType m_rateType;
    double m_rate;
    CImagePos m_imagePos;
    std::shared_ptr<POINT> m_anchor;
    int m_index;  // negative: the current page's first

    CActionRate(::RateType rateType, double rate, int index, CImagePos imagePos, std::shared_ptr<POINT> anchor)
        : CActionOne(0), m_rateType(rateType), m_rate(rate), m_imagePos(imagePos), m_anchor(std::move(anchor)),
          m_index(index)
    {
    }
};

// One step of the zoom-rate table per notch on a zoomed page.
class CActionRateInOut : public CActionWheel
{
public:
    // delta > 0: in; else out.
    static CActionPtr Create(int delta, CImagePos imagePos, std::shared_ptr<POINT> anchor);

    // The zoom follows the latest cursor position.
    bool Merge(const CAction* newer) override;
    CMotionPtr CreateMotion(const CScene& scene) const override;
    void Apply(const CScene& scene, CLayoutPtr& newLayout, CMotionPtr& motion, const CLayoutPtr& current,
               const CTargets& targets, bool doIt) override;

    CImagePos m_imagePos;
    std::shared_ptr<POINT> m_anchor;

protected:
    CActionRateInOut(DWORD flags, int delta, CImagePos imagePos, std::shared_ptr<POINT> anchor)
        : CActionWheel(flags, delta), m_imagePos(imagePos), m_anchor(std::move(anchor))
    {
    }
};

class CActionRateIn : public CActionRateInOut
{
public:
    CActionRateIn(int delta, CImagePos imagePos, std::shared_ptr<POINT> anchor)
        : CActionRateInOut(0, delta, imagePos, std::move(anchor))
    {
    }
};

class CActionRateOut : public CActionRateInOut
{
public:
    CActionRateOut(int delta, CImagePos imagePos, std::shared_ptr<POINT> anchor)
        : CActionRateInOut(ActionFlags::Backward, delta, imagePos, std::move(anchor))
    {
    }
};

// The point's place in the image of the cell under it, as fractions; the
// centre without a point, and the point dropped when no cell lies under it.
CImagePos ImagePosAt(const CLayout& layout, std::shared_ptr<POINT>& point);

// The zoom of the wheel and the zoom commands about a point (the context
// point when the caller has one): a rate step on a zoomed page, a row step
// otherwise; the idle action without a layout or with delta 0.
CActionPtr CreateZoomAction(const CLayoutPtr& layout, int delta, std::shared_ptr<POINT> point);

}  // namespace fvt
