#include "settings/SettingSections.h"

#include "settings/FontElements.h"
#include "settings/VocabularyElements.h"
#include "settings/XmlValues.h"

namespace {

bool ReadWipe(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, fvt::CWipeSetting& wipe)
{
    CXmlNodePtr node;
    return CXmlDocument::SelectChildIfNamed(err, parent, name, node) &&
           ReadXmlInt(err, node, L"Power", wipe.Power, 0) && ReadXmlInt(err, node, L"Step", wipe.Step, 0) &&
           ReadXmlInt(err, node, L"Start", wipe.Start, 0) &&
           ReadFlagsElement<WipeFlags>(err, node, L"Flags", wipe.Flags);
}

bool WriteWipe(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name, const fvt::CWipeSetting& wipe)
{
    CXmlNodePtr node;
    return doc.CreateChildIfNamed(parent, name, node) && doc.AppendInt(node, L"Power", wipe.Power, 0) &&
           doc.AppendInt(node, L"Step", wipe.Step, 0) && doc.AppendInt(node, L"Start", wipe.Start, 0) &&
           WriteFlagsElement<WipeFlags>(doc, node, L"Flags", wipe.Flags) && doc.AppendChildIfNew(parent, node);
}

bool ReadColorBalance(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name,
                      fvt::CColorBalanceSetting& balance)
{
    CXmlNodePtr node;
    return CXmlDocument::SelectChildIfNamed(err, parent, name, node) && ReadXmlDouble(err, node, L"R", balance.R) &&
           ReadXmlDouble(err, node, L"G", balance.G) && ReadXmlDouble(err, node, L"B", balance.B);
}

bool WriteColorBalance(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                       const fvt::CColorBalanceSetting& balance)
{
    CXmlNodePtr node;
    return doc.CreateChildIfNamed(parent, name, node) && doc.AppendDouble(node, L"R", balance.R) &&
           doc.AppendDouble(node, L"G", balance.G) && doc.AppendDouble(node, L"B", balance.B) &&
           doc.AppendChildIfNew(parent, node);
}

bool ReadLevel(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, fvt::CLevelSetting& level)
{
    CXmlNodePtr node;
    return CXmlDocument::SelectChildIfNamed(err, parent, name, node) &&
           ReadXmlInt(err, node, L"Min", level.Min, 0) && ReadXmlInt(err, node, L"Max", level.Max, 0);
}

bool WriteLevel(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name, const fvt::CLevelSetting& level)
{
    CXmlNodePtr node;
    return doc.CreateChildIfNamed(parent, name, node) && doc.AppendInt(node, L"Min", level.Min, 0) &&
           doc.AppendInt(node, L"Max", level.Max, 0) && doc.AppendChildIfNew(parent, node);
}

bool ReadUnsharp(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, fvt::CUnsharpSetting& unsharp)
{
    CXmlNodePtr node;
    return CXmlDocument::SelectChildIfNamed(err, parent, name, node) &&
           ReadXmlDouble(err, node, L"Radius", unsharp.Radius) && ReadXmlDouble(err, node, L"Amount", unsharp.Amount);
}

bool WriteUnsharp(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                  const fvt::CUnsharpSetting& unsharp)
{
    CXmlNodePtr node;
    return doc.CreateChildIfNamed(parent, name, node) && doc.AppendDouble(node, L"Radius", unsharp.Radius) &&
           doc.AppendDouble(node, L"Amount", unsharp.Amount) && doc.AppendChildIfNew(parent, node);
}

bool ReadMosaic(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, fvt::CMosaicSetting& mosaic)
{
    CXmlNodePtr node;
    return CXmlDocument::SelectChildIfNamed(err, parent, name, node) &&
           ReadXmlInt(err, node, L"Size", mosaic.Size, 0) && ReadXmlInt(err, node, L"GridSize", mosaic.GridSize, 0);
}

bool WriteMosaic(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name, const fvt::CMosaicSetting& mosaic)
{
    CXmlNodePtr node;
    return doc.CreateChildIfNamed(parent, name, node) && doc.AppendInt(node, L"Size", mosaic.Size, 0) &&
           doc.AppendInt(node, L"GridSize", mosaic.GridSize, 0) && doc.AppendChildIfNew(parent, node);
}

bool ReadSpotlight(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, fvt::CSpotlightSetting& spot)
{
    CXmlNodePtr node;
    return CXmlDocument::SelectChildIfNamed(err, parent, name, node) &&
           ReadXmlInt(err, node, L"Radius", spot.Radius, 0) && ReadXmlInt(err, node, L"Min", spot.Min, 0) &&
           ReadXmlInt(err, node, L"Power", spot.Power, 0);
}

bool WriteSpotlight(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                    const fvt::CSpotlightSetting& spot)
{
    CXmlNodePtr node;
    return doc.CreateChildIfNamed(parent, name, node) && doc.AppendInt(node, L"Radius", spot.Radius, 0) &&
           doc.AppendInt(node, L"Min", spot.Min, 0) && doc.AppendInt(node, L"Power", spot.Power, 0) &&
           doc.AppendChildIfNew(parent, node);
}

// Before 1.0.5.0 only the tag and error fonts were stored, without the
// custom-face flag.
bool ReadDesignFonts(CSettingReader& reader, IXMLDOMNode* node, fvt::CDesignSetting& setting)
{
    CSimpleErr& err = reader.Err();
    if (!reader.IsAtLeast(1, 0, 5, 0))
        return ReadXmlFont(err, node, L"TagFont", setting.TagFont) && ReadXmlFont(err, node, L"ErrFont", setting.ErrFont);
    return ReadXmlFontEx(err, node, L"Font", setting.Font) && ReadXmlFontEx(err, node, L"DlgFont", setting.DlgFont) &&
           ReadXmlFontEx(err, node, L"TagFont", setting.TagFont) && ReadXmlFontEx(err, node, L"NoFont", setting.NoFont) &&
           ReadXmlFontEx(err, node, L"ErrFont", setting.ErrFont);
}

}  // namespace

