/*
 * Checks how a target takes over state from an older one, reports information, gets its match name
 * and drops its textures, then how a texture range frees the textures of targets outside the
 * visible part of a list. Fakes stand in for tags and the texture maker, so the tests can see
 * which calls arrived. TexturedTarget supplies targets that hold a texture, and TexturesOf turns a
 * list of them into flags that are compared by position.
 */
#include "document/Target.h"
#include "resources/strings/foundation.h"

#include "TargetTestSupport.h"
#include "document/TargetList.h"
#include "document/TargetTextureRange.h"
#include "imaging/Img.h"
#include "imaging/ImgInfo.h"

#include <gtest/gtest.h>

namespace {

using fvt::CTarget;
using fvt::CTargetPtr;
using fvt::CTargets;
using target_test::CRange;
using target_test::MakeTarget;

class CFakeTag : public fvt::CTargetTag
{
public:
    void Rebuild() override { ++m_rebuilt; }
    bool HasTexture() const override { return m_texture; }
    void ReleaseTexture() override { m_texture = false; }

    int m_rebuilt = 0;
    bool m_texture = true;
};

class CFakeTextureMaker : public fvt::CImgTextureMaker
{
public:
    // The image and rectangle are ignored, since a non-null texture is enough for a frame to count
    // as textured.
    std::shared_ptr<fvt::CImgTexture> CreateFromImgRect(const std::shared_ptr<CImg>&, const RECT&) override
    {
        return std::make_shared<fvt::CImgTexture>();
    }
};

std::shared_ptr<CFileItem> ItemAt(DWORD time)
{
    auto item = std::make_shared<CFileItem>();
    // The argument fills the low half of the file time and the high half stays 7, so two items
    // differ in time exactly when their arguments differ.
    item->SetTime(FILETIME{time, 7});
    return item;
}

// A target holding a decoded frame whose texture was made.
CTargetPtr TexturedTarget()
{
    CTargetPtr target = MakeTarget(ItemAt(1));
    target->m_imgCache.m_resized.Resize(1);
    target->m_imgCache.m_resized.SetFrame(0, std::make_shared<CImg>(ImgFormat::RGBA32, 4, 3), nullptr);
    CFakeTextureMaker maker;
    // Asking for the texture is what makes it; the frame was set without one.
    EXPECT_NE(nullptr, target->m_imgCache.m_resized.GetTexture(maker, 0));
    return target;
}

TEST(TargetTest, TakeOverKeepsImagesOnlyOfUnchangedFiles)
{
    struct Case
    {
        const char* name;
        bool newItem;
        bool oldItem;
        DWORD newTime;
        bool keepImages;
        bool imagesKept;
    } const cases[] = {
        {"time unchanged", true, true, 5, true, true},
        {"time changed", true, true, 6, true, false},
        {"reload", true, true, 5, false, false},
        {"new target without item", false, true, 5, true, false},
        {"old target without item", true, false, 5, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTarget old;
        // The old time is fixed at 5, so a case with newTime 5 stands for an unchanged file and 6
        // for a changed one.
        old.m_item = c.oldItem ? ItemAt(5) : nullptr;
        old.m_data = std::make_shared<fvt::CData>();
        old.m_imgCache.m_info = std::make_shared<CImgInfo>();
        old.m_imgCache.m_loop = 2;
        old.m_listIndex = 4;
        old.m_randomKey = 9;
        old.m_selectNo = 1;
        old.m_flags = CTarget::kCutFlag;

        CTarget target;
        target.m_item = c.newItem ? ItemAt(c.newTime) : nullptr;
        target.TakeOver(old, c.keepImages);

        // Position, random key, selection and the cut flag carry over in every case, even when one
        // side has no item.
        EXPECT_EQ(4, target.m_listIndex);
        EXPECT_EQ(9, target.m_randomKey);
        EXPECT_EQ(1, target.m_selectNo);
        EXPECT_TRUE(target.IsCut());
        // This compares pointers: kept data must be shared with the old target. Moving it out
        // would leave the old pointer null and fail here.
        EXPECT_EQ(c.imagesKept, target.m_data == old.m_data);
        EXPECT_EQ(c.imagesKept, target.m_imgCache.m_info == old.m_imgCache.m_info);
        // A target that took no images over still has its initial loop value, -1.
        EXPECT_EQ(c.imagesKept ? 2 : -1, target.m_imgCache.m_loop);
    }
}

TEST(TargetTest, HasInfoNeedsAnErrorOrASize)
{
    CTarget target;
    EXPECT_FALSE(target.HasInfo());
    target.m_imgCache.m_info = std::make_shared<CImgInfo>();
    EXPECT_FALSE(target.HasInfo());
    // The width stays untouched, so a height alone counts as a size.
    target.m_imgCache.m_info->m_height = 3;
    EXPECT_TRUE(target.HasInfo());
    // A fresh info drops the height, which leaves the error id as the only reason for a true
    // result.
    target.m_imgCache.m_info = std::make_shared<CImgInfo>();
    target.m_imgCache.m_info->m_err.m_id = IDS_TERMINATED_BY_USER;
    EXPECT_TRUE(target.HasInfo());
}

TEST(TargetTest, MatchNameOfShortcutsDisplayNamesAndNames)
{
    EXPECT_EQ(L"", fvt::GetItemMatchName(nullptr));
    auto item = std::make_shared<CFileItem>();
    item->SetName(L"photo.jpg");
    EXPECT_EQ(L"photo.jpg", fvt::GetItemMatchName(item));
    item->SetDisplayName(L"photo");
    EXPECT_EQ(L"photo", fvt::GetItemMatchName(item));
    // The display name is still set, yet the item name wins because of its shortcut extension,
    // matched here in capitals.
    item->SetName(L"Holiday.LNK");
    EXPECT_EQ(L"Holiday.LNK", fvt::GetItemMatchName(item));
}

TEST(TargetTest, TexturesOfFramesAndTagsAreReleasedButFramesStay)
{
    CTargetPtr target = TexturedTarget();
    EXPECT_TRUE(target->HasTextures());
    target->ReleaseTextures();
    EXPECT_FALSE(target->HasTextures());
    EXPECT_TRUE(target->m_imgCache.m_resized.HasFrame(0));

    auto info = std::make_shared<CFakeTag>();
    auto folder = std::make_shared<CFakeTag>();
    // With the frame's texture released and this tag without one, only the info tag can make
    // HasTextures true.
    folder->m_texture = false;
    target->InfoTagSlot() = info;
    target->FolderTagSlot() = folder;
    EXPECT_TRUE(target->HasTextures());
    EXPECT_TRUE(fvt::AnyTargetHasTextures(CTargets{nullptr, target}));
    target->RebuildTags();
    EXPECT_EQ(1, info->m_rebuilt);
    EXPECT_EQ(1, folder->m_rebuilt);
    // The null entry must be skipped and not end the walk, because the target behind it still has
    // to be released.
    fvt::CTargetTextureRange::ReleaseAll(CTargets{nullptr, target});
    EXPECT_FALSE(info->m_texture);
    EXPECT_FALSE(fvt::AnyTargetHasTextures(CTargets{target}));
}

// Tags live out of line, made with the first: a target never shown has none,
// and one tag made leaves the other slot empty.
TEST(TargetTest, TagsAreMadeOneByOne)
{
    CTarget target;
    EXPECT_EQ(nullptr, target.GetInfoTag());
    EXPECT_EQ(nullptr, target.GetFolderTag());
    EXPECT_FALSE(target.HasTextures());
    // Both calls must cope with a target that has no tags yet.
    target.ReleaseTextures();
    target.RebuildTags();

    auto folder = std::make_shared<CFakeTag>();
    target.FolderTagSlot() = folder;
    EXPECT_EQ(nullptr, target.GetInfoTag());
    EXPECT_EQ(folder, target.GetFolderTag());
    EXPECT_TRUE(target.HasTextures());
    target.RebuildTags();
    EXPECT_EQ(1, folder->m_rebuilt);
}

// The list must hold no null target, since each entry is dereferenced.
std::vector<bool> TexturesOf(const CTargets& targets)
{
    std::vector<bool> held;
    for (const CTargetPtr& target : targets)
        held.push_back(target->HasTextures());
    return held;
}

TEST(TargetTextureRangeTest, ShrinkReleasesWhatLeftTheScreen)
{
    CTargets shown;
    for (int i = 0; i < 6; ++i)
        shown.push_back(TexturedTarget());
    fvt::CTargetTextureRange range;
    EXPECT_TRUE(range.IsEmpty());
    range.Reset(shown, false);
    EXPECT_EQ(0, range.m_first);
    // The end is exclusive: six targets give 0 and 6.
    EXPECT_EQ(6, range.m_last);

    // With neither range given, nothing is released.
    range.Shrink(shown, nullptr, nullptr);
    EXPECT_EQ((std::vector<bool>(6, true)), TexturesOf(shown));

    const CRange layout(2, 4);
    const CRange motion(1, 5);
    // The layout alone would keep indexes 2 and 3; the motion's 1 to 5 keeps 1 to 4, so the flags
    // at 1 and 4 show which range was used.
    range.Shrink(shown, &layout, &motion);  // the motion's range wins
    EXPECT_EQ((std::vector<bool>{false, true, true, true, true, false}), TexturesOf(shown));
    EXPECT_EQ(1, range.m_first);
    EXPECT_EQ(5, range.m_last);

    // The list shrank under the range and the layout reaches past it.
    shown.resize(3);
    const CRange beyond(40, 50);
    // The range still ends at 5 while the list holds three targets, so indexes must be limited to
    // the list's size. Nothing in it overlaps 40 to 50, so targets 1 and 2 lose their textures
    // too.
    range.Shrink(shown, &beyond, nullptr);
    EXPECT_EQ((std::vector<bool>{false, false, false}), TexturesOf(shown));
    EXPECT_TRUE(range.IsEmpty());

    range.Reset(shown, true);
    // With true, the range starts inverted whatever the list holds.
    EXPECT_EQ(INT_MAX, range.m_first);
    EXPECT_EQ(INT_MIN, range.m_last);
    range.Reset(CTargets(), false);
    EXPECT_TRUE(range.IsEmpty());
}

}  // namespace
