#include "imaging/SusiePlugIn.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Strings.h"
#include "foundation/Terminable.h"

std::shared_ptr<CSusiePlugIn> CSusiePlugInManager::FindImagePlugIn(const CSusiePlugIns& plugIns,
                                                                   const std::wstring& path, const BYTE* header,
                                                                   const CTerminable* canceller)
{
    if (plugIns.empty())
        return nullptr;
    std::string ansiPath;
    ToMultiByte(CP_THREAD_ACP, 0, path.c_str(), path.size(), ansiPath);
    for (const std::shared_ptr<CSusiePlugIn>& plugIn : plugIns) {
        CheckCancelled(canceller);
        if (plugIn->IsSupported(ansiPath, header))
            return plugIn;
    }
    return nullptr;
}

const CSusiePlugIns& GetImagePlugIns()
{
    static const CSusiePlugIns plugIns;
    return plugIns;
}
