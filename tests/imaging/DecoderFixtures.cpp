/*
 * Builds PNG, animated PNG, TIFF and GIF files as byte strings in memory. The PNG functions
 * collect a list of chunks, which PngFile then frames with lengths and checksums. The TIFF code
 * computes the place of each directory first and writes second, because directories may point
 * forwards, backwards or at themselves. The GIF builder appends blocks to one string and does not
 * check their order, so the caller decides whether the file is well formed.
 */
#include "DecoderFixtures.h"

#include <zlib.h>

#include <stdexcept>

namespace fvt_test {

namespace {

std::string BigEndian16(uint16_t value)
{
    return {static_cast<char>(value >> 8), static_cast<char>(value)};
}

std::string LittleEndian16(uint16_t value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8)};
}

// The field order is fixed by the format, and the data comes to 26 bytes: five 32-bit numbers, two
// 16-bit ones and two single bytes.
std::string Fctl(uint32_t sequence, const CApngFrame& frame)
{
    return BigEndian32(sequence) + BigEndian32(frame.width) + BigEndian32(frame.height) + BigEndian32(frame.x) +
           BigEndian32(frame.y) + BigEndian16(frame.delayNum) + BigEndian16(frame.delayDen) +
           std::string(1, static_cast<char>(frame.dispose)) + std::string(1, static_cast<char>(frame.blend));
}

std::string SolidRgbaRows(uint32_t width, uint32_t height, uint32_t argb)
{
    // PNG stores red, green, blue, alpha, so the top byte of argb moves to the end: 0x80FF0010
    // becomes FF 00 10 80.
    const std::string pixel = {static_cast<char>(argb >> 16), static_cast<char>(argb >> 8), static_cast<char>(argb),
                               static_cast<char>(argb >> 24)};
    std::string row;
    for (uint32_t x = 0; x < width; ++x)
        row += pixel;
    return CompressRows(std::vector<std::string>(height, row));
}

std::string SubBlocks(const std::string& data)
{
    std::string out;
    // A sub-block has a one-byte length, so data is cut at 255: 300 bytes give blocks of 255 and
    // 45, then the zero that ends the list. Empty data gives only that zero.
    for (size_t at = 0; at < data.size(); at += 255) {
        const std::string part = data.substr(at, 255);
        out += static_cast<char>(part.size());
        out += part;
    }
    return out + '\0';
}

std::string LittleEndian32(uint32_t value)
{
    return LittleEndian16(static_cast<uint16_t>(value & 0xFFFF)) + LittleEndian16(static_cast<uint16_t>(value >> 16));
}

// One entry of a TIFF directory: a single value, or the offset of count
// values.
std::string TiffEntry(uint16_t tag, uint16_t type, uint32_t value, uint32_t count = 1)
{
    // A single 16-bit value (type 3) sits in the first two bytes of the four-byte field, so 8
    // becomes 08 00 00 00. Other entries fill the field with a 32-bit value or offset.
    const std::string field = type == 3 && count == 1 ? LittleEndian16(static_cast<uint16_t>(value)) + LittleEndian16(0)
                                                      : LittleEndian32(value);
    return LittleEndian16(tag) + LittleEndian16(type) + LittleEndian32(count) + field;
}

// Bytes before a directory (its pixel, padded to a word) and in it before
// its next offset.
uint32_t TiffEntriesBytes(const CTiffDirectory& directory)
{
    // Two bytes of entry count, then 12 per entry: 98 bytes for the eight basic entries, 110 with
    // a sub-directory entry. This must match the entries that TiffDirectories writes, or every
    // later offset is wrong.
    return 2 + (directory.subDirectories.empty() ? 8 : 9) * 12;
}

}  // namespace

