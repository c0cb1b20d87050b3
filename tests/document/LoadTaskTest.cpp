/*
 * Runs the loading of single files on the calling thread and checks what it leaves behind. A
 * LoadTaskTest case builds a task with MakeTask, calls Run directly and then reads the error, the
 * file data and the image set from the task, while a client or a parent is set beforehand where
 * the case needs one. The TargetLoadTest cases go through a target instead, which loads for itself
 * and either stores the result or throws. The database, the archiver registry and the published
 * settings belong to the whole process, so the tests that change them hold a scoped object that
 * puts them back.
 */
#include "LoadTestSupport.h"
#include "resources/strings/document.h"
#include "resources/strings/foundation.h"
#include "resources/strings/imaging.h"

#include "archive/ArchiverDir.h"
#include "archive/ArchiverManager.h"
#include "document/FolderCache.h"
#include "document/Database.h"
#include "document/Target.h"
#include "foundation/Terminable.h"
#include "imaging/Img.h"
#include "imaging/ImgInfo.h"
#include "settings/CurrentSetting.h"
#include "settings/GeneralSettings.h"
#include "settings/Setting.h"
#include "support/DataPath.h"
#include "support/PngWriter.h"
#include "support/TempDir.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace load_test;

namespace {

// One run with these flags must fill the information and all three sets of frames.
constexpr INT32 kAllKinds = fvt::NEED_INFO | fvt::NEED_ORIGINAL | fvt::NEED_THUMBNAIL | fvt::NEED_RESIZED;
// Opaque grey, 0x64 in each colour channel. It is the expected corner pixel of the placeholder,
// and in the last test simply the fill colour of a good picture.
constexpr uint32_t kGrey = 0xFF646464;

// Test messages are streams of narrow characters, so wide text is converted through a path before
// it is printed.
std::string Narrow(const std::wstring& text)
{
    return std::filesystem::path(text).string();
}

// Empties the process's table when the test ends, whatever it put there.
struct CDatabaseReset
{
    // A destructor also runs when an ASSERT leaves the test early, so a stored orientation cannot
    // reach a later test.
    ~CDatabaseReset() { fvt::GetDatabase().Clear(); }
};

// A parent that has been stopped from the start: a task that asks it is cancelled before any of
// its work is done, with no timing involved.
struct CStopped : CTerminable
{
    bool IsTerminated() const override { return true; }
};

// Both formats must give the same sizes from one run, with one notification to the client. The
// frames are fitted into MakeTask's default boxes, 320 x 320 for the thumbnail and 200 x 200 for
// the resized frame.
TEST(LoadTaskTest, EveryKindIsMadeAtItsSize)
{
    fvt_test::CTempDir dir;
    const struct
    {
        const wchar_t* name;
        std::string bytes;
    } cases[] = {
        {L"still.png", fvt_test::WritePng({fvt_test::SolidFrame(640, 480, 0xFF2040C0)})},
        {L"still.jpg", EncodeJpeg(640, 480, 0x2040C0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::filesystem::path(c.name).string());
        CRecordingClient client;
        auto task = MakeTask(FileItemOf(dir.WriteFile(c.name, c.bytes)), kAllKinds);
        task->SetClient(&client);
        task->Run();

        ASSERT_FALSE(task->HasErr()) << std::filesystem::path(task->GetErr().m_text).string();
        ASSERT_EQ(client.m_finished.size(), 1u);
        const CImgCacheSet& images = task->m_images;
        EXPECT_EQ(images.m_info->m_width, 640);
        EXPECT_EQ(images.m_info->m_height, 480);
        EXPECT_EQ(images.m_info->m_frames, 1);
        EXPECT_EQ(SizeOf(images.m_original.GetFrame(0)), (SIZE{640, 480}));
        // The width is the tighter side: 320 / 640 is one half, so 480 becomes 240. For the
        // resized frame 200 / 640 is 0.3125, and 480 becomes 150.
        EXPECT_EQ(SizeOf(images.m_thumbnail.GetFrame(0)), (SIZE{320, 240}));
        EXPECT_EQ(SizeOf(images.m_resized.GetFrame(0)), (SIZE{200, 150}));
        ASSERT_TRUE(task->m_data);
        EXPECT_TRUE(task->m_data->IsValid());
        // The size is that of the encoded file in bytes, not of its pixels.
        EXPECT_EQ(task->m_data->m_size, static_cast<INT64>(c.bytes.size()));
    }
}

TEST(LoadTaskTest, InformationAloneMakesNoFrame)
{
    fvt_test::CTempDir dir;
    auto task = MakeTask(FileItemOf(dir.WriteFile(L"a.png", fvt_test::WritePng({fvt_test::SolidFrame(64, 48, ~0u)}))),
                         fvt::NEED_INFO);
    task->Run();

    ASSERT_FALSE(task->HasErr());
    EXPECT_EQ(task->m_images.m_info->m_width, 64);
    EXPECT_EQ(task->m_images.m_info->m_height, 48);
    // Knowing the frame count makes a slot for each frame, one here, but the slot stays empty
    // because no pixels were asked for. GetSize therefore says nothing about what is decoded;
    // HasFrame does.
    EXPECT_EQ(task->m_images.m_original.GetSize(), 1u);
    EXPECT_FALSE(task->m_images.m_original.HasFrame(0));
    EXPECT_FALSE(task->m_images.m_thumbnail.HasFrame(0));
    EXPECT_FALSE(task->m_images.m_resized.HasFrame(0));
}

TEST(LoadTaskTest, AnImageMagickGifLoopsForever)
{
    // Made by ImageMagick's "-loop 0": the loop extension follows the first
    // frame's graphic control extension.
    auto task = MakeTask(FileItemOf(fvt_test::DataPath(L"imaging\\loop-forever.gif")), fvt::NEED_INFO);
    task->Run();

    ASSERT_FALSE(task->HasErr()) << std::filesystem::path(task->GetErr().m_text).string();
    EXPECT_EQ(task->m_images.m_info->m_frames, 2);
    // As in the GIF loop extension, a count of zero means endless repetition, not that the
    // animation is never played.
    EXPECT_EQ(task->m_images.m_info->m_loop, 0);
}

// Run does not throw for a broken file. The failure is recorded on the task, in the information
// and in the frame's slot, and a placeholder takes the place of the picture; the client is still
// told, once, that the task finished.
TEST(LoadTaskTest, CorruptFileGetsThePlaceholderAndItsError)
{
    fvt_test::CTempDir dir;
    CRecordingClient client;
    auto task = MakeTask(FileItemOf(dir.WriteFile(L"bad.png", "this is no image at all")),
                         fvt::NEED_ORIGINAL | fvt::NEED_THUMBNAIL);
    task->SetClient(&client);
    task->Run();

    EXPECT_EQ(client.m_finished.size(), 1u);
    EXPECT_EQ(task->GetErr().m_id, IDS_FAILED_LOAD_IMAGE);
    const std::wstring& text = task->GetErr().m_text;
    EXPECT_TRUE(text.starts_with(L"Fotiva could not show bad.png.\n")) << Narrow(text);
    // The decoder's own line feeds are folded into the last line.
    const size_t details = text.find(L"\n\nDetails: ");
    ASSERT_NE(details, std::wstring::npos) << Narrow(text);
    // The search starts behind the two line feeds that begin the match, so it finds only a line
    // feed inside the details themselves.
    EXPECT_EQ(text.find(L'\n', details + 2), std::wstring::npos) << Narrow(text);

    const CImgCacheSet& images = task->m_images;
    EXPECT_EQ(images.m_info->m_err.m_id, IDS_FAILED_LOAD_IMAGE);
    // The information describes the placeholder, so the layout has a size to work with even though
    // the file gave none.
    EXPECT_EQ(images.m_info->m_width, 400);
    EXPECT_EQ(images.m_info->m_height, 400);
    const CImgFrames::Slot original = images.m_original.GetSlot(0);
    // The slot holds an image and an error together. The error is what tells a placeholder from a
    // real frame.
    ASSERT_TRUE(original && original->m_img && original->m_err);
    EXPECT_EQ(SizeOf(original->m_img), (SIZE{400, 400}));
    EXPECT_EQ(PixelAt(*original->m_img, 0, 0), kGrey);
    // The thumbnail is made from the placeholder by the usual rule: 400 x 400 fitted into 320 x
    // 320.
    EXPECT_EQ(SizeOf(images.m_thumbnail.GetFrame(0)), (SIZE{320, 320}));
}

// A failed file's message names it first and says why in plain words; the
// decoder's own reason follows as the details. A file no decoder claims is
// not called damaged, a damaged picture of a format the program reads is.
// libpng's damaged test files (a wrong zlib checksum, an image data chunk
// longer than the file) are still PNGs: the still decoder's reason is
// theirs, never the animated-PNG decoder's refusal.
TEST(LoadTaskTest, AFailedFileSaysWhyInPlainWordsThenTheDetails)
{
    fvt_test::CTempDir dir;
    const std::string png = fvt_test::WritePng({fvt_test::SolidFrame(40, 30, 0xFF2040C0)});
    const auto crasher = [](const wchar_t* name) {
        return fvt_test::ReadFileBytes(fvt_test::DataPath(std::wstring(L"imaging\\libpng-crashers\\") + name));
    };
    // A PNG starts with an 8-byte signature and a 25-byte header chunk, so the first 60 bytes of
    // one are still recognisable as a PNG, cut off after the header. The text file has no such
    // signature, which is why its reason differs.
    const struct
    {
        const wchar_t* name;
        std::string bytes;
        UINT reason;
    } cases[] = {
        {L"notes.txt", "a shopping list, not a picture", IDS_LOAD_REASON_NO_DECODER},
        {L"cut.png", png.substr(0, 60), IDS_LOAD_REASON_DAMAGED},
        {L"badadler.png", crasher(L"badadler.png"), IDS_LOAD_REASON_DAMAGED},
        {L"huge_IDAT.png", crasher(L"huge_IDAT.png"), IDS_LOAD_REASON_DAMAGED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        // An empty case would test an empty file instead of a damaged one.
        ASSERT_FALSE(c.bytes.empty());
        auto task = MakeTask(FileItemOf(dir.WriteFile(c.name, c.bytes)), fvt::NEED_ORIGINAL);
        task->Run();
        const std::wstring& text = task->GetErr().m_text;
        std::wstring reason;
        LoadResourceString(reason, c.reason);
        // Comparing one joined prefix fixes the order of name, reason and details. What follows
        // "Details: " depends on the decoder and is left open.
        EXPECT_TRUE(text.starts_with(L"Fotiva could not show " + std::wstring(c.name) + L".\n" + reason + L"\n\nDetails: "))
            << Narrow(text);
        EXPECT_EQ(text.find(L"Animated"), std::wstring::npos) << Narrow(text);
    }
}

// The platform's refusals a user meets: a file held open by another program
// without sharing, and one deleted after the listing.
TEST(LoadTaskTest, AFileTheSystemDoesNotGiveSaysWhy)
{
    fvt_test::CTempDir dir;
    const std::string png = fvt_test::WritePng({fvt_test::SolidFrame(8, 8, 0xFF2040C0)});
    const std::wstring held = dir.WriteFile(L"held.png", png);
    // A share mode of zero makes other attempts to open the file fail until this handle is closed,
    // so it stays open while the tasks run.
    const HANDLE holder = ::CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const std::wstring gone = dir.WriteFile(L"gone.png", png);
    // The item is made while the file still exists, as a listing would have made it; only then is
    // the file deleted.
    auto goneItem = FileItemOf(gone);
    ASSERT_TRUE(::DeleteFileW(gone.c_str()));
    const struct
    {
        const wchar_t* name;
        std::shared_ptr<CFileItem> item;
        UINT reason;
    } cases[] = {{L"held.png", FileItemOf(held), IDS_LOAD_REASON_IN_USE}, {L"gone.png", goneItem, IDS_LOAD_REASON_GONE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        auto task = MakeTask(c.item, fvt::NEED_ORIGINAL);
        task->Run();
        std::wstring reason;
        LoadResourceString(reason, c.reason);
        EXPECT_TRUE(task->GetErr().m_text.starts_with(L"Fotiva could not show " + std::wstring(c.name) + L".\n" + reason))
            << Narrow(task->GetErr().m_text);
    }
    ::CloseHandle(holder);
}

// The PNG carries no orientation of its own, so a turned image can only come from the value stored
// in the database for this file.
TEST(LoadTaskTest, StoredOrientationTurnsTheImage)
{
    fvt_test::CTempDir dir;
    CDatabaseReset reset;
    const std::wstring path = dir.WriteFile(L"turn.png", TwoColourPng(40, 20, 0xFFFF0000, 0xFF0000FF));
    // The first run is there for its m_data, the record under which the database stores the
    // orientation.
    auto probe = MakeTask(FileItemOf(path), fvt::NEED_INFO);
    probe->Run();
    ASSERT_TRUE(probe->m_data);
    ASSERT_TRUE(fvt::GetDatabase().Set(probe->m_data, 6));

    // A new item for the same path: the task has to find the stored value through the file, not
    // through an object left from the first run.
    auto task = MakeTask(FileItemOf(path), fvt::NEED_INFO | fvt::NEED_ORIGINAL);
    task->Run();

    ASSERT_FALSE(task->HasErr());
    ASSERT_TRUE(task->m_data);
    EXPECT_EQ(task->m_data->m_orientation, 6);
    // The information is turned as well as the pixels, so 40 x 20 is reported as 20 x 40.
    // Otherwise the layout would not match the frame.
    EXPECT_EQ(task->m_images.m_info->m_width, 20);
    EXPECT_EQ(task->m_images.m_info->m_height, 40);
    const std::shared_ptr<CImg> image = task->m_images.m_original.GetFrame(0);
    ASSERT_EQ(SizeOf(image), (SIZE{20, 40}));
    // Turned a quarter clockwise: the left half is now on top.
    EXPECT_EQ(PixelAt(*image, 10, 5), 0xFFFF0000u);
    // A clockwise turn moves source pixel (x, y) to (19 - y, x), so the row is the old column. Row
    // 5 comes from column 5 in the red half, row 35 from column 35 in the blue one.
    EXPECT_EQ(PixelAt(*image, 10, 35), 0xFF0000FFu);
}

// The items come from the zip archiver's listing, so the bytes a task decodes are those of an
// entry and not of a file on disk.
TEST(LoadTaskTest, ArchiveEntriesLoadThroughTheirArchiver)
{
    fvt_test::CTempDir dir;
    const std::wstring zip = dir / L"pics.zip";
    WriteZip(zip, "img/pic.png", fvt_test::WritePng({fvt_test::SolidFrame(30, 10, 0xFF00FF00)}));
    auto task = MakeTask(ZipEntry(zip, L"img/pic.png"), fvt::NEED_INFO | fvt::NEED_ORIGINAL);
    task->Run();
    ASSERT_FALSE(task->HasErr()) << std::filesystem::path(task->GetErr().m_text).string();
    EXPECT_EQ(SizeOf(task->m_images.m_original.GetFrame(0)), (SIZE{30, 10}));

    // An entry that is no image reaches the decoders and fails there.
    auto text = MakeTask(ZipEntry(fvt_test::DataPath(L"archive/folders.zip"), L"sub/b.txt"), fvt::NEED_INFO);
    text->Run();
    EXPECT_EQ(text->GetErr().m_id, IDS_FAILED_LOAD_IMAGE);
    // The message names the entry with its path inside the archive.
    EXPECT_NE(text->GetErr().m_text.find(L"sub/b.txt"), std::wstring::npos);
    EXPECT_EQ(text->m_images.m_info->m_err.m_id, IDS_FAILED_LOAD_IMAGE);
}

// A cancelled run records its end as an error but makes no placeholder and leaves the client
// alone, unlike a run that fails on a broken file.
TEST(LoadTaskTest, ACancelledTaskNotifiesNobody)
{
    fvt_test::CTempDir dir;
    CStopped stopped;
    CRecordingClient client;
    auto task = MakeTask(FileItemOf(dir.WriteFile(L"a.png", fvt_test::WritePng({fvt_test::SolidFrame(8, 8, ~0u)}))),
                         kAllKinds);
    task->SetClient(&client);
    // Both the client and the parent must be set before Run, which does all the work before it
    // returns.
    task->SetParent(&stopped);
    task->Run();

    EXPECT_EQ(task->GetErr().m_id, IDS_TERMINATED_BY_USER);
    EXPECT_TRUE(client.m_finished.empty());
    EXPECT_FALSE(task->m_images.m_original.HasFrame(0));
}

// A range whose end lies before its start counts as empty and is no error.
TEST(LoadTaskTest, ARangeGivenBackwardsEnds)
{
    fvt_test::CTempDir dir;
    auto task = MakeTask(FileItemOf(dir.WriteFile(L"a.png", fvt_test::WritePng({fvt_test::SolidFrame(8, 8, ~0u)}))),
                         fvt::NEED_ORIGINAL);
    // Counting up from 2 until the frame equals 1 would never stop, so this case catches an end
    // test by equality.
    task->m_firstFrame = 2;
    task->m_frameEnd = 1;
    task->Run();
    EXPECT_FALSE(task->HasErr());
    EXPECT_FALSE(task->m_images.m_original.HasFrame(0));
}

// These two flags only modify other requests and ask for no kind by themselves. A missing error
// together with missing file data shows that the item was never opened.
TEST(LoadTaskTest, NothingAskedReadsNothing)
{
    // Not even the stream: the item does not exist.
    auto task = MakeTask(std::make_shared<CFileItem>(), fvt::NEED_RESIZED_IF | fvt::LOW_QUALITY);
    task->Run();
    EXPECT_FALSE(task->HasErr());
    EXPECT_FALSE(task->m_data);
}

// The directory archiver alone in the registry, and the process's folder
// cache, while a test lists folders.
class CFolderListing
{
public:
    // The members are initialised before this body runs, so m_savedFactories already holds a copy
    // of the old list when the registry is cleared.
    CFolderListing()
    {
        CArchiverManager& registry = CArchiverManager::GetInstance();
        registry.Clear();
        registry.AddFactory(m_dirFactory);
    }
    // The body runs before the members are destroyed, so the directory factory has left the
    // registry before it and its client go. The saved factories return in their old order.
    ~CFolderListing()
    {
        CArchiverManager& registry = CArchiverManager::GetInstance();
        registry.Clear();
        for (const auto& factory : m_savedFactories)
            registry.AddFactory(factory);
    }

    // The parent folder is listed and the child picked from it, so the folder must already exist
    // on disk.
    std::shared_ptr<CFileItem> FolderItem(const std::filesystem::path& parent, const std::wstring& name)
    {
        return ListedItem(m_dirFactory, parent.wstring(), name);
    }

private:
    struct CClient : CShellListTaskClient
    {
    };

    // Held by value: a reference to the registry's list would be empty after the Clear in the
    // constructor.
    CArchiverManager::Factories m_savedFactories = CArchiverManager::GetInstance().GetFactories();
    CClient m_client;
    // The factory is given the address of m_client, so it is declared after it; members are
    // destroyed in reverse order, the factory's reference first.
    std::shared_ptr<CArchiverFactory> m_dirFactory = std::make_shared<CArchiverFactoryDir>(&m_client);
    fvt::CFolderCaches m_caches;
};

// The file b.png is written first, yet a.png must be chosen: the order is that of the names. The
// different sizes tell which one was used, and 30 x 15 is not enlarged to fill the thumbnail box.
TEST(LoadTaskTest, AFolderShowsItsFirstImage)
{
    fvt_test::CTempDir dir;
    CFolderListing listing;
    dir.WriteFile(L"Album\\b.png", fvt_test::WritePng({fvt_test::SolidFrame(20, 10, ~0u)}));
    dir.WriteFile(L"Album\\a.png", fvt_test::WritePng({fvt_test::SolidFrame(30, 15, ~0u)}));
    auto task = MakeTask(listing.FolderItem(dir.Path(), L"Album"), fvt::NEED_INFO | fvt::NEED_THUMBNAIL);
    // MakeTask sets no title filters, so the default ones are passed here. Neither file name
    // matches them, which leaves the first image as the choice.
    task->m_settings.m_titleFilters = std::make_shared<const fvt::CSearchTexts>(CLoadSetting().TitleFilters);
    task->Run();

    ASSERT_FALSE(task->HasErr()) << std::filesystem::path(task->GetErr().m_text).string();
    EXPECT_EQ(task->m_images.m_folderImageCount, 2);
    EXPECT_EQ(SizeOf(task->m_images.m_thumbnail.GetFrame(0)), (SIZE{30, 15}));
}

TEST(TargetLoadTest, InformationIsReadOnceAndKeepsItsError)
{
    fvt_test::CTempDir dir;
    const std::wstring path = dir.WriteFile(L"a.png", fvt_test::WritePng({fvt_test::SolidFrame(64, 48, ~0u)}));
    fvt::CTarget target;
    target.m_item = FileItemOf(path);
    target.LoadInfo();
    ASSERT_TRUE(target.HasInfo());
    EXPECT_EQ(target.m_imgCache.m_info->m_width, 64);
    EXPECT_TRUE(target.m_data);
    // Known now: the file is not read again.
    std::filesystem::remove(path);
    // With the file gone, a second read would fail and leave an error in the information, so the
    // error id of zero below shows that none took place.
    target.LoadInfo();
    EXPECT_EQ(target.m_imgCache.m_info->m_err.m_id, 0u);

    fvt::CTarget broken;
    broken.m_item = FileItemOf(dir.WriteFile(L"bad.png", "no image"));
    EXPECT_NO_THROW(broken.LoadInfo());
    // A failed read counts as having information; the error is part of it.
    EXPECT_TRUE(broken.HasInfo());
    EXPECT_EQ(broken.m_imgCache.m_info->m_err.m_id, IDS_FAILED_LOAD_IMAGE);
    // The task's placeholder does not stay behind in the target as if it were the original.
    EXPECT_FALSE(broken.m_imgCache.m_original.HasFrame(0));
}

// A folder shows the image its title filters pick: the default ones (an
// image named "title...") while no settings are published, the published
// root's own once there are.
TEST(TargetLoadTest, TaskSettingsComeFromThePublishedRoot)
{
    fvt_test::CTempDir dir;
    CFolderListing listing;
    // One album for each case, so that no folder cache entry is shared.
    for (const wchar_t* album : {L"Defaults", L"Published"}) {
        // The width tells which image was chosen: 30 for a.png, 20 for title.png and 40 for b.png.
        // As a.png comes first by name and is expected in neither case, falling back to the first
        // image would fail the test.
        dir.WriteFile(std::wstring(album) + L"\\a.png", fvt_test::WritePng({fvt_test::SolidFrame(30, 15, ~0u)}));
        dir.WriteFile(std::wstring(album) + L"\\title.png", fvt_test::WritePng({fvt_test::SolidFrame(20, 10, ~0u)}));
        dir.WriteFile(std::wstring(album) + L"\\b.png", fvt_test::WritePng({fvt_test::SolidFrame(40, 20, ~0u)}));
    }
    // Each call makes a new target, so GetOriginalFrame is also tested on one that has loaded
    // nothing before.
    auto folderTarget = [&](const wchar_t* album) {
        auto target = std::make_unique<fvt::CTarget>();
        target->m_item = listing.FolderItem(dir.Path(), album);
        return target;
    };
    // Settings still published by another test would take the place of the defaults, and the first
    // half would prove nothing.
    ASSERT_FALSE(HasCurrentSetting());
    auto defaults = folderTarget(L"Defaults");
    EXPECT_NO_THROW(defaults->LoadInfo());
    ASSERT_TRUE(defaults->HasInfo());
    EXPECT_EQ(defaults->m_imgCache.m_info->m_width, 20);
    EXPECT_EQ(SizeOf(folderTarget(L"Defaults")->GetOriginalFrame(0)), (SIZE{20, 10}));

    CSetting setting;
    // The default filters have to go first, or title.png could still be picked.
    setting.Load.TitleFilters.clear();
    // The pattern matches names that begin with "b.", so of the three files only b.png.
    setting.Load.TitleFilters.push_back(std::make_shared<fvt::CSearchText>(true, 0, L"b", L"^b\\."));
    CCurrentSettingScope published(setting);
    auto changed = folderTarget(L"Published");
    changed->LoadInfo();
    ASSERT_TRUE(changed->HasInfo());
    EXPECT_EQ(changed->m_imgCache.m_info->m_width, 40);
    EXPECT_EQ(SizeOf(folderTarget(L"Published")->GetOriginalFrame(0)), (SIZE{40, 20}));
}

TEST(TargetLoadTest, OriginalFrameIsHandedOutNotKept)
{
    fvt_test::CTempDir dir;
    fvt::CTarget target;
    target.m_item = FileItemOf(dir.WriteFile(L"a.png", fvt_test::WritePng({fvt_test::SolidFrame(64, 48, kGrey)})));
    const std::shared_ptr<CImg> frame = target.GetOriginalFrame(0);
    ASSERT_EQ(SizeOf(frame), (SIZE{64, 48}));
    EXPECT_EQ(PixelAt(*frame, 3, 3), kGrey);
    // The caller holds the pixels; the target keeps only the information gained on the way.
    EXPECT_FALSE(target.m_imgCache.m_original.HasFrame(0));
    EXPECT_EQ(target.m_imgCache.m_info->m_width, 64);

    // A frame past the end, and a file that is no image, are errors, never a
    // placeholder handed out as the image.
    EXPECT_EQ(fvt_test::ThrownId([&] { target.GetOriginalFrame(1); }), IDS_WIC_FAILED_GET_FRAME);
    // Asking for frame 1 of a single image must not add a slot for it.
    EXPECT_EQ(target.m_imgCache.m_original.GetSize(), 1u);
    fvt::CTarget broken;
    broken.m_item = FileItemOf(dir.WriteFile(L"bad.png", "no image"));
    EXPECT_EQ(fvt_test::ThrownId([&] { broken.GetOriginalFrame(0); }), IDS_FAILED_LOAD_IMAGE);
}

}  // namespace
