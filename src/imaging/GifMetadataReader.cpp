/*
 * Walks the blocks of a GIF stream and answers WIC metadata names from the bytes it kept.
 * CreateGifMetadataReader makes the COM object, lets a GifBlockReader parse for the container or
 * for one frame, and stores the raw blocks in the object's strings. GetMetadataByName later picks
 * values from those strings at fixed offsets, without the stream. GIF has no table of frames, so
 * reaching one means passing the blocks of those before it, unless a cursor gives a later start.
 */
#include "imaging/GifMetadataReader.h"

#include "foundation/Exception.h"
#include "imaging/ComObjectCreate.h"
#include "imaging/ImageStream.h"
#include "imaging/WicMetadataQuery.h"
#include "resources/strings/imaging.h"

#include <cstdint>
#include <cstring>

namespace wic {
namespace {

constexpr BYTE kExtension = 0x21;
constexpr BYTE kImageSeparator = 0x2C;
constexpr BYTE kTrailer = 0x3B;
constexpr BYTE kPlainTextLabel = 0x01;
constexpr BYTE kGraphicControlLabel = 0xF9;
constexpr BYTE kCommentLabel = 0xFE;
constexpr BYTE kApplicationLabel = 0xFF;
// Six bytes of signature and version, then the seven of the logical screen descriptor.
constexpr size_t kHeaderSize = 13;
constexpr size_t kDescriptorSize = 9;
// Bytes kept of an application extension: a loop extension needs 14, and
// the others (XMP and ICC data can run to megabytes) are never read.
constexpr size_t kMaxApplicationBytes = 1024;

// Colour-table bytes announced by a packed byte (bit 7 present, bits 0-2 size).
size_t ColorTableSize(BYTE packed)
{
    // The table has 2 to the power of size plus 1 entries of 3 bytes: 0x80 gives 6 bytes, 0xF7
    // gives 768.
    return (packed & 0x80) ? 3u << ((packed & 7) + 1) : 0;
}

// Whether the extension's blocks (identifier first) should replace those
// kept so far: a loop extension wins over any other, else the first stays.
bool IsBetterApplication(const std::vector<std::string>& blocks, const std::vector<std::string>& kept)
{
    if (blocks.empty())
        return false;
    if (kept.empty())
        return true;
    return IsLoopApplication(blocks.front()) && !IsLoopApplication(kept.front());
}

// Walks the blocks of a GIF stream. The first error sticks: every later step
// throws it again, so a caller cannot read on from a broken position.
class GifBlockReader
{
public:
    void Attach(IStream* stream)
    {
        m_stream = stream;
        SeekStream(m_stream, 0, STREAM_SEEK_SET);
        m_frame = -1;
        m_err = CSimpleErr();
    }

    void Check() const
    {
        if (m_err.m_id != 0)
            throw my::CException(m_err);
        if (!m_stream)
            throw my::CException(IDS_FAILED_READ_IMAGE, E_INVALIDARG);
    }

    [[noreturn]] void Fail(HRESULT hr)
    {
        // Stored before the throw, so that Check repeats this error on the next step.
        m_err = CSimpleErr(IDS_FAILED_READ_IMAGE, hr);
        throw my::CException(m_err);
    }

    int Frame() const { return m_frame; }

    void Resume(const CGifFrameCursor& cursor)
    {
        SeekStream(m_stream, static_cast<LONGLONG>(cursor.position), STREAM_SEEK_SET);
        m_frame = cursor.frame;
    }

    void ReadHeader(std::string* header)
    {
        std::string bytes(kHeaderSize, '\0');
        ReadStreamExact(m_stream, bytes.data(), bytes.size());
        if (bytes.compare(0, 3, "GIF") != 0)
            Fail(WINCODEC_ERR_UNKNOWNIMAGEFORMAT);
        // Byte 10 holds the flags of the global colour table. A kept header grows to 13 bytes plus
        // the table, 781 with 256 colours; otherwise the table is just passed over.
        ReadOrSkip(ColorTableSize(static_cast<BYTE>(bytes[10])), header ? &bytes : nullptr);
        if (header)
            *header = std::move(bytes);
    }

    void SkipHeader()
    {
        Check();
        SeekStart();
        ReadHeader(nullptr);
        m_frame = 0;
    }

