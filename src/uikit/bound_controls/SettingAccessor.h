#pragma once

#include <windows.h>

#include <type_traits>

// A control of a settings page or tool dialog is bound to one field of a
// record through a getter and a setter of the record's type. The setter
// stores what it is given and tells nobody: the page decides when to
// announce changes. Enum fields are seen as their DWORD index.
template <class TRecord, class TValue>
struct CSettingAccessor
{
    TValue (*get)(const TRecord& record);
    void (*set)(TRecord& record, TValue value);
};

namespace setting_accessor_detail {

template <class TMember>
struct CMemberTraits;

template <class TRecord, class TField>
struct CMemberTraits<TField TRecord::*>
{
    using Record = TRecord;
    using Field = TField;
    using Value = std::conditional_t<std::is_enum_v<TField>, std::underlying_type<TField>, std::type_identity<TField>>::type;
};

}  // namespace setting_accessor_detail

// The pair of one data member, e.g. FieldAccessor<&fvt::CMotionSetting::RefreshRate>().
template <auto Field>
constexpr auto FieldAccessor()
{
    using Traits = setting_accessor_detail::CMemberTraits<decltype(Field)>;
    using TRecord = typename Traits::Record;
    using TValue = typename Traits::Value;
    return CSettingAccessor<TRecord, TValue>{
        [](const TRecord& record) { return static_cast<TValue>(record.*Field); },
        [](TRecord& record, TValue value) { record.*Field = static_cast<typename Traits::Field>(value); }};
}

// The pair of one field seen as an int: an enum field under a drop-down
// list over a table of named ints.
template <auto Field>
constexpr auto IntFieldAccessor()
{
    using Traits = setting_accessor_detail::CMemberTraits<decltype(Field)>;
    using TRecord = typename Traits::Record;
    return CSettingAccessor<TRecord, int>{
        [](const TRecord& record) { return static_cast<int>(record.*Field); },
        [](TRecord& record, int value) { record.*Field = static_cast<typename Traits::Field>(value); }};
}

// The pair of a getter and a setter member, for fields that are more than
// one value (the auto-scroll mode, a filter's Use).
template <class TRecord, class TValue, TValue (TRecord::*Get)() const, void (TRecord::*Set)(TValue)>
constexpr CSettingAccessor<TRecord, TValue> MethodAccessor()
{
    return {[](const TRecord& record) { return (record.*Get)(); },
            [](TRecord& record, TValue value) { (record.*Set)(value); }};
}

// A flag field bound bit by bit: the check box of mask is on when all its
// bits are set, and writing it replaces the whole field.
template <class TRecord, class TBits>
bool GetFlagBits(const CSettingAccessor<TRecord, TBits>& accessor, const TRecord& record,
                 std::type_identity_t<TBits> mask)
{
    return (accessor.get(record) & mask) == mask;
}

// The field with the bits of mask set or cleared and every other bit kept.
template <class TBits>
TBits WithFlagBits(TBits bits, std::type_identity_t<TBits> mask, bool on)
{
    return static_cast<TBits>(on ? bits | mask : bits & ~mask);
}

template <class TRecord, class TBits>
void SetFlagBits(const CSettingAccessor<TRecord, TBits>& accessor, TRecord& record, std::type_identity_t<TBits> mask,
                 bool on)
{
    accessor.set(record, WithFlagBits(accessor.get(record), mask, on));
}
