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
// throws 53917 and writes nothing; else 53896, 53913, 53906.
void WriteTextLinkFile(const std::wstring& path, const std::wstring& text);

// Reads little-endian (FF FE) and big-endian (FE FF) files and files without
// a mark (little-endian). 53898 when it cannot be opened, 53917 above the
// size limit, 53918 for an odd size, 53914 when short.
void ReadTextLinkFile(std::wstring& text, const std::wstring& path);
