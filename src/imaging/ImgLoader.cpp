#include "imaging/ImgLoader.h"

#include "atl/AtlComPtr.h"
#include "foundation/ErrorGuard.h"
#include "imaging/DeclaredImageSize.h"
#include "imaging/ImageStream.h"
#include "resources/strings/foundation.h"
#include "resources/strings/imaging.h"

namespace {

// A resource name as the resource compiler writes it: "#" and the number
// for a numeric id.
std::wstring ResourceNameText(LPCWSTR name)
{
    if (IS_INTRESOURCE(name))
        return L"#" + UIntToWString(static_cast<UINT32>(reinterpret_cast<ULONG_PTR>(name)));
    return name;
}

}  // namespace

std::shared_ptr<CImg> CImgLoader::LoadFromPath(const std::wstring& path)
{
    if (path.empty())
        ThrowError(IDS_PATH_EMPTY);
    ATL::CComPtr<IStream> stream;
    CreateFileReadStream(stream, path);
    // A file from outside meets the checks every opened picture meets
    // before the platform's decoder sees it.
    CheckDeclaredImageSize(stream);
    return Load(stream);
}

std::shared_ptr<CImg> CImgLoader::LoadFromResource(LPCWSTR name, LPCWSTR type)
{
    ATL::CComPtr<IStream> stream;
    const HRESULT hr = CreateResourceStream(stream, name, type);
    if (FAILED(hr))
        throw my::CException(IDS_RESOURCE_DATA_MISSING, hr, ResourceNameText(type), ResourceNameText(name));
    return Load(stream);
}
