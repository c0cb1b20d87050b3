/*
 * Checks that start-up steps, pairs of an init and a term function, run in order and are undone in
 * reverse, also when one of them throws. An environment registered with the test framework holds
 * the real globals from before the first test until after the last. The order tests use fake steps
 * that write to a shared trace, which each of them clears first.
 */
#include "foundation/StartupGlobals.h"
#include "resources/strings/foundation.h"

#include "foundation/ErrorGuard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// This program's start-up: the globals exist for the whole run, as they do in
// the program.
class CGlobalsEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { m_globals.emplace(std::initializer_list<CGlobalsStep>{kFoundationGlobals}); }
    void TearDown() override { m_globals.reset(); }

private:
    std::optional<CStartupGlobals> m_globals;
};

// The variable exists for its initializer, which registers the environment before main runs. The
// framework takes ownership of the object and deletes it.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new CGlobalsEnvironment);

std::string g_trace;

// With the name as a template argument, each step is a plain function with its own address and
// needs no captured state.
template <char Name>
void Init()
{
    g_trace += '+';
    g_trace += Name;
}

template <char Name>
void Term()
{
    g_trace += '-';
    g_trace += Name;
}

void FailingInit()
{
    throw my::CException(IDS_INTERNAL_ERROR, L"step");
}

TEST(CStartupGlobals, BuildsInOrderAndTearsDownInReverse)
{
    g_trace.clear();
    {
        CStartupGlobals globals{{&Init<'a'>, &Term<'a'>}, {&Init<'b'>, &Term<'b'>}};
        EXPECT_EQ("+a+b", g_trace);
    }
    EXPECT_EQ("+a+b-b-a", g_trace);
}

TEST(CStartupGlobals, FailingStepTearsDownWhatWasBuiltAndPropagates)
{
    g_trace.clear();
    CSimpleErr err;
    InvokeCapturingError(err, [] {
        CStartupGlobals globals{{&Init<'a'>, &Term<'a'>}, {&FailingInit, &Term<'x'>}, {&Init<'c'>, &Term<'c'>}};
    });
    EXPECT_EQ(IDS_INTERNAL_ERROR, err.m_id);
    // The failing step's own term does not run, and the third step is never begun: only a was
    // built, so only a is undone.
    EXPECT_EQ("+a-a", g_trace);
}

TEST(CStartupGlobals, FoundationStepProvidesTheClassicLocale)
{
    ASSERT_NE(nullptr, ClassicLocale());
    EXPECT_EQ(0, ::_wcsicmp_l(L"ABC", L"abc", ClassicLocale()));
    char* end = nullptr;
    // The point is the decimal separator in this locale, whatever the program's current one is.
    EXPECT_EQ(1.5, ::_strtod_l("1.5", &end, ClassicLocale()));
}

}  // namespace
