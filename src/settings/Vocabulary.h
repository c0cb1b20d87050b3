#pragma once

#include "settings/SearchText.h"
#include "settings/SettingEnums.h"

struct FilterFlags;

#include <windows.h>

#include <span>
#include <string>

// A fixed, ordered table of names: enum value i, or flag bit i, is named by
// entry i. The type text names the table in error messages.
struct CVocabulary
{
    const wchar_t* typeText;
    std::span<const wchar_t* const> names;
};

// The vocabulary of an enum or flag type; specialised for each type of
// settings/SettingEnums.h, and for fvt::SearchTextFlags::Flags.
template <class T>
const CVocabulary& VocabularyOf();

template <>
const CVocabulary& VocabularyOf<fvt::AutoHideCursorType>();
template <>
const CVocabulary& VocabularyOf<BkType>();
template <>
const CVocabulary& VocabularyOf<fvt::CustomButtonType>();
template <>
const CVocabulary& VocabularyOf<DragAction>();
template <>
const CVocabulary& VocabularyOf<Edge>();
template <>
const CVocabulary& VocabularyOf<FrameType>();
template <>
const CVocabulary& VocabularyOf<LongPushAction>();
template <>
const CVocabulary& VocabularyOf<LoupePos>();
template <>
const CVocabulary& VocabularyOf<LoupeShape>();
template <>
const CVocabulary& VocabularyOf<fvt::PushActionType>();
template <>
const CVocabulary& VocabularyOf<RateType>();
template <>
const CVocabulary& VocabularyOf<RatioType>();
template <>
const CVocabulary& VocabularyOf<SelectType>();
template <>
const CVocabulary& VocabularyOf<fvt::SortType>();
template <>
const CVocabulary& VocabularyOf<TagBkType>();
template <>
const CVocabulary& VocabularyOf<TransitionType>();
template <>
const CVocabulary& VocabularyOf<WheelAction>();
template <>
const CVocabulary& VocabularyOf<fvt::AutoScrollFlags>();
template <>
const CVocabulary& VocabularyOf<fvt::ContextMenuFlags>();
template <>
const CVocabulary& VocabularyOf<fvt::EditFlags>();
template <>
const CVocabulary& VocabularyOf<FilterFlags>();
template <>
const CVocabulary& VocabularyOf<fvt::LoupeFlags>();
template <>
const CVocabulary& VocabularyOf<fvt::UIFlags>();
template <>
const CVocabulary& VocabularyOf<WipeFlags>();
template <>
const CVocabulary& VocabularyOf<fvt::LoadFlags>();
template <>
const CVocabulary& VocabularyOf<fvt::PushActionFlags>();
template <>
const CVocabulary& VocabularyOf<fvt::SearchTextFlags::Flags>();

// The name of value; IDS_UNKNOWN_VALUE (type text, value as signed decimal)
// when the table has none.
std::wstring EnumValueToName(const CVocabulary& vocabulary, DWORD value);
// The index of the name equal to text (exact, case-sensitive);
// IDS_UNKNOWN_NAME (type text, text) when there is none.
DWORD NameToEnumValue(const CVocabulary& vocabulary, const std::wstring& text);

// The names of the set bits from bit 0 up, joined by "|"; 0 gives the empty
// text. A set bit without a name throws IDS_UNKNOWN_VALUE with "0x" and the
// unnamed bits in lower-case hexadecimal.
std::wstring FormatFlags(const CVocabulary& vocabulary, DWORD bits);
// The OR of the bits of the parts between "|"; the empty text gives 0. Any
// part that names no bit, an empty one included, throws IDS_UNKNOWN_NAME.
DWORD ParseFlags(const CVocabulary& vocabulary, const std::wstring& text);

template <class TEnum>
std::wstring EnumToName(TEnum value)
{
    return EnumValueToName(VocabularyOf<TEnum>(), static_cast<DWORD>(value));
}

template <class TEnum>
TEnum NameToEnum(const std::wstring& text)
{
    return static_cast<TEnum>(NameToEnumValue(VocabularyOf<TEnum>(), text));
}

template <class TFlags>
std::wstring FormatFlags(DWORD bits)
{
    return FormatFlags(VocabularyOf<TFlags>(), bits);
}

template <class TFlags>
DWORD ParseFlags(const std::wstring& text)
{
    return ParseFlags(VocabularyOf<TFlags>(), text);
}
