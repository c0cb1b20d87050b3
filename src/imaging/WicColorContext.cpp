/*
 * Creates WIC colour contexts and reads them back into the program's own CColorContext. The two
 * creators and the frame query begin with an empty context from the imaging factory and then fill
 * it. A creator throws when filling fails, while the frame query just hands back null.
 * ReadColorContext goes the other way and copies out either the EXIF colour space number or the
 * profile bytes.
 */
#include "imaging/WicColorContext.h"

#include "foundation/Exception.h"
#include "imaging/WicFactory.h"
#include "resources/strings/imaging.h"

#include <vector>

namespace wic {
namespace {

void CreateColorContext(ATL::CComPtr<IWICColorContext>& out)
{
    const HRESULT hr = GetImagingFactory()->CreateColorContext(&out);
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_CREATE_COLOR_CONTEXT, hr);
}

// Only the EXIF type is tested further: a number up to 2 passes, while 65535, for example, does
// not. A failed query counts as a rejection, not as an error.
bool KeepsFrameContext(IWICColorContext* context)
{
    WICColorContextType type = WICColorContextUninitialized;
    if (FAILED(context->GetType(&type)))
        return false;
    if (type != WICColorContextExifColorSpace)
        return true;
    UINT exif = 0;
    return SUCCEEDED(context->GetExifColorSpace(&exif)) && exif <= 2;
}

}  // namespace

void CreateColorContextFromMemory(ATL::CComPtr<IWICColorContext>& out, const BYTE* bytes, UINT count)
{
    CreateColorContext(out);
    const HRESULT hr = out->InitializeFromMemory(bytes, count);
    if (FAILED(hr)) {
        // Drops the context that could not be filled, so the caller's pointer is null when the
        // exception leaves.
        out.Release();
        throw my::CException(IDS_WIC_FAILED_INITIALIZE_COLOR_CONTEXT, hr);
    }
}

void CreateColorContextFromExifColorSpace(ATL::CComPtr<IWICColorContext>& out, UINT exifColorSpace)
{
    CreateColorContext(out);
    const HRESULT hr = out->InitializeFromExifColorSpace(exifColorSpace);
    if (FAILED(hr)) {
        out.Release();
        throw my::CException(IDS_WIC_FAILED_INITIALIZE_COLOR_CONTEXT, hr);
    }
}

void GetFrameColorContext(ATL::CComPtr<IWICColorContext>& out, IWICBitmapFrameDecode* frame)
{
    CreateColorContext(out);
    UINT count = 0;
    // WIC fills contexts that the caller has already created, hence the creation above. One slot
    // is offered, so only the first context is read.
    IWICColorContext* contexts[] = {out.p};
    if (FAILED(frame->GetColorContexts(1, contexts, &count)) || count == 0 || !KeepsFrameContext(out))
        out.Release();
}

std::shared_ptr<CColorContext> ReadColorContext(IWICColorContext* context)
{
    WICColorContextType type = WICColorContextUninitialized;
    HRESULT hr = context->GetType(&type);
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_GET_COLOR_CONTEXT_TYPE, hr);
    auto result = std::make_shared<CColorContext>();
    if (type == WICColorContextExifColorSpace) {
        UINT exif = 0;
        hr = context->GetExifColorSpace(&exif);
        if (FAILED(hr))
            throw my::CException(IDS_WIC_FAILED_GET_EXIF_COLOR_SPACE, hr);
        result->SetExifColorSpace(exif);
        return result;
    }
    if (type != WICColorContextProfile)
        throw my::CException(IDS_WIC_UNKNOWN_COLOR_CONTEXT_TYPE, L"ConvertCc");
    UINT size = 0;
    // This call asks only for the length. A length of zero becomes E_FAIL, which skips the second
    // call and ends in the same exception as a failed query.
    hr = context->GetProfileBytes(0, nullptr, &size);
    if (SUCCEEDED(hr) && size == 0)
        hr = E_FAIL;
    std::vector<BYTE> bytes(size);
    if (SUCCEEDED(hr))
        hr = context->GetProfileBytes(size, bytes.data(), &size);
    if (FAILED(hr))
        throw my::CException(IDS_WIC_FAILED_GET_COLOR_PROFILE_BYTES, hr);
    result->SetProfileBytes(bytes.data(), bytes.size());
    return result;
}

}  // namespace wic
