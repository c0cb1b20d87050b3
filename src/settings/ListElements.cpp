#include "settings/ListElements.h"

bool SelectListItems(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& listName,
                     const std::wstring& itemName, CXmlNodeListPtr& items, long& count)
{
    CXmlNodePtr list;
    if (!CXmlDocument::SelectChildIfNamed(err, parent, listName, list) ||
        !SelectXmlChildren(err, list, itemName, items) || !GetXmlNodeCount(err, items, count))
        return false;
    count = ClipXmlListCount(count, kMaxListItems, list);
    return true;
}

bool ReadTextListElement(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& listName,
                         const std::wstring& itemName, CSharedTextList& list)
{
    CXmlNodeListPtr items;
    long count = 0;
    if (!SelectListItems(err, parent, listName, itemName, items, count))
        return false;
    list.clear();
    for (long i = 0; i < count; ++i) {
        CXmlNodePtr item;
        auto text = std::make_shared<std::wstring>();
        if (!GetXmlNodeItem(err, items, i, item) || !ReadXmlText(err, item, std::wstring(), *text))
            return false;
        list.push_back(std::move(text));
    }
    return true;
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
    return doc.AppendChildIfNew(parent, list);
}
