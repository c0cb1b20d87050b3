/*
 * Builds zip and gzip files in memory whose content is mostly zeros, and reads the process's
 * working set so that a test can bound what expanding them costs. An optional head and one
 * mebibyte are compressed once; the compressed block is then repeated and its checksum combined,
 * so the expanded data is never held whole. The result is wrapped in hand-written zip or gzip
 * headers. Stated sizes come from the caller and are not compared with the data, so a header can
 * disagree with its content.
 */
#include "BombArchives.h"

#include <psapi.h>
#include <zlib.h>

#include <stdexcept>

namespace archive_test {

namespace {

// Little-endian fields of the file formats.
void Put16(std::string& out, uint32_t value)
{
    // Only the low 16 bits are written: 0x12345 gives the bytes 45 23.
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// The low half goes first, so 0x04034B50 is written as 50 4B 03 04.
void Put32(std::string& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A block flushed in full refers to nothing before it and ends on a byte
// boundary, so copies of it follow one another as one stream.
std::string Deflate(z_stream& stream, std::string bytes, int flush)
{
    std::string out(bytes.size() / 2 + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, flush) == Z_STREAM_ERROR || stream.avail_in != 0)
        throw std::runtime_error("deflate failed");
    // What is left of avail_out was never written, so the difference is the compressed length.
    out.resize(out.size() - stream.avail_out);
    return out;
}

PROCESS_MEMORY_COUNTERS MemoryCounters()
{
    PROCESS_MEMORY_COUNTERS counters{};
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters)))
        throw std::runtime_error("no memory counters");
    return counters;
}

}  // namespace

CDeflated DeflatedZeros(uint64_t mebibytes, const std::string& head)
{
    z_stream stream{};
    // Negative window bits select raw deflate, without zlib's own header and trailer, since zip
    // and gzip supply theirs.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    const std::string zeros(kMiB, '\0');
    CDeflated deflated;
    // The three calls share one stream and depend on this order: the flush after the head clears
    // the history, so that the block of zeros cannot refer back to it.
    deflated.bytes = Deflate(stream, head, Z_FULL_FLUSH);
    const std::string block = Deflate(stream, zeros, Z_FULL_FLUSH);
    // With no input left, this yields just the closing block, which is appended once after the
    // last copy.
    const std::string end = Deflate(stream, {}, Z_FINISH);
    deflateEnd(&stream);

    const uLong blockCrc = crc32(0, reinterpret_cast<const Bytef*>(zeros.data()), kMiB);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(head.data()), static_cast<uInt>(head.size()));
    deflated.bytes.reserve(deflated.bytes.size() + block.size() * mebibytes + end.size());
    for (uint64_t i = 0; i < mebibytes; ++i) {
        deflated.bytes += block;
        // Works from the two checksums and the second length alone, so the repeated zeros are not
        // read again.
        crc = crc32_combine(crc, blockCrc, static_cast<z_off_t>(kMiB));
    }
    deflated.bytes += end;
    deflated.crc = static_cast<uint32_t>(crc);
    deflated.size = head.size() + mebibytes * kMiB;
    return deflated;
}

// Local headers and data go into the file while the central directory grows beside it, because the
// directory follows the entries and records their offsets. An empty list gives the 22-byte end
// record alone.
std::string ZipArchive(const std::vector<CZipEntry>& entries)
{
    constexpr uint32_t kDeflate = 8;
    constexpr uint32_t kVersion = 20;
    std::string file;
    std::string directory;
    for (const CZipEntry& entry : entries) {
        const uint32_t offset = static_cast<uint32_t>(file.size());
        // The encrypted flag is a mark only; the data is stored as it was passed in.
        const uint32_t flags = (entry.encrypted ? 1 : 0) | (entry.utf8Name ? 0x800 : 0);
        // Shared by both headers from the version needed on.
        std::string common;
        Put16(common, kVersion);
        Put16(common, flags);
        Put16(common, kDeflate);
        Put32(common, 0);  // time and date
        Put32(common, entry.data.crc);
        Put32(common, static_cast<uint32_t>(entry.data.bytes.size()));
        Put32(common, entry.statedSize);
        Put16(common, static_cast<uint32_t>(entry.name.size()));
        Put16(common, 0);  // extra field

        Put32(file, 0x04034B50);
        file += common + entry.name + entry.data.bytes;

        Put32(directory, 0x02014B50);
        Put16(directory, kVersion);
        directory += common;
        Put16(directory, 0);  // comment
        Put16(directory, 0);  // disk
        Put16(directory, 0);  // internal attributes
        Put32(directory, 0);  // external attributes
        Put32(directory, offset);
        directory += entry.name;
    }
    // Taken before the directory is appended, when the file's size is still the directory's start.
    const uint32_t directoryOffset = static_cast<uint32_t>(file.size());
    file += directory;
    Put32(file, 0x06054B50);
    Put32(file, 0);  // disks
    Put16(file, static_cast<uint32_t>(entries.size()));
    Put16(file, static_cast<uint32_t>(entries.size()));
    Put32(file, static_cast<uint32_t>(directory.size()));
    Put32(file, directoryOffset);
    Put16(file, 0);  // comment
    return file;
}

std::string GzipFile(const std::string& name, const CDeflated& data, uint32_t statedSize)
{
    // Says that a name ending in a zero byte follows the ten fixed header bytes.
    constexpr char kNameFlag = 8;
    std::string file("\x1F\x8B\x08", 3);
    file += kNameFlag;
    Put32(file, 0);  // time
    file += '\0';    // extra flags
    file += '\xFF';  // system unknown
    file += name;
    file += '\0';
    file += data.bytes;
    Put32(file, data.crc);
    Put32(file, statedSize);
    return file;
}

uint64_t PeakWorkingSet()
{
    return MemoryCounters().PeakWorkingSetSize;
}

uint64_t WorkingSet()
{
    return MemoryCounters().WorkingSetSize;
}

}  // namespace archive_test
