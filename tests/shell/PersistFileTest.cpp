#include "resources/strings/shell.h"

#include "shell/PersistFile.h"
#include "support/TempDir.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A shell object whose save writes the given bytes and answers success, as
// the platform's link and Internet shortcut objects do on a full disk (no
// disk of the test machine can be filled for a test).
class CWritingObject : public IPersistFile
{
public:
    explicit CWritingObject(std::string bytes) : m_bytes(std::move(bytes)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (riid != IID_IUnknown && riid != IID_IPersist && riid != IID_IPersistFile) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IPersistFile*>(this);
        return S_OK;
    }
    // Lives on the test's stack.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Load(LPCOLESTR, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Save(LPCOLESTR path, BOOL) override
    {
        std::ofstream(std::filesystem::path(path), std::ios::binary) << m_bytes;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SaveCompleted(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR*) override { return E_NOTIMPL; }

private:
    std::string m_bytes;
};

// A save the platform reports as done replaces the old file only when what
// it wrote is whole; otherwise the old file stays and the save is an error.
TEST(PersistFileTest, ASaveReplacesTheOldFileOnlyWhenWhole)
{
    const struct
    {
        const char* name;
        std::string written;
        std::string mustHold;
        bool replaced;
    } cases[] = {
        {"whole", "[InternetShortcut]\r\nURL=http://a.b/\r\n", "URL=http://a.b/", true},
        {"no text required", "link bytes", "", true},
        {"empty, as a full disk leaves it", "", "", false},
        {"cut before the URL", "[Internet", "URL=http://a.b/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fvt_test::CTempDir dir;
        const std::wstring path = dir.WriteFile(L"site.url", "old whole file");
        CWritingObject object(c.written);

        HRESULT hr = S_OK;
        const UINT error =
            fvt_test::ThrownId([&] { SaveThroughPersistFile(&object, L"cast", path, c.mustHold); }, &hr);

        EXPECT_EQ(error, c.replaced ? 0u : static_cast<UINT>(IDS_FAILED_WRITE_FILE));
        EXPECT_EQ(hr, c.replaced ? S_OK : HRESULT_FROM_WIN32(ERROR_DISK_FULL));
        EXPECT_EQ(fvt_test::ReadFileBytes(path), c.replaced ? c.written : "old whole file");
        EXPECT_FALSE(std::filesystem::exists(path + L".tmp"));
    }
}

}  // namespace
