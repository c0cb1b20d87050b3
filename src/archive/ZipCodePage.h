#pragma once

#include <cstddef>

// The code page an archive's entry names are written in, guessed from the
// raw bytes of one name: 932 (Shift-JIS) unless the bytes break Shift-JIS,
// or also read as UTF-8 with a three-byte group, then 65001; 0 for no bytes.
int DetectZipCodePage(const unsigned char* bytes, size_t length);
