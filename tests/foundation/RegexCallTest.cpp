#include "foundation/RegexCall.h"

#include "support/ThrownId.h"

#include <boost/regex.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>

namespace {

// A pattern whose nested repeats make a failing search explode: the library
// gives up on it with its complexity error instead of searching for years.
bool SearchTooComplex()
{
    const boost::wregex pattern(L"(x+x+)+y");
    return boost::regex_search(std::wstring(40, L'x'), pattern);
}

struct RegexCase
{
    const char* name;
    std::function<bool()> call;
    UINT id;
};

TEST(RegexCall, WhatTheLibraryThrowsComesOutAsTheSystemsError)
{
    const RegexCase cases[] = {
        {"complexity", &SearchTooComplex, 54368},
        {"bad pattern", [] { return boost::wregex(L"a(").empty(); }, 54362},
        {"memory", []() -> bool { throw std::bad_alloc(); }, 53603},
    };
    for (const RegexCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fvt_test::ThrownId([&] { CallRegex(c.call); }), c.id);
        EXPECT_FALSE(MatchesForm(c.call));
    }
    const boost::wregex digits(L"^[0-9]+$");
    EXPECT_TRUE(CallRegex([&] { return boost::regex_match(std::wstring(L"123"), digits); }));
    EXPECT_TRUE(MatchesForm([&] { return boost::regex_match(std::wstring(L"123"), digits); }));
    EXPECT_FALSE(MatchesForm([&] { return boost::regex_match(std::wstring(L"12a"), digits); }));
}

}  // namespace
