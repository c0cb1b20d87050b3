#pragma once

#include "imaging/ImageDecoder.h"

#include <memory>
#include <string>

class CTerminable;

// Opens the stream with the first decoder that reads it, in the load tasks'
// order: libpng for animated PNG only, then WIC (JPEG pixels through libjpeg),
// then the plug-ins; a PNG whose text or profile is too large to read
// (CheckPngChunks) by libpng alone. The plug-in decoder's error is the load
// error; when no plug-in reads the file, the error of the first decoder that
// claimed it, else IDS_WIC_FAILED_CREATE_DECODER_STREAM. A declared size or frame count that the file
// cannot hold or memory not allow is the error (IDS_IMAGE_TOO_LARGE to
// IDS_FRAME_COUNT_BEYOND_FILE), before or instead of the next decoder. Throws
// IDS_TERMINATED_BY_USER when cancelled, IDS_FAILED_SEEK_STREAM when the
// stream cannot be rewound.
std::shared_ptr<CImageDecoder> OpenImageDecoder(const std::wstring& name, IStream* stream, CTerminable* canceller);

// Throws what OpenImageDecoder throws for a file no decoder reads
// (IDS_WIC_FAILED_CREATE_DECODER_STREAM) unless a decoder claims one that
// starts as the stream does: libpng and WIC by the signatures they know, a
// plug-in by the name and the first bytes. Bytes none claims are no image,
// however many follow. The stream's position is kept; IDS_TERMINATED_BY_USER
// when cancelled.
void CheckClaimedByADecoder(const std::wstring& name, IStream* stream, const CTerminable* canceller);

// Whether an error is the one thrown for a file that no decoder reads.
bool IsNoDecoderError(UINT id, HRESULT hr);
