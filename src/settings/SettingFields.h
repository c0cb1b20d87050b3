#pragma once

#include "uikit/bound_controls/SettingRange.h"

#include <windows.h>

#include <algorithm>
#include <tuple>
#include <type_traits>
#include <utility>

struct CSettingIn;
struct IXMLDOMNode;

// The vocabulary a section record declares its settings-file elements with,
// once, in its static Fields(): the element name, the member and, for a
// number, its valid range. The reader, the writer (SettingFieldExchange.h),
// the clamp, the assignment and the settings pages all walk that one list,
// so a member added to a record and to its Fields() is stored, clamped,
// copied and bound by its range without a second edit. A record without
// Fields() is a plain value; one with it is a nested element.
//
// The kind of a Field follows from the member's type: bool, int, DWORD,
// UINT64, double, std::wstring, an enum (by its vocabulary), SIZE, RECT,
// CMargin, the image position, a font, the shortcut keys, the mouse
// actions, a search text or a list of them, or a record with Fields().
// FlagBits<T> and Color name the kinds a DWORD alone cannot tell.

struct CNoRange
{
};

template <class R, class T, class TRange = CNoRange>
struct CField
{
    const wchar_t* key;
    T R::*member;
    TRange range;
};

template <class TVocabulary, class R>
struct CFlagsField
{
    const wchar_t* key;
    DWORD R::*member;
};

template <class R>
struct CColorField
{
    const wchar_t* key;
    COLORREF R::*member;
};

// A member whose reader hands the read value to set (which keeps what
// derives from it), e.g. the auto-scroll text and its parsed steps.
template <class R, class T>
struct CViaField
{
    const wchar_t* key;
    T R::*member;
    void (R::*set)(const T&);
};

// Elements an older file lacks: reading a file below version leaves the
// members as they are.
template <class... F>
struct CSinceFields
{
    DWORD version;
    std::tuple<F...> fields;
};

// The same where an older file held other elements instead, which
// readOlder reads into the record.
template <class R, class... F>
struct CSinceElseFields
{
    DWORD version;
    bool (*readOlder)(CSettingIn& in, IXMLDOMNode* node, R& record);
    std::tuple<F...> fields;
};

// Elements a function of the record's own exchanges (a condition the plain
// kinds cannot say); members lists what it stores, for the copy.
template <class TExchange, class R, class... T>
struct CCustomFields
{
    TExchange exchange;
    std::tuple<T R::*...> members;
};

// Stored, but an assignment keeps the target's value.
template <class F>
struct CKeptOnAssign
{
    F field;
};

// Copied by assignment, never stored.
template <class R, class T>
struct CNotStored
{
    T R::*member;
};

template <class R, class T>
constexpr CField<R, T> Field(const wchar_t* key, T R::*member)
{
    return {key, member, {}};
}

template <class R, class T, class V>
constexpr CField<R, T, CSettingRange<V>> Field(const wchar_t* key, T R::*member, CSettingRange<V> range)
{
    return {key, member, range};
}

template <class TVocabulary, class R>
constexpr CFlagsField<TVocabulary, R> FlagBits(const wchar_t* key, DWORD R::*member)
{
    return {key, member};
}

template <class R>
constexpr CColorField<R> Color(const wchar_t* key, COLORREF R::*member)
{
    return {key, member};
}

template <class R, class T>
constexpr CViaField<R, T> Via(const wchar_t* key, T R::*member, void (R::*set)(const T&))
{
    return {key, member, set};
}

template <class... F>
constexpr CSinceFields<F...> Since(DWORD version, F... fields)
{
    return {version, {fields...}};
}

template <class R, class... F>
constexpr CSinceElseFields<R, F...> SinceElse(DWORD version, bool (*readOlder)(CSettingIn&, IXMLDOMNode*, R&),
                                              F... fields)
{
    return {version, readOlder, {fields...}};
}

template <class TExchange, class R, class... T>
constexpr CCustomFields<TExchange, R, T...> Custom(TExchange exchange, T R::*... members)
{
    return {exchange, {members...}};
}

template <class F>
constexpr CKeptOnAssign<F> KeptOnAssign(F field)
{
    return {field};
}

template <class R, class T>
constexpr CNotStored<R, T> NotStored(T R::*member)
{
    return {member};
}

// a.b.c.d packed with a in the top byte, so packed versions compare as
// numbers.
constexpr DWORD MakeVersion(BYTE a, BYTE b, BYTE c, BYTE d)
{
    return (DWORD{a} << 24) | (DWORD{b} << 16) | (DWORD{c} << 8) | DWORD{d};
}

template <class T>
concept DeclaresFields = requires { T::Fields(); };

template <class R>
void ClampFields(R& record);

