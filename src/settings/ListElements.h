#pragma once

#include "settings/XmlDocument.h"

#include <algorithm>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

// Lists in the settings file: a container element (the parent itself for
// an empty list name) holding one item element per entry, in list order.

using CSharedTextList = std::list<std::shared_ptr<std::wstring>>;

// Empties the list, then appends the text of each item. The first item
// whose text cannot be read ends with false, keeping the texts before it.
bool ReadTextListElement(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& listName,
                         const std::wstring& itemName, CSharedTextList& list);

// No list the program writes comes near this many items; the items after
// it are ignored (and noted), so a damaged file cannot fill memory.
constexpr long kMaxListItems = 4096;

// The item elements of the list in document order, and their count (at
// most kMaxListItems).
bool SelectListItems(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& listName,
                     const std::wstring& itemName, CXmlNodeListPtr& items, long& count);

// Creates the container, calls write with it for each index below count
// until one answers false, and attaches it only when all were written.
bool WriteListItems(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& listName, size_t count,
                    const std::function<bool(IXMLDOMNode* list, size_t index)>& write);

template <class TRecord>
using CItemReader = bool (*)(CSimpleErr& err, IXMLDOMNode* item, const std::wstring& name, TRecord& record);
template <class TRecord>
using CItemWriter = bool (*)(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                             const TRecord& record);

// Empties records, then reads a default-made record from each item (the
// item reader gets the item itself and an empty name) and appends it when
// the reader succeeds; the first failure ends with false.
template <class TRecord>
bool ReadRecordListElement(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& listName,
                           const std::wstring& itemName, std::vector<std::shared_ptr<TRecord>>& records,
                           CItemReader<TRecord> readItem)
{
    CXmlNodeListPtr items;
    long count = 0;
    if (!SelectListItems(err, parent, listName, itemName, items, count))
        return false;
    records.clear();
    for (long i = 0; i < count; ++i) {
        CXmlNodePtr item;
        if (!GetXmlNodeItem(err, items, i, item))
            return false;
        auto record = std::make_shared<TRecord>();
        if (!readItem(err, item, std::wstring(), *record))
            return false;
        records.push_back(std::move(record));
    }
    return true;
}

// Writes the first count records (all for -1) as items named itemName; an
// empty entry has nothing to write and is passed over.
template <class TRecord>
bool WriteRecordListElement(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& listName,
                            const std::wstring& itemName, const std::vector<std::shared_ptr<TRecord>>& records,
                            CItemWriter<TRecord> writeItem, ptrdiff_t count = -1)
{
    const size_t written = count < 0 ? records.size() : std::min(records.size(), static_cast<size_t>(count));
    return WriteListItems(doc, parent, listName, written, [&](IXMLDOMNode* list, size_t index) {
        return !records[index] || writeItem(doc, list, itemName, *records[index]);
    });
}
