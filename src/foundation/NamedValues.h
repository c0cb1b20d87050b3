#pragma once

#include "foundation/Exception.h"

#include <memory>
#include <string>
#include <vector>

// Replaces name by the string-table text of id (IDS_RESOURCE_STRING_MISSING
// when it is missing); id 0 gives an empty name.
void SetResourceString(std::wstring& name, UINT id);

// A value with its display name. Built from a value alone it is named by the
// value in decimal; the tables replace that name by a text.
template <class TValue>
class CNamedValue
{
public:
    explicit CNamedValue(TValue value) : m_name(std::to_wstring(value)), m_value(value) {}
    CNamedValue(std::wstring name, TValue value) : m_name(std::move(name)), m_value(value) {}

    std::wstring m_name;
    TValue m_value;
};

using CNamedInt = CNamedValue<INT32>;
using CNamedDword = CNamedValue<DWORD>;
using CNamedWord = CNamedValue<WORD>;

// The entries in display order. They are shared with the controls that show
// them and never change once in a table.
template <class TValue>
class CNamedValues : public std::vector<std::shared_ptr<const CNamedValue<TValue>>>
{
public:
    // Appends value named by the text of id.
    void Add(UINT id, TValue value)
    {
        auto entry = std::make_shared<CNamedValue<TValue>>(value);
        SetResourceString(entry->m_name, id);
        this->push_back(std::move(entry));
    }

    // Appends count entries: first + i named by the text of firstId + i. A
    // missing text throws; the entries before it stay.
    void AddRange(TValue first, UINT count, UINT firstId)
    {
        for (UINT i = 0; i < count; ++i)
            Add(firstId + i, static_cast<TValue>(first + i));
    }
};

using CNamedInts = CNamedValues<INT32>;
using CNamedDwords = CNamedValues<DWORD>;
using CNamedWords = CNamedValues<WORD>;
