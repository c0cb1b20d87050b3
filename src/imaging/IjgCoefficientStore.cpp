#include "imaging/IjgCoefficientStore.h"

#include "imaging/DecodeArena.h"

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
constexpr size_t kMaskBytes = sizeof(uint64_t);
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

size_t RecordBytes(uint64_t kept)
{
    if (kept == kAll)
        return kBlockBytes;
    return kMaskBytes + sizeof(JCOEF) * static_cast<size_t>(__builtin_popcountll(kept));
}

// The coefficients kept of an array of bytes: those of the components whose
// arrays are that size (the store is told nothing else).
uint64_t KeptOf(j_common_ptr common, long bytes)
{
    if (!common->is_decompressor)
        return kAll;
    auto cinfo = reinterpret_cast<j_decompress_ptr>(common);
    uint64_t kept = 0;
    for (int i = 0; i < cinfo->num_components; ++i) {
        const jpeg_component_info& component = cinfo->comp_info[i];
        if (ArrayBytes(component) == static_cast<size_t>(bytes))
            kept |= ReadCoefficients(component.DCT_scaled_size);
    }
    return kept ? kept : kAll;
}

struct CCompactStore
{
    unsigned char* records;
    size_t bytes;  // as libjpeg counts them
    // Blocks are stored whole when all are kept, and then bytes of any array.
    uint64_t kept;
    size_t recordBytes;
    int keptCount;
    unsigned char keptAt[DCTSIZE2];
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

void Pack(const CCompactStore& store, const JCOEF* block, unsigned char* record)
{
    const uint64_t nonZero = NonZero(block);
    std::memcpy(record, &nonZero, kMaskBytes);
    unsigned char* values = record + kMaskBytes;
    for (int k = 0; k < store.keptCount; ++k)
        std::memcpy(values + sizeof(JCOEF) * k, block + store.keptAt[k], sizeof(JCOEF));
}

// A coefficient not kept comes back as 1 where it was not zero: its value is
// never read, only whether it is zero.
void Unpack(const CCompactStore& store, const unsigned char* record, JCOEF* block)
{
    std::memset(block, 0, kBlockBytes);
    uint64_t nonZero = 0;
    std::memcpy(&nonZero, record, kMaskBytes);
    const unsigned char* values = record + kMaskBytes;
    for (int k = 0; k < store.keptCount; ++k)
        std::memcpy(block + store.keptAt[k], values + sizeof(JCOEF) * k, sizeof(JCOEF));
    for (uint64_t rest = nonZero & ~store.kept; rest != 0; rest &= rest - 1)
        block[__builtin_ctzll(rest)] = 1;
}

// Whether the range lies in the store and, unless blocks are stored whole,
// covers whole blocks.
bool Holds(const CCompactStore& store, long offset, long count)
{
    if (offset < 0 || count < 0 || static_cast<size_t>(offset) > store.bytes ||
        static_cast<size_t>(count) > store.bytes - static_cast<size_t>(offset))
        return false;
    return store.kept == kAll || (offset % static_cast<long>(kBlockBytes) == 0 && count % static_cast<long>(kBlockBytes) == 0);
}

void WriteStore(j_common_ptr cinfo, backing_store_struct* info, void* buffer, long offset, long count)
{
    const CCompactStore& store = StoreOf(info);
    if (!Holds(store, offset, count))
        ERREXIT(cinfo, JERR_TFILE_WRITE);
    if (store.kept == kAll) {
        std::memcpy(store.records + offset, buffer, static_cast<size_t>(count));
        return;
    }
    const auto* blocks = static_cast<const JCOEF*>(buffer);
    unsigned char* record = store.records + static_cast<size_t>(offset) / kBlockBytes * store.recordBytes;
    for (size_t i = 0; i < static_cast<size_t>(count) / kBlockBytes; ++i, record += store.recordBytes)
        Pack(store, blocks + i * DCTSIZE2, record);
}

void ReadStore(j_common_ptr cinfo, backing_store_struct* info, void* buffer, long offset, long count)
{
    const CCompactStore& store = StoreOf(info);
    if (!Holds(store, offset, count))
        ERREXIT(cinfo, JERR_TFILE_READ);
    if (store.kept == kAll) {
        std::memcpy(buffer, store.records + offset, static_cast<size_t>(count));
        return;
    }
    auto* blocks = static_cast<JCOEF*>(buffer);
    const unsigned char* record = store.records + static_cast<size_t>(offset) / kBlockBytes * store.recordBytes;
    for (size_t i = 0; i < static_cast<size_t>(count) / kBlockBytes; ++i, record += store.recordBytes)
        Unpack(store, record, blocks + i * DCTSIZE2);
}

void CloseStore(j_common_ptr, backing_store_struct* info)
{
    CCompactStore* store = &StoreOf(info);
    GiveArenaBlock(store->records);
    std::free(store);
    info->store = nullptr;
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
        bytes += whole / kBlockBytes * RecordBytes(ReadCoefficients(component.DCT_scaled_size)) +
                 strip * BlocksPerRow(component) * kBlockBytes;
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
    store->bytes = static_cast<size_t>(bytes);
    store->kept = KeptOf(cinfo, bytes);
    store->recordBytes = RecordBytes(store->kept);
    for (int k = 0; k < DCTSIZE2; ++k) {
        if (store->kept != kAll && (store->kept >> k & 1))
            store->keptAt[store->keptCount++] = static_cast<unsigned char>(k);
    }
    const size_t size = store->kept == kAll ? store->bytes : store->bytes / kBlockBytes * store->recordBytes;
    store->records = static_cast<unsigned char*>(TakeArenaBlock(size));
    if (!store->records) {
        std::free(store);
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 21);
    }
    info->read = &ReadStore;
    info->write = &WriteStore;
    info->close = &CloseStore;
    info->store = store;
}
