#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace archive_test {

// Archives whose entries expand far beyond their bytes on disk, made by the
// tests as they run: zeros deflated as one block of a mebibyte repeated, so
// that a gibibyte takes about a megabyte and no time to make.

constexpr uint64_t kMiB = 1024 * 1024;

// A raw deflate stream and what it inflates to.
struct CDeflated
{
    std::string bytes;
    uint32_t crc = 0;
    uint64_t size = 0;
};

// The head (a signature a decoder claims, say), then mebibytes of zeros,
// deflated.
CDeflated DeflatedZeros(uint64_t mebibytes, const std::string& head = {});

struct CZipEntry
{
    std::string name;
    CDeflated data;
    // The size the archive's headers give, true or not.
    uint32_t statedSize = 0;
    // Flagged as encrypted: reading it would ask for a password.
    bool encrypted = false;
    // Its name flagged as UTF-8, whatever its bytes are.
    bool utf8Name = false;
};

// A zip file of deflated entries.
std::string ZipArchive(const std::vector<CZipEntry>& entries);

// A gzip file holding one file of the name; its trailer states statedSize
// (the true size modulo 4 GiB, or not).
std::string GzipFile(const std::string& name, const CDeflated& data, uint32_t statedSize);

// The process's largest working set so far (under Wine its private bytes
// leave out large blocks).
uint64_t PeakWorkingSet();
// Its working set now.
uint64_t WorkingSet();

}  // namespace archive_test
