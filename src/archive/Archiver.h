#pragma once

#include "archive/FileItem.h"
#include "atl/AtlComPtr.h"
#include "foundation/Terminable.h"
#include "shell/ItemIDList.h"

#include <objidl.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class CArchiver;

using CFileItemList = std::vector<std::shared_ptr<CFileItem>>;

// A factory's answer whether its archiver reads a place.
enum ArchiverSupport : int {
    ARCHIVER_UNSUPPORTED = 0,
    ARCHIVER_MAYBE = 1,
    ARCHIVER_SUPPORTED = 2,
};

// Makes the archivers of one kind of place. Registered factories are shared
// by the registry, every archiver they made and every item those listed, so
// a factory never changes after construction.
class CArchiverFactory
{
public:
    virtual ~CArchiverFactory() = default;

    // The name the folder cache stores to find the factory again.
    virtual const wchar_t* GetName() const = 0;
    // A new archiver, not opened.
    virtual std::shared_ptr<CArchiver> CreateArchiver() const = 0;
    // An ArchiverSupport value for a place: list (may be null), path (may be
    // empty), extension without the dot (may be empty) and the first bytes
    // of the file (null in the first pass). May throw: the registry then
    // takes it as no answer.
    virtual int IsSupported(const CItemIDListHandle& list, const std::wstring& path, const std::wstring& extension,
                            const BYTE* header, size_t headerLength) const = 0;
};

// Lists one place and opens its items as streams. Used by one thread at a
// time; its parent canceller stops long work.
class CArchiver : public CCanTerminate
{
public:
    virtual ~CArchiver() = default;

    // Prepares the archiver for the place's absolute list; throws on failure.
    virtual void Open(const CItemIDListHandle& place) = 0;
    virtual void Close() = 0;
    // The item of a name: a parsing name in a folder, an entry path in an archive.
    virtual void GetItem(std::shared_ptr<CFileItem>& item, const std::wstring& name) = 0;
    // Clears the list, then fills it with every item of the place.
    virtual void GetItems(CFileItemList& items) = 0;
    // The bytes of an item this archiver listed; the memory limit is the
    // largest file read whole into memory (0: never).
    virtual void OpenStream(ATL::CComPtr<IStream>& stream, const CFileItem& item, ULONGLONG memoryLimit) = 0;
    // Lets go of the place's file until the archiver reads it again, so that
    // an archiver kept open (COpenArchivers) keeps no file from being
    // deleted; false when it cannot, and it is then not kept.
    virtual bool ReleaseFile() { return false; }

    void SetFactory(std::shared_ptr<CArchiverFactory> factory) { m_factory = std::move(factory); }
    const std::shared_ptr<CArchiverFactory>& GetFactory() const { return m_factory; }

private:
    std::shared_ptr<CArchiverFactory> m_factory;
};
