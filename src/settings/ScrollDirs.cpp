/*
 * Turns the text form of auto-scroll steps into direction bit masks and back, and rejects steps
 * that contradict each other. ParseScrollDirs splits the text and parses all parts before it
 * checks any, so an unknown letter is reported ahead of a bad combination. The checks then go from
 * the single step to the rules that span the list.
 */
#include "settings/ScrollDirs.h"

#include "foundation/Exception.h"
#include "foundation/Strings.h"
#include "resources/strings/settings.h"

#include <algorithm>
#include <iterator>

using fvt::ScrollDir;

namespace {

struct CScrollLetter
{
    DWORD dir;
    wchar_t letter;
    wchar_t fullWidth;
};

// In the order the letters of a step are written.
const CScrollLetter kLetters[] = {
    {ScrollDir::F, L'F', L'\xFF26'}, {ScrollDir::B, L'B', L'\xFF22'}, {ScrollDir::L, L'L', L'\xFF2C'},
    {ScrollDir::R, L'R', L'\xFF32'}, {ScrollDir::U, L'U', L'\xFF35'}, {ScrollDir::D, L'D', L'\xFF24'},
};

const DWORD kLeftRight = ScrollDir::L | ScrollDir::R;
const DWORD kForwardBack = ScrollDir::F | ScrollDir::B;

bool HasBoth(DWORD step, DWORD pair)
{
    return (step & pair) == pair;
}

[[noreturn]] void ThrowOpposite(const wchar_t* a, const wchar_t* b)
{
    throw my::CException(IDS_OPPOSITE_SCROLL_CHARACTERS, a, b);
}

// Two steps in a row that go the same way on one axis (steps without a
// direction on it do not count) throw IDS_SAME_SCROLL_DIRECTION_TWICE naming
// both steps.
void CheckSuccessive(const fvt::CScrollSteps& steps, DWORD axis)
{
    DWORD last = 0;
    for (DWORD step : steps) {
        if ((step & axis) == 0)
            continue;
        // Each step has passed CheckScrollStep and so has one direction per axis. In "R|U|R" the U
        // is skipped on the left-right axis, last is still R and the second R throws; "R|L|R"
        // passes.
        if ((last & axis) == (step & axis))
            throw my::CException(IDS_SAME_SCROLL_DIRECTION_TWICE, FormatScrollDirs(last), FormatScrollDirs(step));
        last = step;
    }
}

void ParseScrollDirsOrThrow(const std::wstring& text, fvt::CScrollSteps& steps)
{
    std::vector<std::wstring> parts;
    SplitString(parts, text, L"|\xFF5C");
    for (const std::wstring& part : parts)
        steps.push_back(ParseScrollStep(part));
    bool anyForwardBack = false;
    bool anyLeftRight = false;
    for (DWORD step : steps) {
        CheckScrollStep(step);
        anyForwardBack |= (step & kForwardBack) != 0;
        anyLeftRight |= (step & kLeftRight) != 0;
    }
    // "F|R" passes the check of each step, but a list must keep to one of the two horizontal pairs
    // throughout.
    if (anyForwardBack && anyLeftRight)
        throw my::CException(IDS_SCROLL_FB_WITH_LR);
    for (DWORD axis : {kLeftRight, kForwardBack, DWORD{ScrollDir::Vertical}})
        CheckSuccessive(steps, axis);
}

}  // namespace

DWORD ParseScrollStep(const std::wstring& text)
{
    DWORD step = 0;
    for (wchar_t c : text) {
        const auto found = std::find_if(std::begin(kLetters), std::end(kLetters),
                                        [c](const CScrollLetter& l) { return c == l.letter || c == l.fullWidth; });
        if (found == std::end(kLetters))
            throw my::CException(IDS_UNKNOWN_SCROLL_CHARACTER, std::wstring(1, c));
        // Combining with OR makes the order and repetition of letters irrelevant: "DF", "FD" and
        // "FFD" all give 0x18.
        step |= found->dir;
    }
    return step;
}

std::wstring FormatScrollDirs(DWORD step)
{
    std::wstring text;
    for (const CScrollLetter& l : kLetters) {
        if (step & l.dir)
            text += l.letter;
    }
    return text;
}

void CheckScrollStep(DWORD step)
{
    // The mix of the two pairs is tested first, so "LRF" reports the mix and not the opposite
    // letters.
    if (step & kLeftRight) {
        if (step & kForwardBack)
            throw my::CException(IDS_SCROLL_FB_WITH_LR);
        if (HasBoth(step, kLeftRight))
            ThrowOpposite(L"L", L"R");
    } else if (HasBoth(step, kForwardBack)) {
        ThrowOpposite(L"F", L"B");
    }
    if (HasBoth(step, ScrollDir::Vertical))
        ThrowOpposite(L"U", L"D");
}

void ParseScrollDirs(const std::wstring& text, fvt::CScrollSteps& steps)
{
    steps.clear();
    try {
        ParseScrollDirsOrThrow(text, steps);
    } catch (...) {
        // Drops the steps added before the throw. CPlaySetting::SetAutoScrollDirs swallows the
        // exception and relies on the list being empty.
        steps.clear();
        throw;
    }
}

DWORD OppositeScrollDir(DWORD step)
{
    static const DWORD pairs[][2] = {
        {ScrollDir::L, ScrollDir::R}, {ScrollDir::U, ScrollDir::D}, {ScrollDir::F, ScrollDir::B}};
    // Built in a separate variable, as swapping in place would turn a bit back again. L with D
    // (0x9) gives R with U (0x6).
    DWORD opposite = 0;
    for (const auto& pair : pairs) {
        if (step & pair[0])
            opposite |= pair[1];
        if (step & pair[1])
            opposite |= pair[0];
    }
    return opposite;
}
