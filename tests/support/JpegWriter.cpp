/*
 * Encodes pictures given as a sample function into JPEG bytes with libjpeg, decodes JPEG bytes
 * into raw samples, and builds small TIFF blocks with EXIF fields. The EXIF builders return the
 * block from its byte order mark on; WriteJpeg adds the Exif identifier when the block is passed
 * in settings.exif. Offsets inside a block therefore count from the TIFF header.
 */
#include "support/JpegWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace fvt_test {

namespace {

// Any count other than 1 and 4 is taken as RGB, so 3 is the one that fits it.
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
    // The library allocates the output and sets buffer and size; the caller has to free it.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(settings.width);
    info.image_height = static_cast<JDIMENSION>(settings.height);
    info.input_components = settings.components;
    info.in_color_space = ColourSpaceOf(settings.components);
    // The defaults depend on the input colour space and overwrite earlier choices, so quality,
    // sampling, progression and density have to follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, settings.quality, TRUE);
    // For colour pictures libjpeg's default gives the first component factors of 2 by 2, which
    // halves the chroma both ways; 1 by 1 keeps all components at full resolution.
    if (settings.fullChroma)
        info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
    if (settings.progressive)
        jpeg_simple_progression(&info);
    info.density_unit = static_cast<UINT8>(settings.densityUnit);
    info.X_density = static_cast<UINT16>(settings.densityX);
    info.Y_density = static_cast<UINT16>(settings.densityY);
    jpeg_start_compress(&info, TRUE);
    // Extra markers are accepted only between the start of compression and the first scanline.
    if (!settings.exif.empty()) {
        // The explicit length keeps the two NUL bytes, at which a plain C string would end.
        const std::string block = std::string("Exif\0\0", 6) + settings.exif;
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(block.data()),
                          static_cast<unsigned>(block.size()));
    }
    if (!settings.iccProfile.empty())
        jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET*>(settings.iccProfile.data()),
                               static_cast<unsigned>(settings.iccProfile.size()));
    std::vector<JSAMPLE> row(static_cast<size_t>(settings.width) * settings.components);
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < settings.width; ++x) {
            // Samples are interleaved: with 3 components, component 1 of pixel 2 lands at index 7.
            for (int c = 0; c < settings.components; ++c)
                row[static_cast<size_t>(x) * settings.components + c] = sampleAt(x, y, c);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Destroying the compressor leaves the memory destination's buffer alone, so it can still be
    // copied here.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

CDecodedJpeg DecodeJpeg(const std::string& jpeg, int scaleDenom, void (*beforeStart)(jpeg_decompress_struct*))
{
    jpeg_decompress_struct info = {};
    jpeg_error_mgr errors = {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    info.dct_method = JDCT_ISLOW;
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned>(scaleDenom);
    // The output size is worked out early so that the callback can read it and still change
    // settings before decoding starts.
    if (beforeStart) {
        jpeg_calc_output_dimensions(&info);
        beforeStart(&info);
    }
    jpeg_start_decompress(&info);
    CDecodedJpeg decoded;
    decoded.width = static_cast<int>(info.output_width);
    decoded.height = static_cast<int>(info.output_height);
    decoded.components = info.output_components;
    // The output fields hold the scaled size, rounded up: a width of 801 with scaleDenom 8 gives
    // 101.
    const size_t rowBytes = static_cast<size_t>(decoded.width) * decoded.components;
    decoded.samples.resize(rowBytes * decoded.height);
    while (info.output_scanline < info.output_height) {
        // Rows are decoded straight into their place. Reading advances output_scanline, which both
        // picks the next row and ends the loop.
        JSAMPROW row = reinterpret_cast<JSAMPROW>(&decoded.samples[rowBytes * info.output_scanline]);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return decoded;
}

std::string ExifWithOrientation(int orientation, bool bigEndian)
{
    return ExifWithThumbnail(orientation, std::string(), bigEndian);
}

namespace {

void PutNumber(std::string& out, uint32_t value, int bytes, bool bigEndian)
{
    for (int i = 0; i < bytes; ++i) {
        // The shift picks the byte to write: 274 is 0x0112, so two bytes come out as 01 12 in big
        // endian and 12 01 in little endian.
        const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

std::string TiffHeader(bool bigEndian)
{
    // The number 42 ('*') follows the mark in the chosen byte order; the length of 4 keeps its NUL
    // byte.
    return bigEndian ? std::string("MM\0*", 4) : std::string("II*\0", 4);
}

}  // namespace

std::string ExifWithThumbnail(int orientation, const std::string& thumbnail, bool bigEndian)
{
    auto put = [&](std::string& out, uint32_t value, int bytes) { PutNumber(out, value, bytes, bigEndian); };
    std::string tiff = TiffHeader(bigEndian);
    put(tiff, 8, 4);  // the first IFD follows the header
    put(tiff, 1, 2);  // one entry
    put(tiff, 274, 2);
    put(tiff, 3, 2);  // SHORT
    put(tiff, 1, 4);  // one value, kept in the entry
    // A SHORT fills the first two bytes of the four-byte value field in either byte order, so the
    // padding comes after it.
    put(tiff, static_cast<uint32_t>(orientation), 2);
    put(tiff, 0, 2);
    if (thumbnail.empty()) {
        put(tiff, 0, 4);  // no next IFD
        return tiff;
    }
    // The header takes 8 bytes and the first IFD 2 + 12 + 4, which puts the second one at 26.
    constexpr uint32_t kThumbnailIfd = 26;
    put(tiff, kThumbnailIfd, 4);
    put(tiff, 2, 2);  // two entries: where the JPEG starts and its length
    // 26 + 2 + 24 + 4 = 56, the first byte behind the second IFD, where the thumbnail is appended.
    const uint32_t start = kThumbnailIfd + 2 + 2 * 12 + 4;
    // Tag 513 holds the offset of the JPEG and 514 its length; TIFF wants entries in ascending tag
    // order.
    for (const uint32_t tag : {513u, 514u}) {
        put(tiff, tag, 2);
        put(tiff, 4, 2);  // LONG
        put(tiff, 1, 4);
        put(tiff, tag == 513 ? start : static_cast<uint32_t>(thumbnail.size()), 4);
    }
    put(tiff, 0, 4);  // no next IFD
    return tiff + thumbnail;
}

std::string ExifWithColorSpace(int colorSpace, const std::string& interopIndex, bool bigEndian)
{
    auto put = [&](std::string& out, uint32_t value, int bytes) { PutNumber(out, value, bytes, bigEndian); };
    // Writes one 12-byte entry with a count of 1, its value padded to four bytes; a four-byte
    // value gets no padding.
    auto entry = [&](std::string& out, uint32_t tag, uint32_t type, uint32_t value, int valueBytes) {
        put(out, tag, 2);
        put(out, type, 2);
        put(out, 1, 4);
        put(out, value, valueBytes);
        put(out, 0, 4 - valueBytes);
    };
    constexpr uint32_t kExifIfd = 26;
    const bool interop = !interopIndex.empty();
    // This offset, 56, counts two entries in the EXIF IFD, which holds whenever the
    // interoperability IFD is written.
    const uint32_t interopIfd = kExifIfd + 2 + 2 * 12 + 4;
    std::string tiff = TiffHeader(bigEndian);
    put(tiff, 8, 4);
    put(tiff, 1, 2);
    entry(tiff, 0x8769, 4, kExifIfd, 4);  // LONG: where the EXIF IFD starts
    put(tiff, 0, 4);
    // The count has to match the entries that follow, or a reader would take the next-IFD offset
    // for an entry.
    put(tiff, interop ? 2 : 1, 2);
    entry(tiff, 0xA001, 3, static_cast<uint32_t>(colorSpace), 2);
    if (interop)
        entry(tiff, 0xA005, 4, interopIfd, 4);
    put(tiff, 0, 4);
    if (!interop)
        return tiff;
    put(tiff, 1, 2);
    put(tiff, 1, 2);
    put(tiff, 2, 2);  // ASCII: the three letters and their terminator, kept in the entry
    put(tiff, 4, 4);
    // The index needs at least three characters to fill the field: "R98" is stored as R, 9, 8,
    // NUL, and anything longer is cut.
    tiff += interopIndex.substr(0, 3);
    tiff += '\0';
    put(tiff, 0, 4);
    return tiff;
}

}  // namespace fvt_test
