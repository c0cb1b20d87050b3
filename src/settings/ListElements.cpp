/*
 * Reads and writes lists of items in the settings XML. Reading first selects the item elements and
 * limits their count, then hands them one by one to a callback, collecting failures into a single
 * report. Writing fills a container through a callback and attaches it last.
 */
#include "settings/ListElements.h"

#include "resources/strings/settings.h"

bool SelectListItems(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& listName,
                     const std::wstring& itemName, CXmlNodeListPtr& items, long& count)
{
    CXmlNodePtr list;
    if (!CXmlDocument::SelectChildIfNamed(err, parent, listName, list) ||
        !SelectXmlChildren(err, list, itemName, items) || !GetXmlNodeCount(err, items, count))
        return false;
    // Only the count is cut; the node list may still hold more, so callers must loop to count and
    // not to the end of the list.
    count = ClipXmlListCount(count, kMaxListItems, list);
    return true;
}

void ReadListItems(CSimpleErr& err, IXMLDOMNodeList* items, long count, const CListItemReader& readItem)
{
    long skipped = 0;
    long firstSkipped = 0;
    CSimpleErr firstErr;
    std::wstring itemsPath;
    for (long i = 0; i < count; ++i) {
        // A fresh record for each item keeps one failure from marking the next item or the
        // caller's err.
        CSimpleErr itemErr;
        CXmlNodePtr item;
        if (GetXmlNodeItem(itemErr, items, i, item) && readItem(itemErr, item))
            continue;
        // Only the first failure is kept in detail; later ones just raise the number.
        if (skipped++ == 0) {
            firstSkipped = i;
            firstErr = itemErr;
            itemsPath = GetXmlNodePath(item);
        }
    }
    // Each list that skipped items is reported, the later ones below the
    // first; another failure already recorded stands alone.
    if (skipped == 0 || (err.m_id != 0 && err.m_id != IDS_ITEMS_SKIPPED))
        return;
    CSimpleErr report;
    // Positions are reported from 1: if items 3 and 5 (counted from 0) of 10 fail, the report gets
    // 2, 10 and position 4.
    report.Set(IDS_ITEMS_SKIPPED, IntToWString(skipped), IntToWString(count), itemsPath,
               IntToWString(firstSkipped + 1), firstErr.m_text);
    if (err.m_id == IDS_ITEMS_SKIPPED)
        err.m_text += L"\n\n" + report.m_text;
    else
        err = report;
}

bool ReadTextListElement(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& listName,
                         const std::wstring& itemName, CSharedTextList& list)
{
    return ReadListElement(err, parent, listName, itemName, list,
                           [](CSimpleErr& itemErr, IXMLDOMNode* item, std::wstring& text) {
                               return ReadXmlText(itemErr, item, std::wstring(), text);
                           });
}

bool WriteTextListElement(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& listName,
                          const std::wstring& itemName, const CSharedTextList& list)
{
    auto item = list.begin();
    return WriteListItems(doc, parent, listName, list.size(), [&](IXMLDOMNode* items, size_t) {
        // The list has no indexed access, so the iterator advances instead of using the index.
        // This relies on WriteListItems calling once per index, in order. A null entry still
        // yields an item.
        const std::shared_ptr<std::wstring>& text = *item++;
        return doc.AppendTextElement(items, itemName, text ? *text : std::wstring());
    });
}

bool WriteListItems(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& listName, size_t count,
                    const std::function<bool(IXMLDOMNode* list, size_t index)>& write)
{
    CXmlNodePtr list;
    if (!doc.CreateChildIfNamed(parent, listName, list))
        return false;
    for (size_t i = 0; i < count; ++i) {
        if (!write(list, i))
            return false;
    }
    // Attaching last means a failed write leaves no half-filled new container under the parent.
    return doc.AppendChildIfNew(parent, list);
}
