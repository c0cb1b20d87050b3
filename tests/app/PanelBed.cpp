/*
 * Fills a test's document with generated pictures and then drives the view by hand. Each tick
 * advances the test's clock, sends the view one message and empties the message queue, and the
 * polling loop repeats that until the pictures are laid out and nothing moves.
 */
#include "PanelBed.h"

#include "ListTestSupport.h"
#include "document/Navi.h"
#include "support/MessagePump.h"
#include "support/PngWriter.h"

namespace app_test {

bool PanelTest::OpenPictures(int count)
{
    m_folder.emplace();
    for (int i = 0; i < count; ++i) {
        wchar_t name[32];
        swprintf(name, 32, L"img%02d.png", i);
        // The colour changes with i: 1 gives 0xFF0A0B0C. Past 25 the product spills into the top
        // byte, which the OR keeps at 0xFF.
        m_folder->WriteFile(name, fvt_test::WritePng({fvt_test::SolidFrame(40, 30, 0xFF000000 | (i * 0x0A0B0C))}));
    }
    const std::wstring path = m_folder->Path().wstring();
    doc_test::CListRegistry registry;
    auto navi = std::make_shared<fvt::CNavi>();
    navi->Set(path, std::wstring());
    fvt::CDocChangeEvent event;
    event.m_navi = navi;
    m_bed->Doc().SetTargets(doc_test::ListNow(path), event);
    return fvt_test::PollUntil([this, count] {
        TickView();
        return View().GetLayout() && View().GetShownTargets().size() == static_cast<size_t>(count) && IsViewIdle();
    });
}

void PanelTest::TickView(DWORD ms)
{
    // The clock moves first, because the view reads it while it handles the message.
    m_now += ms;
    View().SendMessageW(WM_APP, 0, 0);
    fvt_test::PumpMessages();
}

bool PanelTest::IsViewIdle()
{
    const fvt::CActionPtr& action = View().GetAction();
    return (!action || action->IsDone()) && !View().GetMotion();
}

RECT RectInPanel(HWND window, HWND panel)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace app_test
