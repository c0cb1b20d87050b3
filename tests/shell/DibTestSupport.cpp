/*
 * Builds images with known pixels for the tests and turns an encoded stream back into plain
 * pixels. MakeImg goes from packed rows to a CImg; DecodeBgra runs the stream through the Windows
 * Imaging Component, which needs COM initialized on the calling thread. A failing decode throws,
 * so a test cannot go on with empty pixels.
 */
#include "DibTestSupport.h"

#include <wincodec.h>

#include <cstring>
#include <stdexcept>

namespace shell_test {

std::shared_ptr<CImg> MakeImg(ImgFormat format, int width, int height, const std::vector<BYTE>& bytes)
{
    auto image = std::make_shared<CImg>(format, width, height);
    image->AllocBits();
    // The row length comes from the data: 18 bytes over 2 rows give 9 a row. A height of 0 would
    // divide by zero.
    const size_t rowBytes = bytes.size() / static_cast<size_t>(height);
    for (int y = 0; y < height; ++y)
        std::memcpy(image->m_bits.data() + static_cast<size_t>(image->GetStride()) * y, bytes.data() + rowBytes * y,
                    rowBytes);
    return image;
}

DecodedImage DecodeBgra(IStream* stream)
{
    ATL::CComPtr<IWICImagingFactory> factory;
    ATL::CComPtr<IWICBitmapDecoder> decoder;
    ATL::CComPtr<IWICBitmapFrameDecode> frame;
    ATL::CComPtr<IWICFormatConverter> converter;
    DecodedImage decoded;
    // The chain stops at the first failure, so no later call goes through a null pointer.
    if (FAILED(factory.CoCreateInstance(CLSID_WICImagingFactory)) ||
        FAILED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)) || FAILED(factory->CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                     WICBitmapPaletteTypeCustom)) ||
        FAILED(converter->GetSize(&decoded.width, &decoded.height)))
        throw std::runtime_error("the stream does not decode");
    decoded.bgra.resize(static_cast<size_t>(decoded.width) * decoded.height * 4);
    if (FAILED(converter->CopyPixels(nullptr, decoded.width * 4, static_cast<UINT>(decoded.bgra.size()),
                                     decoded.bgra.data())))
        throw std::runtime_error("the pixels do not copy");
    return decoded;
}

}  // namespace shell_test
