#include "support/JpegWriter.h"

#include <cstdio>
#include <cstdlib>
#include <vector>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace fvt_test {

namespace {

J_COLOR_SPACE ColourSpaceOf(int components)
{
    return components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
}

}  // namespace

std::string WriteJpeg(const CJpegSettings& settings, const JpegSampleAt& sampleAt)
{
    jpeg_compress_struct info = {};
    jpeg_error_mgr errors = {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(settings.width);
    info.image_height = static_cast<JDIMENSION>(settings.height);
    info.input_components = settings.components;
    info.in_color_space = ColourSpaceOf(settings.components);
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, settings.quality, TRUE);
    if (settings.progressive)
        jpeg_simple_progression(&info);
    info.density_unit = static_cast<UINT8>(settings.densityUnit);
    info.X_density = static_cast<UINT16>(settings.densityX);
    info.Y_density = static_cast<UINT16>(settings.densityY);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(settings.width) * settings.components);
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < settings.width; ++x) {
            for (int c = 0; c < settings.components; ++c)
                row[static_cast<size_t>(x) * settings.components + c] = sampleAt(x, y, c);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

}  // namespace fvt_test
