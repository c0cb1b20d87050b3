/*
 * Builds the lists of loaded plug-ins for a folder and answers questions about them. Load finds
 * the files, settles on one server client that the new plug-ins share, loads each file through it
 * and files it by API version. Searches and comparisons then just read the lists, so they reflect
 * the last Load and whatever AddPlugIn added.
 */
#include "archive/SusiePlugInManager.h"

#include "archive/SusiePlugInClient.h"
#include "foundation/FileEnum.h"
#include "foundation/Path.h"
#include "foundation/Tokens.h"

#include <list>
#include <stdexcept>

namespace {

// Order counts: the same plug-ins listed in another order compare unequal.
bool IsSameList(const CSusiePlugIns& a, const CSusiePlugIns& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!IsSamePlugIn(*a[i], *b[i]))
            return false;
    }
    return true;
}

}  // namespace

void CSusiePlugInManager::Load(const std::wstring& folder, CErrorSink* sink, const std::wstring& serverFolder)
{
    // Cleared before the early returns, so a folder without plug-ins leaves none of the old ones
    // behind. When the image list belongs to the decoder, the decoder loses them too.
    m_imagePlugIns.clear();
    m_archivePlugIns.clear();
    std::list<std::wstring> names;
    EnumFiles(names, folder, L"\\.spi$", FILE_ATTRIBUTE_DIRECTORY, 0, false);
    if (names.empty())
        return;
    std::shared_ptr<CIpcClient> server = CreateIpcClient(sink, serverFolder);
    if (!server)
        return;
    // The same server file keeps the running server and its loaded plug-ins.
    if (!m_server || !m_server->IsSameServer(*server))
        m_server = server;
    for (const std::wstring& name : names) {
        std::wstring path = folder;
        AppendBackslash(path, name);
        auto plugIn = std::make_shared<CSusiePlugInClient>(m_server);
        // Must come before AddPlugIn, which sorts by the version that Load reads.
        plugIn->Load(path);
        AddPlugIn(plugIn);
    }
}

// A plug-in of any other version is dropped without an error.
void CSusiePlugInManager::AddPlugIn(const std::shared_ptr<CSusiePlugIn>& plugIn)
{
    if (plugIn->GetApiVersion() == L"00IN")
        m_imagePlugIns.push_back(plugIn);
    else if (plugIn->GetApiVersion() == L"00AM")
        m_archivePlugIns.push_back(plugIn);
}

std::shared_ptr<CSusiePlugIn> CSusiePlugInManager::FindImagePlugIn(const std::wstring& name, const BYTE* header,
                                                                   const CTerminable* canceller) const
{
    return ::FindImagePlugIn(m_imagePlugIns, name, header, canceller);
}

void CSusiePlugInManager::GetColumnText(const CSusiePlugIns& plugIns, LVITEMW& item, size_t index, int column)
{
    // The list view reads the text after the call returns.
    static std::wstring text;
    if (index >= plugIns.size())
        throw std::out_of_range("invalid vector subscript");
    const CSusiePlugIn& plugIn = *plugIns[index];
    // Replaces the mask the caller came with, leaving the text as the one field answered.
    item.mask = LVIF_TEXT;
    switch (column) {
    case 0:
        text.clear();
        GetFileName(plugIn.GetPath(), text);
        item.pszText = text.data();
        return;
    case 1:
        JoinStrings(text, plugIn.GetExtensions(), L";");
        item.pszText = text.data();
        return;
    case 2:
        item.pszText = const_cast<wchar_t*>(plugIn.GetName().c_str());
        return;
    default:
        item.pszText = const_cast<wchar_t*>(L"Unknown column");
        return;
    }
}

bool CSusiePlugInManager::operator==(const CSusiePlugInManager& other) const
{
    return IsSameList(m_imagePlugIns, other.m_imagePlugIns) && IsSameList(m_archivePlugIns, other.m_archivePlugIns);
}

CSusiePlugInManager& GetSusiePlugInManager()
{
    // Built on the first call, and only once even when threads race to it.
    static CSusiePlugInManager manager(GetImagePlugIns());
    return manager;
}
