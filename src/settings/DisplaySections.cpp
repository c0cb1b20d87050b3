#include "settings/SettingSections.h"

#include "settings/FontElements.h"
#include "settings/XmlExchange.h"

namespace {

template <class Io, class Wipe>
bool ExchangeWipe(Io& io, IXMLDOMNode* parent, const std::wstring& name, Wipe& wipe)
{
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        return io.Int(node, L"Power", wipe.Power) && io.Int(node, L"Step", wipe.Step) &&
               io.Int(node, L"Start", wipe.Start) && io.template Flags<WipeFlags>(node, L"Flags", wipe.Flags);
    });
}

template <class Io, class Filter>
bool ExchangeFilters(Io& io, IXMLDOMNode* parent, const std::wstring& name, Filter& filter)
{
    const auto colorBalance = [&](IXMLDOMNode* node) {
        return io.Double(node, L"R", filter.ColorBalance.R) && io.Double(node, L"G", filter.ColorBalance.G) &&
               io.Double(node, L"B", filter.ColorBalance.B);
    };
    const auto level = [&](IXMLDOMNode* node) {
        return io.Int(node, L"Min", filter.Level.Min) && io.Int(node, L"Max", filter.Level.Max);
    };
    const auto unsharp = [&](IXMLDOMNode* node) {
        return io.Double(node, L"Radius", filter.Unsharp.Radius) && io.Double(node, L"Amount", filter.Unsharp.Amount);
    };
    const auto mosaic = [&](IXMLDOMNode* node) {
        return io.Int(node, L"Size", filter.Mosaic.Size) && io.Int(node, L"GridSize", filter.Mosaic.GridSize);
    };
    const auto spotlight = [&](IXMLDOMNode* node) {
        return io.Int(node, L"Radius", filter.Spotlight.Radius) && io.Int(node, L"Min", filter.Spotlight.Min) &&
               io.Int(node, L"Power", filter.Spotlight.Power);
    };
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        return io.template Flags<FilterFlags>(node, L"Flags", filter.Flags) &&
               io.Element(node, L"ColorBalance", colorBalance) && io.Element(node, L"Level", level) &&
               io.Element(node, L"Unsharp", unsharp) && io.Element(node, L"Mosaic", mosaic) &&
               io.Element(node, L"Spotlight", spotlight);
    });
}

template <class Io, class Loupe>
bool ExchangeLoupe(Io& io, IXMLDOMNode* parent, const std::wstring& name, Loupe& setting)
{
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        return io.template Flags<fvt::LoupeFlags>(node, L"Flags", setting.Flags) &&
               io.Double(node, L"Rate", setting.Rate) && io.Enum(node, L"Shape", setting.Shape) &&
               io.Enum(node, L"Pos", setting.Pos) && io.Int(node, L"PosMargin", setting.PosMargin) &&
               io.Size(node, L"Size", setting.Size) && io.Int(node, L"LineWidth", setting.LineWidth) &&
               io.Color(node, L"LineColor", setting.LineColor) && io.Int(node, L"Power", setting.Power);
    });
}

template <class Io, class Layout>
bool ExchangeLayout(Io& io, IXMLDOMNode* parent, const std::wstring& name, Layout& setting)
{
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        return io.Enum(node, L"RatioType", setting.RatioType) && io.Double(node, L"Ratio", setting.Ratio) &&
               io.Double(node, L"CustomRatio", setting.CustomRatio) && io.Int(node, L"Rows", setting.Rows) &&
               io.Int(node, L"ZoomedRows", setting.ZoomedRows) && io.Int(node, L"SingledRows", setting.SingledRows) &&
               io.Bool(node, L"IsOpen", setting.IsOpen) && io.Bool(node, L"FromRight", setting.FromRight) &&
               io.Enum(node, L"RateType", setting.RateType) && io.Double(node, L"Rate", setting.Rate) &&
               io.Point(node, L"ImagePos", setting.ImagePos.x, setting.ImagePos.y) &&
               io.Margin(node, L"Margin", setting.Margin) && io.Margin(node, L"Margin0", setting.Margin0) &&
               io.Margin(node, L"Margin1", setting.Margin1) && io.Margin(node, L"CellMargin", setting.CellMargin) &&
               io.Margin(node, L"CellMargin1", setting.CellMargin1) &&
               io.Bool(node, L"UseMargin1", setting.UseMargin1) &&
               io.Bool(node, L"UseCellMargin", setting.UseCellMargin) &&
               io.Bool(node, L"UseCellMargin1", setting.UseCellMargin1) &&
               io.Bool(node, L"ShowInfo", setting.ShowInfo) && io.Bool(node, L"ShowScrollBar", setting.ShowScrollBar);
    });
}