bool ReadLoupeSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name,
                      fvt::CLoupeSetting& setting)
{
    CSimpleErr& err = reader.Err();
    CXmlNodePtr node;
    return CXmlDocument::SelectChildIfNamed(err, parent, name, node) &&
           ReadFlagsElement<fvt::LoupeFlags>(err, node, L"Flags", setting.Flags) &&
           ReadXmlDouble(err, node, L"Rate", setting.Rate) && ReadEnumElement(err, node, L"Shape", setting.Shape) &&
           ReadEnumElement(err, node, L"Pos", setting.Pos) &&
           ReadXmlInt(err, node, L"PosMargin", setting.PosMargin, 0) && ReadXmlSize(err, node, L"Size", setting.Size) &&
           ReadXmlInt(err, node, L"LineWidth", setting.LineWidth, 0) &&
           ReadXmlColor(err, node, L"LineColor", setting.LineColor) &&
           ReadXmlInt(err, node, L"Power", setting.Power, 0);
}

bool WriteLoupeSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                       const fvt::CLoupeSetting& setting)
{
    CXmlDocument& doc = writer.m_doc;
    CXmlNodePtr node;
    return doc.CreateChildIfNamed(parent, name, node) &&
           WriteFlagsElement<fvt::LoupeFlags>(doc, node, L"Flags", setting.Flags) &&
           doc.AppendDouble(node, L"Rate", setting.Rate) && WriteEnumElement(doc, node, L"Shape", setting.Shape) &&
           WriteEnumElement(doc, node, L"Pos", setting.Pos) &&
           doc.AppendInt(node, L"PosMargin", setting.PosMargin, 0) && doc.AppendSize(node, L"Size", setting.Size) &&
           doc.AppendInt(node, L"LineWidth", setting.LineWidth, 0) &&
           doc.AppendColor(node, L"LineColor", setting.LineColor) && doc.AppendInt(node, L"Power", setting.Power, 0) &&
           doc.AppendChildIfNew(parent, node);
}

bool ReadDesignSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name,
                       fvt::CDesignSetting& setting)
{
    CSimpleErr& err = reader.Err();
    CXmlNodePtr node;
    return CXmlDocument::SelectChildIfNamed(err, parent, name, node) && ReadDesignFonts(reader, node, setting) &&
           ReadXmlColor(err, node, L"InfoTagTextColor", setting.InfoTagTextColor) &&
           ReadEnumElement(err, node, L"InfoTagBkType", setting.InfoTagBkType) &&
           ReadXmlMargin(err, node, L"InfoTagMargin", setting.InfoTagMargin) &&
           ReadXmlMargin(err, node, L"FolderTagMargin", setting.FolderTagMargin) &&
           ReadEnumElement(err, node, L"BkType", setting.BkType) && ReadXmlText(err, node, L"BkPath", setting.BkPath) &&
           ReadXmlColor(err, node, L"BkColor", setting.BkColor) &&
           ReadEnumElement(err, node, L"FrameType", setting.FrameType) &&
           ReadEnumElement(err, node, L"SelectType", setting.SelectType);
}

