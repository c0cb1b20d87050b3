#pragma once

#include <cstddef>
#include <string>

// The program's own link file (".txtlnk"): a location as UTF-16 text behind
// a byte-order mark, without terminator or line end.

// Files above this size are refused, so texts above kMaxTextLinkChars are
// never written.
constexpr size_t kMaxTextLinkBytes = 2600;
constexpr size_t kMaxTextLinkChars = kMaxTextLinkBytes / 2 - 1;

// Writes FF FE and the text, little-endian, through a temporary file that
// replaces the old one only when complete. A text too long to be read back
// throws IDS_FILE_TOO_LARGE and writes nothing; else IDS_FAILED_CREATE_FILE,
// IDS_FAILED_WRITE_STREAM, IDS_FAILED_WRITE_FILE.
void WriteTextLinkFile(const std::wstring& path, const std::wstring& text);

// Reads little-endian (FF FE) and big-endian (FE FF) files and files without a
// mark (little-endian). IDS_FAILED_OPEN_FILE when it cannot be opened,
// IDS_FILE_TOO_LARGE above the size limit, IDS_UNKNOWN_FILE_FORMAT for an odd
// size, IDS_FAILED_READ_STREAM when short.
void ReadTextLinkFile(std::wstring& text, const std::wstring& path);
