/*
 * Loads and saves the whole settings root as one XML file. LoadSettings reads through
 * ReadSettingFile and lets the user decide whether to go on after an error or with a newer file.
 * SaveSettings writes through WriteSettingFile and throws on failure.
 */
#include "settings/SettingFile.h"

#include "foundation/AppInfo.h"
#include "foundation/Path.h"
#include "foundation/TempFileWrite.h"
#include "settings/SettingFieldExchange.h"
#include "settings/XmlValues.h"
#include "shell/FileFunctions.h"
#include "uikit/messages/Msg.h"

#include <shlwapi.h>

namespace {

constexpr wchar_t kRootName[] = L"FotivaSetting";
// The root element must match kRootName, or SelectNode finds no root to write into.
constexpr wchar_t kTemplate[] =
    L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    L"<FotivaSetting xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    L"xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
    L"</FotivaSetting>\n";

}  // namespace

bool ReadSettingFile(CSettingReader& reader, CSetting& setting, const std::wstring& path)
{
    CXmlNodePtr root;
    CSettingIn in(reader);
    const bool read = reader.m_doc.Load(path, kMaxSettingFileBytes) && reader.m_doc.SelectNode(kRootName, root) &&
                      ReadXmlVersion(reader.Err(), root, L"Version", reader.m_version) &&
                      ExchangeFields(in, root, setting);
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
    // Save comes last, so a document left incomplete by a failed step is not written to path.
    return doc.LoadXml(kTemplate) && doc.SelectNode(kRootName, root) &&
           doc.AppendVersion(root, L"Version", SettingFileVersion) && ExchangeFields(out, root, setting) &&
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
    // Without a file the load succeeds and leaves setting and *keepFile untouched, so the caller
    // must have initialized both.
    if (!PathFileExistsW(path.c_str()))
        return true;
    CSettingReader reader(menuIds, templates);
    const bool read = ReadSettingFile(reader, setting, path);
    // When the user declines, setting already holds whatever was read, clamped.
    if (!read && !msg.ConfirmContinueAfterConfigError(path, reader.Err()))
        return false;
    const bool newer = reader.m_version > SettingFileVersion;
    if (newer && !msg.ConfirmNewerConfig(path))
        return false;
    if (keepFile)
        *keepFile = !read || newer;
    return true;
}

void SaveSettings(const CSetting& setting, const std::wstring& folder, const std::wstring& path,
                  const CNamedIdMap& menuIds, bool keepFile)
{
    CreateDirectoryOrThrow(folder);
    // Must precede the write, which goes to the same path; if it throws, nothing is written.
    if (keepFile)
        KeepFileAsideOrThrow(path);
    CSettingWriter writer(menuIds);
    if (!WriteSettingFile(writer, setting, path))
        throw my::CException(writer.m_doc.m_err);
}