bool WriteDesignSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                        const fvt::CDesignSetting& setting)
{
    CXmlDocument& doc = writer.m_doc;
    CXmlNodePtr node;
    return doc.CreateChildIfNamed(parent, name, node) && AppendXmlFontEx(doc, node, L"Font", setting.Font) &&
           AppendXmlFontEx(doc, node, L"DlgFont", setting.DlgFont) &&
           AppendXmlFontEx(doc, node, L"TagFont", setting.TagFont) &&
           AppendXmlFontEx(doc, node, L"NoFont", setting.NoFont) &&
           AppendXmlFontEx(doc, node, L"ErrFont", setting.ErrFont) &&
           doc.AppendColor(node, L"InfoTagTextColor", setting.InfoTagTextColor) &&
           WriteEnumElement(doc, node, L"InfoTagBkType", setting.InfoTagBkType) &&
           doc.AppendMargin(node, L"InfoTagMargin", setting.InfoTagMargin) &&
           doc.AppendMargin(node, L"FolderTagMargin", setting.FolderTagMargin) &&
           WriteEnumElement(doc, node, L"BkType", setting.BkType) &&
           doc.AppendTextElement(node, L"BkPath", setting.BkPath) &&
           doc.AppendColor(node, L"BkColor", setting.BkColor) &&
           WriteEnumElement(doc, node, L"FrameType", setting.FrameType) &&
           WriteEnumElement(doc, node, L"SelectType", setting.SelectType) && doc.AppendChildIfNew(parent, node);
}

bool ReadLayoutSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name,
                       fvt::CLayoutSetting& setting)
{
    CSimpleErr& err = reader.Err();
    CXmlNodePtr node;
    return CXmlDocument::SelectChildIfNamed(err, parent, name, node) &&
           ReadEnumElement(err, node, L"RatioType", setting.RatioType) &&
           ReadXmlDouble(err, node, L"Ratio", setting.Ratio) &&
           ReadXmlDouble(err, node, L"CustomRatio", setting.CustomRatio) &&
           ReadXmlInt(err, node, L"Rows", setting.Rows, 0) &&
           ReadXmlInt(err, node, L"ZoomedRows", setting.ZoomedRows, 0) &&
           ReadXmlInt(err, node, L"SingledRows", setting.SingledRows, 0) &&
           ReadXmlBool(err, node, L"IsOpen", setting.IsOpen) && ReadXmlBool(err, node, L"FromRight", setting.FromRight) &&
           ReadEnumElement(err, node, L"RateType", setting.RateType) && ReadXmlDouble(err, node, L"Rate", setting.Rate) &&
           ReadXmlPoint(err, node, L"ImagePos", setting.ImagePos.x, setting.ImagePos.y) &&
           ReadXmlMargin(err, node, L"Margin", setting.Margin) && ReadXmlMargin(err, node, L"Margin0", setting.Margin0) &&
           ReadXmlMargin(err, node, L"Margin1", setting.Margin1) &&
           ReadXmlMargin(err, node, L"CellMargin", setting.CellMargin) &&
           ReadXmlMargin(err, node, L"CellMargin1", setting.CellMargin1) &&
           ReadXmlBool(err, node, L"UseMargin1", setting.UseMargin1) &&
           ReadXmlBool(err, node, L"UseCellMargin", setting.UseCellMargin) &&
           ReadXmlBool(err, node, L"UseCellMargin1", setting.UseCellMargin1) &&
           ReadXmlBool(err, node, L"ShowInfo", setting.ShowInfo) &&
           ReadXmlBool(err, node, L"ShowScrollBar", setting.ShowScrollBar);
}

bool WriteLayoutSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                        const fvt::CLayoutSetting& setting)
{
    CXmlDocument& doc = writer.m_doc;
    CXmlNodePtr node;
    return doc.CreateChildIfNamed(parent, name, node) &&
           WriteEnumElement(doc, node, L"RatioType", setting.RatioType) &&
           doc.AppendDouble(node, L"Ratio", setting.Ratio) &&
           doc.AppendDouble(node, L"CustomRatio", setting.CustomRatio) &&
           doc.AppendInt(node, L"Rows", setting.Rows, 0) && doc.AppendInt(node, L"ZoomedRows", setting.ZoomedRows, 0) &&
           doc.AppendInt(node, L"SingledRows", setting.SingledRows, 0) &&
           doc.AppendBool(node, L"IsOpen", setting.IsOpen) && doc.AppendBool(node, L"FromRight", setting.FromRight) &&
           WriteEnumElement(doc, node, L"RateType", setting.RateType) && doc.AppendDouble(node, L"Rate", setting.Rate) &&
           doc.AppendPoint(node, L"ImagePos", setting.ImagePos.x, setting.ImagePos.y) &&
           doc.AppendMargin(node, L"Margin", setting.Margin) && doc.AppendMargin(node, L"Margin0", setting.Margin0) &&
           doc.AppendMargin(node, L"Margin1", setting.Margin1) &&
           doc.AppendMargin(node, L"CellMargin", setting.CellMargin) &&
           doc.AppendMargin(node, L"CellMargin1", setting.CellMargin1) &&
           doc.AppendBool(node, L"UseMargin1", setting.UseMargin1) &&
           doc.AppendBool(node, L"UseCellMargin", setting.UseCellMargin) &&
           doc.AppendBool(node, L"UseCellMargin1", setting.UseCellMargin1) &&
           doc.AppendBool(node, L"ShowInfo", setting.ShowInfo) &&
           doc.AppendBool(node, L"ShowScrollBar", setting.ShowScrollBar) && doc.AppendChildIfNew(parent, node);
}

