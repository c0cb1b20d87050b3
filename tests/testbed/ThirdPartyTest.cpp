/*
 * Tries out the libraries the program builds on, one test each, to show that they are linked in
 * and have the features needed: animation chunks in libpng, scaled decoding in libjpeg, UTF-8
 * paths and folder entries in libzip, and wide patterns in Boost. The PNG and JPEG inputs are made
 * in memory by the test itself, while the zip is a data file.
 */
#include <windows.h>

#include <boost/regex.hpp>
#include <gtest/gtest.h>
#include <png.h>
#include <zip.h>

#include <cstdio>
#include <csetjmp>
#include <set>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "support/DataPath.h"
#include "support/PngWriter.h"

namespace {

// Borrows the bytes, so the string must outlive the reading; offset is the position of the next
// read.
struct MemoryReader
{
    const std::string* data;
    size_t offset = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // png_error does not return: it jumps back to the setjmp in ReadAnimationControl, so the copy
    // below never runs past the end.
    if (reader->offset + length > reader->data->size())
        png_error(png, "read past the end");
    memcpy(out, reader->data->data() + reader->offset, length);
    reader->offset += length;
}

// Kept apart so that no local of the caller lives across setjmp.
bool ReadAnimationControl(png_structp png, png_infop info, MemoryReader& reader,
                          png_uint_32& frames, png_uint_32& plays)
{
    // setjmp gives 0 when first called and another value when a libpng error jumps back here,
    // which turns the error into a plain false.
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_set_read_fn(png, &reader, &ReadFromMemory);
    png_read_info(png, info);
    return png_get_acTL(png, info, &frames, &plays) != 0;
}

TEST(ThirdParty, LibpngReadsTheAnimationControlChunk)
{
    // Three frames and 7 plays are the numbers expected back from the chunk.
    const std::string apng = fvt_test::WritePng(
        {fvt_test::SolidFrame(4, 4, 0xFFFF0000), fvt_test::SolidFrame(4, 4, 0xFF00FF00),
         fvt_test::SolidFrame(4, 4, 0xFF0000FF)},
        7);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    MemoryReader reader{&apng};
    png_uint_32 frames = 0, plays = 0;
    const bool ok = ReadAnimationControl(png, info, reader, frames, plays);
    png_destroy_read_struct(&png, &info, nullptr);
    // Asserted only after the structures are destroyed, since a failing ASSERT leaves the test at
    // once.
    ASSERT_TRUE(ok);
    EXPECT_EQ(frames, 3u);
    EXPECT_EQ(plays, 7u);
}

std::vector<unsigned char> CompressGreyJpeg(int size)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // Starting from null and 0 makes jpeg_mem_dest allocate the buffer itself, which is why it is
    // released with free once the bytes are copied.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = size;
    cinfo.image_height = size;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that has to be set first.
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // One row serves for every line of the picture; 0x80 in all three channels is mid grey.
    std::vector<unsigned char> row(static_cast<size_t>(size) * 3, 0x80);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<unsigned char> bytes(out, out + outSize);
    jpeg_destroy_compress(&cinfo);
    free(out);
    return bytes;
}

TEST(ThirdParty, LibjpegDecodesAtOneEighthScale)
{
    auto bytes = CompressGreyJpeg(64);
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    ASSERT_EQ(jpeg_read_header(&cinfo, TRUE), JPEG_HEADER_OK);
    // The scale must be set between reading the header and starting to decompress. It makes the 64
    // pixel sides come out as 64 / 8 = 8.
    cinfo.scale_num = 1;
    cinfo.scale_denom = 8;
    jpeg_start_decompress(&cinfo);
    EXPECT_EQ(cinfo.output_width, 8u);
    EXPECT_EQ(cinfo.output_height, 8u);
    std::vector<unsigned char> row(cinfo.output_width * cinfo.output_components);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&cinfo, rows, 1);
    }
    // JPEG is lossy, so the grey may be off by up to 2. The row holds the last line read.
    EXPECT_NEAR(row[0], 0x80, 2);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

TEST(ThirdParty, LibzipListsAZipMadeOnLinux)
{
    const std::wstring path = fvt_test::DataPath(L"testbed/linux.zip");
    // A UTF-16 unit takes at most three bytes in UTF-8, hence the factor.
    char utf8[MAX_PATH * 3];
    ASSERT_GT(::WideCharToMultiByte(CP_UTF8, 0, path.c_str(), -1, utf8, sizeof(utf8), nullptr, nullptr), 0);
    int error = 0;
    zip_t* archive = zip_open(utf8, ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr) << "libzip error " << error;
    std::set<std::string> names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names.insert(zip_get_name(archive, i, 0));
    // A set makes the order of the entries irrelevant. The folder is an entry of its own, with a
    // trailing slash.
    EXPECT_EQ(names, (std::set<std::string>{"a.txt", "photos/", "photos/b.txt"}));

    zip_file_t* file = zip_fopen(archive, "photos/b.txt", 0);
    ASSERT_NE(file, nullptr);
    char text[32] = {};
    // The text is 11 bytes with its line feed; the zero-filled buffer supplies the terminator for
    // the comparison below.
    EXPECT_EQ(zip_fread(file, text, sizeof(text)), 11);
    EXPECT_STREQ(text, "second one\n");
    zip_fclose(file);
    zip_close(archive);
}

TEST(ThirdParty, BoostMatchesWideRegex)
{
    const boost::wregex pattern(L"^IMG_(\\d+)\\.(jpe?g|png)$", boost::regex::icase);
    boost::wsmatch match;
    // A named string, because the match keeps iterators into it that are read after the call.
    const std::wstring name = L"img_0042.JPG";
    ASSERT_TRUE(boost::regex_match(name, match, pattern));
    EXPECT_EQ(match[1].str(), L"0042");
    EXPECT_FALSE(boost::regex_match(std::wstring(L"IMG_0042.gif"), pattern));
    // Each run of hyphens, of whatever length, becomes a single one.
    EXPECT_EQ(boost::regex_replace(std::wstring(L"a--b---c"), boost::wregex(L"-+"), L"-"), L"a-b-c");
}

}  // namespace
