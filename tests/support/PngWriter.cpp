/*
 * Builds a PNG in memory as one byte string: signature, header chunk, compressed pixel chunks and
 * end chunk. With more than one frame it also writes the animation chunks. Each chunk is appended
 * through one helper that adds length and checksum, and numbers go out high byte first, as PNG
 * requires. zlib supplies both the compression and the CRC.
 */
#include "support/PngWriter.h"

#include <zlib.h>

#include <stdexcept>

namespace fvt_test {

namespace {

void PutU32(std::string& out, uint32_t v)
{
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

void PutU16(std::string& out, uint16_t v)
{
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

void PutChunk(std::string& out, const char* type, const std::string& data)
{
    // The length counts the data alone, while the CRC covers type and data, so the two are joined
    // first. Empty data gives length 0 and a CRC over the four type letters.
    PutU32(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutU32(out, crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
}

std::string Deflate(const CPngFrame& frame)
{
    std::string raw;
    for (int y = 0; y < frame.height; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < frame.width; ++x) {
            // Turns 0xAARRGGBB into the bytes R, G, B, A: 0x80FF0000 becomes FF 00 00 80. The
            // frame must hold width * height pixels, as the index is not checked.
            const uint32_t p = frame.pixels[static_cast<size_t>(y) * frame.width + x];
            raw.push_back(static_cast<char>(p >> 16));
            raw.push_back(static_cast<char>(p >> 8));
            raw.push_back(static_cast<char>(p));
            raw.push_back(static_cast<char>(p >> 24));
        }
    }
    // compress takes the buffer's capacity in size and leaves the packed length there, hence the
    // resize afterwards.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &size,
                 reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size())) != Z_OK)
        throw std::runtime_error("zlib compress failed");
    packed.resize(size);
    return packed;
}

std::string FrameControl(uint32_t sequence, const CPngFrame& frame)
{
    std::string fctl;
    PutU32(fctl, sequence);
    PutU32(fctl, static_cast<uint32_t>(frame.width));
    PutU32(fctl, static_cast<uint32_t>(frame.height));
    PutU32(fctl, 0);
    PutU32(fctl, 0);
    PutU16(fctl, frame.delayNum);
    PutU16(fctl, frame.delayDen);
    fctl.push_back(0);  // dispose: none
    fctl.push_back(0);  // blend: source
    return fctl;
}

}  // namespace

std::string WritePng(const std::vector<CPngFrame>& frames, uint32_t loops)
{
    if (frames.empty())
        throw std::invalid_argument("a PNG needs a frame");
    const bool animated = frames.size() > 1;
    std::string out = "\x89PNG\r\n\x1a\n";

    std::string ihdr;
    PutU32(ihdr, static_cast<uint32_t>(frames[0].width));
    PutU32(ihdr, static_cast<uint32_t>(frames[0].height));
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    PutChunk(out, "IHDR", ihdr);

    if (animated) {
        std::string actl;
        PutU32(actl, static_cast<uint32_t>(frames.size()));
        PutU32(actl, loops);
        PutChunk(out, "acTL", actl);
    }
    // fcTL and fdAT share one counter, and IDAT takes no number: three frames give fcTL 0, IDAT,
    // fcTL 1, fdAT 2, fcTL 3, fdAT 4.
    uint32_t sequence = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (animated)
            PutChunk(out, "fcTL", FrameControl(sequence++, frames[i]));
        if (i == 0) {
            PutChunk(out, "IDAT", Deflate(frames[i]));
        } else {
            std::string fdat;
            PutU32(fdat, sequence++);
            PutChunk(out, "fdAT", fdat + Deflate(frames[i]));
        }
    }
    PutChunk(out, "IEND", "");
    return out;
}

CPngFrame SolidFrame(int width, int height, uint32_t argb)
{
    return {width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, argb)};
}

}  // namespace fvt_test
