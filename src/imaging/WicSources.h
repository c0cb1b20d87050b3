#pragma once

#include "atl/AtlCom.h"
#include "atl/AtlComPtr.h"
#include "imaging/Dib.h"
#include "imaging/Img.h"

#include <wincodec.h>

#include <memory>
#include <vector>

namespace wic {

// The rows of a CImg as a bitmap source, without a copy.
class CImgSourceBase : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>, public IWICBitmapSource
{
public:
    BEGIN_COM_MAP(CImgSourceBase)
    COM_INTERFACE_ENTRY(IWICBitmapSource)
    END_COM_MAP()

    STDMETHOD(GetSize)(UINT* width, UINT* height) override;
    STDMETHOD(GetPixelFormat)(WICPixelFormatGUID* format) override;
    STDMETHOD(GetResolution)(double* dpiX, double* dpiY) override;
    STDMETHOD(CopyPalette)(IWICPalette* palette) override;
    STDMETHOD(CopyPixels)(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer) override;

protected:
    const CImg* m_img = nullptr;  // not owned
};

// Lives on the stack of the function that uses it: every WIC stage that holds
// it must be released before the function ends (Release never deletes).
class CImgSource : public ATL::CComObjectOnlyInterface<CImgSourceBase>
{
public:
    explicit CImgSource(const CImg& img) { m_img = &img; }
};

// Rows of pixels in any whole-byte WIC pixel format, filled by the decoder
// that creates the object.
class CRawSource : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>, public IWICBitmapSource
{
public:
    BEGIN_COM_MAP(CRawSource)
    COM_INTERFACE_ENTRY(IWICBitmapSource)
    END_COM_MAP()

    STDMETHOD(GetSize)(UINT* width, UINT* height) override;
    STDMETHOD(GetPixelFormat)(WICPixelFormatGUID* format) override;
    STDMETHOD(GetResolution)(double* dpiX, double* dpiY) override;
    STDMETHOD(CopyPalette)(IWICPalette* palette) override;
    STDMETHOD(CopyPixels)(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer) override;

    int m_width = 0;
    int m_height = 0;
    UINT m_stride = 0;
    GUID m_wicFormat = {};
    std::vector<BYTE> m_bits;
    double m_dpiX = 0;
    double m_dpiY = 0;
    ATL::CComPtr<IWICPalette> m_palette;
};

// A DIB as a bitmap source; keeps the DIB alive.
class CDibSource : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>, public IWICBitmapSource
{
public:
    BEGIN_COM_MAP(CDibSource)
    COM_INTERFACE_ENTRY(IWICBitmapSource)
    END_COM_MAP()

    STDMETHOD(GetSize)(UINT* width, UINT* height) override;
    STDMETHOD(GetPixelFormat)(WICPixelFormatGUID* format) override;
    STDMETHOD(GetResolution)(double* dpiX, double* dpiY) override;
    STDMETHOD(CopyPalette)(IWICPalette* palette) override;
    STDMETHOD(CopyPixels)(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer) override;

    std::shared_ptr<CDib> m_dib;
};

// New objects held by out; the returned pointer lets the creator fill them and
// lives as long as out holds it. Throw IDS_FAILED_CREATE_COM_OBJECT /
// IDS_FAILED_CAST_COM_OBJECT.
ATL::CComObject<CRawSource>* CreateRawSource(ATL::CComPtr<IWICBitmapSource>& out);
ATL::CComObject<CDibSource>* CreateDibSource(ATL::CComPtr<IWICBitmapSource>& out);

}  // namespace wic
