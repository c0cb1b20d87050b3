#include "ViewBed.h"

#include "ListTestSupport.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "support/MessagePump.h"
#include "support/PngWriter.h"
#include "view/ViewClock.h"

#include <string>

namespace view_test {

CViewBed::CViewBed() : m_view(m_host, m_host, m_doc)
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
    return fvt_test::PollUntil([this] { return Tick() == 0; });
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

}  // namespace view_test
