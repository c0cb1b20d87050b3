/*
 * Stores a short text as a UTF-16 file and reads it back. The writer builds all the bytes in
 * memory before any file is touched; the reader checks the size before it allocates, then picks
 * the byte order from the mark.
 */
#include "shell/TextLink.h"

#include "atl/AtlComPtr.h"
#include "foundation/ErrorGuard.h"
#include "foundation/TempFileWrite.h"
#include "imaging/ImageStream.h"
#include "resources/strings/shell.h"

#include <vector>

void WriteTextLinkFile(const std::wstring& path, const std::wstring& text)
{
    // The longest text, 1299 units, makes 2 + 2 * 1299 = 2600 bytes, exactly what the reader still
    // accepts.
    if (text.size() > kMaxTextLinkChars)
        ThrowError(IDS_FILE_TOO_LARGE);
    std::vector<BYTE> bytes{0xFF, 0xFE};
    bytes.reserve(2 + 2 * text.size());
    for (const wchar_t unit : text) {
        bytes.push_back(static_cast<BYTE>(unit & 0xFF));
        bytes.push_back(static_cast<BYTE>(unit >> 8));
    }
    WriteThroughTempFileOrThrow(path, bytes.data(), bytes.size());
}

void ReadTextLinkFile(std::wstring& text, const std::wstring& path)
{
    text.clear();
    ATL::CComPtr<IStream> stream;
    CreateFileReadStream(stream, path);
    const ULONGLONG size = GetStreamSize(stream);
    if (size % 2 != 0)
        ThrowError(IDS_UNKNOWN_FILE_FORMAT);
    if (size == 0)
        return;
    if (size > kMaxTextLinkBytes)
        ThrowError(IDS_FILE_TOO_LARGE);
    std::vector<BYTE> bytes(static_cast<size_t>(size));
    ReadStreamExact(stream, bytes.data(), bytes.size());
    // The size is even and not zero here, so both mark bytes exist and each later pair is
    // complete.
    const bool bigEndian = bytes[0] == 0xFE && bytes[1] == 0xFF;
    const bool marked = bigEndian || (bytes[0] == 0xFF && bytes[1] == 0xFE);
    for (size_t i = marked ? 2 : 0; i < bytes.size(); i += 2) {
        const BYTE high = bigEndian ? bytes[i] : bytes[i + 1];
        const BYTE low = bigEndian ? bytes[i + 1] : bytes[i];
        text.push_back(static_cast<wchar_t>(high << 8 | low));
    }
}
