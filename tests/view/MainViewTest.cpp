#include "ViewBed.h"

#include "support/MessagePump.h"
#include "support/Screenshot.h"
#include "view/ActionPosition.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <memory>

using namespace view_test;

namespace {

bool Near(uint32_t a, uint32_t b, int tol)
{
    for (int shift = 0; shift <= 16; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tol)
            return false;
    }
    return true;
}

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

// The frame the view draws, read before it is presented: Wine shows a
// Direct3D child window black to a screen read-back, and a presented back
// buffer is discarded. A device that answers lost refuses the present.
fvt_test::CPixels DrawWithoutPresent(fvt::CMainView& view)
{
    dx::SetDeviceStatusFunction(AnswerLost);
    try {
        view.DrawScene();
    } catch (const my::CException&) {
    }
    dx::SetDeviceStatusFunction(nullptr);
    return ReadBackBuffer(view.GetDeviceHandle());
}

// One view with a listed folder for the whole suite.
class MainViewTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<CColourFolder>(30);
        s_bed = std::make_unique<CViewBed>();
        s_bed->Open(s_folder->m_dir.Path().wstring());
    }
    static void TearDownTestSuite()
    {
        s_bed.reset();
        s_folder.reset();
    }

    CViewBed& Bed() { return *s_bed; }
    fvt::CMainView& View() { return s_bed->m_view; }

    // Every cell's image centre shows its image's colour.
    void ExpectPage()
    {
        ASSERT_TRUE(Bed().Settle());
        ASSERT_TRUE(View().GetDeviceHandle()) << View().GetDeviceError().m_text;
        Bed().Paint();
        ASSERT_GT(View().GetPresentedFrameCount(), 0u);
        const fvt_test::CPixels pixels = DrawWithoutPresent(View());
        const fvt::CLayoutPtr layout = View().GetLayout();
        ASSERT_TRUE(layout);
        const fvt::CTargets& shown = View().GetShownTargets();
        int checked = 0;
        for (const fvt::CFramePtr& cell : layout->m_cells) {
            const auto it = std::find(shown.begin(), shown.end(), cell->m_target);
            if (it == shown.end())
                continue;
            const RECT& r = cell->m_imageRect;
            const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
            if (x < 0 || y < 0 || x >= pixels.width || y >= pixels.height)
                continue;
            const uint32_t expected = s_folder->m_colours.at(it - shown.begin());
            EXPECT_TRUE(Near(pixels.At(x, y), expected, 8))
                << "cell of target " << (it - shown.begin()) << " at (" << x << ", " << y << ") is "
                << ::testing::PrintToString(fvt_test::ColorText(pixels.At(x, y))) << ", expected "
                << ::testing::PrintToString(fvt_test::ColorText(expected));
            ++checked;
        }
        EXPECT_GT(checked, 1);
    }

    static std::unique_ptr<CColourFolder> s_folder;
    static std::unique_ptr<CViewBed> s_bed;
};

std::unique_ptr<CColourFolder> MainViewTest::s_folder;
std::unique_ptr<CViewBed> MainViewTest::s_bed;

}  // namespace

TEST_F(MainViewTest, EveryCellOfThePageShowsItsImagesColour)
{
    ASSERT_EQ(View().GetShownTargets().size(), 30u);
    ExpectPage();
}
