#pragma once

#include "archive/IpcClient.h"
#include "imaging/SusiePlugIn.h"

#include <commctrl.h>

#include <memory>
#include <string>

class CTerminable;

// The loaded plug-ins of one plug-in folder, sorted into image ("00IN") and
// archive ("00AM") plug-ins, sharing one channel to the plug-in server. No
// lock: Load must not overlap any other use; FindImagePlugIn may run on
// several threads at once.
class CSusiePlugInManager
{
public:
    // Image plug-ins in a list of its own.
    CSusiePlugInManager() : m_imagePlugIns(m_ownImagePlugIns) {}
    // Image plug-ins in a list that outlives the registry (the decoder's).
    explicit CSusiePlugInManager(CSusiePlugIns& imagePlugIns) : m_imagePlugIns(imagePlugIns) {}
    CSusiePlugInManager(const CSusiePlugInManager&) = delete;
    CSusiePlugInManager& operator=(const CSusiePlugInManager&) = delete;

    // Replaces both lists by the "*.spi" files of folder, in listing order. A
    // missing server file is reported to the sink (IDS_PATH_NOT_FOUND) and
    // leaves the lists empty; a plug-in that fails to load ends Load with its
    // error, keeping those filed before it. serverFolder names the folder of
    // the server file (the program's own when empty).
    void Load(const std::wstring& folder, CErrorSink* sink, const std::wstring& serverFolder = {});
    void AddPlugIn(const std::shared_ptr<CSusiePlugIn>& plugIn);
    // The first image plug-in that reads the file, or null.
    // IDS_TERMINATED_BY_USER when the canceller reports true before a plug-in
    // is asked.
    std::shared_ptr<CSusiePlugIn> FindImagePlugIn(const std::wstring& name, const BYTE* header,
                                                  const CTerminable* canceller) const;
    // Column 0 the file name, 1 the extensions, 2 the plug-in's name; the
    // text of columns 0 and 1 stays valid until the next call.
    static void GetColumnText(const CSusiePlugIns& plugIns, LVITEMW& item, size_t index, int column);

    bool operator==(const CSusiePlugInManager& other) const;

    const std::shared_ptr<CIpcClient>& GetServer() const { return m_server; }
    const CSusiePlugIns& GetImagePlugIns() const { return m_imagePlugIns; }
    const CSusiePlugIns& GetArchivePlugIns() const { return m_archivePlugIns; }

private:
    std::shared_ptr<CIpcClient> m_server;
    CSusiePlugIns m_ownImagePlugIns;
    CSusiePlugIns& m_imagePlugIns;
    CSusiePlugIns m_archivePlugIns;
};

// The process-wide registry; its image list is the plug-in decoder's. No
// part of the program loads it, so it stays empty and starts no server.
CSusiePlugInManager& GetSusiePlugInManager();