    // Keeps the sub-blocks in out while their bytes fit the budget; from
    // the first that does not, the rest is skipped.
    void ReadSubBlocks(std::vector<std::string>* out, size_t budget = SIZE_MAX)
    {
        for (;;) {
            const BYTE size = ReadByte();
            if (size == 0)
                return;
            const bool keep = out && size <= budget;
            // Once a block is dropped the budget is 0 and no later block, at least 1 byte long,
            // gets in, so out holds an unbroken start. With 1024, four blocks of 255 leave 4; a
            // fifth of 5 bytes ends the keeping.
            budget = keep ? budget - size : 0;
            std::string block;
            ReadOrSkip(size, keep ? &block : nullptr);
            if (keep)
                out->push_back(std::move(block));
        }
    }

    // Takes the stream from the start of a frame's blocks to just behind its image data, through
    // the extensions in between. With skip set the outputs stay untouched. Counting m_frame up is
    // left to the caller.
    void ReadFrameBlocks(std::string* descriptor, std::string* graphicControl, bool skip)
    {
        if (!skip) {
            if (descriptor)
                descriptor->clear();
            if (graphicControl)
                graphicControl->clear();
        }
        const ULONGLONG size = GetStreamSize(m_stream);
        bool seenControl = false;
        for (;;) {
            // An end between two blocks means that the frame does not exist, just as the trailer
            // does, and is reported as such rather than as a failed read.
            if (GetStreamPosition(m_stream) == size)
                Fail(WINCODEC_ERR_FRAMEMISSING);
            const BYTE introducer = ReadByte();
            if (introducer == kImageSeparator) {
                ReadDescriptor(skip ? nullptr : descriptor);
                // ReadDescriptor has passed the LZW code size, so the image data's sub-blocks come
                // next.
                ReadSubBlocks(nullptr);
                return;
            }
            if (introducer != kExtension) {
                StepBack(1);
                Fail(introducer == kTrailer ? WINCODEC_ERR_FRAMEMISSING : WINCODEC_ERR_UNKNOWNIMAGEFORMAT);
            }
            const BYTE label = ReadByte();
            if (label == kGraphicControlLabel) {
                // One image may have only one graphic control extension before it; a second is a
                // format error.
                if (seenControl) {
                    StepBack(1);
                    Fail(WINCODEC_ERR_UNKNOWNIMAGEFORMAT);
                }
                seenControl = true;
                ReadGraphicControl(skip ? nullptr : graphicControl);
            } else if (label == kPlainTextLabel || label == kCommentLabel || label == kApplicationLabel) {
                ReadSubBlocks(nullptr);
            } else {
                StepBack(2);
                Fail(WINCODEC_ERR_FRAMEMISSING);
            }
        }
    }

    // Moves forward frame by frame and rewinds for an earlier one. From frame 5, index 7 skips two
    // frames; index 3 goes back to the start, passes the header and skips three. A negative index
    // leaves the stream at the start.
    void SeekFrame(int index)
    {
        if (index == m_frame)
            return;
        if (index < 0 || index < m_frame) {
            SeekStart();
            if (index < 0)
                return;
        }
        if (m_frame < 0)
            SkipHeader();
        while (m_frame < index) {
            Check();
            ReadFrameBlocks(nullptr, nullptr, true);
            ++m_frame;
        }
    }

    // The header and, of the application extensions before the first image,
    // the one that sets the loop count, else the first. The loop extension
    // may follow the first frame's graphic control extension (ImageMagick
    // writes it there). Leaves the stream within the first frame's blocks.
    void ReadContainer(std::string& header, std::vector<std::string>& appData)
    {
        appData.clear();
        Check();
        if (m_frame != -1)
            SeekStart();
        ReadHeader(&header);
        const ULONGLONG size = GetStreamSize(m_stream);
        while (GetStreamPosition(m_stream) != size) {
            // Anything but an extension ends the search, normally the first image's separator.
            // That byte is consumed by then, so the stream does not stand at the start of a block
            // afterwards.
            if (ReadByte() != kExtension || GetStreamPosition(m_stream) == size)
                return;
            const BYTE label = ReadByte();
            if (label == kApplicationLabel) {
                std::vector<std::string> blocks;
                ReadSubBlocks(&blocks, kMaxApplicationBytes);
                if (IsBetterApplication(blocks, appData))
                    appData = std::move(blocks);
            } else if (label == kPlainTextLabel || label == kCommentLabel || label == kGraphicControlLabel) {
                ReadSubBlocks(nullptr);
            } else {
                return;
            }
        }
    }

private:
    BYTE ReadByte()
    {
        BYTE value = 0;
        ReadStreamExact(m_stream, &value, 1);
        return value;
    }

