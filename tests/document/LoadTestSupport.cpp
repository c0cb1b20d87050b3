/*
 * Makes the small image and zip files the load tests read, the items that stand for them, and
 * tasks ready to run. An item comes either straight from a path or from an archiver's listing, and
 * MakeTask wraps it in a task that the test may still change before running it. The zip writers
 * throw when libzip fails, so a test does not go on with a missing archive. SizeOf and PixelAt
 * turn a result into values that can be compared.
 */
#include "LoadTestSupport.h"

#include "archive/ArchiverZip.h"
#include "imaging/Img.h"
#include "shell/ItemIDList.h"
#include "support/JpegWriter.h"
#include "support/PngWriter.h"

#include <zip.h>

#include <filesystem>
#include <stdexcept>

namespace load_test {

std::string EncodeJpeg(int width, int height, uint32_t rgb)
{
    fvt_test::CJpegSettings settings;
    settings.width = width;
    settings.height = height;
    // Component c is 0, 1 or 2, giving shifts of 16, 8 and 0: for 0x2040C0 the bytes are 0x20,
    // 0x40 and 0xC0.
    return fvt_test::WriteJpeg(settings, [rgb](int, int, int c) { return static_cast<BYTE>(rgb >> (16 - 8 * c)); });
}

std::string TwoColourPng(int width, int height, uint32_t left, uint32_t right)
{
    fvt_test::CPngFrame frame = fvt_test::SolidFrame(width, height, left);
    for (int y = 0; y < height; ++y) {
        // With an odd width the right part gets the extra column: width 5 recolours columns 2 to
        // 4.
        for (int x = width / 2; x < width; ++x)
            frame.pixels[static_cast<size_t>(y) * width + x] = right;
    }
    return fvt_test::WritePng({frame});
}

std::shared_ptr<CFileItem> FileItemOf(const std::wstring& path)
{
    auto item = std::make_shared<CFileItem>();
    CItemIDList list;
    // Throws when the path cannot be parsed, so the file should exist by now.
    list.ParseDisplayNameOrThrow(path);
    item->SetIDList(std::move(list));
    // Only the last part of the path becomes the name, which is what error messages show.
    item->SetName(std::filesystem::path(path).filename().wstring());
    return item;
}

std::shared_ptr<CFileItem> ListedItem(const std::shared_ptr<CArchiverFactory>& factory, const std::wstring& place,
                                      const std::wstring& name)
{
    std::shared_ptr<CArchiver> archiver = factory->CreateArchiver();
    archiver->SetFactory(factory);
    CItemIDList list;
    list.ParseDisplayNameOrThrow(place);
    archiver->Open(list);
    std::shared_ptr<CFileItem> item;
    // The item starts out null and is set by the archiver through the reference.
    archiver->GetItem(item, name);
    return item;
}

std::shared_ptr<CFileItem> ZipEntry(const std::wstring& zip, const std::wstring& entry)
{
    return ListedItem(std::make_shared<CArchiverFactoryZip>(), zip, entry);
}

void WriteZip(const std::wstring& path, const char* entry, const std::string& bytes)
{
    const std::string narrow = std::filesystem::path(path).string();
    int error = 0;
    // Truncating starts an empty archive even if the file already exists.
    zip_t* archive = zip_open(narrow.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("zip_open failed");
    // The final 0 tells libzip not to free the buffer. It does not copy it either, so bytes must
    // stay unchanged until zip_close has read it.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!source || zip_file_add(archive, entry, source, ZIP_FL_OVERWRITE) < 0) {
        // The archive takes over the source only when zip_file_add succeeds; after a failure it
        // still belongs to the caller. Freeing a null source does nothing.
        zip_source_free(source);
        zip_discard(archive);
        throw std::runtime_error("zip_file_add failed");
    }
    // The buffer must live until the archive is written.
    if (zip_close(archive) != 0) {
        // A failed zip_close leaves the archive open, so it has to be discarded to release it.
        zip_discard(archive);
        throw std::runtime_error("zip_close failed");
    }
}

void WriteZipEntries(const std::wstring& path, const std::vector<const char*>& names)
{
    // One buffer serves as the content of each entry and must outlive the loop, since it is read
    // only at zip_close.
    static const char bytes[] = "x";
    int error = 0;
    zip_t* archive = zip_open(std::filesystem::path(path).string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("zip_open failed");
    for (const char* name : names) {
        zip_source_t* source = zip_source_buffer(archive, bytes, 1, 0);
        // Without the overwrite flag a name given twice makes the add fail.
        const zip_int64_t index = source ? zip_file_add(archive, name, source, 0) : -1;
        if (index < 0 || zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), 1700000000, 0) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("zip_file_add failed");
        }
    }
    if (zip_close(archive) < 0)
        throw std::runtime_error("zip_close failed");
}

// The frame range, client and parent keep the task's defaults, for the test to set where it needs
// others.
std::shared_ptr<fvt::CLoadTask> MakeTask(std::shared_ptr<CFileItem> item, INT32 flags, SIZE thumbnailBox, SIZE box)
{
    auto task = std::make_shared<fvt::CLoadTask>();
    task->m_item = std::move(item);
    task->m_flags = flags;
    task->m_sizeRule.m_box = box;
    task->m_sizeRule.m_thumbnailBox = thumbnailBox;
    return task;
}

SIZE SizeOf(const std::shared_ptr<CImg>& image)
{
    // A missing image gives -1 x -1, which no real image has, so a comparison fails with a
    // readable message instead of a null access.
    return image ? SIZE{image->m_w, image->m_h} : SIZE{-1, -1};
}

uint32_t PixelAt(const CImg& image, int x, int y)
{
    // Rows are a stride apart, and a pixel takes 4 bytes. The position is not checked, so x and y
    // must lie inside the image.
    const BYTE* p = image.m_bits.data() + static_cast<size_t>(y) * image.GetStride() + static_cast<size_t>(x) * 4;
    // The bytes lie in memory as blue, green, red, alpha: 00 00 FF FF gives 0xFFFF0000.
    return static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 |
           p[0];
}

}  // namespace load_test
