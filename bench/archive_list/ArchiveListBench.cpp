// Makes a folder of many small files, lists it through the folder archiver
// as the listing task does, and prints how long each listing takes: once on
// the calling thread and once with a canceller (the file opens then run on
// one cancellable worker).
// For reference it also times opening every file through its own cancellable
// worker thread, the cost the folder archiver avoids (up to 10,000 files).
// Usage: archive_list.exe [FILE_COUNT]

#include "archive/ArchiverDir.h"
#include "archive/ArchiverManager.h"
#include "foundation/Exception.h"
#include "foundation/File.h"
#include "foundation/Terminable.h"
#include "support/Stopwatch.h"

#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

constexpr int kDefaultFileCount = 10000;
constexpr int kRuns = 3;
// Above this many files the thread per file takes minutes and is left out.
constexpr int kMostFilesForWorkers = 10000;

class CNeverTerminated : public CTerminable
{
public:
    bool IsTerminated() const override { return false; }
};

std::wstring FileName(int index)
{
    wchar_t name[32];
    std::swprintf(name, 32, L"img%05d.jpg", index);
    return name;
}

// A fresh folder in the temporary folder with count files of a few bytes.
std::wstring MakeFolder(int count)
{
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"fotiva-archive-list-" + std::to_wstring(::GetCurrentProcessId());
    ::CreateDirectoryW(folder.c_str(), nullptr);
    for (int i = 0; i < count; ++i) {
        const std::wstring path = folder + L"\\" + FileName(i);
        const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        ::WriteFile(file, "bytes", 5, &written, nullptr);
        ::CloseHandle(file);
    }
    return folder;
}

void RemoveFolder(const std::wstring& folder, int count)
{
    for (int i = 0; i < count; ++i)
        ::DeleteFileW((folder + L"\\" + FileName(i)).c_str());
    ::RemoveDirectoryW(folder.c_str());
}

void ListOnce(const CItemIDList& place, const CTerminable* canceller, const wchar_t* label)
{
    const auto archiver = CArchiverManager::GetInstance().CreateArchiver(place, canceller);
    if (!archiver) {
        std::wprintf(L"no archiver for the folder\n");
        return;
    }
    CStopwatch watch;
    archiver->Open(place);
    CFileItemList items;
    archiver->GetItems(items);
    std::wprintf(L"%-22ls %6zu items  %8.3f s\n", label, items.size(), watch.Seconds());
}

void OpenEachOnAWorker(const std::wstring& folder, int count, const CTerminable& canceller)
{
    CStopwatch watch;
    for (int i = 0; i < count; ++i) {
        qzr::CFile file;
        file.Open(folder + L"\\" + FileName(i), &canceller);
    }
    std::wprintf(L"%-22ls %6d files  %8.3f s\n", L"a worker per file", count, watch.Seconds());
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const int count = argc > 1 ? std::max(1, _wtoi(argv[1])) : kDefaultFileCount;
    if (FAILED(::OleInitialize(nullptr)))
        return 2;
    int result = 0;
    std::wprintf(L"making %d files...\n", count);
    const std::wstring folder = MakeFolder(count);
    try {
        CArchiverManager::GetInstance().AddFactory(std::make_shared<CArchiverFactoryDir>(nullptr));
        CItemIDList place;
        place.ParseDisplayNameOrThrow(folder);
        const CNeverTerminated canceller;
        for (int run = 0; run < kRuns; ++run) {
            ListOnce(place, nullptr, L"on the caller's thread");
            ListOnce(place, &canceller, L"with a canceller");
        }
        if (count <= kMostFilesForWorkers)
            OpenEachOnAWorker(folder, count, canceller);
    } catch (const my::CException& e) {
        std::wprintf(L"error %u: %ls\n", e.m_id, e.m_text.c_str());
        result = 1;
    }
    RemoveFolder(folder, count);
    ::OleUninitialize();
    return result;
}
