/*
 * Paints a sample information tag over a checkerboard in a window taken over by subclassing.
 * Subclass prepares the brush and the sample's file name, Refresh builds the renderer from the
 * layout and design records, and OnPaint fills the background before DrawTag draws a made-up cell
 * on it. The drawing tools are fetched anew at each paint, so the tag appears once the render
 * resources exist.
 */
#include "settings_dialog/DesignPreviewCtrl.h"

#include "app/GlobalResources.h"
#include "archive/FileItem.h"
#include "document/Target.h"
#include "foundation/ResString.h"
#include "imaging/ImgInfo.h"
#include "render/layout/Layout.h"
#include "render/renderers/InfoRenderer.h"
#include "resources/strings/app.h"
#include "settings/DesignSetting.h"

#include <objidl.h>
#include <gdiplus.h>

#include <array>
#include <cstdint>

namespace fvt {

namespace {

constexpr int kSampleWidth = 640;
constexpr int kSampleHeight = 480;
constexpr int kPatternSize = 8;
constexpr int kSquareSize = 4;
constexpr uint32_t kDarkSquare = 0x7F7F7F;
constexpr uint32_t kLightSquare = 0xC8C8C8;

// A packed DIB: the header, then the bottom-up rows of 32-bit pixels.
struct CPatternDib
{
    // The header comes first with the pixels directly behind it, because the brush call reads both
    // as one block; 32-bit BI_RGB pixels need no colour table between them.
    BITMAPINFOHEADER header;
    std::array<uint32_t, kPatternSize * kPatternSize> pixels;
};

// The target carries just a name and a picture size, with no file or pixels behind it; cell, frame
// and image all fill the client area.
CFrame SampleCell(const RECT& client, const std::wstring& name)
{
    auto target = std::make_shared<CTarget>();
    target->m_item = std::make_shared<CFileItem>();
    target->m_item->SetName(name);
    target->m_imgCache.m_info = std::make_shared<CImgInfo>();
    target->m_imgCache.m_info->m_width = kSampleWidth;
    target->m_imgCache.m_info->m_height = kSampleHeight;
    CFrame cell;
    cell.m_cellRect = client;
    cell.m_frameRect = client;
    cell.m_imageRect = client;
    cell.m_target = std::move(target);
    return cell;
}

}  // namespace

std::function<CPreviewTools()> MakeProgramPreviewTools(const dx::DeviceHandle& device, int dpi)
{
    // The device handle and DPI are captured now, but the global resources are looked up at each
    // call, so a pointer from an earlier paint is not reused.
    return [device, dpi] {
        CGlobalResources* global = CGlobalResources::Get();
        return CPreviewTools{device, global ? &global->GetRender() : nullptr, dpi};
    };
}

HBRUSH CreateCheckerBrush()
{
    CPatternDib dib{};
    dib.header.biSize = sizeof(dib.header);
    dib.header.biWidth = kPatternSize;
    dib.header.biHeight = kPatternSize;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = 32;
    dib.header.biCompression = BI_RGB;
    for (int y = 0; y < kPatternSize; ++y) {
        for (int x = 0; x < kPatternSize; ++x) {
            // Rows go bottom-up: the dark top-left square is in the upper
            // rows.
            const bool dark = (x < kSquareSize) != (y < kSquareSize);
            // At x = 0, y = 7, in the top row, true != false gives dark; at x = 0, y = 0, at the
            // bottom left, true != true gives light.
            dib.pixels[static_cast<size_t>(y) * kPatternSize + x] = dark ? kDarkSquare : kLightSquare;
        }
    }
    return ::CreateDIBPatternBrushPt(&dib, DIB_RGB_COLORS);
}

CDesignPreviewCtrl::CDesignPreviewCtrl()
{
    m_layout.ShowInfo = true;
}

CDesignPreviewCtrl::~CDesignPreviewCtrl()
{
    // The renderer was given the address of m_layout, so it is released while that member still
    // exists.
    m_renderer.reset();
    if (m_brush)
        ::DeleteObject(m_brush);
}

BOOL CDesignPreviewCtrl::Subclass(HWND window)
{
    if (!m_brush)
        m_brush = CreateCheckerBrush();
    m_sampleName = CResString(IDS_SAMPLE_FILE_NAME).Get();
    return SubclassWindow(window);
}

void CDesignPreviewCtrl::Refresh()
{
    // This also works before the window exists: the renderer is then ready for the first paint.
    m_renderer = std::make_shared<CInfoRenderer>(&m_layout, m_design);
    if (m_hWnd)
        Invalidate(TRUE);
}

LRESULT CDesignPreviewCtrl::OnPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    RECT client{};
    GetClientRect(&client);
    // Built before BeginPaint, so a failed allocation cannot leave a started paint without its
    // EndPaint.
    const CFrame cell = SampleCell(client, m_sampleName);
    PAINTSTRUCT paint{};
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    if (dc && m_brush)
        ::FillRect(dc, &client, m_brush);
    if (dc && m_renderer)
        DrawTag(dc, cell);
    ::EndPaint(m_hWnd, &paint);
    return 0;
}

// Without a device the tag's brushes cannot be made
// (IDS_D3D_FAILED_CREATE_TEXTURE): the checkerboard alone shows, and the next
// paint tries again.
void CDesignPreviewCtrl::DrawTag(HDC dc, const CFrame& cell) noexcept
{
    // No exception may get out: the function is noexcept, and OnPaint still has to call EndPaint.
    try {
        const CPreviewTools tools = m_tools ? m_tools() : CPreviewTools{};
        if (!tools.resources)
            return;
        Gdiplus::Graphics graphics(dc);
        m_renderer->DrawPreview(m_hWnd, tools.dpi, tools.device, *tools.resources, graphics, cell);
    } catch (...) {
    }
}

}  // namespace fvt
