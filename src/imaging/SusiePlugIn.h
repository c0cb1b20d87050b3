#pragma once

#include "imaging/Dib.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class CTerminable;

// One image or archive plug-in hosted by the plug-in server.
class CSusiePlugIn
{
public:
    virtual ~CSusiePlugIn() = default;

    // Whether the plug-in reads the file, from its path in the thread's ANSI
    // code page and its first 2,048 bytes.
    virtual bool IsSupported(const std::string& path, const BYTE* header) = 0;
    // The picture decoded from the whole file in memory; throws the plug-in
    // layer's errors (54312).
    virtual void GetPictureDib(std::shared_ptr<CDib>& dib, const BYTE* bytes, UINT32 size) = 0;
};

using CSusiePlugIns = std::vector<std::shared_ptr<CSusiePlugIn>>;

class CSusiePlugInManager
{
public:
    // The first plug-in of the list that supports the file, or null. Throws
    // 53606 when the canceller reports true before a plug-in is asked.
    static std::shared_ptr<CSusiePlugIn> FindImagePlugIn(const CSusiePlugIns& plugIns, const std::wstring& path,
                                                         const BYTE* header, const CTerminable* canceller);
};

// The image plug-ins ("00IN"). Nothing in the program starts the plug-in
// server, so the list stays empty for the whole run.
const CSusiePlugIns& GetImagePlugIns();
