#pragma once

#include "imaging/Img.h"

#include <objidl.h>

#include <memory>

// Decodes an image stream into a new image buffer.
class CImgLoader
{
public:
    virtual ~CImgLoader() = default;

    virtual std::shared_ptr<CImg> Load(IStream* stream) = 0;
};
