#include "imaging/IjgCoefficientStore.h"

#include "imaging/DecodeArena.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <emmintrin.h>
#include <jerror.h>

// libjpeg's backing-store object as its memory manager lays it out: three
// methods, then the fields of the system's own store (a FILE pointer and a
// 64-byte name in this build), whose first holds this program's store.
struct backing_store_struct
{
    void (*read)(j_common_ptr, backing_store_struct*, void*, long, long);
    void (*write)(j_common_ptr, backing_store_struct*, void*, long, long);
    void (*close)(j_common_ptr, backing_store_struct*);
    void* store;
    char name[64];
};

namespace {

// The client data that marks a decompression keeping its coefficients compactly.
char g_compactTag;

constexpr uint64_t kAll = ~uint64_t(0);
constexpr size_t kBlockBytes = sizeof(JBLOCK);
// libjpeg's least strip of a progressive image's coefficients spans five block
// rows of each sample row; kept whole, so many of them.
constexpr size_t kStripRows = 5;
constexpr size_t kStripHeights = 2;

// The coefficients whose row and column both are among lines (a bit each).
constexpr uint64_t Square(unsigned lines)
{
    uint64_t bits = 0;
    for (unsigned row = 0; row < DCTSIZE; ++row) {
        for (unsigned column = 0; column < DCTSIZE; ++column) {
            if ((lines >> row & 1) && (lines >> column & 1))
                bits |= uint64_t(1) << (row * DCTSIZE + column);
        }
    }
    return bits;
}

// The coefficients, in natural order, a transform to a block of size pixels
// reads: libjpeg's reduced ones of 2 and 4 pixels leave out some lines.
uint64_t ReadCoefficients(int size)
{
    switch (size) {
    case 1:
        return 1;
    case 2:
        return Square(0xAB);  // lines 0, 1, 3, 5 and 7
    case 4:
        return Square(0xEF);  // all lines but 4
    default:
        return kAll;
    }
}

size_t RoundUp(size_t value, int multiple)
{
    const size_t m = static_cast<size_t>(multiple);
    return (value + m - 1) / m * m;
}

size_t BlocksPerRow(const jpeg_component_info& component)
{
    return RoundUp(component.width_in_blocks, component.h_samp_factor);
}

// The bytes of libjpeg's coefficient array for the component.
size_t ArrayBytes(const jpeg_component_info& component)
{
    return BlocksPerRow(component) * RoundUp(component.height_in_blocks, component.v_samp_factor) * kBlockBytes;
}

// The array of bytes belongs to the components whose arrays are that size
// (the store is told nothing else): the coefficients their transforms read,
// and the blocks in a row, where they agree; else all, and none.
struct CArrayShape
{
    uint64_t kept = kAll;
    size_t blocksPerRow = 0;
};

CArrayShape ShapeOf(j_common_ptr common, long bytes)
{
    CArrayShape shape;
    if (!common->is_decompressor)
        return shape;
    auto cinfo = reinterpret_cast<j_decompress_ptr>(common);
    uint64_t kept = 0;
    for (int i = 0; i < cinfo->num_components; ++i) {
        const jpeg_component_info& component = cinfo->comp_info[i];
        if (ArrayBytes(component) != static_cast<size_t>(bytes))
            continue;
        if (kept != 0 && BlocksPerRow(component) != shape.blocksPerRow)
            return CArrayShape();
        kept |= ReadCoefficients(component.DCT_scaled_size);
        shape.blocksPerRow = BlocksPerRow(component);
    }
    if (kept == 0 || kept == kAll)
        return CArrayShape();
    shape.kept = kept;
    return shape;
}

// A piece of a block row's records; a row's pieces are chained.
constexpr size_t kChunkBytes = 512;
struct CChunk
{
    CChunk* next;
    unsigned char bytes[kChunkBytes - sizeof(CChunk*)];
};

// One block row's records, one after another across its chunks.
struct CRecordRow
{
    CChunk* first;
    size_t size;
};

// A block's record: the DC; the AC coefficients that are not zero, as a
// count and their positions (a byte each) when there are few, else as a
// count of kMaskedCount and the bits of all 64; then the values of those
// kept. At most this many bytes.
constexpr unsigned kMaskedCount = 0xFF;
constexpr unsigned kMostListed = sizeof(uint64_t) - 1;
constexpr size_t kMaxRecordBytes = sizeof(JCOEF) + 1 + sizeof(uint64_t) + sizeof(JCOEF) * (DCTSIZE2 - 1);

// The chunks come one after another out of blocks of the decoding arena,
// which keeps their pages from one image to the next. Each block starts with
// a link to the one taken before.
struct CRoom
{
    unsigned char* last;
    size_t used;
    size_t size;
};
// The slab gives a block its pages whole, and each component's last block is
// partly empty: blocks of a quarter megabyte keep that loss small (blocks of
// a megabyte leave 2 MB of a 4096-square photograph's 8 MB unused).
constexpr size_t kRoomBlock = size_t{1} << 18;
constexpr size_t kRoomLink = 16;

// Every piece keeps the alignment of a chunk's link.
unsigned char* TakeRoom(CRoom& room, size_t bytes)
{
    bytes = RoundUp(bytes, alignof(std::max_align_t));
    if (room.last && room.size - room.used >= bytes) {
        unsigned char* at = room.last + room.used;
        room.used += bytes;
        return at;
    }
    const size_t size = std::max(kRoomBlock, kRoomLink + bytes);
    auto* block = static_cast<unsigned char*>(TakeArenaBlock(size));
    if (!block)
        return nullptr;
    std::memcpy(block, &room.last, sizeof(room.last));
    room.last = block;
    room.size = size;
    room.used = kRoomLink + bytes;
    return block + kRoomLink;
}

void FreeRoom(CRoom& room)
{
    while (room.last) {
        unsigned char* previous = nullptr;
        std::memcpy(&previous, room.last, sizeof(previous));
        GiveArenaBlock(room.last);
        room.last = previous;
    }
}

struct CCompactStore
{
    size_t bytes;  // as libjpeg counts them
    uint64_t kept;
    // All kept: the array's bytes as they are.
    unsigned char* whole;
    // Else the records of each block row, and where one row's are made or
    // read. A row grows with every scan: rewritten, it gives its chunks back
    // to the free ones before it takes what it needs, so the store holds
    // about its records and no row's older copies.
    size_t rowBytes;
    CRecordRow* rows;
    unsigned char* scratch;
    CChunk* free;
    CRoom room;
};

CCompactStore& StoreOf(backing_store_struct* info)
{
    return *static_cast<CCompactStore*>(info->store);
}

uint64_t NonZero(const JCOEF* block)
{
    const __m128i zero = _mm_setzero_si128();
    uint64_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i + 8));
        const __m128i zeros = _mm_packs_epi16(_mm_cmpeq_epi16(low, zero), _mm_cmpeq_epi16(high, zero));
        bits |= static_cast<uint64_t>(static_cast<uint16_t>(~_mm_movemask_epi8(zeros))) << (16 * i);
    }
    return bits;
}

