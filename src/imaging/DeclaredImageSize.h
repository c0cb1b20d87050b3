#pragma once

#include <objidl.h>

// Reads the size a PNG, JPEG, GIF or BMP header declares (a GIF's logical
// screen) and checks it with CheckImageFitsFile and CheckImageBytes (a JPEG,
// which can be decoded reduced, and a BMP, whose run-length codes may end it
// early, only one of them), a GIF's frames each, and a TIFF's directories
// (CheckTiffDirectories); other formats pass. The stream is left where it
// was. Decoders that allocate as soon as they open a stream are handed it
// only after this check.
void CheckDeclaredImageSize(IStream* stream);
