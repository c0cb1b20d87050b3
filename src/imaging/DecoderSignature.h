#pragma once

#include <objidl.h>
#include <windows.h>

// Whether a stream starts like an animated-PNG candidate: the PNG signature.
// Never throws; the stream's position is kept.
bool IsPngSignature(IStream* stream);

// Whether some decoder of the imaging factory claims the stream by the byte
// patterns it registers, so that a file none claims is not handed to each
// of them in turn. The patterns are read once per process; when they cannot
// be read, or a decoder registers none, every stream is claimed. Never
// throws; the stream's position is kept.
bool IsClaimedByWicDecoder(IStream* stream);