unsigned char* Pack(uint64_t kept, const JCOEF* block, unsigned char* out)
{
    std::memcpy(out, block, sizeof(JCOEF));
    out += sizeof(JCOEF);
    const uint64_t nonZero = NonZero(block) & ~uint64_t(1);
    const auto count = static_cast<unsigned>(__builtin_popcountll(nonZero));
    if (count <= kMostListed) {
        *out++ = static_cast<unsigned char>(count);
        for (uint64_t bits = nonZero; bits != 0; bits &= bits - 1)
            *out++ = static_cast<unsigned char>(__builtin_ctzll(bits));
    } else {
        *out++ = kMaskedCount;
        std::memcpy(out, &nonZero, sizeof(nonZero));
        out += sizeof(nonZero);
    }
    for (uint64_t bits = nonZero & kept; bits != 0; bits &= bits - 1) {
        std::memcpy(out, block + __builtin_ctzll(bits), sizeof(JCOEF));
        out += sizeof(JCOEF);
    }
    return out;
}

// The bits of the AC coefficients a record lists as not zero; null past end.
const unsigned char* ReadNonZero(const unsigned char* in, const unsigned char* end, uint64_t& nonZero)
{
    if (in == end)
        return nullptr;
    const unsigned count = *in++;
    nonZero = 0;
    if (count == kMaskedCount) {
        if (end - in < static_cast<ptrdiff_t>(sizeof(nonZero)))
            return nullptr;
        std::memcpy(&nonZero, in, sizeof(nonZero));
        return in + sizeof(nonZero);
    }
    if (count > kMostListed || end - in < static_cast<ptrdiff_t>(count))
        return nullptr;
    for (unsigned i = 0; i < count; ++i, ++in) {
        if (*in >= DCTSIZE2)
            return nullptr;
        nonZero |= uint64_t(1) << *in;
    }
    return in;
}

