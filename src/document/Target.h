#pragma once

#include "document/Database.h"
#include "document/ImgCache.h"
#include "document/TargetTag.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class CFileItem;
class CImg;

namespace fvt {

// One entry of the opened place (a file, folder or archive entry) and all
// that was learned of it since it was listed. Targets are held by shared
// pointer and touched on the user-interface thread only, except while a
// listing task fills new ones on its own thread.
class CTarget
{
public:
    CTarget() = default;
    // Copies would share slots and tags unnoticed; share the pointer instead.
    CTarget(const CTarget&) = delete;
    CTarget& operator=(const CTarget&) = delete;

    // Takes over the state of the target that stood for the same item in the
    // previous listing: position, random key, selection and flags always;
    // the database record and the decoded images too when keepImages is set
    // and the file's last-write time did not change.
    void TakeOver(const CTarget& old, bool keepImages);

    // An information record that carries an error or a size.
    bool HasInfo() const;
    // A frame vector or a tag holds a texture.
    bool HasTextures() const;
    // Releases the tags' and the frame vectors' textures; the frames stay.
    // On the user-interface thread only.
    void ReleaseTextures();
    // Makes the items of both tags again, where they exist.
    void RebuildTags();

    // The tags the renderer made; empty until it made one.
    const std::shared_ptr<CTargetTag>& GetInfoTag() const;
    const std::shared_ptr<CTargetTag>& GetFolderTag() const;
    // The slots the renderer makes them in.
    std::shared_ptr<CTargetTag>& InfoTagSlot() { return Tags().info; }
    std::shared_ptr<CTargetTag>& FolderTagSlot() { return Tags().folder; }

    bool IsSelected() const { return m_selectNo >= 0; }
    bool IsCut() const { return (m_flags & kCutFlag) != 0; }
    void SetCut(bool cut);
    // The item's folder bit; false without an item.
    bool IsFolder() const;

    // Both run a load task on the calling thread; they live with the load
    // task. LoadInfo keeps a decode error in the information record and
    // throws nothing.
    void LoadInfo();
    // The full-size image of one frame, decoded when the cache lacks it;
    // throws the load's error.
    std::shared_ptr<CImg> GetOriginalFrame(size_t index);

    // Bit of m_flags: the file was cut to the clipboard and waits for a paste.
    static constexpr INT32 kCutFlag = 1;
    // Bit of m_flags: a drag hovers over the target, which would take the drop.
    static constexpr INT32 kDropTargetFlag = 2;

    std::shared_ptr<CFileItem> m_item;  // may be empty
    std::shared_ptr<CData> m_data;  // empty until a load found or made it
    INT32 m_randomKey = -1;  // key of the random order
    INT32 m_listIndex = -1;  // position in the document's list
    INT32 m_selectNo = -1;  // -1 not selected, else 0, 1, 2, ...
    INT32 m_flags = 0;
    CImgCacheSet m_imgCache;

private:
    struct CTags
    {
        std::shared_ptr<CTargetTag> info;
        std::shared_ptr<CTargetTag> folder;
    };

    CTags& Tags();

    // Made with the first tag: most targets of a long list are never shown.
    std::unique_ptr<CTags> m_tags;
};

using CTargetPtr = std::shared_ptr<CTarget>;
using CTargets = std::vector<CTargetPtr>;

// The name filters test: a shortcut's own file name (".lnk" included),
// else the display name when there is one, else the name. An empty text
// without an item.
const std::wstring& GetItemMatchName(const std::shared_ptr<CFileItem>& item);

}  // namespace fvt
