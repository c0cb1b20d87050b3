/*
 * Tests the packaged zip as a user would receive it: unpacks it into a temporary folder, then
 * checks its files, its link to the separate debug file, and that the program starts and closes.
 * Each test gets its own fixture, and so its own unpacked copy, and calls Unzip before anything
 * else. The debug link test parses the executable's section table itself and compares the stored
 * checksum with one computed from the debug file.
 */
#include "ProgramTestFolders.h"
#include "support/PngWriter.h"
#include "support/RunDrive.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace fvt_program_test;

// Unpacks every entry of the zip file below folder.
void Unzip(const std::wstring& zipFile, const std::filesystem::path& folder)
{
    // The zip source reads from this string without copying it (the 0 below means it does not free
    // it either), so the string must outlive the archive. Being declared first, it is destroyed
    // last.
    const std::string bytes = ReadBytes(zipFile);
    ASSERT_FALSE(bytes.empty()) << "no zip file: scripts/package makes it";
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    ASSERT_NE(nullptr, source);
    // zip_discard closes the archive without writing anything back, which is all a read-only one
    // needs.
    const std::unique_ptr<zip_t, decltype(&zip_discard)> archive(zip_open_from_source(source, ZIP_RDONLY, &error),
                                                                   &zip_discard);
    ASSERT_NE(nullptr, archive) << zip_error_strerror(&error);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        ASSERT_EQ(0, zip_stat_index(archive.get(), i, 0, &stat));
        const std::string name = stat.name;
        // Names ending in a slash are folders and hold no data. Skipping them means Unzip makes no
        // folders itself and leaves that to WriteBytes.
        if (name.back() == '/')
            continue;
        std::string entry(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive.get(), i, 0);
        ASSERT_NE(nullptr, file) << name;
        // A short read or an error (-1) differs from the uncompressed size and is reported, but
        // the remaining entries are still unpacked.
        EXPECT_EQ(static_cast<zip_int64_t>(stat.size), zip_fread(file, entry.data(), stat.size)) << name;
        zip_fclose(file);
        WriteBytes((folder / name).wstring(), entry);
    }
}

struct CSection
{
    std::string name;
    // The section's raw data as stored in the file. It can be longer than the content, because the
    // stored size is rounded up to the file alignment.
    std::string bytes;
};

// Copies a plain struct out of the file's bytes; memcpy is used because the offset need not be
// aligned for T. Reading past the end throws, which fails the test.
template <class T>
T ReadAt(const std::string& bytes, size_t at)
{
    // Written as a subtraction, since at + sizeof(T) could wrap around for a huge offset. The
    // first test keeps the subtraction itself from going below zero.
    if (at > bytes.size() || bytes.size() - at < sizeof(T))
        throw std::out_of_range("past the end of the file");
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

// The sections of a PE file; names longer than eight characters ("/4")
// are looked up in its COFF string table.
std::vector<CSection> Sections(const std::string& pe)
{
    const auto dos = ReadAt<IMAGE_DOS_HEADER>(pe, 0);
    // The DWORD skipped here is the PE signature that stands before the file header.
    const auto file = ReadAt<IMAGE_FILE_HEADER>(pe, dos.e_lfanew + sizeof(DWORD));
    // The string table follows the symbol table directly. The count is widened first so that the
    // product cannot overflow 32 bits.
    const size_t strings = file.PointerToSymbolTable + size_t{file.NumberOfSymbols} * IMAGE_SIZEOF_SYMBOL;
    // The section headers begin where the optional header ends, and its length is taken from the
    // file header, not assumed.
    size_t at = dos.e_lfanew + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) + file.SizeOfOptionalHeader;
    std::vector<CSection> sections;
    for (WORD i = 0; i < file.NumberOfSections; ++i, at += sizeof(IMAGE_SECTION_HEADER)) {
        const auto header = ReadAt<IMAGE_SECTION_HEADER>(pe, at);
        const auto* shortName = reinterpret_cast<const char*>(header.Name);
        // A name of exactly eight characters has no terminating zero, hence the bounded length.
        std::string name(shortName, strnlen(shortName, IMAGE_SIZEOF_SHORT_NAME));
        // "/4" means offset 4 in the string table, the first possible one because the table opens
        // with its own four-byte size. c_str() cuts the rest of the file off at the name's
        // terminating zero.
        if (name.size() > 1 && name[0] == '/')
            name = pe.substr(strings + std::stoul(name.substr(1))).c_str();
        sections.push_back({name, pe.substr(header.PointerToRawData, header.SizeOfRawData)});
    }
    return sections;
}

// The CRC-32 a debug link holds of the file it names.
uLong FileCrc(const std::wstring& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::vector<char> chunk(1 << 20);
    uLong crc = crc32(0, nullptr, 0);
    // The last read usually comes up short and fails, but gcount still holds what it got. A file
    // of 2.5 MiB gives two full chunks, then a failed read with half a chunk, then one with
    // nothing, which ends the loop. A file that cannot be opened gives the starting value.
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)
        crc = crc32(crc, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(in.gcount()));
    return crc;
}