bool ReadMotionSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name,
                       fvt::CMotionSetting& setting)
{
    CSimpleErr& err = reader.Err();
    CXmlNodePtr node;
    return CXmlDocument::SelectChildIfNamed(err, parent, name, node) &&
           ReadXmlInt(err, node, L"RefreshRate", setting.RefreshRate, 0) &&
           ReadXmlBool(err, node, L"UseMultimediaTimer", setting.UseMultimediaTimer) &&
           ReadXmlDword(err, node, L"DefaultPeriod", setting.DefaultPeriod) &&
           ReadXmlDword(err, node, L"ScrollPeriod", setting.ScrollPeriod) &&
           ReadXmlDword(err, node, L"ScrollPosPeriod", setting.ScrollPosPeriod) &&
           ReadXmlDword(err, node, L"ScrollPosDelta", setting.ScrollPosDelta) &&
           ReadXmlDword(err, node, L"PagePeriod", setting.PagePeriod) &&
           ReadEnumElement(err, node, L"Transition", setting.Transition) &&
           ReadWipe(err, node, L"Wipe", setting.Wipe);
}

bool WriteMotionSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                        const fvt::CMotionSetting& setting)
{
    CXmlDocument& doc = writer.m_doc;
    CXmlNodePtr node;
    return doc.CreateChildIfNamed(parent, name, node) &&
           doc.AppendInt(node, L"RefreshRate", setting.RefreshRate, 0) &&
           doc.AppendBool(node, L"UseMultimediaTimer", setting.UseMultimediaTimer) &&
           doc.AppendDword(node, L"DefaultPeriod", setting.DefaultPeriod) &&
           doc.AppendDword(node, L"ScrollPeriod", setting.ScrollPeriod) &&
           doc.AppendDword(node, L"ScrollPosPeriod", setting.ScrollPosPeriod) &&
           doc.AppendDword(node, L"ScrollPosDelta", setting.ScrollPosDelta) &&
           doc.AppendDword(node, L"PagePeriod", setting.PagePeriod) &&
           WriteEnumElement(doc, node, L"Transition", setting.Transition) &&
           WriteWipe(doc, node, L"Wipe", setting.Wipe) && doc.AppendChildIfNew(parent, node);
}

bool ReadFilterSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name,
                       CFilterSetting& setting)
{
    CSimpleErr& err = reader.Err();
    CXmlNodePtr node;
    return CXmlDocument::SelectChildIfNamed(err, parent, name, node) &&
           ReadFlagsElement<FilterFlags>(err, node, L"Flags", setting.Flags) &&
           ReadColorBalance(err, node, L"ColorBalance", setting.ColorBalance) &&
           ReadLevel(err, node, L"Level", setting.Level) && ReadUnsharp(err, node, L"Unsharp", setting.Unsharp) &&
           ReadMosaic(err, node, L"Mosaic", setting.Mosaic) &&
           ReadSpotlight(err, node, L"Spotlight", setting.Spotlight);
}

bool WriteFilterSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                        const CFilterSetting& setting)
{
    CXmlDocument& doc = writer.m_doc;
    CXmlNodePtr node;
    return doc.CreateChildIfNamed(parent, name, node) &&
           WriteFlagsElement<FilterFlags>(doc, node, L"Flags", setting.Flags) &&
           WriteColorBalance(doc, node, L"ColorBalance", setting.ColorBalance) &&
           WriteLevel(doc, node, L"Level", setting.Level) && WriteUnsharp(doc, node, L"Unsharp", setting.Unsharp) &&
           WriteMosaic(doc, node, L"Mosaic", setting.Mosaic) &&
           WriteSpotlight(doc, node, L"Spotlight", setting.Spotlight) && doc.AppendChildIfNew(parent, node);
}
