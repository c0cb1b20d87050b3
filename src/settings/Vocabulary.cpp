/*
 * Holds the name tables that turn enum values and flag bits into the words stored in settings, and
 * the conversions that work on them. A table is a function-local static, built on first use and
 * handed out by reference through the VocabularyOf specialisation of its type. The conversions see
 * only the table and a DWORD, so one implementation serves all types, and the typed templates of
 * the header do the casting. Enums use a name's index as the value, flags use it as the bit
 * number. Failures are thrown, not returned.
 */
#include "settings/Vocabulary.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Strings.h"
#include "settings/FilterSetting.h"

#include <vector>

namespace {

// The names follow in value or bit order.
#define FVT_VOCABULARY_TEXT(Type, TypeText, ...)                        \
    template <>                                                         \
    const CVocabulary& VocabularyOf<Type>()                             \
    {                                                                   \
        static const wchar_t* const names[] = {__VA_ARGS__};            \
        static const CVocabulary vocabulary{TypeText, names};           \
        return vocabulary;                                              \
    }
// The type text is the type's name as written.
#define FVT_VOCABULARY(Type, ...) FVT_VOCABULARY_TEXT(Type, L## #Type, __VA_ARGS__)

// The bits that have a name: three names give (1 << 3) - 1 = 0x7. A full table of 32 is handled
// apart because shifting a 32-bit value by 32 is undefined.
DWORD FlagMask(const CVocabulary& vocabulary)
{
    const size_t count = vocabulary.names.size();
    return count >= 32 ? ~DWORD{0} : (DWORD{1} << count) - 1;
}

}  // namespace

// A name's position is its meaning, so the order here must match the numeric values of the type.
// Inserting a name in the middle shifts all later ones, and changing a spelling makes texts
// written with the old one unreadable, as names are matched exactly.
FVT_VOCABULARY(fvt::AutoHideCursorType, L"Not", L"Playing", L"Always")
FVT_VOCABULARY(BkType, L"NONE", L"CUSTOM", L"CURTAIN_BEIGE", L"GUITAR_RED", L"GUITAR_AMP", L"CORK", L"CHECK_PINK",
               L"BRICK_GOLD", L"BRICK_WHITE", L"METAL_AL", L"BLACK_IRON", L"WALL_WHITE", L"JAPANESE_PAPER_GRAY")
FVT_VOCABULARY(fvt::CustomButtonType, L"None", L"DeleteFolder")
FVT_VOCABULARY(DragAction, L"None", L"Move", L"Select", L"Zoom")
FVT_VOCABULARY(Edge, L"T", L"R", L"B", L"L")
FVT_VOCABULARY(FrameType, L"NONE", L"SHADOW", L"PHOTO")
FVT_VOCABULARY(LongPushAction, L"Original", L"Fit", L"Full")
FVT_VOCABULARY(LoupePos, L"Center", L"Up", L"Right", L"Down", L"Left")
FVT_VOCABULARY(LoupeShape, L"Circle", L"Rect")
FVT_VOCABULARY(fvt::PushActionType, L"None", L"Select", L"Menu", L"Command")
FVT_VOCABULARY(RateType, L"FIT", L"FULL", L"CUSTOM")
FVT_VOCABULARY(RatioType, L"Median", L"Mean", L"Custom", L"Fixed_1x1", L"Fixed_3x2", L"Fixed_2x3", L"Fixed_4x3",
               L"Fixed_3x4", L"Fixed_16x9", L"Fixed_9x16")
FVT_VOCABULARY(SelectType, L"WHITE_LIGHT", L"BLUE_LIGHT")
FVT_VOCABULARY(fvt::SortType, L"FNAME", L"FNAME_REV", L"UPDATE_TIME", L"UPDATE_TIME_REV", L"FILE_SIZE",
               L"FILE_SIZE_REV", L"IMAGE_SIZE", L"IMAGE_SIZE_REV", L"IMAGE_RATIO", L"IMAGE_RATIO_REV", L"RANDOM")
FVT_VOCABULARY(TagBkType, L"Custom", L"DarkGrayVelvet")
FVT_VOCABULARY(TransitionType, L"Random", L"Overlap", L"Fade", L"CustomFade", L"Scroll", L"Wipe", L"MonoFade",
               L"RippleFade", L"None")