std::string TiffDirectories(const std::vector<CTiffDirectory>& directories, uint32_t width, uint32_t height)
{
    // Per directory: its pixel, its entries, its next offset, then the
    // offsets of its sub-directories when it has more than one.
    std::vector<uint32_t> at;
    // The file header takes 8 bytes. Two plain directories then start at 10 and 114: pixel 2,
    // entries 98 and next offset 4 bring the end from 8 to 112, and the second pixel adds 2.
    uint32_t end = 8;
    for (const CTiffDirectory& directory : directories) {
        at.push_back(end + 2);
        const size_t subs = directory.subDirectories.size();
        end += 2 + TiffEntriesBytes(directory) + 4 + (subs > 1 ? static_cast<uint32_t>(subs) * 4 : 0);
    }
    // A negative index becomes offset 0, which ends a chain in TIFF. Other indices must name an
    // existing directory, and the list must not be empty, as the header points at directory 0.
    const auto offsetOf = [&](int i) { return i >= 0 ? at[static_cast<size_t>(i)] : 0; };
    // The explicit length keeps the zero byte that a plain literal would lose.
    std::string tiff = std::string("II*\0", 4) + LittleEndian32(offsetOf(0));
    for (size_t i = 0; i < directories.size(); ++i) {
        const CTiffDirectory& directory = directories[i];
        const auto subs = static_cast<uint32_t>(directory.subDirectories.size());
        // One pixel byte and one byte of padding, which keeps the directory on an even offset. The
        // strip entry below points back here with at[i] - 2.
        tiff += "\x80\x80";
        tiff += LittleEndian16(static_cast<uint16_t>((TiffEntriesBytes(directory) - 2) / 12));
        // TIFF wants entries in ascending tag order, so the sub-directory tags 330 and 34665 can
        // only follow these.
        tiff += TiffEntry(256, 4, width) + TiffEntry(257, 4, height) + TiffEntry(258, 3, 8) + TiffEntry(259, 3, 1) +
                TiffEntry(262, 3, 1) + TiffEntry(273, 4, at[i] - 2) + TiffEntry(278, 3, 1) + TiffEntry(279, 4, 1);
        // With two sub-directories, the directory at 10 has its next offset at 120 and the list of
        // sub-directory offsets at 124.
        const uint32_t nextAt = at[i] + TiffEntriesBytes(directory);
        // A single offset fits in the entry itself. Several do not, so the entry then holds the
        // position of a list after the directory.
        if (subs == 1)
            tiff += TiffEntry(34665, 4, offsetOf(directory.subDirectories[0]));
        else if (subs > 1)
            tiff += TiffEntry(330, 4, nextAt + 4, subs);
        tiff += LittleEndian32(offsetOf(directory.next));
        if (subs > 1) {
            for (const int sub : directory.subDirectories)
                tiff += LittleEndian32(offsetOf(sub));
        }
    }
    return tiff;
}

std::string TiffFile(const CTiffChain& chain)
{
    // The chain needs at least one directory, since the code below uses the first and the last.
    std::vector<CTiffDirectory> directories(static_cast<size_t>(chain.directories));
    for (int i = 0; i + 1 < chain.directories; ++i)
        directories[static_cast<size_t>(i)].next = i + 1;
    // Set after the loop, so it also covers a chain of one: with loopTo 0 that directory follows
    // itself.
    directories.back().next = chain.loopTo;
    if (chain.exifToItself)
        directories[0].subDirectories = {0};
    return TiffDirectories(directories, chain.width, chain.height);
}

