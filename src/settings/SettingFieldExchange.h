/*
 * Turns a record's Fields() tuple into calls on io, chosen at compile time. ExchangeFields hands
 * the tuple to ExchangeTuple, which calls the ExchangeField overload for each descriptor's type; a
 * plain field ends in ExchangeValue, which picks the io call by the member's type. Nested records
 * come back into ExchangeFields with their child node, and version gates into ExchangeTuple with
 * their inner fields.
 */
#pragma once

#include "settings/FontElements.h"
#include "settings/LayoutAccess.h"
#include "settings/SearchTextElements.h"
#include "settings/SettingExchange.h"
#include "settings/SettingFields.h"

#include <tuple>
#include <type_traits>

// Reads or writes a record's declared fields (SettingFields.h) in their
// order, through either side of the exchange: CSettingIn with the record,
// CSettingOut with it const. The first failure answers false.

template <class Io, class R>
bool ExchangeFields(Io& io, IXMLDOMNode* node, R& record);

namespace setting_fields_detail {

// V is const when writing, so the kind is looked up on T without it. The DeclaresFields branch
// stands after the named types, so a type listed above it keeps its own format even if it has
// Fields(). A type that matches nothing stops the build, because the assertion depends on T and is
// checked only when that branch is instantiated.
template <class Io, class V>
bool ExchangeValue(Io& io, IXMLDOMNode* node, const wchar_t* key, V& value)
{
    using T = std::remove_const_t<V>;
    if constexpr (std::is_same_v<T, bool>)
        return io.Bool(node, key, value);
    else if constexpr (std::is_same_v<T, int>)
        return io.Int(node, key, value);
    else if constexpr (std::is_same_v<T, DWORD>)
        return io.Dword(node, key, value);
    else if constexpr (std::is_same_v<T, UINT64>)
        return io.SizeT(node, key, value);
    else if constexpr (std::is_same_v<T, double>)
        return io.Double(node, key, value);
    else if constexpr (std::is_same_v<T, std::wstring>)
        return io.Text(node, key, value);
    else if constexpr (std::is_enum_v<T>)
        return io.Enum(node, key, value);
    else if constexpr (std::is_same_v<T, SIZE>)
        return io.Size(node, key, value);
    else if constexpr (std::is_same_v<T, RECT>)
        return io.Rect(node, key, value);
    else if constexpr (std::is_same_v<T, CMargin>)
        return io.Margin(node, key, value);
    else if constexpr (std::is_same_v<T, fvt::CImagePos>)
        return io.Point(node, key, value.x, value.y);
    else if constexpr (std::is_same_v<T, CSimpleFontSettingEx>)
        return ExchangeFontEx(io, node, key, value);
    else if constexpr (std::is_same_v<T, CAccels>)
        return io.Accels(node, key, value);
    else if constexpr (std::is_same_v<T, CMouseActionSetting>)
        return io.PushActions(node, key, value);
    else if constexpr (std::is_same_v<T, fvt::CSearchTexts>)
        return io.SearchTexts(node, key, value);
    else if constexpr (std::is_same_v<T, fvt::CSearchText>)
        return ExchangeSearchText(io, node, key, value);
    else if constexpr (DeclaresFields<T>)
        return io.Element(node, key, [&](IXMLDOMNode* child) { return ExchangeFields(io, child, value); });
    else
        static_assert(DeclaresFields<T>, "no settings-file kind for this member type");
}

// Declared ahead because the version gates below call it before its definition.
template <class Io, class R, class Fields>
bool ExchangeTuple(Io& io, IXMLDOMNode* node, R& record, const Fields& fields);

// R and RR differ when writing: R is the const record, RR the class named in the descriptor.
template <class Io, class R, class RR, class T, class TRange>
bool ExchangeField(Io& io, IXMLDOMNode* node, R& record, const CField<RR, T, TRange>& field)
{
    return ExchangeValue(io, node, field.key, record.*field.member);
}

template <class Io, class R, class TVocabulary, class RR>
bool ExchangeField(Io& io, IXMLDOMNode* node, R& record, const CFlagsField<TVocabulary, RR>& field)
{
    return io.template Flags<TVocabulary>(node, field.key, record.*field.member);
}

// COLORREF is the same type as DWORD, so only the descriptor can lead here; as a plain Field the
// member would be stored through io.Dword.
template <class Io, class R, class RR>
bool ExchangeField(Io& io, IXMLDOMNode* node, R& record, const CColorField<RR>& field)
{
    return io.Color(node, field.key, record.*field.member);
}

// The lambda works on a T that io.Via supplies, not on the member itself, so ExchangeValue gets a
// plain T even when the record is const.
template <class Io, class R, class RR, class T>
bool ExchangeField(Io& io, IXMLDOMNode* node, R& record, const CViaField<RR, T>& field)
{
    return io.Via(record, field.member, field.set,
                  [&](T& value) { return ExchangeValue(io, node, field.key, value); });
}

template <class Io, class R, class... F>
bool ExchangeField(Io& io, IXMLDOMNode* node, R& record, const CSinceFields<F...>& gate)
{
    return io.Since(gate.version, [&] { return ExchangeTuple(io, node, record, gate.fields); });
}

template <class Io, class R, class RR, class... F>
bool ExchangeField(Io& io, IXMLDOMNode* node, R& record, const CSinceElseFields<RR, F...>& gate)
{
    // readOlder takes a CSettingIn, so the call must not be compiled for the writer, which stores
    // the new elements whatever the version. For an older file its result stands for the whole
    // gate and the new fields are not looked for.
    if constexpr (std::is_same_v<Io, CSettingIn>) {
        if (io.reader.m_version < gate.version)
            return gate.readOlder(io, node, record);
    }
    return ExchangeTuple(io, node, record, gate.fields);
}

// Only the function decides what is stored; members is not consulted here. A member it exchanges
// but does not list is stored, yet missed by AssignFields and ClampFields.
template <class Io, class R, class TExchange, class RR, class... T>
bool ExchangeField(Io& io, IXMLDOMNode* node, R& record, const CCustomFields<TExchange, RR, T...>& custom)
{
    return custom.exchange(io, node, record);
}

template <class Io, class R, class F>
bool ExchangeField(Io& io, IXMLDOMNode* node, R& record, const CKeptOnAssign<F>& kept)
{
    return ExchangeField(io, node, record, kept.field);
}

// Answers true so that the chain in ExchangeTuple goes on to the next field.
template <class Io, class R, class RR, class T>
bool ExchangeField(Io&, IXMLDOMNode*, R&, const CNotStored<RR, T>&)
{
    return true;
}

// Stays below the ExchangeField overloads, since the call in the fold finds only those declared
// above it. The fold stops at the first false: fields before it keep what was read, later ones are
// not visited. An empty list gives true.
template <class Io, class R, class Fields>
bool ExchangeTuple(Io& io, IXMLDOMNode* node, R& record, const Fields& fields)
{
    return std::apply([&](const auto&... field) { return (ExchangeField(io, node, record, field) && ...); },
                      fields);
}

}  // namespace setting_fields_detail

template <class Io, class R>
bool ExchangeFields(Io& io, IXMLDOMNode* node, R& record)
{
    return setting_fields_detail::ExchangeTuple(io, node, record, std::remove_const_t<R>::Fields());
}
