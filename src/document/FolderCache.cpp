/*
 * Picks the item that stands for a folder and remembers the choice by folder, so that an unchanged
 * folder need not be listed again. A lookup first tries the remembered entry, which holds while
 * its time equals the folder's; failing that, the folder is listed, sorted and filtered, and a new
 * entry stored. A choice that is itself a folder is searched in turn, down to a depth limit. The
 * map of entries is reached under the application's critical section, while shell and archiver
 * work runs outside it. Load replaces the map from an XML file, and notes a file that Save must
 * set aside before writing there.
 */
#include "document/FolderCache.h"

#include "archive/ArchiverManager.h"
#include "foundation/AppInfo.h"
#include "foundation/DateTime.h"
#include "foundation/ErrorGuard.h"
#include "foundation/Lock.h"
#include "foundation/Path.h"
#include "foundation/Terminable.h"
#include "foundation/TempFileWrite.h"
#include "resources/strings/archive.h"
#include "resources/strings/document.h"
#include "settings/ListElements.h"
#include "settings/SettingFile.h"
#include "settings/XmlDocument.h"
#include "settings/XmlExchange.h"
#include "settings/XmlValues.h"
#include "shell/ShellFolder.h"
#include "shell/ShellPath.h"

#include <shlwapi.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iterator>
#include <vector>

