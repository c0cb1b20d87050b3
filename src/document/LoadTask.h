#pragma once

#include "atl/AtlComPtr.h"
#include "document/Database.h"
#include "document/ImgCache.h"
#include "document/SizeRule.h"
#include "foundation/Task.h"
#include "settings/SearchText.h"
#include "uikit/drawing/FontSetting.h"

#include <objidl.h>
#include <wincodec.h>
#include <windows.h>

#include <memory>
#include <vector>

class CFileItem;
class CDecodeArenas;
class CImageDecoder;
class CImg;
class CSetting;

namespace fvt {

class CLoadTask;
class CTarget;

// What a load task is asked to make. The four low bits say whether there is
// any work at all.
enum LoadTaskFlags : INT32 {
    NEED_INFO = 1,         // the image information (and frame metadata) only
    NEED_ORIGINAL = 2,     // full-size frames
    NEED_THUMBNAIL = 4,
    NEED_RESIZED = 8,
    NEED_RESIZED_IF = 16,  // resized frames for frames decoded at full size anyway
    LOW_QUALITY = 32,      // thumbnails may be the decoder's embedded ones
};

// Receives finished tasks on the thread that ran them.
class CLoadTaskClient
{
public:
    virtual ~CLoadTaskClient() = default;
    // The base only lets the task go.
    virtual void OnFinished(std::shared_ptr<CLoadTask> task);
};

// The settings a task reads while it runs, copied when it is made: load
// workers never read the live settings.
struct CLoadTaskSettings
{
    static CLoadTaskSettings FromSettings(const CSetting& setting);

    SIZE m_errImgSize = {400, 400};
    CSimpleFontSetting m_errFont;
    DWORD m_loadFlags = 0;  // LoadFlags bits
    // Pick the image that shows a folder; shared, never changed, since
    // copying a list compiles every filter again.
    std::shared_ptr<const CSearchTexts> m_titleFilters;
};

// Decodes what one target needs of one file into its own copy of the
// target's image set: the information and, as the flags ask, frames
// [m_firstFrame, m_frameEnd) of each kind. Finds the file's database record,
// whose orientation every frame is shown in. Pool threads run it through
// Run; the target and the listing run one on their own thread.
class CLoadTask : public CTask<CLoadTask, CLoadTaskClient, CSimpleErr>
{
public:
    CLoadTask() = default;

    // Shares the target's item and record and copies its image set.
    void SetTarget(const CTarget& target);

    // Runs Body; a failure becomes the task's error (IDS_FAILED_LOAD_IMAGE)
    // and the placeholder of the whole image. A target whose whole image
    // failed before keeps that failure: the file is not read again, its
    // placeholder is drawn for what is asked. Notifies the client unless
    // terminated.
    void Run();
    // Prepares the information and the item and decodes; throws.
    void Body();

    INT32 m_flags = 0;
    std::shared_ptr<CFileItem> m_item;
    CDataPtr m_data;  // empty until known
    INT64 m_targetIndex = 0;
    ResizeRule m_sizeRule;
    INT32 m_firstFrame = 0;
    INT32 m_frameEnd = 1;  // exclusive
    CImgCacheSet m_images;
    CLoadTaskSettings m_settings;
    // Where the decoders keep their large blocks between tasks; none when
    // empty.
    std::shared_ptr<CDecodeArenas> m_arenas;

private:
    void ShowKeptFailure();
    void Exec(const std::shared_ptr<CFileItem>& item);
    std::shared_ptr<CImageDecoder> OpenDecoder(const CFileItem& item, IStream* stream);
    void ReadImageInfo(CImageDecoder& decoder);

    // Frame decoding, per frame of the range.
    void ReadFrame(CImageDecoder& decoder, int i);
    bool NeedResized(int i, SIZE& size, INT32 flag) const;
    std::shared_ptr<CImg> MakeFrame(CImageDecoder& decoder, IWICBitmapSource* source, int i, SIZE wanted,
                                    bool& lowQuality);
    bool OpenReducedSource(CImageDecoder& decoder, int i, SIZE wanted, int& level, bool& lowQuality,
                           ATL::CComPtr<IWICBitmapSource>& source);
    std::shared_ptr<CImg> LoadFrameImage(CImageDecoder& decoder, IWICBitmapSource* source, int i, bool lowQuality);
    std::shared_ptr<CImg> ComposeFrame(const std::shared_ptr<CImg>& frame, int i);
    std::shared_ptr<CImg>& FullFrame(int i);
    std::shared_ptr<CImg>& ScaledFrame(int i);
    // Hands the storage of the decodes no frame kept to the thread's decoding
    // set (DecodeArena.h) and forgets them.
    void RecycleDecodes();

    // The placeholder of frame index, or of the whole image for -1.
    void SetErrorImage(const CSimpleErr& error, int index);

    // The full-size picture of each frame of the range decoded in this run,
    // so that every kind of a frame comes from one decode.
    std::vector<std::shared_ptr<CImg>> m_fullFrames;
    // The picture of each frame that a scaled decode made for the
    // thumbnail; a smaller Resized frame is made from it instead of a
    // second decode.
    std::vector<std::shared_ptr<CImg>> m_scaledFrames;
};

using CLoadTaskPtr = std::shared_ptr<CLoadTask>;

}  // namespace fvt
