/*
 * Turns a plug-in's numbered information strings into wide texts and lists, derives file
 * extensions from its patterns, and picks the first plug-in that supports a file. BuildExtensions
 * works from m_filePatterns, so those must be filled before it is called. The search runs over
 * whichever list the caller passes; GetImagePlugIns gives the shared one.
 */
#include "imaging/SusiePlugIn.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Path.h"
#include "foundation/Strings.h"
#include "foundation/Terminable.h"

std::wstring CSusiePlugIn::GetInfoText(int number)
{
    const std::string text = GetPluginInfo(number);
    std::wstring wide;
    ToWide(CP_THREAD_ACP, text.data(), text.size(), wide);
    return wide;
}

void CSusiePlugIn::ReadInfoList(std::vector<std::wstring>& list, int first)
{
    list.clear();
    for (int number = first; list.size() < kMaxInfoListLength; number += 2) {
        std::wstring text;
        CSimpleErr err;
        // The first number the plug-in does not answer ends the list, whatever
        // the reason, a lost server included.
        InvokeCapturingError(err, [&] { text = GetInfoText(number); });
        // An empty text without an error is kept and does not end the list.
        if (err.m_id != 0)
            return;
        list.push_back(std::move(text));
    }
}

void CSusiePlugIn::BuildExtensions()
{
    m_extensions.clear();
    for (const std::wstring& pattern : m_filePatterns) {
        std::vector<std::wstring> pieces;
        SplitString(pieces, pattern, L";");
        for (const std::wstring& piece : pieces) {
            // "*.jpg;*.tar.gz" gives "jpg" and "tar.gz"; a piece without a dot adds nothing.
            const size_t dot = piece.find(L'.');
            if (dot != std::wstring::npos)
                m_extensions.push_back(piece.substr(dot + 1));
        }
    }
}

bool IsSamePlugIn(const CSusiePlugIn& a, const CSusiePlugIn& b)
{
    return IsSamePathNoCase(a.GetPath(), b.GetPath());
}

std::shared_ptr<CSusiePlugIn> FindImagePlugIn(const CSusiePlugIns& plugIns, const std::wstring& path,
                                              const BYTE* header, const CTerminable* canceller)
{
    if (plugIns.empty())
        return nullptr;
    // Converted once, before the loop, since each plug-in is asked with the same name.
    std::string ansiPath;
    ToMultiByte(CP_THREAD_ACP, 0, path.c_str(), path.size(), ansiPath);
    for (const std::shared_ptr<CSusiePlugIn>& plugIn : plugIns) {
        CheckCancelled(canceller);
        if (plugIn->IsSupported(ansiPath, header))
            return plugIn;
    }
    return nullptr;
}

CSusiePlugIns& GetImagePlugIns()
{
    static CSusiePlugIns plugIns;
    return plugIns;
}
