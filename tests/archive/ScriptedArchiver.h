#pragma once

#include "archive/Archiver.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace archive_test {

// What the archivers of a scripted factory were asked, and what they give.
struct CArchiverLog
{
    int opens = 0;
    std::wstring openedPath;
    // The parent when the archiver was opened, and when it last opened a stream.
    const CTerminable* parent = nullptr;
    const CTerminable* streamParent = nullptr;
    // What ReleaseFile answers.
    bool releasesFile = false;
    // Called inside every Open.
    std::function<void()> onOpen;
    std::vector<std::wstring> itemNames;
    // GetItem hands this out; OpenStream gives these bytes in memory.
    std::shared_ptr<CFileItem> itemToGive;
    std::string streamBytes;
};

// An archiver that only records and hands out what its log holds.
class CScriptedArchiver : public CArchiver
{
public:
    explicit CScriptedArchiver(std::shared_ptr<CArchiverLog> log) : m_log(std::move(log)) {}

    void Open(const CItemIDListHandle& place) override;
    void Close() override {}
    void GetItem(std::shared_ptr<CFileItem>& item, const std::wstring& name) override;
    void GetItems(CFileItemList& items) override { items.clear(); }
    void OpenStream(ATL::CComPtr<IStream>& stream, const CFileItem& item, ULONGLONG memoryLimit) override;
    bool ReleaseFile() override { return m_log->releasesFile; }

private:
    std::shared_ptr<CArchiverLog> m_log;
};

// How a scripted factory answers: without a header, and with one (by a
// magic prefix when one is given). An extension, when given, must match.
struct CFactoryScript
{
    CFactoryScript(int withoutHeader = ARCHIVER_UNSUPPORTED, int withHeader = ARCHIVER_UNSUPPORTED,
                   std::string magic = {}, bool throws = false, std::wstring extension = {})
        : withoutHeader(withoutHeader), withHeader(withHeader), magic(std::move(magic)), throws(throws),
          extension(std::move(extension))
    {
    }

    int withoutHeader = ARCHIVER_UNSUPPORTED;
    int withHeader = ARCHIVER_UNSUPPORTED;
    std::string magic;
    bool throws = false;
    std::wstring extension;
};

class CScriptedFactory : public CArchiverFactory
{
public:
    CScriptedFactory(std::wstring name, CFactoryScript script)
        : m_name(std::move(name)), m_script(std::move(script)), m_log(std::make_shared<CArchiverLog>())
    {
    }

    const wchar_t* GetName() const override { return m_name.c_str(); }
    std::shared_ptr<CArchiver> CreateArchiver() const override { return std::make_shared<CScriptedArchiver>(m_log); }
    int IsSupported(const CItemIDListHandle& list, const std::wstring& path, const std::wstring& extension,
                    const BYTE* header, size_t headerLength) const override;

    // Each question: the header length, or -1 without a header.
    mutable std::vector<int> m_headerLengths;
    mutable std::wstring m_lastPath;
    mutable std::wstring m_lastExtension;
    mutable bool m_lastHadList = false;
    const std::shared_ptr<CArchiverLog>& Log() const { return m_log; }

private:
    std::wstring m_name;
    CFactoryScript m_script;
    std::shared_ptr<CArchiverLog> m_log;
};

}  // namespace archive_test