namespace fvt {

namespace {

// Must stay equal to the root element in kTemplate: Save selects this name in the freshly parsed
// template, and ReadFile selects it in the loaded file.
constexpr wchar_t kRootName[] = L"FotivaFolderCache";
constexpr wchar_t kTemplate[] =
    L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    L"<FotivaFolderCache xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    L"xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
    L"</FotivaFolderCache>\n";

// An entry takes about 250 bytes: 64 MiB hold a quarter of a million
// folders, more than anyone opens. A larger file is refused unparsed, and
// no more entries than these are read.
constexpr ULONGLONG kMaxFileBytes = 64ull << 20;
constexpr long kMaxEntries = 250000;

CFolderCaches* g_folderCaches = nullptr;  // guarded by GetAppCriticalSection()

// UTC, milliseconds always, the ticks below them only when there are any.
bool FormatFileTime(const FILETIME& time, std::wstring& text)
{
    CPreciseSystemTime st;
    if (!st.FromFileTime(time))
        return false;
    // A four-digit year gives 23 characters up to the milliseconds, and the remainder adds four
    // more, so 40 leaves room for the terminator.
    wchar_t buffer[40];
    int length = std::swprintf(buffer, std::size(buffer), L"%04u-%02u-%02uT%02u:%02u:%02u.%03u", st.wYear,
                               st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
    // Padded to four digits because a millisecond has 10,000 ticks of 100 ns: 120 ms and 5 ticks
    // give ".1200005". Without the zeros it would read ".1205", which is another time.
    if (st.wRemainder != 0)
        length += std::swprintf(buffer + length, std::size(buffer) - length, L"%04u", st.wRemainder);
    text.assign(buffer, static_cast<size_t>(length));
    text += L'Z';
    return true;
}

// The time of a value's "UpdateTime" text; a text that is no time, or no
// file time, fails naming the element.
FILETIME ParseUpdateTime(IXMLDOMNode* value, const std::wstring& text)
{
    CSimpleErr err;
    CPreciseSystemTime st;
    FILETIME time{};
    if (!ParseDateTime(text, st))
        SetXmlValueError(err, IDS_FAILED_PARSE_TIME_XML_NODE, text, value, L"UpdateTime");
    else if (!st.ToFileTime(time))
        err.Set(IDS_FAILED_PARSE_FILE_TIME_XML_NODE);
    // Both failures above only fill err, so this one test turns either into the exception that the
    // exchange expects from its parser.
    if (err.m_id != 0)
        throw my::CException(err);
    return time;
}

// The formatter handed to the exchange returns nothing but the text, so a time that cannot be
// converted has to leave as an exception.
std::wstring FormatUpdateTime(const FILETIME& time)
{
    std::wstring text;
    if (!FormatFileTime(time, text))
        throw my::CException(IDS_FAILED_APPEND_FILE_TIME);
    return text;
}

// The fields of an entry's value, each through the entry's setter, for
// either side of the exchange.
template <class Io, class Entry>
bool ExchangeEntryValue(Io& io, IXMLDOMNode* value, Entry& entry)
{
    const auto parseTime = [value](const std::wstring& text) { return ParseUpdateTime(value, text); };
    // The chain stops at the first field that fails, so true means that all four fields went
    // through. Reading and writing share this one list, which keeps the element names the same on
    // both sides.
    return io.Via(entry, &CFolderCache::GetArchiverName, &CFolderCache::SetArchiverName,
                  [&](std::wstring& name) { return io.Text(value, L"ArchiverName", name); }) &&
           io.Via(entry, &CFolderCache::GetFirstName, &CFolderCache::SetFirstName,
                  [&](std::wstring& name) { return io.Text(value, L"FirstName", name); }) &&
           io.Via(entry, &CFolderCache::GetFileCount, &CFolderCache::SetFileCount,
                  [&](int& count) { return io.Int(value, L"FileCount", count); }) &&
           io.Via(entry, &CFolderCache::GetUpdateTime, &CFolderCache::SetUpdateTime, [&](FILETIME& time) {
               return io.Coded(value, L"UpdateTime", time, FormatUpdateTime, parseTime);
           });
}

bool ReadEntry(CSimpleErr& err, IXMLDOMNode* value, CFolderCache& entry)
{
    CXmlIn in{err};
    return ExchangeEntryValue(in, value, entry);
}

bool WriteEntry(CXmlDocument& doc, IXMLDOMNode* list, const std::wstring& key, const CFolderCache& entry)
{
    CXmlOut out{doc};
    CXmlNodePtr element;
    CXmlNodePtr value;
    // The element joins the list last, after its key and value are complete, so a failure on the
    // way leaves no half-built entry in the list.
    return doc.CreateElement(L"FolderCache", element) && doc.AppendTextElement(element, L"key", key) &&
           doc.CreateElement(L"value", value) && ExchangeEntryValue(out, value, entry) &&
           doc.AppendChild(element, value) && doc.AppendChild(list, element);
}

void WriteIndent(std::wostream& out, int indent, const wchar_t* label)
{
    // An indent of 2 gives 8 spaces. A negative one counts as 0; cast to size_t unclamped, it
    // would ask for an enormous string.
    out << std::wstring(static_cast<size_t>(std::max(indent, 0)) * 4, L' ');
    if (label)
        out << L'[' << label << L"] ";
}

// An empty first path matches nothing. Save relies on this: an empty m_unreadablePath means that
// there is no file to set aside.
bool IsSamePathName(const std::wstring& a, const std::wstring& b)
{
    return !a.empty() && IsSamePathNoCase(a, b);
}

}  // namespace

void CFolderCache::Dump(std::wostream& out, int indent, const wchar_t* label) const
{
    WriteIndent(out, indent, label);
    out << L'[' << m_archiverName << L"], " << m_firstName << L" (" << m_fileCount << L"), "
        << m_updateTime.dwHighDateTime << L'-' << m_updateTime.dwLowDateTime;
}

CFolderCaches::CFolderCaches()
{
    CNamedLock lock(&GetAppCriticalSection());
    // The first instance becomes the process-wide one; a later one works on its own map but is not
    // published.
    if (!g_folderCaches)
        g_folderCaches = this;
}

CFolderCaches::~CFolderCaches()
{
    CNamedLock lock(&GetAppCriticalSection());
    // An instance that was never published must not clear the pointer of the one that was.
    if (g_folderCaches == this)
        g_folderCaches = nullptr;
}

CFolderCaches* GetFolderCaches()
{
    // The lock covers the reading of the pointer only, so the object has to outlive whatever the
    // caller does with it.
    CNamedLock lock(&GetAppCriticalSection());
    return g_folderCaches;
}

std::wstring CFolderCaches::MakeKey(const CFileItem& folder)
{
    // Lookup, storing and Remove all take their keys from here, so they agree on the form. It asks
    // the shell, so call it before taking the lock.
    return IDListToShellPath(folder.GetIDList(), SHGDN_INFOLDER | SHGDN_FORPARSING);
}

std::wstring CFolderCaches::GetFileName()
{
    return AppInfo::MakeConfigFileName(L"FolderCache");
}

std::shared_ptr<CFileItem> CFolderCaches::GetFirstItem(const CFileItem& folder, int* fileCount,
                                                       const CSearchTexts& titleFilters, const CTerminable* canceller)
{
    return FindFirstItem(folder, fileCount, titleFilters, canceller, 0);
}

std::shared_ptr<CFileItem> CFolderCaches::FindFirstItem(const CFileItem& folder, int* fileCount,
                                                        const CSearchTexts& titleFilters,
                                                        const CTerminable* canceller, int depth)
{
    // Set before anything can throw, so a failed or cancelled search leaves 0 and not the caller's
    // old value.
    if (fileCount)
        *fileCount = 0;
    // Ends a chain of folders whose first item is again a folder; such a chain is reported like an
    // empty folder.
    if (depth >= kMaxDepth)
        throw my::CException(IDS_EMPTY_FOLDER);
    CheckCancelled(canceller);
    const std::wstring key = MakeKey(folder);
    std::shared_ptr<CFileItem> item;
    const CFolderCachePtr entry = Find(key);
    // The times must be equal; a newer entry is not enough. A folder whose time went backwards, as
    // after a restore, is therefore listed again too.
    if (entry && CompareFileTimeZeroFirst(entry->GetUpdateTime(), folder.GetTime()) == 0) {
        item = FromEntry(folder, *entry, canceller);
        if (item && fileCount)
            *fileCount = entry->GetFileCount();
    }
    // Reached with no entry, with an outdated one, or when the entry gave no item. The listing
    // stores a fresh entry under the same key.
    if (!item)
        item = FromListing(key, folder, fileCount, titleFilters, canceller);
    if (!item->IsFolder())
        return item;
    // The count belongs to the folder first asked about, so the deeper search gets null. A folder
    // is chosen only where there are no files, so the caller keeps 0.
    return FindFirstItem(*item, nullptr, titleFilters, canceller, depth + 1);
}

// Null when the recorded archiver is gone (a format of a library no longer
// loaded): the folder is then listed again.
std::shared_ptr<CFileItem> CFolderCaches::FromEntry(const CFileItem& folder, const CFolderCache& entry,
                                                    const CTerminable* canceller)
{
    CheckCancelled(canceller);
    const std::shared_ptr<CArchiver> archiver =
        CArchiverManager::GetInstance().CreateArchiver(entry.GetArchiverName(), canceller);
    if (!archiver)
        return nullptr;
    CheckCancelled(canceller);
    archiver->Open(folder.GetIDList());
    std::shared_ptr<CFileItem> item;
    CheckCancelled(canceller);
    // Asks for the one recorded name instead of listing everything, which is what the entry saves.
    // If item is still null afterwards, FindFirstItem falls back to the listing.
    archiver->GetItem(item, entry.GetFirstName());
    archiver->Close();
    return item;
}

std::shared_ptr<CFileItem> CFolderCaches::FromListing(const std::wstring& key, const CFileItem& folder, int* fileCount,
                                                      const CSearchTexts& titleFilters, const CTerminable* canceller)
{
    CheckCancelled(canceller);
    const std::wstring path = GetPathFromIDListOrThrow(folder.GetIDList());
    std::wstring extension;
    GetFileExt(path, extension);
    const std::shared_ptr<CArchiver> archiver =
        CArchiverManager::GetInstance().CreateArchiver(folder.GetIDList(), path, extension, canceller);
    if (!archiver)
        throw my::CException(IDS_UNKNOWN_ARCHIVE_TYPE, path);
    CFileItemList items;
    CheckCancelled(canceller);
    archiver->Open(folder.GetIDList());
    CheckCancelled(canceller);
    archiver->GetItems(items);
    archiver->Close();
    // Nothing is stored for an empty folder, so the next request lists it again.
    if (items.empty())
        throw my::CException(IDS_EMPTY_FOLDER);

    // A stable sort stays in bounds even when the shell cannot order two items.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a->Compare(*b) < 0; });
    // Copying keeps the sorted order, so files[0] is the first file even when folders sort ahead
    // of it.
    CFileItemList files;
    std::copy_if(items.begin(), items.end(), std::back_inserter(files), [](const auto& item) {
        return !item->IsFolder();
    });
    // With folders only, the first one is recorded with a count of 0 and returned, and
    // FindFirstItem goes on inside it. The caller's count stays at the 0 set there.
    if (files.empty()) {
        Put(key, *items.front(), folder.GetTime(), 0);
        return items.front();
    }
    std::vector<std::wstring> names;
    names.reserve(files.size());
    for (const auto& file : files)
        names.push_back(file->GetItemName());
    // names runs parallel to files, so an index found among the names picks the matching item.
    // Both must be built in the same order.
    const std::shared_ptr<CFileItem>& chosen = files[static_cast<size_t>(titleFilters.FindFirst(names, 0))];
    const int count = static_cast<int>(std::min<size_t>(files.size(), INT_MAX));
    // Stores the folder's own time, not the chosen file's, because that is what the next lookup
    // compares.
    Put(key, *chosen, folder.GetTime(), count);
    if (fileCount)
        *fileCount = count;
    return chosen;
}

void CFolderCaches::Put(const std::wstring& key, const CFileItem& chosen, const FILETIME& folderTime, int fileCount)
{
    // A new object replaces the old entry instead of changing it in place. Find and Save hand
    // entries on beyond the lock, and their holders go on reading the old values undisturbed.
    auto entry = std::make_shared<CFolderCache>();
    // The link factory goes first when the item has one. Its name is what FromEntry later passes
    // to CreateArchiver to open the folder again.
    const auto& factory = chosen.GetLinkFactory() ? chosen.GetLinkFactory() : chosen.GetFactory();
    if (factory)
        entry->SetArchiverName(factory->GetName());
    entry->SetFirstName(chosen.GetItemName());
    entry->SetFileCount(fileCount);
    entry->SetUpdateTime(folderTime);
    CNamedLock lock(&GetAppCriticalSection());
    m_caches[key] = std::move(entry);
}

void CFolderCaches::Remove(const CTargets& targets)
{
    // Keys first: making one asks the shell, which must not run under the lock.
    std::vector<std::wstring> keys;
    for (const CTargetPtr& target : targets) {
        if (target && target->m_item && target->m_item->IsFolder()) {
            // The error is local and dropped on purpose: a folder whose key cannot be made is
            // passed over, and the remaining targets still lose their entries.
            CSimpleErr err;
            InvokeCapturingError(err, [&] { keys.push_back(MakeKey(*target->m_item)); });
        }
    }
    CNamedLock lock(&GetAppCriticalSection());
    for (const std::wstring& key : keys)
        m_caches.erase(key);
}

CFolderCachePtr CFolderCaches::Find(const std::wstring& key) const
{
    CNamedLock lock(&GetAppCriticalSection());
    const auto found = m_caches.find(key);
    // Returns a shared pointer, so the entry stays alive for the caller even if Remove or Put
    // takes it out of the map meanwhile.
    return found == m_caches.end() ? nullptr : found->second;
}

size_t CFolderCaches::GetCount() const
{
    CNamedLock lock(&GetAppCriticalSection());
    return m_caches.size();
}

bool CFolderCaches::ReadFile(CXmlDocument& doc, const std::wstring& path, DWORD& version)
{
    CSimpleErr& err = doc.m_err;
    CXmlNodePtr root;
    CXmlNodeListPtr list;
    long count = 0;
    // A failure in any of these steps returns before the map is touched, so the entries in memory
    // stay as they were.
    if (!doc.Load(path, kMaxFileBytes) || !doc.SelectNode(kRootName, root) ||
        !ReadXmlVersion(err, root, L"Version", version) ||
        !SelectXmlChildren(err, root, L"FolderCaches/FolderCache", list) || !GetXmlNodeCount(err, list, count))
        return false;
    count = ClipXmlListCount(count, kMaxEntries, root);
    // Filled apart and moved in at the end, so the lock is held for the exchange alone and other
    // threads never see a partly read map.
    std::map<std::wstring, CFolderCachePtr> caches;
    ReadListItems(err, list, count, [&caches](CSimpleErr& itemErr, IXMLDOMNode* element) {
        std::wstring key;
        CXmlNodePtr value;
        auto entry = std::make_shared<CFolderCache>();
        if (!ReadXmlText(itemErr, element, L"key", key) || !SelectXmlChild(itemErr, element, L"value", value) ||
            !ReadEntry(itemErr, value, *entry))
            return false;
        // When a key occurs twice in the file, the later entry wins.
        caches[key] = std::move(entry);
        return true;
    });
    CNamedLock lock(&GetAppCriticalSection());
    // The good entries are already in place here, even when the result is false because others
    // failed.
    m_caches = std::move(caches);
    // Entries that could not be read were skipped and reported.
    return err.m_id == 0;
}

bool CFolderCaches::Load(CXmlDocument& doc, const std::wstring& path, DWORD& version)
{
    bool read = false;
    // Whatever goes wrong, the failure is recorded below, so that the
    // unreadable file is not replaced by what little was read.
    try {
        read = ReadFile(doc, path, version);
    } catch (...) {
        CaptureCurrentException(doc.m_err);
    }
    // A file that is not there holds nothing to keep; a newer version's file
    // is kept like an unreadable one: this version would write it in its own
    // format.
    if ((read && version <= kFileVersion) || !::PathFileExistsW(path.c_str()))
        m_unreadablePath.clear();
    else
        m_unreadablePath = path;
    // A newer version's file can give true here with its entries in use, while m_unreadablePath
    // still names it so that Save sets it aside first.
    return read;
}

bool CFolderCaches::Save(CXmlDocument& doc, const std::wstring& path)
{
    // Copies the map of pointers under the lock, so that building and writing the XML does not
    // hold up the lookups of other threads.
    std::map<std::wstring, CFolderCachePtr> caches;
    {
        CNamedLock lock(&GetAppCriticalSection());
        caches = m_caches;
    }
    // An empty file holds nothing to keep: it is written over, else every
    // start would ask about it again.
    if (IsSamePathName(m_unreadablePath, path) && FileHoldsBytes(path)) {
        // Nothing new to store: the file stays as it is.
        if (caches.empty())
            return true;
        InvokeCapturingError(doc.m_err, [&path] { KeepFileAsideOrThrow(path); });
        // On failure the mark stays and nothing is written, so the old file is left alone and the
        // next Save tries again.
        if (doc.m_err.m_id != 0)
            return false;
        // From here on the path is free for this version's own file, and later saves write it
        // without setting anything aside.
        m_unreadablePath.clear();
    }
    CXmlNodePtr root;
    CXmlNodePtr list;
    if (!doc.LoadXml(kTemplate) || !doc.SelectNode(kRootName, root) ||
        !doc.AppendVersion(root, L"Version", kFileVersion) || !doc.CreateElement(L"FolderCaches", list) ||
        !doc.AppendChild(root, list))
        return false;
    // The map yields the entries in key order, so the same contents give the same sequence in the
    // file. One failed entry gives up the whole save before doc.Save, leaving the file on disk
    // untouched.
    for (const auto& [key, entry] : caches) {
        if (!WriteEntry(doc, list, key, *entry))
            return false;
    }
    return doc.Save(path);
}

void CFolderCaches::Dump(std::wostream& out, int indent, const wchar_t* label) const
{
    WriteIndent(out, indent, label);
    out << L" {\n";
    // Held through the whole walk, since a Put or Remove on another thread could otherwise
    // invalidate the iterator.
    CNamedLock lock(&GetAppCriticalSection());
    for (const auto& [key, entry] : m_caches) {
        out << key << L" -> ";
        entry->Dump(out, 0, nullptr);
        out << L'\n';
    }
    out << L"}";
}

}  // namespace fvt
