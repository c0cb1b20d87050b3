#pragma once

#include "uikit/bound_controls/SettingAccessor.h"

// What a bound control holds of its field: the record it edits and the
// record's getter and setter. The control keeps no copy of the value.
template <class TRecord, class TValue>
class CSettingSetter
{
public:
    using Record = TRecord;
    using Value = TValue;
    using Accessor = CSettingAccessor<TRecord, TValue>;

    void SetAccessor(TRecord* record, Accessor accessor)
    {
        m_record = record;
        m_accessor = accessor;
    }

    TValue GetValue() const { return m_accessor.get(*m_record); }
    void SetValue(TValue value) { m_accessor.set(*m_record, value); }

    TRecord* m_record = nullptr;
    Accessor m_accessor{};
};

// A control that edits the bits of mask inside a flag word: on when all of
// them are set; a change sets or clears exactly those bits.
template <class TRecord, class TBits>
class CSettingSetterFlags : public CSettingSetter<TRecord, TBits>
{
public:
    bool IsOn() const { return GetFlagBits(this->m_accessor, *this->m_record, m_mask); }
    TBits WithBits(bool on) const { return WithFlagBits(this->GetValue(), m_mask, on); }

    TBits m_mask = 0;
};
