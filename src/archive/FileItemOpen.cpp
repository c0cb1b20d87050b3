/*
 * Turns a listed item into a stream of its bytes. A plain file is read from its resolved path,
 * while a shortcut into an archive first finds the entry and then uses that entry's own
 * OpenStream. An archive entry borrows an open archiver and hands it back after a good read. The
 * canceller is asked between the steps, so a cancelled load stops before the next one.
 */
#include "archive/FileItem.h"

#include "archive/Archiver.h"
#include "archive/ArchiverManager.h"
#include "archive/OpenArchivers.h"
#include "foundation/Exception.h"
#include "foundation/Path.h"
#include "imaging/ImageStream.h"
#include "resources/strings/archive.h"
#include "resources/strings/shell.h"
#include "shell/ShellFolder.h"

// Opening an item's bytes, which for an archive entry or a shortcut into an
// archive goes through an archiver: kept apart from the item, which the
// archivers' interface names.

void CFileItem::OpenStream(ATL::CComPtr<IStream>& stream, ULONGLONG memoryLimit, const CTerminable* canceller) const
{
    CheckCancelled(canceller);
    std::wstring subPath;
    const std::wstring path = ResolvePath(subPath);
    CheckCancelled(canceller);
    // For example, a target of "C:\a.zip" with subPath "img/1.png" goes on to the archiver below.
    if (subPath.empty()) {
        OpenFileStream(stream, path, memoryLimit);
        return;
    }
    // A shortcut to an entry inside an archive.
    std::wstring extension;
    GetFileExt(path, extension);
    CItemIDList archiveList;
    const HRESULT hr = archiveList.ParseDisplayName(path);
    if (FAILED(hr))
        throw my::CException(IDS_FAILED_GET_ID_LIST_FROM_PATH, hr, path);
    CheckCancelled(canceller);
    const std::shared_ptr<CArchiver> archiver =
        CArchiverManager::GetInstance().CreateArchiver(archiveList, path, extension, canceller);
    if (!archiver)
        throw my::CException(IDS_UNKNOWN_ARCHIVE_TYPE, path);
    CheckCancelled(canceller);
    archiver->Open(archiveList);
    CheckCancelled(canceller);
    std::shared_ptr<CFileItem> entry;
    archiver->GetItem(entry, subPath);
    CheckCancelled(canceller);
    // A virtual call: a CArchiveItem takes its own archiver from COpenArchivers instead of using
    // the one opened here.
    entry->OpenStream(stream, memoryLimit, canceller);
    CheckCancelled(canceller);
}

void CArchiveItem::OpenStream(ATL::CComPtr<IStream>& stream, ULONGLONG memoryLimit,
                              const CTerminable* canceller) const
{
    CheckCancelled(canceller);
    COpenArchivers& archivers = COpenArchivers::GetInstance();
    COpenArchivers::CLent lent = archivers.Take(GetFactory(), GetIDList(), canceller);
    try {
        lent.archiver->OpenStream(stream, *this, memoryLimit);
    } catch (...) {
        // After a failed read the archiver's state is unknown, so it is not offered to later
        // entries.
        archivers.Drop(std::move(lent));
        throw;
    }
    archivers.Give(std::move(lent));
    CheckCancelled(canceller);
}
