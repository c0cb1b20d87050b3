#pragma once

#include "archive/Archiver.h"
#include "archive/FileItem.h"
#include "document/LoadTask.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CImg;

namespace load_test {

// A baseline JPEG of one colour (0xRRGGBB).
std::string EncodeJpeg(int width, int height, uint32_t rgb);
// A PNG whose left half is one colour and right half another (0xAARRGGBB).
std::string TwoColourPng(int width, int height, uint32_t left, uint32_t right);

// A file-system item for a real file.
std::shared_ptr<CFileItem> FileItemOf(const std::wstring& path);
// The entry name of the place (a folder or an archive) as the factory's
// archiver lists it.
std::shared_ptr<CFileItem> ListedItem(const std::shared_ptr<CArchiverFactory>& factory, const std::wstring& place,
                                      const std::wstring& name);
// An entry of a zip file, listed by the zip archiver.
std::shared_ptr<CFileItem> ZipEntry(const std::wstring& zip, const std::wstring& entry);
// A zip file holding one stored entry.
void WriteZip(const std::wstring& path, const char* entry, const std::string& bytes);
// A zip file of stored one-byte entries, all with one modification time.
void WriteZipEntries(const std::wstring& path, const std::vector<const char*>& names);

// A task for the item with the given kinds, frames [0, 1), its thumbnail
// box and a FIT rule into box.
std::shared_ptr<fvt::CLoadTask> MakeTask(std::shared_ptr<CFileItem> item, INT32 flags,
                                         SIZE thumbnailBox = {320, 320}, SIZE box = {200, 200});

// Keeps what the tasks hand it, as the pools do.
class CRecordingClient : public fvt::CLoadTaskClient
{
public:
    void OnFinished(std::shared_ptr<fvt::CLoadTask> task) override { m_finished.push_back(std::move(task)); }

    std::vector<std::shared_ptr<fvt::CLoadTask>> m_finished;
};

SIZE SizeOf(const std::shared_ptr<CImg>& image);
// Pixel (x, y) of an RGBA32 image as 0xAARRGGBB.
uint32_t PixelAt(const CImg& image, int x, int y);

}  // namespace load_test

inline bool operator==(const SIZE& a, const SIZE& b)
{
    return a.cx == b.cx && a.cy == b.cy;
}

inline std::ostream& operator<<(std::ostream& out, const SIZE& size)
{
    return out << size.cx << "x" << size.cy;
}
