/*
 * Checks how the Direct3D layer reports failures and how the holder of the Direct3D object
 * behaves. Failing calls go through ThrownId, which yields the id and HRESULT of the exception, or
 * are caught here so that the text can be compared. The holder cases rely on nesting: a new CInit
 * takes the place that CInit::Get() reads and gives it back when destroyed, so a local CInit(0)
 * stands for a process without the object. One case needs a holder with the object to exist before
 * it starts.
 */
#include "render/dx/DxDevice.h"
#include "render/dx/DxException.h"
#include "render/dx/DxInit.h"
#include "render/dx/PixelShader.h"
#include "render/textures/DxTexture.h"
#include "resources/strings/foundation.h"
#include "resources/strings/render.h"
#include "support/HiddenWindow.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

namespace {

// Builds the expected text from the string resource itself, so the comparison holds whatever the
// wording of that resource is.
std::wstring Text(UINT id, const std::wstring& arg)
{
    std::wstring text;
    FormatResourceString(text, id, arg);
    return text;
}

// Every device call on an empty handle raises its own id with a defined
// HRESULT instead of crashing.
TEST(DxErrors, EmptyHandlesGiveTheCallsIdAndADefinedCode)
{
    const dx::DeviceHandle none;
    dx::SurfaceHandle surface;
    dx::PixelShaderHandle shader;
    D3DPRESENT_PARAMETERS params = {};
    D3DCAPS9 caps = {};
    // Serves as shader code in one row and as vertex data in another. With the empty handle both
    // calls have to fail before a device could read it.
    const DWORD bytecode[] = {0xFFFF0200, 0x0000FFFF};
    struct Case
    {
        const char* name;
        std::function<void()> call;
        UINT id;
        // GetRenderTarget, SetPixelShaderConstantF, CTexture::Set, CTexture::GetSurface and
        // CTextureLock expect E_INVALIDARG, the other rows E_HANDLE. A check moved inside the
        // layer can change the code while the id stays right.
        HRESULT hr;
    };
    const Case cases[] = {
        {"ResetDevice", [&] { dx::ResetDevice(none, params); }, IDS_D3D_FAILED_RESET_D3D_DEVICE, E_HANDLE},
        {"GetDeviceCaps", [&] { dx::GetDeviceCaps(none, caps); }, IDS_D3D_FAILED_GET_DEVICE_CAPS, E_HANDLE},
        {"Clear", [&] { dx::Clear(none, D3DCLEAR_TARGET, 0, 1.0f, 0); }, IDS_D3D_FAILED_CLEAR, E_HANDLE},
        {"Present", [&] { dx::Present(none); }, IDS_D3D_FAILED_PRESENT, E_HANDLE},
        {"SetRenderState", [&] { dx::SetRenderState(none, D3DRS_CLIPPING, TRUE); }, IDS_D3D_FAILED_SET_RENDER_STATE,
         E_HANDLE},
        {"SetSamplerState", [&] { dx::SetSamplerState(none, 0, D3DSAMP_MAGFILTER, 0); },
         IDS_D3D_FAILED_SET_SAMPLER_STATE, E_HANDLE},
        {"SetTextureStageState", [&] { dx::SetTextureStageState(none, 0, D3DTSS_COLOROP, 0); },
         IDS_D3D_FAILED_SET_TEXTURE_STAGE_STATE, E_HANDLE},
        {"SetFVF", [&] { dx::SetFVF(none, 0); }, IDS_D3D_FAILED_SET_FVF, E_HANDLE},
        {"DrawPrimitiveUP", [&] { dx::DrawPrimitiveUP(none, 2, bytecode, 28); }, IDS_D3D_FAILED_DRAW_PRIMITIVE_UP,
         E_HANDLE},
        {"GetRenderTarget", [&] { dx::GetRenderTarget(surface, none, 0); }, IDS_D3D_FAILED_GET_RENDER_TARGET,
         E_INVALIDARG},
        {"SetRenderTarget without a surface", [&] { dx::SetRenderTarget(surface, none, 0); },
         IDS_D3D_FAILED_SET_RENDER_TARGET, E_HANDLE},
        {"SetPixelShader", [&] { dx::SetPixelShader(none, nullptr); }, IDS_D3D_FAILED_SET_PIXEL_SHADER, E_HANDLE},
        {"CreatePixelShader", [&] { dx::CreatePixelShader(shader, none, bytecode); },
         IDS_D3D_FAILED_CREATE_PIXEL_SHADER, E_HANDLE},
        {"SetPixelShaderConstantF",
         [&] {
             dx::SetPixelShaderConstantF({1, 2, 3, 4}, none);
         },
         IDS_D3D_FAILED_SET_PIXEL_SHADER_CONSTANT, E_INVALIDARG},
        {"CSceneScope::Begin",
         [&] {
             // Begin throws while the scope is alive, so its destructor runs during unwinding; an
             // exception from there would end the process.
             dx::CSceneScope scope;
             scope.Begin(none);
         },
         IDS_D3D_FAILED_START_SCENE, E_HANDLE},
        {"CTexture::Create",
         [&] {
             dx::CTexture t;
             t.Create(none, D3DFMT_A8R8G8B8, 1, 1, 1, 0, D3DPOOL_MANAGED);
         },
         IDS_D3D_FAILED_CREATE_TEXTURE, E_HANDLE},
        {"CTexture::Set", [&] { dx::CTexture().Set(none, 0); }, IDS_D3D_FAILED_SET_TEXTURE, E_INVALIDARG},
        {"CTexture::GetSurface", [&] { dx::CTexture().GetSurface(surface, 0); }, IDS_D3D_FAILED_GET_TEXTURE_SURFACE,
         E_INVALIDARG},
        // The empty texture is found before any device call is made.
        {"CTexture::DrawEx",
         [&] {
             dx::CTexture().DrawEx(none, RECT{0, 0, 1, 1}, 0, 0);
         },
         IDS_D3D_FAILED_DRAW_TEXTURE, E_HANDLE},
        {"CTexture::DrawTiled",
         [&] {
             dx::CTexture().DrawTiled(none, RECT{0, 0, 1, 1}, 0);
         },
         IDS_D3D_FAILED_DRAW_TEXTURE, E_HANDLE},
        {"CTextureLock", [&] { dx::CTextureLock lock{dx::CTexture()}; }, IDS_D3D_FAILED_LOCK_TEXTURE, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No row expects S_OK, so a code that is never written fails the comparison.
        HRESULT hr = S_OK;
        EXPECT_EQ(fvt_test::ThrownId(c.call, &hr), c.id);
        EXPECT_EQ(hr, c.hr);
    }
    // Unlike the calls in the table, this one returns its code instead of throwing.
    EXPECT_EQ(dx::TestCooperativeLevel(none), E_HANDLE);
}

TEST(DxErrors, TheTextCarriesTheSymbolicName)
{
    try {
        dx::Clear(dx::DeviceHandle(), D3DCLEAR_TARGET, 0, 1.0f, 0);
        FAIL() << "no exception";
    } catch (const dx::CException& e) {
        // The literal pins the wording of the resource too, as in FourShapes: a reworded string
        // fails here.
        EXPECT_EQ(e.m_text, L"[D3D] Failed to clear - E_HANDLE");
        EXPECT_EQ(e.m_hr, E_HANDLE);
    }
}

// An id with a code gives the text, a dash and the symbolic name; a further text follows after a
// blank line. An id alone leaves m_hr at 0, and an id with a text puts that text inside the
// message. Id 0 gives no text, even with a code.
TEST(DxErrors, FourShapes)
{
    const dx::CException withName(IDS_D3D_FAILED_RESET_D3D_DEVICE, D3DERR_DEVICELOST);
    EXPECT_EQ(withName.m_text, L"[D3D] Failed to reset D3D device - D3DERR_DEVICELOST");
    const dx::CException withNameAndText(IDS_D3D_FAILED_GET_ADAPTER_DISPLAY_MODE, E_NOINTERFACE, L"0");
    EXPECT_EQ(withNameAndText.m_text, L"[D3D] Failed to get adapter display mode - E_NOINTERFACE\n\n0");
    const dx::CException idOnly(IDS_D3D_FAILED_INITIALIZE_D3D9);
    EXPECT_EQ(idOnly.m_text, L"[D3D] Failed to initialize D3D9");
    EXPECT_EQ(idOnly.m_hr, 0);
    const dx::CException withText(IDS_D3D_CHAR_NOT_IN_BITMAP_FONT, L"x");
    EXPECT_EQ(withText.m_text, L"[D3D] Failed to find the character (x) in the bitmap font set");
    const dx::CException none(0, E_FAIL);
    EXPECT_TRUE(none.m_text.empty());
}

// Codes made from Win32 errors are named after the error: ERROR_FILE_NOT_FOUND is 2, its HRESULT
// 0x80070002. A code without a known name gives the word Unknown.
TEST(DxErrors, SymbolicNames)
{
    const struct
    {
        HRESULT hr;
        const wchar_t* name;
    } cases[] = {
        {S_OK, L"S_OK"},
        {D3DERR_DEVICELOST, L"D3DERR_DEVICELOST"},
        {D3DERR_INVALIDCALL, L"D3DERR_INVALIDCALL"},
        {D3DERR_OUTOFVIDEOMEMORY, L"D3DERR_OUTOFVIDEOMEMORY"},
        {E_OUTOFMEMORY, L"E_OUTOFMEMORY"},
        {E_HANDLE, L"E_HANDLE"},
        {HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), L"ERROR_FILE_NOT_FOUND"},
        {static_cast<HRESULT>(0x8123ABCD), L"Unknown"},
        {HRESULT_FROM_WIN32(9999), L"Unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dx::GetHresultName(c.hr), c.name);
}

TEST(DxInit, CheckOfAnUnknownFlagIsAnInternalError)
{
    dx::CInit init(0);
    try {
        init.Check(2);
        FAIL() << "no exception";
    } catch (const my::CException& e) {
        EXPECT_EQ(e.m_id, IDS_INTERNAL_ERROR);
        EXPECT_EQ(e.m_text, Text(IDS_INTERNAL_ERROR, L"dx::CInit::Check\nunknown dx::InitFlag: 2"));
    }
}

TEST(DxInit, RequireWithoutTheObject)
{
    dx::CInit init(0);
    // The new holder is in place at once, so the free functions called below, which take no
    // holder, meet the missing object through it.
    EXPECT_EQ(dx::CInit::Get(), &init);
    EXPECT_FALSE(init.Check(dx::INIT_D3D9));
    EXPECT_EQ(fvt_test::ThrownId([&] { init.Require(dx::INIT_D3D9); }), IDS_D3D_FAILED_INITIALIZE_D3D9);
    // Flag 0 asks for nothing, so nothing can be missing.
    EXPECT_NO_THROW(init.Require(0));

    // Without the object the adapter query names E_NOINTERFACE and adapter 0.
    D3DDISPLAYMODE mode = {};
    try {
        dx::GetAdapterDisplayMode(0, mode);
        FAIL() << "no exception";
    } catch (const dx::CException& e) {
        EXPECT_EQ(e.m_id, IDS_D3D_FAILED_GET_ADAPTER_DISPLAY_MODE);
        EXPECT_EQ(e.m_text, L"[D3D] Failed to get adapter display mode - E_NOINTERFACE\n\n0");
    }
    DWORD levels = 0;
    // The multisample query hands its code back and does not throw, unlike the display mode query
    // above.
    EXPECT_EQ(dx::CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE, D3DMULTISAMPLE_NONE, &levels),
              E_NOINTERFACE);
}

TEST(DxInit, TheHolderHandsThePlaceBack)
{
    dx::CInit* const before = dx::CInit::Get();
    {
        dx::CInit inner(0);
        EXPECT_EQ(dx::CInit::Get(), &inner);
    }
    EXPECT_EQ(dx::CInit::Get(), before);
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(before->Check(dx::INIT_D3D9));
}

// An object made on a thread: the first use waits for it, and a holder gone
// before any use still releases it.
TEST(DxInit, TheObjectMadeMeanwhileIsThereAtTheFirstUse)
{
    {
        // Nothing asks this holder for its object, so it is destroyed while the thread may still
        // be at work. The next holder must then be able to make its own.
        const dx::CInit unused(dx::INIT_D3D9, dx::Making::Meanwhile);
    }
    const dx::CInit init(dx::INIT_D3D9, dx::Making::Meanwhile);
    IDirect3D9* const d3d = dx::CInit::GetD3D();
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(d3d, init.GetDirect3D());
    EXPECT_GT(d3d->GetAdapterCount(), 0u);
}

// A message another thread sent, answered while the first use waits for
// the object, may use it again (a load worker's password prompt, whose
// modal loop sizes a window): that use gets what exists and sees the object
// pending, and the first use still gets the object.
TEST(DxInit, AUseAnsweredWhileTheFirstWaitsGetsWhatExists)
{
    constexpr UINT kUse = WM_APP + 1;
    int uses = 0;
    bool pending = false;
    IDirect3D9* nested = nullptr;
    // A window procedure runs on the thread that made the window, here the one waiting in
    // GetD3D(). The variables it writes therefore need no lock, as the sender touches none of
    // them.
    fvt_test::CHiddenWindow window([&](UINT msg, WPARAM, LPARAM, LRESULT&) {
        if (msg != kUse)
            return false;
        ++uses;
        pending = dx::CInit::IsObjectPending();
        nested = dx::CInit::GetD3D();
        return true;
    });
    const dx::CInit init(dx::INIT_D3D9, dx::Making::Meanwhile);
    std::thread sender([&] { ::SendMessageW(window.Handle(), kUse, 0, 0); });
    // Undelivered until the first use: its wait answers it before anything.
    const DWORD arrived = ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20000, QS_SENDMESSAGE);
    IDirect3D9* const d3d = dx::CInit::GetD3D();
    // SendMessageW returns only after this thread has answered, so a join before the first use
    // would block both threads for good.
    sender.join();
    // With no handles to wait for, a sent message gives WAIT_OBJECT_0 and the time limit
    // WAIT_TIMEOUT. The assertions come after the join because one that returned earlier would
    // destroy a joinable std::thread, which ends the process.
    ASSERT_EQ(arrived, WAIT_OBJECT_0);
    ASSERT_EQ(uses, 1);
    EXPECT_TRUE(pending);
    EXPECT_EQ(nested, nullptr);
    ASSERT_NE(d3d, nullptr);
    EXPECT_GT(d3d->GetAdapterCount(), 0u);
    EXPECT_EQ(dx::CInit::GetD3D(), d3d);
}

// Device loss never happens under Wine: the answers of TestCooperativeLevel
// go through the same interpretation IsDeviceOk uses.
TEST(DxDevice, LostDeviceTest)
{
    EXPECT_TRUE(dx::InterpretCooperativeLevel(D3D_OK));
    // A device that is lost but can now be reset gives false, not an exception, so a caller can
    // tell it from the codes below.
    EXPECT_FALSE(dx::InterpretCooperativeLevel(D3DERR_DEVICENOTRESET));
    for (const HRESULT hr : {D3DERR_DEVICELOST, D3DERR_DRIVERINTERNALERROR, E_HANDLE}) {
        try {
            dx::InterpretCooperativeLevel(hr);
            FAIL() << "no exception for " << std::hex << hr;
        } catch (const dx::CException&) {
            // This handler has to stand first: handlers are tried in order, and one for a base
            // class would take a dx::CException before it got here.
            FAIL() << "the lost-device test raises the plain exception";
        } catch (const my::CException& e) {
            EXPECT_EQ(e.m_id, IDS_D3D_DEVICE_NOT_OK);
            EXPECT_EQ(e.m_hr, hr);
            // The system's text, not the symbolic name.
            EXPECT_EQ(e.m_text.find(dx::GetHresultName(hr)), std::wstring::npos) << e.m_text.c_str();
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the text begins with the prefix.
            EXPECT_EQ(e.m_text.rfind(L"[D3D] The device is not OK - ", 0), 0u);
        }
    }
    EXPECT_EQ(fvt_test::ThrownId([] { dx::IsDeviceOk(dx::DeviceHandle()); }), IDS_D3D_DEVICE_NOT_OK);
}

}  // namespace
