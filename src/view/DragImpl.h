#pragma once

#include "uikit/popups/SelectMaskWindow.h"

#include <windows.h>

#include <memory>

// What a drag does once its drag phase has begun. The controller makes one
// when the phase begins and hands it every step until the press ends.
class CDragImpl
{
public:
    virtual ~CDragImpl() = default;

    virtual void Begin(UINT keys, POINT pressPoint, POINT point) = 0;
    // end: on entry whether this is the last step of the press; set it to
    // end the press here.
    virtual void Drag(UINT keys, POINT pressPoint, POINT point, bool& end) = 0;
};

// A drag that does nothing.
class CDragNoneImpl : public CDragImpl
{
public:
    void Begin(UINT, POINT, POINT) override {}
    void Drag(UINT, POINT, POINT, bool&) override {}
};

// A rubber band over a window: the translucent overlay follows the press
// and the current point; a subclass decides what the band selects.
class CDragSelectImpl : public CDragImpl
{
public:
    explicit CDragSelectImpl(HWND window) : m_window(window) {}
    ~CDragSelectImpl() override;

    void Begin(UINT keys, POINT pressPoint, POINT point) override;
    void Drag(UINT keys, POINT pressPoint, POINT point, bool& end) override;

    const RECT& GetBand() const { return m_band; }
    const std::shared_ptr<CSelectMaskWindow>& GetOverlay() const { return m_overlay; }

protected:
    virtual void UpdateSelection(UINT keys, POINT pressPoint, POINT point, bool end) = 0;

    UINT GetPressKeys() const { return m_pressKeys; }

private:
    HWND m_window;
    UINT m_pressKeys = 0;
    RECT m_band = {};
    std::shared_ptr<CSelectMaskWindow> m_overlay;
};