    void ReadOrSkip(size_t count, std::string* out)
    {
        if (out) {
            const size_t at = out->size();
            out->resize(at + count);
            ReadStreamExact(m_stream, out->data() + at, count);
        } else {
            SeekStream(m_stream, static_cast<LONGLONG>(count), STREAM_SEEK_CUR);
        }
    }

    void ReadDescriptor(std::string* descriptor)
    {
        // Byte 8 holds the flags of the local colour table: without a table the kept string ends
        // up 10 bytes long, with 256 colours 778.
        std::string bytes(kDescriptorSize, '\0');
        ReadStreamExact(m_stream, bytes.data(), bytes.size());
        // The local colour table and the LZW minimum code size byte.
        ReadOrSkip(ColorTableSize(static_cast<BYTE>(bytes[8])) + 1, descriptor ? &bytes : nullptr);
        if (descriptor)
            *descriptor = std::move(bytes);
    }

    void ReadGraphicControl(std::string* graphicControl)
    {
        if (!graphicControl) {
            ReadSubBlocks(nullptr);
            return;
        }
        std::vector<std::string> blocks;
        ReadSubBlocks(&blocks);
        // The size byte is not part of the block, so the flags are at offset 0 and the delay at 1
        // and 2.
        if (!blocks.empty())
            *graphicControl = std::move(blocks.front());
    }

    void SeekStart()
    {
        SeekStream(m_stream, 0, STREAM_SEEK_SET);
        m_frame = -1;
    }

    void StepBack(LONGLONG count) { SeekStream(m_stream, -count, STREAM_SEEK_CUR); }

