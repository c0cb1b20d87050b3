#include "document/Target.h"
#include "resources/strings/imaging.h"

#include "document/LoadTask.h"
#include "imaging/ImageDecoder.h"
#include "imaging/ImgInfo.h"
#include "foundation/ErrorGuard.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"

namespace fvt {

namespace {

// Runs a task for this target on the calling thread and keeps its results;
// a target without a record takes the one the task found.
void RunForTarget(CTarget& target, CLoadTask& task)
{
    task.Run();
    if (!target.m_data)
        target.m_data = task.m_data;
}

// The error recorded for a frame that holds a placeholder: its own, or the
// whole image's.
CSimpleErr KeptError(const CImgCacheSet& cache, size_t index)
{
    const CImgInfo* info = cache.m_info.get();
    if (!info)
        return {};
    if (index < info->m_frameInfos.size() && info->m_frameInfos[index] && info->m_frameInfos[index]->m_err.m_id != 0)
        return info->m_frameInfos[index]->m_err;
    return info->m_err;
}

// The task settings of the published root, or those of the default
// settings while none is published: without them a folder would show no
// title image and an error no placeholder of the configured size.
CLoadTaskSettings CurrentTaskSettings()
{
    if (HasCurrentSetting())
        return CLoadTaskSettings::FromSettings(GetCurrentSetting());
    static const CLoadTaskSettings defaults = CLoadTaskSettings::FromSettings(CSetting());
    return defaults;
}

}  // namespace

void CTarget::LoadInfo()
{
    if (HasInfo())
        return;
    CLoadTask task;
    // Settings that cannot be read leave the task's own defaults: this
    // throws nothing.
    CSimpleErr ignored;
    InvokeCapturingError(ignored, [&task] { task.m_settings = CurrentTaskSettings(); });
    task.SetTarget(*this);
    task.m_flags = NEED_INFO;
    RunForTarget(*this, task);
    m_imgCache.Merge(task.m_images);
}

std::shared_ptr<CImg> CTarget::GetOriginalFrame(size_t index)
{
    if (std::shared_ptr<CImg> frame = m_imgCache.m_original.GetFrame(index)) {
        const CImgFrames::Slot slot = m_imgCache.m_original.GetSlot(index);
        if (!slot || !slot->m_err)
            return frame;
        // A kept placeholder stands for an error, not for the picture.
        const CSimpleErr kept = KeptError(m_imgCache, index);
        if (kept.m_id != 0)
            throw my::CException(kept);
    }
    const int end = SizeToInt(index + 1);
    CLoadTask task;
    task.m_settings = CurrentTaskSettings();
    task.SetTarget(*this);
    task.m_flags = NEED_INFO | NEED_ORIGINAL;
    task.m_firstFrame = end - 1;
    task.m_frameEnd = end;
    RunForTarget(*this, task);
    if (task.HasErr())
        throw my::CException(task.GetErr());
    CImgFrames& original = task.m_images.m_original;
    const std::shared_ptr<CImg> frame = original.GetFrame(index);
    const CImgFrames::Slot slot = original.GetSlot(index);
    // A frame that failed holds its placeholder, which is no image to hand out.
    const CSimpleErr frameErr = slot && slot->m_err ? task.m_images.m_info->m_frameInfos.at(index)->m_err : CSimpleErr();
    original.DropFrame(index);
    m_imgCache.Merge(task.m_images);
    if (frameErr.m_id != 0)
        throw my::CException(frameErr);
    // A frame past the file's last one.
    if (!frame)
        ThrowFrameError(IDS_WIC_FAILED_GET_FRAME, SizeToUlong(index), E_INVALIDARG);
    return frame;
}

}  // namespace fvt
