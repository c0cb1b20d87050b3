#include "document/LoadTask.h"

#include "archive/FileItem.h"
#include "document/FolderCache.h"
#include "document/LoadFailureText.h"
#include "document/Target.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Exception.h"
#include "foundation/StepTrace.h"
#include "imaging/DecoderOrder.h"
#include "imaging/ImageDecoder.h"
#include "imaging/ImgInfo.h"
#include "resources/strings/document.h"
#include "resources/strings/foundation.h"
#include "settings/Setting.h"

#include <algorithm>

namespace fvt {

namespace {

constexpr INT32 kAnyWork = NEED_INFO | NEED_ORIGINAL | NEED_THUMBNAIL | NEED_RESIZED;
constexpr INT32 kAnyFrame = NEED_ORIGINAL | NEED_THUMBNAIL | NEED_RESIZED;

// Files up to these sizes are read into memory (into a buffer the worker
// keeps); larger ones are read as the decoder asks, so an information read
// stops after the header. A decode reads a photograph once, front to back:
// held whole, its 4 to 16 MB would sit beside the decode for nothing.
constexpr ULONGLONG kFrameStreamLimit = 1024 * 1024;
constexpr ULONGLONG kInfoStreamLimit = 100 * 1024;
// How long one task decodes the frames of its range before it leaves the
// rest to a later one.
constexpr ULONGLONG kFrameRunMs = 2000;

// The error a whole-file placeholder shows: the record's, without the line
// that names the file. Files that fail alike then share one drawn picture;
// drawing one per file cost more than the failure itself.
CSimpleErr PlaceholderError(const CSimpleErr& record)
{
    CSimpleErr shown = record;
    shown.m_text = LoadFailurePlaceholderText(record.m_text);
    return shown;
}

// The stored record of the stream's file, else a new one in orientation 1.
CDataPtr FindRecord(IStream* stream)
{
    auto record = std::make_shared<CData>();
    record->ComputeKey(stream);
    CDataPtr stored = GetDatabase().Find(*record);
    return stored ? stored : record;
}

// The step a task's trace names, by the work it was given.
const char* TracedKind(INT32 flags)
{
    if (flags & LOW_QUALITY)
        return "quick thumbnail";
    if (flags & NEED_THUMBNAIL)
        return "thumbnail";
    if (flags & (NEED_RESIZED | NEED_ORIGINAL))
        return "frame";
    return "information";
}

}  // namespace

void CLoadTaskClient::OnFinished(std::shared_ptr<CLoadTask>)
{
}

CLoadTaskSettings CLoadTaskSettings::FromSettings(const CSetting& setting)
{
    CLoadTaskSettings settings;
    settings.m_errImgSize = setting.System.ErrImgSize;
    const CSimpleFontSettingEx& font = setting.Design.ErrFont;
    // The face may come from the parent font, which a worker must not read.
    settings.m_errFont = CSimpleFontSetting(font.GetFace(), font.GetStyle(), font.GetSize());
    settings.m_loadFlags = setting.Load.Flags;
    settings.m_titleFilters = std::make_shared<const CSearchTexts>(setting.Load.TitleFilters);
    return settings;
}

void CLoadTask::SetTarget(const CTarget& target)
{
    m_item = target.m_item;
    m_data = target.m_data;
    m_images.CopyFrom(target.m_imgCache);
}

void CLoadTask::Run()
{
    const CTracedStep step(TracedKind(m_flags), m_targetIndex);
    if (m_images.m_info && m_images.m_info->m_err.m_id != 0) {
        ShowKeptFailure();
        return;
    }
    CSimpleErr local;
    InvokeCapturingError(local, [this] { Body(); });
    RecycleDecodes();
    if (local.m_id == IDS_TERMINATED_BY_USER) {
        // Kept as it is, so whoever applies results can tell a cancel.
        m_err = local;
    } else if (local.m_id != 0) {
        const std::wstring name = m_item ? m_item->GetItemName() : std::wstring();
        m_err.m_id = IDS_FAILED_LOAD_IMAGE;
        m_err.m_text = LoadFailureText(name, local);
        m_err.m_hr = local.m_hr;
    }
    if (IsTerminated())
        return;
    // Only a failure of the whole load replaces the image: an error left by
    // one frame's placeholder must not take the other frames with it.
    if (local.m_id != 0 && local.m_id != IDS_TERMINATED_BY_USER) {
        if (!m_images.m_info)
            m_images.m_info = std::make_shared<CImgInfo>();
        m_images.m_info->m_err = m_err;
        SetErrorImage(PlaceholderError(m_err), -1);
    }
    NotifyClient();
}

// A file that failed as a whole fails alike on every pass, and reading it
// again costs as much as the first time (an archive's entry is extracted
// again): its kept failure is drawn for the kinds now asked instead.
void CLoadTask::ShowKeptFailure()
{
    m_err = m_images.m_info->m_err;
    // The clone leaves the error out, as a new decode starts without one.
    m_images.m_info = m_images.m_info->Clone();
    m_images.m_info->m_err = m_err;
    SetErrorImage(PlaceholderError(m_err), -1);
    if (!IsTerminated())
        NotifyClient();
}

void CLoadTask::Body()
{
    m_images.m_info = m_images.m_info ? m_images.m_info->Clone() : std::make_shared<CImgInfo>();
    m_fullFrames.assign(static_cast<size_t>(std::max(0, m_frameEnd - m_firstFrame)), nullptr);
    m_scaledFrames.assign(m_fullFrames.size(), nullptr);
    if (!m_item)
        ThrowInternalError(L"CLoadTask: no item");
    if (!m_item->IsFolder()) {
        Exec(m_item);
        return;
    }
    CFolderCaches* caches = GetFolderCaches();
    if (!caches)
        ThrowInternalError(L"CLoadTask: no folder cache");
    int count = 0;
    const CSearchTexts noFilters;
    const std::shared_ptr<CFileItem> first =
        caches->GetFirstItem(*m_item, &count, m_settings.m_titleFilters ? *m_settings.m_titleFilters : noFilters, this);
    m_images.m_folderImageCount = count;
    Exec(first);
}

void CLoadTask::Exec(const std::shared_ptr<CFileItem>& item)
{
    if (!(m_flags & kAnyWork))
        return;
    ATL::CComPtr<IStream> stream;
    item->OpenStream(stream, (m_flags & kAnyFrame) ? kFrameStreamLimit : kInfoStreamLimit, this);
    if (!m_data)
        m_data = FindRecord(stream);
    const std::shared_ptr<CImageDecoder> decoder = OpenDecoder(*item, stream);
    CheckTerminated();
    CImgInfo& info = *m_images.m_info;
    info.m_frames = static_cast<int>(decoder->GetFrameCount());
    CheckTerminated();
    if (m_firstFrame <= 0 && m_frameEnd > 0)
        ReadImageInfo(*decoder);
    CheckTerminated();
    // Slots for the frames decoded so far and those of the range, never for
    // every frame the file declares: a count read from a file may lie.
    const size_t covered = std::max(m_images.m_original.GetSize(), static_cast<size_t>(std::max(0, m_frameEnd)));
    m_images.ResizeFrames(std::min(covered, static_cast<size_t>(std::max(0, info.m_frames))));
    // "<" rather than "!=": a range given backwards must not run forever.
    // Frames past the file's last are not there to decode.
    const int end = std::min(m_frameEnd, info.m_frames);
    const ULONGLONG started = ::GetTickCount64();
    for (int i = std::max(0, m_firstFrame); i < end; ++i) {
        // An animation of thousands of frames would hold its worker for
        // minutes while every other file waited: the frames it did not reach
        // are the next pass's, after the work of the other files.
        if (i > m_firstFrame && ::GetTickCount64() - started > kFrameRunMs)
            break;
        CSimpleErr err;
        InvokeCapturingError(err, [&] { ReadFrame(*decoder, i); });
        if (err.m_id == IDS_TERMINATED_BY_USER)
            throw my::CException(err);
        if (err.m_id != 0)
            SetErrorImage(err, i);
    }
}

std::shared_ptr<CImageDecoder> CLoadTask::OpenDecoder(const CFileItem& item, IStream* stream)
{
    CheckTerminated();
    const std::wstring name = item.GetPath();
    return OpenImageDecoder(name, stream, this);
}

void CLoadTask::ReadImageInfo(CImageDecoder& decoder)
{
    CImgInfo& info = *m_images.m_info;
    info.m_orientation = ORIENTATION_TOP_LEFT;
    info.m_width = 0;
    info.m_height = 0;
    // 0 stands for "none read"; the orientation below leaves it alone.
    info.m_aspect = 0.0;
    try {
        ATL::CComPtr<IWICMetadataQueryReader> reader;
        decoder.GetMetadataReader(&reader);
        if (reader)
            CImgInfo::ReadMetadata(reader, info);
    } catch (...) {
        // An image without readable metadata still loads.
    }
    info.ApplyOrientation(m_data ? m_data->m_orientation : ORIENTATION_TOP_LEFT, true);
}

}  // namespace fvt
