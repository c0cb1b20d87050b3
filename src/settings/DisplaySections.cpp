/*
 * Reads and writes the display sections of the settings file, with one template per section
 * serving both directions: the Io argument decides whether a field is filled or written out. A
 * section opens its element and gives io a lambda that exchanges the children one after another,
 * joined by &&, so the first failure ends the section and is returned to the caller. Fields
 * handled before a failure are not rolled back here. Child names and their order are shared by
 * both directions, except that the design fonts can also be read in an older form.
 */
#include "settings/SettingSections.h"

namespace {

template <class Io, class Wipe>
bool ExchangeWipe(Io& io, IXMLDOMNode* parent, const std::wstring& name, Wipe& wipe)
{
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        // The template keyword is required because Io is a template parameter; without it the <
        // after Flags would be parsed as a comparison.
        return io.Int(node, L"Power", wipe.Power) && io.Int(node, L"Step", wipe.Step) &&
               io.Int(node, L"Start", wipe.Start) && io.template Flags<WipeFlags>(node, L"Flags", wipe.Flags);
    });
}

// Everything of the design section after its fonts.
template <class Io, class Design>
bool ExchangeDesignLooks(Io& io, IXMLDOMNode* node, Design& setting)
{
    // Unlike the fonts, these fields do not depend on the file version. ScrollBarWidth is left
    // out, so reading a file leaves the value it had.
    return io.Color(node, L"InfoTagTextColor", setting.InfoTagTextColor) &&
           io.Enum(node, L"InfoTagBkType", setting.InfoTagBkType) &&
           io.Margin(node, L"InfoTagMargin", setting.InfoTagMargin) &&
           io.Margin(node, L"FolderTagMargin", setting.FolderTagMargin) && io.Enum(node, L"BkType", setting.BkType) &&
           io.Text(node, L"BkPath", setting.BkPath) && io.Color(node, L"BkColor", setting.BkColor) &&
           io.Enum(node, L"FrameType", setting.FrameType) && io.Enum(node, L"SelectType", setting.SelectType);
}

template <class Io, class Design>
bool ExchangeFonts(Io& io, IXMLDOMNode* node, Design& setting)
{
    return io.FontEx(node, L"Font", setting.Font) && io.FontEx(node, L"DlgFont", setting.DlgFont) &&
           io.FontEx(node, L"TagFont", setting.TagFont) && io.FontEx(node, L"NoFont", setting.NoFont) &&
           io.FontEx(node, L"ErrFont", setting.ErrFont);
}

// Before 1.0.5.0 only the tag and error fonts were stored, without the
// custom-face flag.
bool ExchangeDesignFonts(CSettingIn& in, IXMLDOMNode* node, fvt::CDesignSetting& setting)
{
    if (!in.reader.IsAtLeast(1, 0, 5, 0))
        return ReadXmlFont(in.err, node, L"TagFont", setting.TagFont) &&
               ReadXmlFont(in.err, node, L"ErrFont", setting.ErrFont);
    return ExchangeFonts(in, node, setting);
}

// Writing has no version branch: the file gets all five fonts in the extended form. Overload
// resolution on the Io type picks this one for CSettingOut.
bool ExchangeDesignFonts(CSettingOut& out, IXMLDOMNode* node, const fvt::CDesignSetting& setting)
{
    return ExchangeFonts(out, node, setting);
}

}  // namespace

template <class Io, class Section>
bool ExchangeLoupe(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& setting)
{
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        return io.template Flags<fvt::LoupeFlags>(node, L"Flags", setting.Flags) &&
               io.Double(node, L"Rate", setting.Rate) && io.Enum(node, L"Shape", setting.Shape) &&
               io.Enum(node, L"Pos", setting.Pos) && io.Int(node, L"PosMargin", setting.PosMargin) &&
               io.Size(node, L"Size", setting.Size) && io.Int(node, L"LineWidth", setting.LineWidth) &&
               io.Color(node, L"LineColor", setting.LineColor) && io.Int(node, L"Power", setting.Power);
    });
}

template <class Io, class Section>
bool ExchangeDesign(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& setting)
{
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        // Both ExchangeDesignFonts overloads must stay declared above this template: they are in
        // an unnamed namespace, which argument-dependent lookup at instantiation does not search.
        return ExchangeDesignFonts(io, node, setting) && ExchangeDesignLooks(io, node, setting);
    });
}

template <class Io, class Section>
bool ExchangeLayout(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& setting)
{
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        // Margins are exchanged whatever their Use flags say, so one that is switched off still
        // keeps its values in the file. ImagePos passes its two coordinates separately under one
        // name.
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

template <class Io, class Section>
bool ExchangeMotion(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& setting)
{
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        // The wipe is a nested element and comes last; it is exchanged whatever Transition holds,
        // and its failure fails the whole motion section.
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

template <class Io, class Section>
bool ExchangeFilter(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& filter)
{
    // Each lambda receives the node of its own child element, so equal names do not clash: Radius
    // occurs under Unsharp and Spotlight, Min under Level and Spotlight. The lambdas capture io
    // and filter by reference, so they must run before this function returns.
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
        // Flags does not gate the records: all five are exchanged even when it is 0, so a filter
        // that is off keeps its parameters. No ranges are passed to io here; ClampToRanges applies
        // them to the record.
        return io.template Flags<FilterFlags>(node, L"Flags", filter.Flags) &&
               io.Element(node, L"ColorBalance", colorBalance) && io.Element(node, L"Level", level) &&
               io.Element(node, L"Unsharp", unsharp) && io.Element(node, L"Mosaic", mosaic) &&
               io.Element(node, L"Spotlight", spotlight);
    });
}

// The template bodies are in this source file, so a pairing used elsewhere needs its instantiation
// here or the link fails. Readers take a mutable record and writers a const one; a new section
// needs both lines.
template bool ExchangeLoupe(CSettingIn&, IXMLDOMNode*, const std::wstring&, fvt::CLoupeSetting&);
template bool ExchangeLoupe(CSettingOut&, IXMLDOMNode*, const std::wstring&, const fvt::CLoupeSetting&);
template bool ExchangeDesign(CSettingIn&, IXMLDOMNode*, const std::wstring&, fvt::CDesignSetting&);
template bool ExchangeDesign(CSettingOut&, IXMLDOMNode*, const std::wstring&, const fvt::CDesignSetting&);
template bool ExchangeLayout(CSettingIn&, IXMLDOMNode*, const std::wstring&, fvt::CLayoutSetting&);
template bool ExchangeLayout(CSettingOut&, IXMLDOMNode*, const std::wstring&, const fvt::CLayoutSetting&);
template bool ExchangeMotion(CSettingIn&, IXMLDOMNode*, const std::wstring&, fvt::CMotionSetting&);
template bool ExchangeMotion(CSettingOut&, IXMLDOMNode*, const std::wstring&, const fvt::CMotionSetting&);
template bool ExchangeFilter(CSettingIn&, IXMLDOMNode*, const std::wstring&, CFilterSetting&);
template bool ExchangeFilter(CSettingOut&, IXMLDOMNode*, const std::wstring&, const CFilterSetting&);
