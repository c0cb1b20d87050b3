// Writes the program's own data files in the temporary folder and prints how
// long loading and saving them takes: "db.dat" with 100,000 and 1,000,000
// records, and a folder cache with 100,000 entries (or FOLDER_COUNT).
// Usage: datafiles.exe [FOLDER_COUNT]

#include "archive/FileItem.h"
#include "document/Database.h"
#include "document/FolderCache.h"
#include "foundation/Exception.h"
#include "settings/XmlDocument.h"
#include "support/Stopwatch.h"

#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr int kDefaultFolderCount = 100000;
constexpr int kRecordCounts[] = {100000, 1000000};

// The process id in the name keeps two runs at the same time from writing over each other's files.
// GetTempPathW ends its path with a backslash, so none is added here.
std::wstring TempPath(const wchar_t* name)
{
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + L"fotiva-datafiles-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + name;
}

// Gives 0 when the attributes can't be read, so a file that isn't there prints as 0 bytes instead
// of stopping the run.
ULONGLONG FileBytes(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The seconds come in as a value, so the caller's watch has been read before the file's size is
// looked up here. 100,000 records in 0.5 s print as 200,000 per second; a time of zero prints a
// rate of 0 instead of dividing by it.
void PrintLine(const wchar_t* what, int count, const std::wstring& path, double seconds)
{
    std::wprintf(L"%-22ls %8d  %10llu bytes  %8.3f s  %10.0f per second\n", what, count, FileBytes(path), seconds,
                 seconds > 0 ? count / seconds : 0.0);
}

// Only Save and Load are timed, not the filling. The filled database lives in a block of its own,
// so it is destroyed before the load starts and the two are not in memory together.
void BenchDatabase(int count)
{
    const std::wstring path = TempPath(L"db.dat");
    {
        fvt::CDatabase db;
        for (int i = 0; i < count; ++i) {
            auto record = std::make_shared<fvt::CData>();
            record->m_size = 1000 + i;
            // The key is the 4 bytes of i and 12 filler letters, 16 bytes in all, and differs for
            // each record. The length is passed because the bytes of i can contain zeros, at which
            // a plain C string would end.
            record->m_key = std::string(reinterpret_cast<const char*>(&i), sizeof(i)) + std::string(12, 'k');
            // The second argument runs from 2 to 8 and starts over: i = 6 gives 8, i = 7 gives 2
            // again.
            db.Set(record, 2 + i % 7);
        }
        const CStopwatch watch;
        db.Save(path);
        PrintLine(L"db.dat save", count, path, watch.Seconds());
    }
    fvt::CDatabase loaded;
    const CStopwatch watch;
    loaded.Load(path);
    // The count is taken from the loaded table, so records missing after the load would show
    // against the save line. The file is deleted only after this, since PrintLine reads its size.
    PrintLine(L"db.dat load", static_cast<int>(loaded.GetTable().size()), path, watch.Seconds());
    ::DeleteFileW(path.c_str());
}

void BenchFolderCache(int count)
{
    const std::wstring path = TempPath(L"FolderCache64.config");
    {
        fvt::CFolderCaches cache;
        CFileItem chosen;
        chosen.SetName(L"IMG_0001.JPG");
        for (int i = 0; i < count; ++i) {
            // The low half of the time moves with i, so neighbouring entries do not repeat one
            // value.
            const FILETIME time{0x12345678u + static_cast<DWORD>(i), 0x01D9A000u};
            cache.Put(L"C:\\Users\\someone\\Pictures\\2024\\folder " + std::to_wstring(i), chosen, time, 1 + i % 500);
        }
        CXmlDocument doc;
        const CStopwatch watch;
        if (!cache.Save(doc, path))
            throw my::CException(doc.m_err);
        PrintLine(L"folder cache save", count, path, watch.Seconds());
    }
    {
        // The parse alone, of which the load's reading of the entries is the rest.
        CXmlDocument parsed;
        const CStopwatch watch;
        if (!parsed.Load(path, ULLONG_MAX))
            throw my::CException(parsed.m_err);
        PrintLine(L"folder cache parse", count, path, watch.Seconds());
    }
    fvt::CFolderCaches loaded;
    CXmlDocument doc;
    DWORD version = 0;
    const CStopwatch watch;
    if (!loaded.Load(doc, path, version))
        throw my::CException(doc.m_err);
    PrintLine(L"folder cache load", static_cast<int>(loaded.GetCount()), path, watch.Seconds());
    ::DeleteFileW(path.c_str());
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // _wtoi gives 0 for text that is not a number, and max raises that, like a negative count, to
    // 1.
    const int folderCount = argc > 1 ? std::max(1, _wtoi(argv[1])) : kDefaultFolderCount;
    if (FAILED(::OleInitialize(nullptr)))
        return 2;
    int result = 0;
    try {
        for (const int count : kRecordCounts)
            BenchDatabase(count);
        BenchFolderCache(folderCount);
    } catch (const my::CException& e) {
        std::wprintf(L"error %u: %ls\n", e.m_id, e.m_text.c_str());
        result = 1;
    }
    ::OleUninitialize();
    return result;
}
