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
//
// An item that cannot be read is skipped and the items after it are still
// read: one damaged entry must cost the user only itself, never the entries
// that follow it (the next save would write the shorter list for good). The
// skip is reported through the error record of a read that goes on, so a
// file read with an error in its record lost items and is not read whole.

using CSharedTextList = std::list<std::shared_ptr<std::wstring>>;

// No list the program writes comes near this many items; the items after
// it are ignored (and noted), so a damaged file cannot fill memory.
constexpr long kMaxListItems = 4096;

// The item elements of the list in document order, and their count (at
// most kMaxListItems).
bool SelectListItems(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& listName,
                     const std::wstring& itemName, CXmlNodeListPtr& items, long& count);

using CListItemReader = std::function<bool(CSimpleErr& itemErr, IXMLDOMNode* item)>;

// Calls readItem for the first count items in order; an item it fails (or that
// cannot be fetched) is skipped. When any was skipped, err receives
// IDS_ITEMS_SKIPPED: how many of the items were skipped, where they are, and
// the first skipped item's position and own error; the report of a list read
// before gets this one below it, and another failure already recorded is kept.
void ReadListItems(CSimpleErr& err, IXMLDOMNodeList* items, long count, const CListItemReader& readItem);

// Empties the list once its items are selected, then reads a default-made
// entry from each item (readItem gets the item itself) and appends the
// entries it reads. False, with the list untouched, only when the items
// cannot be selected.
template <class TList, class TReadEntry>
bool ReadListElement(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& listName,
                     const std::wstring& itemName, TList& list, TReadEntry readItem)
{
    using TEntry = typename TList::value_type::element_type;
    CXmlNodeListPtr items;
    long count = 0;
    if (!SelectListItems(err, parent, listName, itemName, items, count))
        return false;
    list.clear();
    ReadListItems(err, items, count, [&](CSimpleErr& itemErr, IXMLDOMNode* item) {
        auto entry = std::make_shared<TEntry>();
        if (!readItem(itemErr, item, *entry))
            return false;
        list.push_back(std::move(entry));
        return true;
    });
    return true;
}

// The text of each item.
bool ReadTextListElement(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& listName,
                         const std::wstring& itemName, CSharedTextList& list);

// An item per text; an empty entry is written as an empty text.
bool WriteTextListElement(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& listName,
                          const std::wstring& itemName, const CSharedTextList& list);

// Creates the container, calls write with it for each index below count
// until one answers false, and attaches it only when all were written.
bool WriteListItems(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& listName, size_t count,
                    const std::function<bool(IXMLDOMNode* list, size_t index)>& write);

template <class TRecord>
using CItemReader = bool (*)(CSimpleErr& err, IXMLDOMNode* item, const std::wstring& name, TRecord& record);
template <class TRecord>
using CItemWriter = bool (*)(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                             const TRecord& record);

// A record from each item, through the item reader with an empty name.
template <class TRecord>
bool ReadRecordListElement(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& listName,
                           const std::wstring& itemName, std::vector<std::shared_ptr<TRecord>>& records,
                           CItemReader<TRecord> readItem)
{
    return ReadListElement(err, parent, listName, itemName, records,
                           [readItem](CSimpleErr& itemErr, IXMLDOMNode* item, TRecord& record) {
                               return readItem(itemErr, item, std::wstring(), record);
                           });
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
