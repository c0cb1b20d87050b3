#include "settings/SettingFile.h"

#include "foundation/AppInfo.h"
#include "foundation/Path.h"
#include "foundation/TempFileWrite.h"
#include "settings/SettingSections.h"
#include "settings/XmlValues.h"
#include "shell/FileFunctions.h"
#include "uikit/Msg.h"

#include <shlwapi.h>

namespace {

constexpr wchar_t kRootName[] = L"FotivaSetting";
constexpr wchar_t kTemplate[] =
    L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    L"<FotivaSetting xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    L"xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
    L"</FotivaSetting>\n";

bool ReadSections(CSettingReader& reader, IXMLDOMNode* root, CSetting& setting)
{
    return ReadInitialPathSection(reader, root, L"InitialPath", setting.InitialPath) &&
           ReadMainFrameSection(reader, root, L"MainFrame", setting.MainFrame) &&
           ReadSystemSection(reader, root, L"System", setting.System) &&
           ReadLoadSection(reader, root, L"Load", setting.Load) &&
           ReadSearchSection(reader, root, L"Search", setting.Search) &&
           ReadPlaySection(reader, root, L"Play", setting.Play) && ReadUISection(reader, root, L"UI", setting.UI) &&
           (!reader.IsAtLeast(1, 0, 7, 0) || ReadLoupeSection(reader, root, L"Loupe", setting.Loupe)) &&
           ReadDesignSection(reader, root, L"Design", setting.Design) &&
           ReadLayoutSection(reader, root, L"Layout", setting.Layout) &&
           ReadMotionSection(reader, root, L"Motion", setting.Motion) &&
           ReadFilterSection(reader, root, L"Filter", setting.Filter) &&
           ReadMruStrings(reader, root, L"OpenPathes", setting.OpenPathes) &&
           ReadMruStrings(reader, root, L"SearchTexts", setting.SearchTexts);
}

bool WriteSections(CSettingWriter& writer, IXMLDOMNode* root, const CSetting& setting)
{
    return WriteInitialPathSection(writer, root, L"InitialPath", setting.InitialPath) &&
           WriteMainFrameSection(writer, root, L"MainFrame", setting.MainFrame) &&
           WriteSystemSection(writer, root, L"System", setting.System) &&
           WriteLoadSection(writer, root, L"Load", setting.Load) &&
           WriteSearchSection(writer, root, L"Search", setting.Search) &&
           WritePlaySection(writer, root, L"Play", setting.Play) && WriteUISection(writer, root, L"UI", setting.UI) &&
           WriteLoupeSection(writer, root, L"Loupe", setting.Loupe) &&
           WriteDesignSection(writer, root, L"Design", setting.Design) &&
           WriteLayoutSection(writer, root, L"Layout", setting.Layout) &&
           WriteMotionSection(writer, root, L"Motion", setting.Motion) &&
           WriteFilterSection(writer, root, L"Filter", setting.Filter) &&
           WriteMruStrings(writer, root, L"OpenPathes", setting.OpenPathes) &&
           WriteMruStrings(writer, root, L"SearchTexts", setting.SearchTexts);
}

}  // namespace

bool ReadSettingFile(CSettingReader& reader, CSetting& setting, const std::wstring& path)
{
    CXmlNodePtr root;
    const bool read = reader.m_doc.Load(path, kMaxSettingFileBytes) && reader.m_doc.SelectNode(kRootName, root) &&
                      ReadXmlVersion(reader.Err(), root, L"Version", reader.m_version) &&
                      ReadSections(reader, root, setting);
    // A partly read file still runs the program when the user goes on.
    setting.ClampToRanges();
    // A list that skipped items went on reading and left its report.
    return read && reader.Err().m_id == 0;
}

bool WriteSettingFile(CSettingWriter& writer, const CSetting& setting, const std::wstring& path)
{
    CXmlDocument& doc = writer.m_doc;
    CXmlNodePtr root;
    return doc.LoadXml(kTemplate) && doc.SelectNode(kRootName, root) &&
           doc.AppendVersion(root, L"Version", SettingFileVersion) && WriteSections(writer, root, setting) &&
           doc.Save(path);
}

bool ReadMruStrings(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name, CMruStrings& list)
{
    CSimpleErr& err = reader.Err();
    CXmlNodePtr node;
    if (!CXmlDocument::SelectChildIfNamed(err, parent, name, node) ||
        !ReadXmlBool(err, node, L"SaveContents", list.SaveContents) ||
        (list.SaveContents && !ReadTextListElement(err, node, L"Items", L"Item", list.Items)) ||
        !ReadXmlSizeT(err, node, L"MaxSize", list.MaxSize))
        return false;
    list.MaxSize = CMruStrings::kMaxSize.Clamp(list.MaxSize);
    if (list.Items.size() > list.MaxSize)
        list.Items.resize(static_cast<size_t>(list.MaxSize));
    return true;
}

bool WriteMruStrings(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                      const CMruStrings& list)
{
    CXmlDocument& doc = writer.m_doc;
    auto item = list.Items.begin();
    const auto writeItem = [&](IXMLDOMNode* items, size_t) {
        const std::shared_ptr<std::wstring>& text = *item++;
        return doc.AppendTextElement(items, L"Item", text ? *text : std::wstring());
    };
    CXmlNodePtr node;
    return doc.CreateChildIfNamed(parent, name, node) && doc.AppendBool(node, L"SaveContents", list.SaveContents) &&
           (!list.SaveContents || WriteListItems(doc, node, L"Items", list.Items.size(), writeItem)) &&
           doc.AppendSizeT(node, L"MaxSize", list.MaxSize) && doc.AppendChildIfNew(parent, node);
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
