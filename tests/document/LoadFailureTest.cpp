#include "LoadTestSupport.h"
#include "resources/strings/document.h"

#include "FakeLoadView.h"

#include "document/LoadManager.h"
#include "document/LoadThread.h"
#include "document/Target.h"
#include "imaging/Img.h"
#include "imaging/ImgInfo.h"
#include "support/PngWriter.h"
#include "support/TempDir.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

#include <functional>

using namespace load_test;

namespace {

// A file that failed to load while the loupe asked for its original keeps the
// placeholder in its original slot; copying that frame must report the
// failure as a fresh decode does, not hand out the grey picture.
TEST(LoadFailureTest, OriginalFrameNeverHandsOutAKeptPlaceholder)
{
    fvt_test::CTempDir dir;
    fvt::CTarget broken;
    broken.m_item = FileItemOf(dir.WriteFile(L"bad.png", "no image"));
    auto task = MakeTask(broken.m_item, fvt::NEED_ORIGINAL | fvt::NEED_THUMBNAIL | fvt::NEED_RESIZED);
    task->SetTarget(broken);
    task->Run();
    ASSERT_EQ(task->GetErr().m_id, IDS_FAILED_LOAD_IMAGE);
    fvt::ApplyLoadResult(broken, *task);
    const CImgFrames::Slot slot = broken.m_imgCache.m_original.GetSlot(0);
    ASSERT_TRUE(slot && slot->m_img && slot->m_err);

    std::shared_ptr<CImg> frame;
    const UINT id = fvt_test::ThrownId([&] { frame = broken.GetOriginalFrame(0); });
    EXPECT_EQ(id, IDS_FAILED_LOAD_IMAGE);
    EXPECT_FALSE(frame) << "handed out a " << SizeOf(frame) << " placeholder";
}

// A layout whose cell box has no width (a view narrower than its margins)
// asks for resized frames that no task can make: every pass then hands out
// the same work again and the pool never comes to rest.
TEST(LoadFailureTest, ACellWithoutAreaDoesNotAskForWorkForever)
{
    fvt_test::CTempDir dir;
    sched_test::CFakeLoadView view;
    view.SetGrid(2, 1, {0, 0});
    view.range = {0, 2};
    for (int i = 0; i < 2; ++i) {
        auto target = std::make_shared<fvt::CTarget>();
        target->m_item = FileItemOf(dir.WriteFile(L"p" + std::to_wstring(i) + L".png",
                                                  fvt_test::WritePng({fvt_test::SolidFrame(64, 48, 0xFF336699)})));
        view.targets.push_back(target);
    }
    fvt::CLoadManager manager(view, nullptr);
    fvt::CLoadManager::Tasks tasks;
    int passes = 0;
    std::vector<INT32> lastFlags;
    for (; passes < 10 && manager.ScheduleVisible(tasks) != 0; ++passes) {
        lastFlags.clear();
        for (const auto& task : tasks) {
            task->Run();
            fvt::ApplyLoadResult(*view.targets[static_cast<size_t>(task->m_targetIndex)], *task);
            lastFlags.push_back(task->m_flags);
        }
    }
    EXPECT_LT(passes, 10) << "still asking for flags " << (lastFlags.empty() ? 0 : lastFlags[0]);
}

// A thumbnail that came from the decoder's embedded one is asked again at
// full quality; when that decode fails (a truncated file, or one removed
// meanwhile) the placeholder takes its place, and must not be asked again on
// every pass because of the old low-quality mark.
TEST(LoadFailureTest, AFailedFullQualityThumbnailIsNotAskedForever)
{
    fvt_test::CTempDir dir;
    sched_test::CFakeLoadView view;
    view.SetGrid(2, 1, {100, 100});
    view.range = {0, 1};
    const std::wstring path = dir.WriteFile(L"p.png", fvt_test::WritePng({fvt_test::SolidFrame(64, 48, 0xFF336699)}));
    auto target = std::make_shared<fvt::CTarget>();
    target->m_item = FileItemOf(path);
    view.targets.push_back(target);
    fvt::CLoadManager manager(view, nullptr);
    fvt::CLoadManager::Tasks tasks;
    INT32 lastFlags = 0;
    const auto runPasses = [&] {
        int passes = 0;
        for (; passes < 10 && manager.ScheduleVisible(tasks) != 0; ++passes) {
            for (const auto& task : tasks) {
                lastFlags = task->m_flags;
                task->Run();
                fvt::ApplyLoadResult(*view.targets[static_cast<size_t>(task->m_targetIndex)], *task);
            }
        }
        return passes;
    };
    ASSERT_LT(runPasses(), 10);
    // As a quick pass leaves a thumbnail taken from the embedded one.
    target->m_imgCache.m_info->m_frameInfos[0]->m_lq = true;
    dir.WriteFile(L"p.png", "truncated");

    EXPECT_LT(runPasses(), 10) << "still asking for flags " << lastFlags;
    EXPECT_TRUE(target->m_imgCache.m_thumbnail.HasFrame(0));
}

// A file or archive entry that failed as a whole fails alike on every pass:
// the later kinds (the resized frame after the quick thumbnail) get its
// kept placeholder without the file being read, or the entry extracted,
// again. Each is made readable after its failure: a pass that read it would
// show the picture.
TEST(LoadFailureTest, AFailedFileOrEntryIsNotReadAgainOnTheNextPass)
{
    fvt_test::CTempDir dir;
    const std::string picture = fvt_test::WritePng({fvt_test::SolidFrame(64, 48, 0xFF336699)});
    const std::wstring file = dir / L"p.png";
    const std::wstring zip = dir / L"a.zip";
    const struct
    {
        const char* name;
        std::function<std::shared_ptr<CFileItem>(const std::string& bytes)> write;
    } cases[] = {
        {"file",
         [&](const std::string& bytes) {
             dir.WriteFile(L"p.png", bytes);
             return FileItemOf(file);
         }},
        {"zip entry",
         [&](const std::string& bytes) {
             WriteZip(zip, "p.png", bytes);
             return ZipEntry(zip, L"p.png");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sched_test::CFakeLoadView view;
        view.SetGrid(2, 1, {100, 100});
        view.range = {0, 1};
        auto target = std::make_shared<fvt::CTarget>();
        target->m_item = c.write("no image");
        view.targets.push_back(target);
        fvt::CLoadManager manager(view, nullptr);
        fvt::CLoadManager::Tasks tasks;
        ASSERT_NE(manager.ScheduleVisible(tasks), 0);
        ASSERT_EQ(tasks.size(), 1u);
        tasks[0]->Run();
        ASSERT_EQ(tasks[0]->GetErr().m_id, IDS_FAILED_LOAD_IMAGE);
        fvt::ApplyLoadResult(*target, *tasks[0]);
        const std::wstring failure = target->m_imgCache.m_info->m_err.m_text;

        c.write(picture);
        int passes = 0;
        int laterTasks = 0;
        for (; passes < 10 && manager.ScheduleVisible(tasks) != 0; ++passes) {
            for (const auto& task : tasks) {
                task->Run();
                EXPECT_EQ(task->GetErr().m_text, failure);
                fvt::ApplyLoadResult(*target, *task);
                ++laterTasks;
            }
        }
        EXPECT_LT(passes, 10);
        EXPECT_GT(laterTasks, 0) << "no later pass asked for the resized frame";
        const CImgFrames::Slot resized = target->m_imgCache.m_resized.GetSlot(0);
        ASSERT_TRUE(resized && resized->m_img);
        EXPECT_TRUE(resized->m_err) << "the picture was read again";
    }
}

}  // namespace
