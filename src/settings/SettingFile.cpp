#include "settings/SettingFile.h"

#include "foundation/AppInfo.h"
#include "foundation/Path.h"
#include "foundation/TempFileWrite.h"
#include "settings/SettingSections.h"
#include "settings/XmlValues.h"
#include "shell/FileFunctions.h"
#include "uikit/messages/Msg.h"

#include <shlwapi.h>

namespace {

constexpr wchar_t kRootName[] = L"FotivaSetting";
constexpr wchar_t kTemplate[] =
    L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    L"<FotivaSetting xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    L"xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
    L"</FotivaSetting>\n";

// A history list keeps its items only while SaveContents.
template <class Io, class List>
bool ExchangeMruItems(Io& io, IXMLDOMNode* parent, const std::wstring& name, List& list)
{
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        return io.Bool(node, L"SaveContents", list.SaveContents) &&
               (!list.SaveContents || io.TextList(node, L"Items", L"Item", list.Items)) &&
               io.SizeT(node, L"MaxSize", list.MaxSize);
    });
}

// A read list is cut to its MaxSize, clamped to its range first.
bool ExchangeMruStrings(CSettingIn& in, IXMLDOMNode* parent, const std::wstring& name, CMruStrings& list)
{
    if (!ExchangeMruItems(in, parent, name, list))
        return false;
    list.MaxSize = CMruStrings::kMaxSize.Clamp(list.MaxSize);
    if (list.Items.size() > list.MaxSize)
        list.Items.resize(static_cast<size_t>(list.MaxSize));
    return true;
}

bool ExchangeMruStrings(CSettingOut& out, IXMLDOMNode* parent, const std::wstring& name, const CMruStrings& list)
{
    return ExchangeMruItems(out, parent, name, list);
}

template <class Io, class Setting>
bool ExchangeSections(Io& io, IXMLDOMNode* root, Setting& setting)
{
    return ExchangeInitialPath(io, root, L"InitialPath", setting.InitialPath) &&
           ExchangeMainFrame(io, root, L"MainFrame", setting.MainFrame) &&
           ExchangeSystem(io, root, L"System", setting.System) && ExchangeLoad(io, root, L"Load", setting.Load) &&
           ExchangeSearch(io, root, L"Search", setting.Search) && ExchangePlay(io, root, L"Play", setting.Play) &&
           ExchangeUI(io, root, L"UI", setting.UI) &&
           io.Since(MakeVersion(1, 0, 7, 0), [&] { return ExchangeLoupe(io, root, L"Loupe", setting.Loupe); }) &&
           ExchangeDesign(io, root, L"Design", setting.Design) &&
           ExchangeLayout(io, root, L"Layout", setting.Layout) &&
           ExchangeMotion(io, root, L"Motion", setting.Motion) &&
           ExchangeFilter(io, root, L"Filter", setting.Filter) &&
           ExchangeMruStrings(io, root, L"OpenPathes", setting.OpenPathes) &&
           ExchangeMruStrings(io, root, L"SearchTexts", setting.SearchTexts);
}

}  // namespace

bool ReadSettingFile(CSettingReader& reader, CSetting& setting, const std::wstring& path)
{
    CXmlNodePtr root;
    CSettingIn in(reader);
    const bool read = reader.m_doc.Load(path, kMaxSettingFileBytes) && reader.m_doc.SelectNode(kRootName, root) &&
                      ReadXmlVersion(reader.Err(), root, L"Version", reader.m_version) &&
                      ExchangeSections(in, root, setting);
    // A partly read file still runs the program when the user goes on.
    setting.ClampToRanges();
    // A list that skipped items went on reading and left its report.
    return read && reader.Err().m_id == 0;
}

bool WriteSettingFile(CSettingWriter& writer, const CSetting& setting, const std::wstring& path)
{
    CXmlDocument& doc = writer.m_doc;
    CXmlNodePtr root;
    CSettingOut out(writer);
    return doc.LoadXml(kTemplate) && doc.SelectNode(kRootName, root) &&
           doc.AppendVersion(root, L"Version", SettingFileVersion) && ExchangeSections(out, root, setting) &&
           doc.Save(path);
}

std::wstring GetSettingFilePath(const std::wstring& folder)
{
    std::wstring path = folder;
    return AppendBackslash(path, GetAppInfo().GetConfigFileName());
}

bool LoadSettings(CSetting& setting, const std::wstring& path, CMsg& msg, const CNamedIdMap& menuIds,
                  const CAccels* templates, bool* keepFile)
{
    if (!PathFileExistsW(path.c_str()))
        return true;
    CSettingReader reader(menuIds, templates);
    const bool read = ReadSettingFile(reader, setting, path);
    if (!read && !msg.ConfirmContinueAfterError(reader.Err()))
        return false;
    const bool newer = reader.m_version > SettingFileVersion;
    if (newer && !msg.ConfirmNewerConfig())
        return false;
    if (keepFile)
        *keepFile = !read || newer;
    return true;
}

void SaveSettings(const CSetting& setting, const std::wstring& folder, const std::wstring& path,
                  const CNamedIdMap& menuIds, bool keepFile)
{
    CreateDirectoryOrThrow(folder);
    if (keepFile)
        KeepFileAsideOrThrow(path);
    CSettingWriter writer(menuIds);
    if (!WriteSettingFile(writer, setting, path))
        throw my::CException(writer.m_doc.m_err);
}
