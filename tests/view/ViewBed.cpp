#include "ViewBed.h"

#include "ListTestSupport.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "support/MessagePump.h"
#include "support/PngWriter.h"
#include "view/ViewClock.h"

#include <stdexcept>
#include <string>

namespace view_test {

namespace {

// The view's last frame, read from its back buffer: Wine shows a Direct3D
// child window black to a screen read-back.
fvt_test::CPixels ReadBackBuffer(const dx::DeviceHandle& device)
{
    ATL::CComPtr<IDirect3DSurface9> back, copy;
    D3DSURFACE_DESC desc = {};
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)) || FAILED(back->GetDesc(&desc)) ||
        FAILED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                   nullptr)) ||
        FAILED(device->GetRenderTargetData(back, copy)))
        throw std::runtime_error("cannot read the back buffer");
    D3DLOCKED_RECT locked = {};
    if (FAILED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
        throw std::runtime_error("cannot lock the copy");
    fvt_test::CPixels pixels;
    pixels.width = static_cast<int>(desc.Width);
    pixels.height = static_cast<int>(desc.Height);
    for (int y = 0; y < pixels.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch);
        for (int x = 0; x < pixels.width; ++x)
            pixels.bits.push_back(row[x] & 0xFFFFFF);
    }
    copy->UnlockRect();
    return pixels;
}

HRESULT AnswerLost(const dx::DeviceHandle&)
{
    return D3DERR_DEVICELOST;
}

}  // namespace

CViewBed::CViewBed(fvt::IMainViewCommands* commands) : m_view(m_host, commands ? *commands : m_host, m_doc)
{
    fvt::SetViewClock([this] { return m_now; });
    GetCurrentSetting().Motion.Transition = TransitionType::None;
    m_view.Create(m_host.Handle(), RECT{0, 0, kWidth, kHeight});
    m_view.ApplySettings();
    m_view.StopHybridTimer();
}

CViewBed::~CViewBed()
{
    m_view.StopLoading();
    if (m_view.m_hWnd)
        m_view.DestroyWindow();
    fvt::SetViewClock({});
}

DWORD CViewBed::Tick(DWORD ms)
{
    m_now += ms;
    m_view.SendMessageW(WM_APP, 0, 0);
    fvt_test::PumpMessages();
    return m_view.GetTickStatus().m_status;
}

bool CViewBed::Settle()
{
    // A shown view takes a new size once the size has rested.
    const auto sized = [this] {
        const RECT client = m_view.GetClientRect();
        const SIZE present = m_view.GetPresentSize();
        return !m_view.GetDeviceHandle() || (present.cx == client.right && present.cy == client.bottom);
    };
    return fvt_test::PollUntil([&] { return Tick() == 0 && sized(); });
}

void CViewBed::Open(const std::wstring& folder, const std::wstring& itemName)
{
    doc_test::CListRegistry registry;
    auto navi = std::make_shared<fvt::CNavi>();
    navi->Set(folder, itemName);
    fvt::CDocChangeEvent event;
    event.m_navi = navi;
    m_doc.SetTargets(doc_test::ListNow(folder), event);
}

void CViewBed::Paint()
{
    m_view.InvalidateRect(nullptr, FALSE);
    m_view.UpdateWindow();
}

CColourFolder::CColourFolder(int count)
{
    for (int i = 0; i < count; ++i) {
        // Far apart on every channel, so no two cells can be mistaken.
        const uint32_t rgb = ((i * 97 + 40) % 256) << 16 | ((i * 53 + 90) % 256) << 8 | ((i * 151 + 20) % 256);
        m_colours.push_back(rgb);
        wchar_t name[32];
        swprintf(name, 32, L"img%02d.png", i);
        m_dir.WriteFile(name, fvt_test::WritePng({fvt_test::SolidFrame(40, 30, 0xFF000000 | rgb)}));
    }
}

// The frame the view draws, read before it is presented: Wine shows a
// Direct3D child window black to a screen read-back, and a presented back
// buffer is discarded. A device that answers lost refuses the present.
// Empty while the view has no device yet, as on a busy machine before the
// start-up's Direct3D object is made.
fvt_test::CPixels DrawWithoutPresent(fvt::CMainView& view)
{
    if (!view.GetDeviceHandle())
        return {};
    dx::SetDeviceStatusFunction(AnswerLost);
    try {
        view.DrawScene();
    } catch (const my::CException&) {
    }
    dx::SetDeviceStatusFunction(nullptr);
    return ReadBackBuffer(view.GetDeviceHandle());
}

}  // namespace view_test
