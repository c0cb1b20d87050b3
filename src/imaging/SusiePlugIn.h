#pragma once

#include "imaging/Dib.h"
#include "imaging/GlobalMemory.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class CTerminable;

// The Susie plug-in interface's file information record, which this side
// only copies.
constexpr size_t kSusieFileInfoSize = 428;
// The start of a file that a plug-in is shown to tell whether it reads it.
constexpr size_t kSusieHeaderSize = 2048;

// One image or archive plug-in hosted by the plug-in server. The operations
// mirror the Susie functions; every failure throws my::CException.
class CSusiePlugIn
{
public:
    virtual ~CSusiePlugIn() = default;

    // Loads the plug-in and fills the texts and lists below.
    virtual void Load(const std::wstring& path) = 0;
    // The information string of a number as the plug-in wrote it (thread ANSI
    // code page), at most 256 bytes.
    virtual std::string GetPluginInfo(int number) = 0;
    // Whether the plug-in reads the file, from its name in the thread's ANSI
    // code page and its first kSusieHeaderSize bytes.
    virtual bool IsSupported(const std::string& fileName, const BYTE* header) = 0;
    // The picture of a whole file in memory as two movable blocks for the
    // caller: the BITMAPINFO part and the pixel rows.
    virtual void GetPicture(const BYTE* bytes, UINT32 size, CGlobalMemory& info, CGlobalMemory& bits) = 0;
    // The same picture left where the server put it: nothing is copied.
    virtual void GetPictureDib(std::shared_ptr<CDib>& dib, const BYTE* bytes, UINT32 size) = 0;
    // The archive's file information records as one movable block.
    virtual void GetArchiveInfo(const std::wstring& archivePath, CGlobalMemory& info) = 0;
    // Fills the kSusieFileInfoSize bytes of fileInfo for one entry.
    virtual void GetFileInfo(const std::wstring& archivePath, const std::wstring& name, BYTE* fileInfo) = 0;
    // The bytes of the entry at a position as one movable block.
    virtual void GetFile(const std::wstring& archivePath, int position, CGlobalMemory& data) = 0;

    // GetPluginInfo widened from the thread's ANSI code page.
    std::wstring GetInfoText(int number);
    // The texts of first, first + 2, ... up to the first number that fails
    // (its error is dropped), and never more than kMaxInfoListLength.
    void ReadInfoList(std::vector<std::wstring>& list, int first);
    // The text after the first dot of every ";"-separated file pattern.
    void BuildExtensions();

    const std::wstring& GetPath() const { return m_path; }
    const std::wstring& GetApiVersion() const { return m_apiVersion; }
    const std::wstring& GetName() const { return m_name; }
    const std::vector<std::wstring>& GetExtensions() const { return m_extensions; }
    const std::vector<std::wstring>& GetFilePatterns() const { return m_filePatterns; }
    const std::vector<std::wstring>& GetFormatDescriptions() const { return m_formatDescriptions; }

    // A server that answers every number would otherwise keep the list
    // growing for ever.
    static constexpr size_t kMaxInfoListLength = 256;

protected:
    std::wstring m_path;
    std::wstring m_apiVersion;  // "00IN": image plug-in, "00AM": archive plug-in
    std::wstring m_name;
    std::vector<std::wstring> m_extensions;
    std::vector<std::wstring> m_filePatterns;
    std::vector<std::wstring> m_formatDescriptions;
};

using CSusiePlugIns = std::vector<std::shared_ptr<CSusiePlugIn>>;

// Two plug-ins are the same when their paths are, case ignored.
bool IsSamePlugIn(const CSusiePlugIn& a, const CSusiePlugIn& b);

// The first plug-in of the list that supports the file, or null; an empty list
// asks nothing. Throws IDS_TERMINATED_BY_USER when the canceller reports true
// before a plug-in is asked.
std::shared_ptr<CSusiePlugIn> FindImagePlugIn(const CSusiePlugIns& plugIns, const std::wstring& path,
                                              const BYTE* header, const CTerminable* canceller);

// The image plug-ins ("00IN") the plug-in decoder asks. The plug-in registry
// of the archive layer fills it; nothing in the program loads the registry,
// so the list stays empty for the whole run.
CSusiePlugIns& GetImagePlugIns();