// The program data folder is the prefix's: emptied before and after.
class Package : public ::testing::Test
{
protected:
    void SetUp() override { EmptyDataFolder(); }
    void TearDown() override { EmptyDataFolder(); }

    // Must stay before m_program, which is initialised from it.
    const fvt_test::CTempDir m_unzipped;
    const std::filesystem::path m_program = m_unzipped.Path() / L"Fotiva-x64";
};

TEST_F(Package, HoldsTheProgramItsLibraryItsReadmeAndTheLicences)
{
    // An ASSERT inside Unzip leaves only Unzip; this wrapper makes its failure end the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(Unzip(WindowsPathOf(FOTIVA_PACKAGE_ZIP), m_unzipped.Path()));
    for (const wchar_t* file :
         {L"Fotiva64.exe", L"7z.dll", L"README.md", L"licenses\\SOURCES.txt", L"licenses\\libpng\\LICENSE.txt",
          L"licenses\\libjpeg-turbo\\LICENSE.md", L"licenses\\libjpeg-turbo\\README.ijg.txt",
          L"licenses\\libzip\\LICENSE.txt", L"licenses\\zlib\\copyright.txt", L"licenses\\Boost\\LICENSE_1_0.txt",
          L"licenses\\7-Zip\\License.txt", L"licenses\\7-Zip\\copying.txt", L"licenses\\mingw-w64\\copyright.txt"}) {
        EXPECT_FALSE(ReadBytes((m_program / file).wstring()).empty()) << std::filesystem::path(file).string();
    }
    // The Help menu opens the user's guide, not the developers' README.
    EXPECT_EQ(ReadBytes(WindowsPathOf(FOTIVA_USER_GUIDE)), ReadBytes((m_program / L"README.md").wstring()));
}

// The debug information is beside the zip, where the program's debug link
// finds it once it is put beside the program: named by the link, with the
// link's checksum.
TEST_F(Package, TheProgramLinksTheDebugFileBesideTheZipAndHasNoDebugSections)
{
    ASSERT_NO_FATAL_FAILURE(Unzip(WindowsPathOf(FOTIVA_PACKAGE_ZIP), m_unzipped.Path()));
    const std::string program = ReadBytes((m_program / L"Fotiva64.exe").wstring());
    ASSERT_FALSE(program.empty());
    std::string link;
    for (const CSection& section : Sections(program)) {
        // rfind with position 0 tests for a prefix, so ".debug_info" fails here while
        // ".gnu_debuglink" passes.
        EXPECT_NE(0u, section.name.rfind(".debug", 0)) << section.name;
        if (section.name == ".gnu_debuglink")
            link = section.bytes;
    }
    ASSERT_FALSE(link.empty()) << "no debug link";
    const std::string name = link.c_str();
    EXPECT_EQ("Fotiva64.exe.debug", name);
    // The checksum follows the name and its terminating zero, at the next multiple of four. The
    // name has 18 characters, so it ends at 19 and the checksum starts at (18 + 4) & ~3 = 20.
    const size_t crcAt = (name.size() + 4) & ~size_t{3};
    ASSERT_GE(link.size(), crcAt + 4);
    uint32_t crc = 0;
    std::memcpy(&crc, link.data() + crcAt, 4);
    EXPECT_EQ(crc, FileCrc(WindowsPathOf(FOTIVA_PACKAGE_DEBUG)));
}

// Started from the unzipped folder as a user starts it, on a folder of
// pictures, and closed as a user closes it.
TEST_F(Package, TheUnzippedProgramShowsAFolderAndEndsWhenClosed)
{
    ASSERT_NO_FATAL_FAILURE(Unzip(WindowsPathOf(FOTIVA_PACKAGE_ZIP), m_unzipped.Path()));
    const fvt_test::CTempDir pictures;
    pictures.WriteFile(L"1.png", fvt_test::WritePng({fvt_test::SolidFrame(320, 240, 0xFFD03030)}));
    // A folder of its own, so that the saved picture does not turn up among the pictures being
    // shown.
    const fvt_test::CTempDir output;

    const fvt_test::CDriveResult result = fvt_test::DriveViewer(
        {(m_program / L"Fotiva64.exe").wstring(), {pictures.Path().wstring()}, std::nullopt}, output / L"frame.png");

    ASSERT_TRUE(result.frameShown);
    EXPECT_TRUE(result.titleNamesFolder) << std::string(result.title.begin(), result.title.end());
    EXPECT_TRUE(result.viewSettled);
    EXPECT_EQ(1u, result.exitCode);
    // SetUp emptied the data folder, so a settings file there was written by this run.
    EXPECT_TRUE(FileExists(SettingFilePath()));
}

}  // namespace