std::string BigEndian32(uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

std::string PngFile(const std::vector<CPngChunk>& chunks)
{
    std::string out = "\x89PNG\r\n\x1a\n";
    for (const CPngChunk& chunk : chunks) {
        const std::string body = chunk.type + chunk.data;
        // The length counts the data alone, while the checksum covers type and data. An empty IEND
        // has length 0 and a checksum over its four letters.
        out += BigEndian32(static_cast<uint32_t>(chunk.data.size())) + body;
        out += BigEndian32(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    }
    return out;
}

CPngChunk Ihdr(uint32_t width, uint32_t height, int bitDepth, int colorType)
{
    // The three zero bytes are compression method, filter method and no interlacing, which
    // completes the 13 bytes of the header.
    return {"IHDR", BigEndian32(width) + BigEndian32(height) + std::string(1, static_cast<char>(bitDepth)) +
                        std::string(1, static_cast<char>(colorType)) + std::string(3, '\0')};
}

std::string CompressRows(const std::vector<std::string>& rows)
{
    std::string raw;
    for (const std::string& row : rows)
        raw += '\0' + row;  // filter: none
    // The size goes in as the room available, an upper bound, and comes back as the length used;
    // the string is cut to that afterwards.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                 static_cast<uLong>(raw.size())) != Z_OK)
        throw std::runtime_error("zlib compress failed");
    packed.resize(size);
    return packed;
}

std::string StillPng(uint32_t width, uint32_t height, int bitDepth, int colorType, const std::vector<std::string>& rows,
                     const std::vector<CPngChunk>& extra)
{
    std::vector<CPngChunk> chunks = {Ihdr(width, height, bitDepth, colorType)};
    // Extra chunks go before the image data, where PNG requires a palette or transparency chunk to
    // be.
    chunks.insert(chunks.end(), extra.begin(), extra.end());
    chunks.push_back({"IDAT", CompressRows(rows)});
    chunks.push_back({"IEND", ""});
    return PngFile(chunks);
}

std::string AnimatedPng(uint32_t width, uint32_t height, const std::vector<CApngFrame>& frames, uint32_t plays,
                        const uint32_t* defaultArgb)
{
    // Depth 8 and colour type 6 match the four-byte pixels of SolidRgbaRows. The frame count
    // leaves out a separate default image.
    std::vector<CPngChunk> chunks = {Ihdr(width, height, 8, 6),
                                     {"acTL", BigEndian32(static_cast<uint32_t>(frames.size())) + BigEndian32(plays)}};
    // Frame controls and fdAT chunks share one numbering, but IDAT has no number. Three frames
    // without a separate default image give fcTL 0, IDAT, fcTL 1, fdAT 2, fcTL 3, fdAT 4.
    uint32_t sequence = 0;
    size_t next = 0;
    if (defaultArgb) {
        chunks.push_back({"IDAT", SolidRgbaRows(width, height, *defaultArgb)});
    } else {
        // This path needs at least one frame. Its pixels are written at canvas size, whatever size
        // the frame itself states.
        chunks.push_back({"fcTL", Fctl(sequence++, frames[0])});
        chunks.push_back({"IDAT", SolidRgbaRows(width, height, frames[0].argb)});
        next = 1;
    }
    for (; next < frames.size(); ++next) {
        const CApngFrame& frame = frames[next];
        chunks.push_back({"fcTL", Fctl(sequence++, frame)});
        chunks.push_back({"fdAT", BigEndian32(sequence++) + SolidRgbaRows(frame.width, frame.height, frame.argb)});
    }
    chunks.push_back({"IEND", ""});
    return PngFile(chunks);
}

CGifBuilder& CGifBuilder::Header(uint16_t width, uint16_t height, uint8_t background, uint8_t aspect, bool colorTable,
                                 const char* signature)
{
    // Exactly six characters are read, so a shorter signature must not be passed.
    m_bytes += std::string(signature, 6) + LittleEndian16(width) + LittleEndian16(height);
    // The high bit announces a colour table, and the zero size bits mean two colours, hence the
    // six bytes below.
    m_bytes += static_cast<char>(colorTable ? 0x80 : 0x00);
    m_bytes += static_cast<char>(background);
    m_bytes += static_cast<char>(aspect);
    if (colorTable)
        m_bytes += std::string("\0\0\0\xFF\xFF\xFF", 6);
    return *this;
}

// Each length is written as one byte and blocks are not split, so the identifier and each block
// must stay within 255 bytes. An empty block would read as the end of the list.
CGifBuilder& CGifBuilder::Application(const std::string& identifier, const std::vector<std::string>& subBlocks)
{
    m_bytes += "\x21\xFF";
    m_bytes += static_cast<char>(identifier.size());
    m_bytes += identifier;
    for (const std::string& block : subBlocks) {
        m_bytes += static_cast<char>(block.size());
        m_bytes += block;
    }
    m_bytes += '\0';
    return *this;
}

CGifBuilder& CGifBuilder::Netscape(uint16_t loops)
{
    // The sub-block is 01 and the loop count, low byte first: 5 loops give 01 05 00.
    return Application("NETSCAPE2.0", {"\x01" + LittleEndian16(loops)});
}

CGifBuilder& CGifBuilder::Comment(const std::string& text)
{
    m_bytes += "\x21\xFE" + SubBlocks(text);
    return *this;
}

CGifBuilder& CGifBuilder::GraphicControl(uint8_t disposal, uint16_t delay)
{
    m_bytes += "\x21\xF9\x04";
    // Disposal occupies bits 2 to 4, so 2 becomes 0x08. The transparency bit stays clear, which
    // leaves the index written below without effect.
    m_bytes += static_cast<char>((disposal & 7) << 2);
    m_bytes += LittleEndian16(delay);
    m_bytes += std::string("\0\0", 2);  // transparent index, end
    return *this;
}

// The local table makes colour 0 red where the global one has black. The image data is one pixel
// whatever the rectangle says: its codes are three bits wide, lowest bit first, so 0x44 0x01 reads
// as 4 (clear), 0 (the pixel), 5 (end).
CGifBuilder& CGifBuilder::Image(uint16_t left, uint16_t top, uint16_t width, uint16_t height, bool localTable)
{
    m_bytes += '\x2C' + LittleEndian16(left) + LittleEndian16(top) + LittleEndian16(width) + LittleEndian16(height);
    m_bytes += static_cast<char>(localTable ? 0x80 : 0x00);
    if (localTable)
        m_bytes += std::string("\xFF\0\0\0\xFF\0", 6);
    // LZW minimum code size 2: clear, index 0, end of information.
    m_bytes += std::string("\x02\x02\x44\x01\x00", 5);
    return *this;
}

CGifBuilder& CGifBuilder::Trailer()
{
    m_bytes += '\x3B';
    return *this;
}

// Appends the bytes unchanged, for blocks that the other methods cannot express.
CGifBuilder& CGifBuilder::Raw(const std::string& bytes)
{
    m_bytes += bytes;
    return *this;
}

}  // namespace fvt_test