namespace setting_fields_detail {

// Calls visit(field) for every field with a member, looking through the
// version gates and the copy rules; visit(field, kept) tells whether
// assignment keeps the target's value.
template <class F, class Visit>
constexpr void VisitOne(const F& field, Visit& visit, bool kept)
{
    if constexpr (requires { field.fields; })
        std::apply([&](const auto&... inner) { (VisitOne(inner, visit, kept), ...); }, field.fields);
    else if constexpr (requires { field.field; })
        VisitOne(field.field, visit, true);
    else if constexpr (requires { field.exchange; })
        std::apply([&](auto... members) { (visit(NotStored(members), kept), ...); }, field.members);
    else
        visit(field, kept);
}

template <class Fields, class Visit>
constexpr void VisitAll(const Fields& fields, Visit&& visit)
{
    std::apply([&](const auto&... field) { (VisitOne(field, visit, false), ...); }, fields);
}

// The number type a range of T bounds: a size's sides, a font's size, a
// point's coordinates, or T itself.
template <class T>
struct CRangeValue
{
    using Type = T;
};
template <class T>
    requires requires(T value) { value.cx; }
struct CRangeValue<T>
{
    using Type = decltype(T::cx);
};
template <class T>
    requires requires(T value) { value.m_size; }
struct CRangeValue<T>
{
    using Type = decltype(T::m_size);
};
template <class T>
    requires requires(T value) { value.x; }
struct CRangeValue<T>
{
    using Type = decltype(T::x);
};

template <class T, class V>
void ClampValue(T& value, const CSettingRange<V>& range)
{
    if constexpr (requires { value.cx; })
        value = {range.Clamp(value.cx), range.Clamp(value.cy)};
    else if constexpr (requires { value.m_size; })
        value.m_size = range.Clamp(value.m_size);
    else if constexpr (requires { value.x; })
        value = {range.Clamp(value.x), range.Clamp(value.y)};
    else
        value = range.Clamp(value);
}

template <class T>
void ClampValue(T& value, CNoRange)
{
    if constexpr (requires { value.ClampToRanges(); })
        value.ClampToRanges();
    else if constexpr (DeclaresFields<T>)
        ClampFields(value);
}

template <class T>
void AssignValue(T& to, const T& from)
{
    // A font's parent link is the record's own.
    if constexpr (requires { to.AssignKeepParent(from); })
        to.AssignKeepParent(from);
    else
        to = from;
}

}  // namespace setting_fields_detail

// Clamps every ranged field to its range, and every nested record and
// margin to theirs.
template <class R>
void ClampFields(R& record)
{
    setting_fields_detail::VisitAll(R::Fields(), [&](const auto& field, bool) {
        if constexpr (requires { field.range; })
            setting_fields_detail::ClampValue(record.*field.member, field.range);
        else if constexpr (requires { record.*field.member; })
            setting_fields_detail::ClampValue(record.*field.member, CNoRange{});
    });
}

// Copies every declared member of from but those kept on assignment.
template <class R>
void AssignFields(R& to, const R& from)
{
    setting_fields_detail::VisitAll(R::Fields(), [&](const auto& field, bool kept) {
        if (!kept)
            setting_fields_detail::AssignValue(to.*field.member, from.*field.member);
    });
}

// Copies the listed members only: a settings page's share of a section.
template <class R, class... T>
void CopyFields(const R& from, R& to, T R::*... members)
{
    ((setting_fields_detail::AssignValue(to.*members, from.*members)), ...);
}

// The range the record declares for member; a member without one does not
// compile.
template <auto Member, class R, class T>
constexpr auto RangeOfMember(T R::*)
{
    using V = typename setting_fields_detail::CRangeValue<T>::Type;
    CSettingRange<V> found{};
    bool declared = false;
    setting_fields_detail::VisitAll(R::Fields(), [&](const auto& field, bool) {
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, CField<R, T, CSettingRange<V>>>) {
            if (field.member == Member) {
                found = field.range;
                declared = true;
            }
        }
    });
    if (!declared)
        throw "the member has no declared range";
    return found;
}

template <auto Member>
constexpr auto RangeOf()
{
    constexpr auto range = RangeOfMember<Member>(Member);
    return range;
}

// The newest version gate below R, nested records included; 0 without one.
template <class R>
constexpr DWORD NewestFieldVersion()
{
    DWORD newest = 0;
    const auto gates = [&](const auto& field) {
        if constexpr (requires { field.version; })
            newest = std::max(newest, field.version);
    };
    std::apply([&](const auto&... field) { (gates(field), ...); }, R::Fields());
    setting_fields_detail::VisitAll(R::Fields(), [&](const auto& field, bool) {
        if constexpr (requires { field.member; }) {
            using T = std::remove_cvref_t<decltype(std::declval<R&>().*field.member)>;
            if constexpr (DeclaresFields<T>)
                newest = std::max(newest, NewestFieldVersion<T>());
        }
    });
    return newest;
}