template <class Io, class Motion>
bool ExchangeMotion(Io& io, IXMLDOMNode* parent, const std::wstring& name, Motion& setting)
{
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        return io.Int(node, L"RefreshRate", setting.RefreshRate) &&
               io.Bool(node, L"UseMultimediaTimer", setting.UseMultimediaTimer) &&
               io.Dword(node, L"DefaultPeriod", setting.DefaultPeriod) &&
               io.Dword(node, L"ScrollPeriod", setting.ScrollPeriod) &&
               io.Dword(node, L"ScrollPosPeriod", setting.ScrollPosPeriod) &&
               io.Dword(node, L"ScrollPosDelta", setting.ScrollPosDelta) &&
               io.Dword(node, L"PagePeriod", setting.PagePeriod) &&
               io.Enum(node, L"Transition", setting.Transition) && ExchangeWipe(io, node, L"Wipe", setting.Wipe);
    });
}

// Everything of the design section after its fonts.
template <class Io, class Design>
bool ExchangeDesignLooks(Io& io, IXMLDOMNode* node, Design& setting)
{
    return io.Color(node, L"InfoTagTextColor", setting.InfoTagTextColor) &&
           io.Enum(node, L"InfoTagBkType", setting.InfoTagBkType) &&
           io.Margin(node, L"InfoTagMargin", setting.InfoTagMargin) &&
           io.Margin(node, L"FolderTagMargin", setting.FolderTagMargin) && io.Enum(node, L"BkType", setting.BkType) &&
           io.Text(node, L"BkPath", setting.BkPath) && io.Color(node, L"BkColor", setting.BkColor) &&
           io.Enum(node, L"FrameType", setting.FrameType) && io.Enum(node, L"SelectType", setting.SelectType);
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
    CXmlIn in{reader.Err()};
    return ExchangeLoupe(in, parent, name, setting);
}

bool WriteLoupeSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                       const fvt::CLoupeSetting& setting)
{
    CXmlOut out{writer.m_doc};
    return ExchangeLoupe(out, parent, name, setting);
}

bool ReadDesignSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name,
                       fvt::CDesignSetting& setting)
{
    CXmlIn in{reader.Err()};
    return in.Element(parent, name, [&](IXMLDOMNode* node) {
        return ReadDesignFonts(reader, node, setting) && ExchangeDesignLooks(in, node, setting);
    });
}

bool WriteDesignSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                        const fvt::CDesignSetting& setting)
{
    CXmlDocument& doc = writer.m_doc;
    CXmlOut out{doc};
    return out.Element(parent, name, [&](IXMLDOMNode* node) {
        return AppendXmlFontEx(doc, node, L"Font", setting.Font) &&
               AppendXmlFontEx(doc, node, L"DlgFont", setting.DlgFont) &&
               AppendXmlFontEx(doc, node, L"TagFont", setting.TagFont) &&
               AppendXmlFontEx(doc, node, L"NoFont", setting.NoFont) &&
               AppendXmlFontEx(doc, node, L"ErrFont", setting.ErrFont) && ExchangeDesignLooks(out, node, setting);
    });
}

bool ReadLayoutSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name,
                       fvt::CLayoutSetting& setting)
{
    CXmlIn in{reader.Err()};
    return ExchangeLayout(in, parent, name, setting);
}

bool WriteLayoutSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                        const fvt::CLayoutSetting& setting)
{
    CXmlOut out{writer.m_doc};
    return ExchangeLayout(out, parent, name, setting);
}

bool ReadMotionSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name,
                       fvt::CMotionSetting& setting)
{
    CXmlIn in{reader.Err()};
    return ExchangeMotion(in, parent, name, setting);
}

bool WriteMotionSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                        const fvt::CMotionSetting& setting)
{
    CXmlOut out{writer.m_doc};
    return ExchangeMotion(out, parent, name, setting);
}

bool ReadFilterSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name,
                       CFilterSetting& setting)
{
    CXmlIn in{reader.Err()};
    return ExchangeFilters(in, parent, name, setting);
}

bool WriteFilterSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                        const CFilterSetting& setting)
{
    CXmlOut out{writer.m_doc};
    return ExchangeFilters(out, parent, name, setting);
}