// A coefficient not kept comes back as 1 where it was not zero: its value is
// never read, only whether it is zero. Null past end.
const unsigned char* Unpack(uint64_t kept, const unsigned char* in, const unsigned char* end, JCOEF* block)
{
    std::memset(block, 0, kBlockBytes);
    if (end - in < static_cast<ptrdiff_t>(sizeof(JCOEF)))
        return nullptr;
    std::memcpy(block, in, sizeof(JCOEF));
    uint64_t nonZero = 0;
    in = ReadNonZero(in + sizeof(JCOEF), end, nonZero);
    const uint64_t values = nonZero & kept;
    if (!in || end - in < static_cast<ptrdiff_t>(sizeof(JCOEF)) * __builtin_popcountll(values))
        return nullptr;
    for (uint64_t bits = values; bits != 0; bits &= bits - 1) {
        std::memcpy(block + __builtin_ctzll(bits), in, sizeof(JCOEF));
        in += sizeof(JCOEF);
    }
    for (uint64_t bits = nonZero & ~kept; bits != 0; bits &= bits - 1)
        block[__builtin_ctzll(bits)] = 1;
    return in;
}

// Whether the range lies in the store and, unless it holds the bytes as they
// are, covers whole block rows.
bool Holds(const CCompactStore& store, long offset, long count)
{
    if (offset < 0 || count < 0 || static_cast<size_t>(offset) > store.bytes ||
        static_cast<size_t>(count) > store.bytes - static_cast<size_t>(offset))
        return false;
    return store.whole || (static_cast<size_t>(offset) % store.rowBytes == 0 && static_cast<size_t>(count) % store.rowBytes == 0);
}

void GiveChunks(CCompactStore& store, CRecordRow& row)
{
    while (CChunk* chunk = row.first) {
        row.first = chunk->next;
        chunk->next = store.free;
        store.free = chunk;
    }
    row.size = 0;
}

CChunk* TakeChunk(CCompactStore& store)
{
    CChunk* chunk = store.free;
    if (chunk)
        store.free = chunk->next;
    else
        chunk = reinterpret_cast<CChunk*>(TakeRoom(store.room, sizeof(CChunk)));
    if (chunk)
        chunk->next = nullptr;
    return chunk;
}

bool WriteRow(CCompactStore& store, const JCOEF* blocks, CRecordRow& row)
{
    unsigned char* end = store.scratch;
    for (size_t i = 0; i < store.rowBytes / kBlockBytes; ++i)
        end = Pack(store.kept, blocks + i * DCTSIZE2, end);
    const auto size = static_cast<size_t>(end - store.scratch);
    GiveChunks(store, row);
    CChunk** link = &row.first;
    for (size_t at = 0; at < size; at += sizeof(CChunk::bytes)) {
        CChunk* chunk = TakeChunk(store);
        if (!chunk)
            return false;
        std::memcpy(chunk->bytes, store.scratch + at, std::min(sizeof(chunk->bytes), size - at));
        *link = chunk;
        link = &chunk->next;
    }
    row.size = size;
    return true;
}

// Gathers the row's chunks into the scratch and reads the records there.
bool ReadRow(CCompactStore& store, const CRecordRow& row, JCOEF* blocks)
{
    size_t at = 0;
    for (const CChunk* chunk = row.first; chunk && at < row.size; chunk = chunk->next) {
        const size_t count = std::min(sizeof(chunk->bytes), row.size - at);
        std::memcpy(store.scratch + at, chunk->bytes, count);
        at += count;
    }
    if (at != row.size)
        return false;
    const unsigned char* in = store.scratch;
    const unsigned char* end = store.scratch + row.size;
    for (size_t i = 0; i < store.rowBytes / kBlockBytes && in; ++i)
        in = Unpack(store.kept, in, end, blocks + i * DCTSIZE2);
    return in == end && in;
}

void WriteStore(j_common_ptr cinfo, backing_store_struct* info, void* buffer, long offset, long count)
{
    CCompactStore& store = StoreOf(info);
    if (!Holds(store, offset, count))
        ERREXIT(cinfo, JERR_TFILE_WRITE);
    if (store.whole) {
        std::memcpy(store.whole + offset, buffer, static_cast<size_t>(count));
        return;
    }
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    const size_t first = static_cast<size_t>(offset) / store.rowBytes;
    for (size_t i = 0; i < static_cast<size_t>(count) / store.rowBytes; ++i) {
        if (!WriteRow(store, reinterpret_cast<const JCOEF*>(bytes + i * store.rowBytes), store.rows[first + i]))
            ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 22);
    }
}

