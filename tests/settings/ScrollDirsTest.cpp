/*
 * Checks the text form of scroll steps and the play setting that stores it. ParseScrollDirs splits
 * the text at bars into steps of direction bits and throws on invalid input, and FormatScrollDirs
 * writes one step back as letters. CPlaySetting::CheckScrollDirs reports such errors to its
 * caller, while SetAutoScrollDirs keeps the text and ends up with no steps.
 */
#include "foundation/Exception.h"
#include "resources/strings/settings.h"
#include "settings/PlaySetting.h"
#include "settings/ScrollDirs.h"

#include <gtest/gtest.h>

using fvt::ScrollDir;

namespace {

// The parsed steps, or the message of the error.
struct CParseCase
{
    const wchar_t* text;
    fvt::CScrollSteps steps;
    // Null where parsing must succeed. Where it must fail, steps is left empty, because the output
    // is cleared then too.
    const wchar_t* error;
};

}  // namespace

TEST(ScrollDirs, ParsesAndValidatesStepLists)
{
    // Full-width letters and bars count like the plain ones. A trailing bar adds an empty step,
    // but an empty text gives no steps at all. D|U|D is allowed because U goes back in between;
    // D|R|D is not, since R does not undo the first D.
    const CParseCase cases[] = {
        {L"D|F", {ScrollDir::D, ScrollDir::F}, nullptr},
        {L"BU|FD", {0x22, 0x18}, nullptr},
        {L"\xFF24\xFF5C\xFF26", {ScrollDir::D, ScrollDir::F}, nullptr},
        {L"\xFF22\xFF35|\xFF26\xFF24", {0x22, 0x18}, nullptr},
        {L"D|U|D", {ScrollDir::D, ScrollDir::U, ScrollDir::D}, nullptr},
        {L"D|", {ScrollDir::D, 0}, nullptr},
        {L"", {}, nullptr},
        {L"d", {}, L"Unknown scroll direction letter\n\nd"},
        {L"D x", {}, L"Unknown scroll direction letter\n\n "},
        {L"LR", {}, L"Opposite scroll directions are given together\n\nL and R"},
        {L"FB", {}, L"Opposite scroll directions are given together\n\nF and B"},
        {L"UD", {}, L"Opposite scroll directions are given together\n\nU and D"},
        {L"LF", {}, L"F or B cannot be used together with L or R: with F or B, use neither L nor R."},
        {L"L|F", {}, L"F or B cannot be used together with L or R: with F or B, use neither L nor R."},
        {L"D|D", {}, L"The same scroll direction is given twice in a row\n\nD and D"},
        {L"D|R|D", {}, L"The same scroll direction is given twice in a row\n\nD and D"},
        {L"RD|D", {}, L"The same scroll direction is given twice in a row\n\nRD and D"},
        {L"F|U|F", {}, L"The same scroll direction is given twice in a row\n\nF and F"},
    };
    for (const CParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with a stale step, so the comparison after the catch also proves that a failed
        // parse empties the list.
        fvt::CScrollSteps steps{ScrollDir::L};
        try {
            ParseScrollDirs(c.text, steps);
            // Reached only when nothing was thrown, so an expected error that stays away fails
            // here.
            EXPECT_EQ(nullptr, c.error);
        } catch (const my::CException& e) {
            EXPECT_EQ(c.error ? c.error : L"(none)", e.m_text);
        }
        EXPECT_EQ(c.steps, steps);
    }
}

TEST(ScrollDirs, WritesLettersInFixedOrder)
{
    // The letters follow the order F, B, L, R, U, D, not the order in which the bits are given.
    EXPECT_EQ(L"BU", FormatScrollDirs(ScrollDir::U | ScrollDir::B));
    EXPECT_EQ(L"FD", FormatScrollDirs(ScrollDir::D | ScrollDir::F));
    // 0x3F sets all six directions, opposites included: formatting does not validate. The extra
    // bit 0x40 is ignored.
    EXPECT_EQ(L"FBLRUD", FormatScrollDirs(0x3F | 0x40));
    // Each direction is turned round on its own, so a diagonal gives the opposite diagonal.
    EXPECT_EQ(DWORD{ScrollDir::R | ScrollDir::U}, OppositeScrollDir(ScrollDir::L | ScrollDir::D));
    EXPECT_EQ(DWORD{ScrollDir::F}, OppositeScrollDir(ScrollDir::B));
}

TEST(PlaySetting, SetAutoScrollDirsSwallowsWhatCheckScrollDirsThrows)
{
    CPlaySetting play;
    play.SetAutoScrollDirs(L"D|R|D");
    // The rejected text stays readable, but no steps come from it, so a caller cannot tell the
    // failure from an empty text by the steps alone.
    EXPECT_EQ(L"D|R|D", play.AutoScrollDirsString);
    EXPECT_TRUE(play.GetAutoScrollDirs().empty());
    try {
        CPlaySetting::CheckScrollDirs(L"D|R|D");
        ADD_FAILURE() << "no error";
    } catch (const my::CException& e) {
        EXPECT_EQ(IDS_SAME_SCROLL_DIRECTION_TWICE, e.m_id);
    }

    // A valid text after a rejected one brings the steps back; no error state lingers.
    play.SetAutoScrollDirs(L"R|L");
    EXPECT_EQ((fvt::CScrollSteps{ScrollDir::R, ScrollDir::L}), play.GetAutoScrollDirs());
    play.SetAutoScrollDirs(L"");
    EXPECT_TRUE(play.GetAutoScrollDirs().empty());
    EXPECT_NO_THROW(CPlaySetting::CheckScrollDirs(L""));
}

TEST(PlaySetting, ModeAndNormalizeKeepTheOtherFields)
{
    CPlaySetting play;
    // 5 is mode 1 in the two low bits plus another flag, 4. Setting mode 2 replaces only the low
    // bits: 4 + 2 = 6.
    play.AutoScrollFlags = 5;
    play.SetAutoScrollMode(2);
    EXPECT_EQ(6u, play.AutoScrollFlags);
    EXPECT_EQ(2u, play.GetAutoScrollMode());
    play.SetAutoScrollMode(7);
    EXPECT_EQ(7u, play.AutoScrollFlags);

    play.AutoSkip = true;
    play.Loop = true;
    // Loop gives way when AutoSkip is also set; on its own, as below, it survives.
    play.Normalize();
    EXPECT_TRUE(play.AutoSkip);
    EXPECT_FALSE(play.Loop);
    play.AutoSkip = false;
    play.Loop = true;
    play.Normalize();
    EXPECT_TRUE(play.Loop);
}
