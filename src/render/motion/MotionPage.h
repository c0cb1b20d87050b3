#pragma once

#include "render/motion/Motion.h"

#include <d3d9.h>

#include <cstdint>
#include <vector>

namespace dx {
class CTexture;
}

namespace fvt {

// A page transition: the old page is drawn once into pooled render target 0
// (again when the pool made that target anew: a reset or another back-buffer
// size during the transition), the new page into target 1 on every frame (its
// images may still be loading), and Compose blends the two onto the back
// buffer. A back buffer larger than the device's largest texture shows the
// new page alone.
class CMotionPage : public CMotionToPage
{
public:
    int GetStartIndex() const override;
    int GetEndIndex() const override;
    void Render(CScene& scene, CRenderer& renderer) override;
    virtual void Compose(CScene& scene, CRenderer& renderer, const dx::CTexture& oldPage,
                         const dx::CTexture& newPage) = 0;

    // The pool's serial of the target the old page is in; 0 before it is drawn.
    uint64_t m_oldPageSerial = 0;
};

// The old page fades out to a colour, or to the view's background, and the
// new page fades in.
class CMotionFade : public CMotionPage
{
public:
    void Compose(CScene& scene, CRenderer& renderer, const dx::CTexture& oldPage,
                 const dx::CTexture& newPage) override;

    bool m_withBackground = false;
    D3DCOLOR m_colour = 0xFF000000;
};

// A cross-fade.
class CMotionOverlap : public CMotionPage
{
public:
    void Compose(CScene& scene, CRenderer& renderer, const dx::CTexture& oldPage,
                 const dx::CTexture& newPage) override;
};

// The old page turns grey and fades out; the new one, grey at first, regains
// its colour in the second half.
class CMotionMono : public CMotionPage
{
public:
    void Compose(CScene& scene, CRenderer& renderer, const dx::CTexture& oldPage,
                 const dx::CTexture& newPage) override;

    std::vector<float> m_constants = std::vector<float>(8);  // c0.x alpha, c1.x monoRate
};

// The old page ripples ever faster from its centre and fades out.
class CMotionRipple : public CMotionPage
{
public:
    CMotionRipple();
    void Compose(CScene& scene, CRenderer& renderer, const dx::CTexture& oldPage,
                 const dx::CTexture& newPage) override;

    // c0.x alpha, c1.x wave, c2.x distortion, c3.xy maxCoord.
    std::vector<float> m_constants = std::vector<float>(16);
};

// The pages scroll up (the new page rises from the bottom), or down when
// backward.
class CMotionScroll : public CMotionPage
{
public:
    explicit CMotionScroll(bool backward = false);
    void Compose(CScene& scene, CRenderer& renderer, const dx::CTexture& oldPage,
                 const dx::CTexture& newPage) override;

    bool m_backward;
    std::vector<float> m_constants = std::vector<float>(8);  // c0.x pos, c1.xy maxCoord
};

// The old page is wiped away along a straight soft edge.
class CMotionWipe : public CMotionPage
{
public:
    CMotionWipe();
    void Compose(CScene& scene, CRenderer& renderer, const dx::CTexture& oldPage,
                 const dx::CTexture& newPage) override;

    // The direction the edge moves in, in radians in texture space (0 to the
    // right, π/2 down): f(u, v) = a u + b v + c runs from 0 at the corner the
    // direction reaches first to 1 at the opposite one.
    void SetAngle(double angle);
    // The edge sharpness; power > 0.
    void SetPower(double power);

    double m_angle = 0;
    double m_power = 0;
    double m_edgeWidth = 0;  // ln 255 / m_power
    // c0.x a, c1.x b, c2.x c, c3.x pos, c4.x power.
    std::vector<float> m_constants = std::vector<float>(20);
};

}  // namespace fvt
