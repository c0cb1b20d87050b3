/*
 * Copies image-wide and per-frame settings from a WIC metadata query reader into the info objects.
 * Each value is asked for by its query path and stored only when the query succeeds, so a missing
 * entry leaves the field as the caller set it. A null reader changes nothing.
 */
#include "imaging/ImgInfo.h"

#include "foundation/PropVariant.h"
#include "imaging/WicMetadataQuery.h"

#include <climits>
#include <string>

namespace {

// Fits a LONG, so a UINT32 accepted under this limit converts to a coordinate without turning
// negative.
constexpr UINT32 kMaxCoordinate = INT_MAX;

bool IsAnimationContainer(IWICMetadataQueryReader* reader)
{
    GUID format = {};
    if (FAILED(reader->GetContainerFormat(&format)))
        return false;
    return IsEqualGUID(format, GUID_ContainerFormatGif) || IsEqualGUID(format, GUID_ContainerFormatPng);
}

// An extent from an edge: right = left + width, when it stays a coordinate.
void SetFarEdge(IWICMetadataQueryReader* reader, PROPVARIANT& value, LPCWSTR name, LONG nearEdge, LONG& farEdge)
{
    UINT32 extent = 0;
    if (!wic::QueryNumber(reader, value, name, extent, 0, kMaxCoordinate))
        return;
    // Summed in 64 bits because the result can exceed a LONG: left 10 with width INT_MAX fails the
    // test below, and the old far edge stays.
    const LONGLONG edge = static_cast<LONGLONG>(nearEdge) + extent;
    if (edge <= INT_MAX)
        farEdge = static_cast<LONG>(edge);
}

}  // namespace

void CImgInfo::ReadMetadata(IWICMetadataQueryReader* reader, CImgInfo& info)
{
    if (!reader)
        return;
    // m_frames must be filled in before this call; a single-frame GIF or PNG leaves m_compose
    // untouched.
    if (info.m_frames > 1 && IsAnimationContainer(reader))
        info.m_compose = true;
    CPropVariant value;
    USHORT number = 0;
    BYTE byte = 0;
    if (wic::QueryUShort(reader, value, L"/logscrdesc/Width", number, 0, 0xFFFF))
        info.m_width = number;
    if (wic::QueryUShort(reader, value, L"/logscrdesc/Height", number, 0, 0xFFFF))
        info.m_height = number;
    if (wic::QueryByte(reader, value, L"/logscrdesc/BackgroundColorIndex", byte, 0, 0xFF))
        info.m_bk = byte;
    // Zero means no ratio is given, so pixels count as square; otherwise 49 gives (49 + 15) / 64 =
    // 1.0.
    if (wic::QueryByte(reader, value, L"/logscrdesc/PixelAspectRatio", byte, 0, 0xFF))
        info.m_aspect = byte == 0 ? 1.0 : (byte + 15) / 64.0;
    std::string application;
    int loop = 0;
    if (wic::QueryAppExtApplication(reader, application) && wic::IsLoopApplication(application) &&
        wic::QueryAppExtLoopCount(reader, loop))
        info.m_loop = loop;
    // An animated PNG's own count wins over a GIF-style extension.
    if (wic::QueryUShort(reader, value, L"/acTL/NumPlays", number, 0, 0xFFFF))
        info.m_loop = number;
}

void CImgInfoPerFrame::ReadMetadata(IWICMetadataQueryReader* reader, CImgInfoPerFrame& info)
{
    if (!reader)
        return;
    CPropVariant value;
    USHORT number = 0;
    BYTE byte = 0;
    // Delay's limit of INT_MAX / 10 keeps the multiplication by ten within int; 5 becomes 50 ms.
    UINT32 wide = 0;
    if (wic::QueryUShort(reader, value, L"/app1/ifd/{ushort=274}", number, 1, 8))
        info.m_orientation = number;
    // Hundredths of a second; 0 is shown as 90 ms, as browsers do.
    if (wic::QueryNumber(reader, value, L"/grctlext/Delay", wide, 0, INT_MAX / 10))
        info.m_delay = wide == 0 ? 90 : static_cast<int>(wide) * 10;
    if (wic::QueryByte(reader, value, L"/grctlext/Disposal", byte, 0, 4))
        info.m_disposal = byte;
    if (wic::QueryByte(reader, value, L"/fcTL/BlendOp", byte, 0, 0xFF))
        info.m_replace = byte == 0;
    if (wic::QueryNumber(reader, value, L"/imgdesc/Left", wide, 0, kMaxCoordinate))
        info.m_bounds.left = static_cast<LONG>(wide);
    if (wic::QueryNumber(reader, value, L"/imgdesc/Top", wide, 0, kMaxCoordinate))
        info.m_bounds.top = static_cast<LONG>(wide);
    // Left and top must already be stored, since the extents are added to them: left 20 with width
    // 100 gives right 120.
    SetFarEdge(reader, value, L"/imgdesc/Width", info.m_bounds.left, info.m_bounds.right);
    SetFarEdge(reader, value, L"/imgdesc/Height", info.m_bounds.top, info.m_bounds.bottom);
}