void ReadStore(j_common_ptr cinfo, backing_store_struct* info, void* buffer, long offset, long count)
{
    CCompactStore& store = StoreOf(info);
    if (!Holds(store, offset, count))
        ERREXIT(cinfo, JERR_TFILE_READ);
    if (store.whole) {
        std::memcpy(buffer, store.whole + offset, static_cast<size_t>(count));
        return;
    }
    auto* bytes = static_cast<unsigned char*>(buffer);
    const size_t first = static_cast<size_t>(offset) / store.rowBytes;
    for (size_t i = 0; i < static_cast<size_t>(count) / store.rowBytes; ++i) {
        if (!ReadRow(store, store.rows[first + i], reinterpret_cast<JCOEF*>(bytes + i * store.rowBytes)))
            ERREXIT(cinfo, JERR_TFILE_READ);
    }
}

void FreeStore(CCompactStore* store)
{
    if (!store)
        return;
    GiveArenaBlock(store->whole);
    FreeRoom(store->room);
    std::free(store->rows);
    std::free(store);
}

void CloseStore(j_common_ptr, backing_store_struct* info)
{
    FreeStore(&StoreOf(info));
    info->store = nullptr;
}

// False when memory is short.
bool AllocateStore(CCompactStore& store, const CArrayShape& shape)
{
    if (store.kept == kAll) {
        store.whole = static_cast<unsigned char*>(TakeArenaBlock(store.bytes));
        return store.whole != nullptr;
    }
    store.rowBytes = shape.blocksPerRow * kBlockBytes;
    store.rows = static_cast<CRecordRow*>(std::calloc(store.bytes / store.rowBytes, sizeof(CRecordRow)));
    store.scratch = TakeRoom(store.room, shape.blocksPerRow * kMaxRecordBytes);
    return store.rows && store.scratch;
}

}  // namespace

bool KeepCoefficientsCompactly(j_decompress_ptr cinfo)
{
    if (!jpeg_has_multiple_scans(cinfo))
        return false;
    for (int i = 0; i < cinfo->num_components; ++i) {
        if (ReadCoefficients(cinfo->comp_info[i].DCT_scaled_size) != kAll) {
            cinfo->client_data = &g_compactTag;
            return true;
        }
    }
    return false;
}

bool KeepsCoefficientsCompactly(j_common_ptr cinfo)
{
    return cinfo->is_decompressor && cinfo->client_data == &g_compactTag;
}

size_t KeptCoefficientBytes(j_decompress_ptr cinfo)
{
    if (!jpeg_has_multiple_scans(cinfo))
        return 0;
    const bool compact = KeepsCoefficientsCompactly(reinterpret_cast<j_common_ptr>(cinfo));
    size_t bytes = 0;
    for (int i = 0; i < cinfo->num_components; ++i) {
        const jpeg_component_info& component = cinfo->comp_info[i];
        const size_t whole = ArrayBytes(component);
        if (!compact) {
            bytes += whole;
            continue;
        }
        const size_t strip = kStripHeights * kStripRows * static_cast<size_t>(component.v_samp_factor);
        bytes += ReadCoefficients(component.DCT_scaled_size) == kAll ? whole
                                                                      : strip * BlocksPerRow(component) * kBlockBytes;
    }
    return bytes;
}

size_t CompactStripBytes(size_t minimumBytes)
{
    return minimumBytes * kStripHeights;
}

void OpenCompactStore(j_common_ptr cinfo, backing_store_struct* info, long bytes)
{
    if (bytes <= 0)
        ERREXIT(cinfo, JERR_TFILE_CREATE);
    auto* store = static_cast<CCompactStore*>(std::calloc(1, sizeof(CCompactStore)));
    if (!store)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 20);
    const CArrayShape shape = ShapeOf(cinfo, bytes);
    store->bytes = static_cast<size_t>(bytes);
    store->kept = shape.kept;
    if (!AllocateStore(*store, shape)) {
        FreeStore(store);
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 21);
    }
    info->read = &ReadStore;
    info->write = &WriteStore;
    info->close = &CloseStore;
    info->store = store;
}
