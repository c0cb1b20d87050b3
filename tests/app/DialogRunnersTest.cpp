#include "app/DialogRunners.h"
#include "uikit/drawing/FontSetting.h"

#include <gtest/gtest.h>

namespace {

template <class TRecord>
fvt::FilterDialogRunner<TRecord> Returning(INT_PTR result)
{
    return [result](HWND, const CSimpleFontSetting&, TRecord&, const std::function<void(const TRecord&)>&) {
        return result;
    };
}

template <class TRecord>
INT_PTR RunWithDefaults(const fvt::FilterDialogRunner<TRecord>& runner)
{
    TRecord record;
    return runner(nullptr, CSimpleFontSetting(), record, [](const TRecord&) {});
}

// Tests save the table, put scripted runners in and put the saved one back:
// each record keeps its own runner, and a copy keeps the runners it had.
TEST(DialogRunners, FilterRunnersAreKeptByRecordAndCopiedWithTheTable)
{
    fvt::CDialogRunners runners;
    const fvt::CDialogRunners& reader = runners;
    EXPECT_FALSE(reader.filters.Of<fvt::CLevelSetting>()) << "no runner until one is put in";

    runners.filters.Of<fvt::CLevelSetting>() = Returning<fvt::CLevelSetting>(IDOK);
    runners.filters.Of<fvt::CMosaicSetting>() = Returning<fvt::CMosaicSetting>(IDCANCEL);
    const fvt::CDialogRunners saved = runners;
    runners.filters.Of<fvt::CLevelSetting>() = nullptr;

    EXPECT_FALSE(reader.filters.Of<fvt::CLevelSetting>());
    EXPECT_EQ(RunWithDefaults(reader.filters.Of<fvt::CMosaicSetting>()), IDCANCEL) << "another record's runner stays";
    EXPECT_EQ(RunWithDefaults(saved.filters.Of<fvt::CLevelSetting>()), IDOK) << "the copy keeps its own runner";
}

}  // namespace
