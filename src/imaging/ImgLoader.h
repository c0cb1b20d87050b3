#pragma once

#include "imaging/Img.h"

#include <objidl.h>

#include <memory>
#include <string>

// Decodes an image stream into a new image buffer.
class CImgLoader
{
public:
    virtual ~CImgLoader() = default;

    virtual std::shared_ptr<CImg> Load(IStream* stream) = 0;

    // Load on a shared-read stream of the file: IDS_PATH_EMPTY for an empty
    // path, IDS_FAILED_OPEN_FILE when the file cannot be opened, the errors
    // of CheckDeclaredImageSize for a file that lies.
    std::shared_ptr<CImg> LoadFromPath(const std::wstring& path);
    // Load on a copy of a resource of the program; IDS_RESOURCE_DATA_MISSING
    // when it is missing.
    std::shared_ptr<CImg> LoadFromResource(LPCWSTR name, LPCWSTR type);
};
