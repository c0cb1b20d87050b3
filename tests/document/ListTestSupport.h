#pragma once

#include "TargetTestSupport.h"

#include "archive/ArchiverManager.h"
#include "document/ListTask.h"
#include "document/Navi.h"
#include "document/Target.h"
#include "shell/ItemIDList.h"

#include <memory>
#include <string>
#include <vector>

namespace doc_test {

// The registry the program builds (shortcuts, zip, then folders listed
// through the document's item checker) for one test; the previous
// factories come back afterwards.
class CListRegistry
{
public:
    CListRegistry();
    ~CListRegistry();
    CListRegistry(const CListRegistry&) = delete;
    CListRegistry& operator=(const CListRegistry&) = delete;

    // Puts a factory before the others.
    void AddFirst(CArchiverManager::FactoryPtr factory);

private:
    CArchiverManager::Factories m_saved;
};

// Plays the main view: its current record is what the document re-lists.
class CFakeNaviView : public fvt::CNaviView
{
public:
    CFakeNaviView();
    ~CFakeNaviView();
    CFakeNaviView(const CFakeNaviView&) = delete;
    CFakeNaviView& operator=(const CFakeNaviView&) = delete;

    fvt::CNaviPtr GetCurrentNavi() const override { return navi; }
    std::wstring GetCurrentItemName() const override { return {}; }

    // Shows a place with a sort type.
    void Show(const std::wstring& path, fvt::SortType sortType = fvt::SortType::FNAME);

    fvt::CNaviPtr navi;
};

// Replaces the listing's information reader for one test.
class CInfoReaderScope
{
public:
    explicit CInfoReaderScope(fvt::ListInfoReader reader) { fvt::SetListInfoReader(std::move(reader)); }
    ~CInfoReaderScope() { fvt::SetListInfoReader(nullptr); }
    CInfoReaderScope(const CInfoReaderScope&) = delete;
    CInfoReaderScope& operator=(const CInfoReaderScope&) = delete;
};

CItemIDList ListOf(const std::wstring& path);

// The items' names in list order.
using target_test::NamesOf;

// The target whose item has this name; null when none.
fvt::CTargetPtr FindByName(const fvt::CTargets& targets, const std::wstring& name);

// A listing of the place on the calling thread.
fvt::CTargets ListNow(const std::wstring& path);

}  // namespace doc_test