    CSimpleErr m_err;
    // For SeekFrame, the frame whose blocks the stream stands before; -1 is the start of the
    // stream, ahead of the header.
    int m_frame = -1;
    ATL::CComPtr<IStream> m_stream;
};

// Little-endian 16-bit number at offset.
UINT32 Word(const std::string& bytes, size_t offset)
{
    // The casts to BYTE keep a char of 0x80 or more from sign extension. Bytes 0x40 0x01 give 320.
    return static_cast<BYTE>(bytes[offset]) | (static_cast<BYTE>(bytes[offset + 1]) << 8);
}

BYTE Byte(const std::string& bytes, size_t offset)
{
    return static_cast<BYTE>(bytes[offset]);
}

// A byte vector that the caller frees with PropVariantClear.
HRESULT SetBytesValue(PROPVARIANT* value, const void* bytes, size_t count)
{
    if (!value)
        return E_INVALIDARG;
    // PropVariantClear frees with the COM task allocator, so the copy must come from it. An empty
    // value still gets one byte, which makes a null result mean failure alone.
    auto* copy = static_cast<BYTE*>(::CoTaskMemAlloc(count ? count : 1));
    if (!copy)
        return E_OUTOFMEMORY;
    if (count)
        std::memcpy(copy, bytes, count);
    value->vt = VT_VECTOR | VT_UI1;
    value->caub.cElems = static_cast<ULONG>(count);
    value->caub.pElems = copy;
    return S_OK;
}

}  // namespace

CGifMetadataReader::CGifMetadataReader() : CMetadataReaderImpl(GUID_ContainerFormatGif) {}

STDMETHODIMP CGifMetadataReader::GetMetadataByName(LPCWSTR name, PROPVARIANT* value)
{
    if (!name || !value)
        return E_INVALIDARG;
    // Only ReadContainer fills m_header, so its length tells a container reader from a frame
    // reader.
    if (m_header.size() >= kHeaderSize)
        return GetContainerValue(name, value);
    if (m_index < 0)
        return WINCODEC_ERR_UNKNOWNIMAGEFORMAT;
    return GetFrameValue(name, value);
}

HRESULT CGifMetadataReader::GetContainerValue(LPCWSTR name, PROPVARIANT* value) const
{
    if (IsQueryName(name, L"/logscrdesc/Width"))
        return SetNumberValue(value, Word(m_header, 6));
    if (IsQueryName(name, L"/logscrdesc/Height"))
        return SetNumberValue(value, Word(m_header, 8));
    if (IsQueryName(name, L"/logscrdesc/BackgroundColorIndex"))
        return SetByteValue(value, Byte(m_header, 11));
    if (IsQueryName(name, L"/logscrdesc/PixelAspectRatio"))
        return SetByteValue(value, Byte(m_header, 12));
    // Sub-block 0 is the identifier with its authentication code, such as NETSCAPE2.0.
    if (IsQueryName(name, L"/appext/application") && !m_appData.empty())
        return SetBytesValue(value, m_appData[0].data(), m_appData[0].size());
    if (IsQueryName(name, L"/appext/data") && m_appData.size() >= 2) {
        // WIC's layout: each data sub-block's size byte, then its bytes.
        std::string data;
        for (size_t i = 1; i < m_appData.size(); ++i) {
            // Sizes came from a single byte, so none is cut by the cast. A loop block 01 00 00
            // becomes 03 01 00 00.
            data += static_cast<char>(m_appData[i].size());
            data += m_appData[i];
        }
        return SetBytesValue(value, data.data(), data.size());
    }
    return WINCODEC_ERR_PROPERTYNOTFOUND;
}

HRESULT CGifMetadataReader::GetFrameValue(LPCWSTR name, PROPVARIANT* value) const
{
    if (m_graphicControl.size() >= 4) {
        if (IsQueryName(name, L"/grctlext/Delay"))
            return SetNumberValue(value, Word(m_graphicControl, 1));
        // Disposal is bits 2 to 4 of the flags: 0x09 gives 2.
        if (IsQueryName(name, L"/grctlext/Disposal"))
            return SetByteValue(value, (Byte(m_graphicControl, 0) >> 2) & 7);
    }
    if (m_imageDescriptor.size() >= kDescriptorSize) {
        if (IsQueryName(name, L"/imgdesc/Left"))
            return SetNumberValue(value, Word(m_imageDescriptor, 0));
        if (IsQueryName(name, L"/imgdesc/Top"))
            return SetNumberValue(value, Word(m_imageDescriptor, 2));
        if (IsQueryName(name, L"/imgdesc/Width"))
            return SetNumberValue(value, Word(m_imageDescriptor, 4));
        if (IsQueryName(name, L"/imgdesc/Height"))
            return SetNumberValue(value, Word(m_imageDescriptor, 6));
    }
    return WINCODEC_ERR_PROPERTYNOTFOUND;
}

void CreateGifMetadataReader(IStream* stream, int index, ATL::CComPtr<IWICMetadataQueryReader>& out,
                             CGifFrameCursor* cursor)
{
    // Owns the object while object is a bare pointer. As out is set only after the parse has
    // succeeded, a throw leaves out as it was.
    ATL::CComPtr<IWICMetadataQueryReader> reader;
    auto* object = CreateComObject<CGifMetadataReader>(reader, L"wic::CGifMetadataReader",
                                                       L"wic::CGifMetadataReader -> IWICMetadataQueryReader");
    object->m_index = index;
    // The stream is the decoder's: WIC reads it too, also when parsing fails.
    StreamPositionGuard restore(stream);
    GifBlockReader blocks;
    blocks.Attach(stream);
    if (index < 0) {
        blocks.ReadContainer(object->m_header, object->m_appData);
    } else {
        blocks.Check();
        // A cursor past the wanted frame is of no use, as blocks are walked forward only; the walk
        // then starts at the header.
        if (cursor && cursor->frame >= 0 && cursor->frame <= index)
            blocks.Resume(*cursor);
        blocks.SeekFrame(index);
        blocks.Check();
        if (blocks.Frame() < 0)
            blocks.SkipHeader();
        blocks.ReadFrameBlocks(&object->m_imageDescriptor, &object->m_graphicControl, false);
        // Written only after success, and before the guard puts the stream back, since the
        // position reached is needed here.
        if (cursor)
            *cursor = {index + 1, GetStreamPosition(stream)};
    }
    out = reader;
}

}  // namespace wic