FVT_VOCABULARY(WheelAction, L"LineScroll", L"LineScrollRev", L"PageScroll", L"PageScrollRev", L"FrameScroll",
               L"FrameScrollRev", L"Zoom", L"ZoomRev", L"LoupeRate", L"LoupeRateRev", L"LoupeSize", L"LoupeSizeRev",
               L"MarginCx", L"MarginCxRev")

FVT_VOCABULARY(fvt::AutoScrollFlags, L"UseAutoScrollTime", L"UseAutoScrollSpeed", L"LoopOnMovie")
FVT_VOCABULARY(fvt::ContextMenuFlags, L"ShowHelp", L"ShowAllForFile", L"ShowAllForFolder")
FVT_VOCABULARY(fvt::EditFlags, L"CanDragDropEdit", L"CanEditCommand", L"CanBookmarkCommand", L"CanEditVisibleFiles",
               L"QueryEditVisibleFiles")
template <>
const CVocabulary& VocabularyOf<FilterFlags>()
{
    // Unlike the other tables, this one refers to an array defined elsewhere, so its names are
    // changed there.
    static const CVocabulary vocabulary{L"FilterFlags", kFilterFlagNames};
    return vocabulary;
}
FVT_VOCABULARY(fvt::LoupeFlags, L"Show", L"UseHeight", L"InvertPos", L"ForceInside")
FVT_VOCABULARY(fvt::UIFlags, L"ResetSortTypeOnStart", L"ResetSortTypeOnOpen")
FVT_VOCABULARY(WipeFlags, L"InvertOnBack", L"InvertOnRight", L"Cyclic")
FVT_VOCABULARY(fvt::LoadFlags, L"SkipInvalidColorProfile")
FVT_VOCABULARY(fvt::PushActionFlags, L"DESELECT_IF")
FVT_VOCABULARY_TEXT(fvt::SearchTextFlags::Flags, L"fvt::SearchTextFlags", L"NOT", L"ESCAPE_REGEX")

std::wstring EnumValueToName(const CVocabulary& vocabulary, DWORD value)
{
    // The value is unsigned, so a negative enum value arrives as a huge number and fails this one
    // test too; the cast back to signed makes the message show -1 rather than 4294967295.
    if (value >= vocabulary.names.size())
        ThrowUnknownValue(vocabulary.typeText, IntToWString(static_cast<INT32>(value)));
    return vocabulary.names[value];
}

DWORD NameToEnumValue(const CVocabulary& vocabulary, const std::wstring& text)
{
    // The first match wins, so a name repeated within a table would always read as its lower
    // index.
    for (size_t i = 0; i < vocabulary.names.size(); ++i) {
        if (text == vocabulary.names[i])
            return static_cast<DWORD>(i);
    }
    ThrowUnknownName(vocabulary.typeText, text);
}

std::wstring FormatFlags(const CVocabulary& vocabulary, DWORD bits)
{
    // Checked before any text is built, so bits are never dropped silently. With two names the
    // mask is 0x3, and bits 0xD are refused with 0xC as the unnamed rest.
    const DWORD unnamed = bits & ~FlagMask(vocabulary);
    if (unnamed != 0)
        ThrowUnknownValue(vocabulary.typeText, L"0x" + ToHexString(unnamed));
    std::wstring text;
    // For fvt::EditFlags, 0x5 has bits 0 and 2 set and gives "CanDragDropEdit|CanBookmarkCommand".
    for (size_t i = 0; i < vocabulary.names.size(); ++i) {
        if ((bits & (DWORD{1} << i)) == 0)
            continue;
        if (!text.empty())
            text += L'|';
        text += vocabulary.names[i];
    }
    return text;
}

DWORD ParseFlags(const CVocabulary& vocabulary, const std::wstring& text)
{
    // Far longer than every name of any vocabulary joined: a text of
    // megabytes is no set of flags, and splitting it made millions of parts.
    constexpr size_t kMaxFlagsText = 4096;
    // The error carries just the first 4096 characters, so the message stays bounded as well.
    if (text.size() > kMaxFlagsText)
        ThrowUnknownName(vocabulary.typeText, text.substr(0, kMaxFlagsText));
    std::vector<std::wstring> parts;
    SplitString(parts, text, L"|");
    DWORD bits = 0;
    // Since the bits are ORed, the order of the names does not matter and a repeated one changes
    // nothing. The shift relies on a flag table having at most 32 names.
    for (const std::wstring& part : parts)
        bits |= DWORD{1} << NameToEnumValue(vocabulary, part);
    return bits;
}
