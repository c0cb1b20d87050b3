/*
 * Maps the behaviour sections of the settings to XML, from start path and main window to mouse and
 * wheel actions. Each section has one template that runs for both directions: a CSettingIn fills
 * the section, a CSettingOut writes a const one. The io object does the work for each value, while
 * the templates fix element names, order and the file version a value is tied to. Steps are joined
 * by &&, so a failure ends the section and is returned to the caller. The search text functions at
 * the end use the same scheme with CXmlIn and CXmlOut.
 */
#include "settings/SettingSections.h"

#include "settings/XmlExchange.h"

namespace {

// Passed to Via in place of CSearchText::SetPattern, so that a pattern goes through
// ClipSearchPattern before it is set.
void SetClippedPattern(fvt::CSearchText& text, std::wstring pattern)
{
    text.SetPattern(fvt::ClipSearchPattern(std::move(pattern)));
}

template <class Io, class Text>
bool ExchangeSearchText(Io& io, IXMLDOMNode* parent, const std::wstring& name, Text& text)
{
    using fvt::CSearchText;
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        // The text is reached through getters and setters, so each value passes through Via as a
        // plain variable instead of being handed over by reference like the members of the
        // sections below.
        return io.Via(text, &CSearchText::GetUse, &CSearchText::SetUse,
                      [&](bool& use) { return io.Bool(node, L"Use", use); }) &&
               io.Via(text, &CSearchText::GetFlags, &CSearchText::SetFlags,
                      [&](DWORD& flags) {
                          // The word template is needed because the type of io depends on a
                          // template parameter; without it the < would be parsed as a comparison.
                          return io.template Flags<fvt::SearchTextFlags::Flags>(node, L"Flags", flags);
                      }) &&
               io.Via(text, &CSearchText::GetName, &CSearchText::SetName,
                      [&](std::wstring& label) { return io.Text(node, L"Name", label); }) &&
               io.Via(text, &CSearchText::GetPattern, SetClippedPattern,
                      [&](std::wstring& pattern) { return io.Text(node, L"Text", pattern); });
    });
}

// Files before 1.0.3.0 kept one long-push choice for the left button and one
// drag choice for the right one instead of the four mouse actions.
bool ReadOldMouseActions(CSimpleErr& err, IXMLDOMNode* node, fvt::CUISetting& setting)
{
    // Both choices start from a defined value, which is what the code below works with if the read
    // leaves them untouched.
    LongPushAction longPush = LongPushAction::Original;
    DragAction drag = DragAction::None;
    if (!ReadEnumElement(err, node, L"LLongPushAction", longPush))
        return false;
    // The old choice is translated into a push command and replaces the long push of the left
    // button only; its other actions keep what the setting held. This is already stored if reading
    // RDragAction then fails.
    setting.LAction.LongPush = DefaultPushCommand(longPush);
    if (!ReadEnumElement(err, node, L"RDragAction", drag))
        return false;
    // One old drag choice sets two new ones. Move becomes Move for RAction but Select for
    // OuterRAction, while Zoom becomes Zoom for both. With another value both drag settings stay
    // as they were.
    if (drag == DragAction::Move) {
        setting.RAction.Drag = DragAction::Move;
        setting.OuterRAction.Drag = DragAction::Select;
    } else if (drag == DragAction::Zoom) {
        setting.RAction.Drag = DragAction::Zoom;
        setting.OuterRAction.Drag = DragAction::Zoom;
    }
    return true;
}

template <class Io, class UI>
bool ExchangeFourMouseActions(Io& io, IXMLDOMNode* node, UI& setting)
{
    return io.PushActions(node, L"LAction", setting.LAction) && io.PushActions(node, L"RAction", setting.RAction) &&
           io.PushActions(node, L"OuterLAction", setting.OuterLAction) &&
           io.PushActions(node, L"OuterRAction", setting.OuterRAction);
}

bool ExchangeMouseActions(CSettingIn& in, IXMLDOMNode* node, fvt::CUISetting& setting)
{
    return in.reader.IsAtLeast(1, 0, 3, 0) ? ExchangeFourMouseActions(in, node, setting)
                                           : ReadOldMouseActions(in.err, node, setting);
}

// The old layout is never written, so a setting read from an old file is saved in the new one.
bool ExchangeMouseActions(CSettingOut& out, IXMLDOMNode* node, const fvt::CUISetting& setting)
{
    return ExchangeFourMouseActions(out, node, setting);
}

// There are two groups of five, the second for the loupe, each with a plain, Ctrl, Alt, Shift and
// context menu variant. The strings are part of the file format, so renaming a member must not
// change its string.
template <class Io, class UI>
bool ExchangeWheelActions(Io& io, IXMLDOMNode* node, UI& setting)
{
    return io.Enum(node, L"WheelAction", setting.WheelAction) &&
           io.Enum(node, L"CtrlWheelAction", setting.CtrlWheelAction) &&
           io.Enum(node, L"AltWheelAction", setting.AltWheelAction) &&
           io.Enum(node, L"ShiftWheelAction", setting.ShiftWheelAction) &&
           io.Enum(node, L"ContextMenuWheelAction", setting.ContextMenuWheelAction) &&
           io.Enum(node, L"LoupeWheelAction", setting.LoupeWheelAction) &&
           io.Enum(node, L"LoupeCtrlWheelAction", setting.LoupeCtrlWheelAction) &&
           io.Enum(node, L"LoupeAltWheelAction", setting.LoupeAltWheelAction) &&
           io.Enum(node, L"LoupeShiftWheelAction", setting.LoupeShiftWheelAction) &&
           io.Enum(node, L"LoupeContextMenuWheelAction", setting.LoupeContextMenuWheelAction);
}

}  // namespace

// The search filter is a nested element with fields of its own, written below the section's node
// by the same routine that serves the search text lists.
template <class Io, class Section>
bool ExchangeInitialPath(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& setting)
{
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        return io.Bool(node, L"Fixed", setting.Fixed) && io.Text(node, L"Path", setting.Path) &&
               io.Text(node, L"FolderViewPath", setting.FolderViewPath) &&
               io.Text(node, L"FavoriteViewPath", setting.FavoriteViewPath) &&
               io.Int(node, L"SideViewIndex", setting.SideViewIndex) && io.Enum(node, L"SortType", setting.SortType) &&
               io.Dword(node, L"RandomSortSeed", setting.RandomSortSeed) &&
               ExchangeSearchText(io, node, L"SearchFilter", setting.SearchFilter);
    });
}

// The shortcut keys come last and are a whole list, handed to io.Accels in one call. If an earlier
// value fails, the chain ends and the keys are not reached.
template <class Io, class Section>
bool ExchangeMainFrame(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& setting)
{
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        return io.Bool(node, L"FullScreen", setting.FullScreen) && io.Bool(node, L"Maximized", setting.Maximized) &&
               io.Rect(node, L"NormalBounds", setting.NormalBounds) &&
               io.Bool(node, L"IsMenuPinned", setting.IsMenuPinned) &&
               io.Bool(node, L"IsSidePinned", setting.IsSidePinned) &&
               io.Bool(node, L"IsScrollPinned", setting.IsScrollPinned) &&
               io.Bool(node, L"IsPlayPinned", setting.IsPlayPinned) &&
               io.Int(node, L"SidePanelWidth", setting.SidePanelWidth) &&
               io.Int(node, L"SearchCtrlWidth", setting.SearchCtrlWidth) &&
               io.Bool(node, L"TopMost", setting.TopMost) &&
               io.Bool(node, L"TopMostOnFullscreen", setting.TopMostOnFullscreen) &&
               io.Accels(node, L"Accels", setting.Accels);
    });
}

template <class Io, class Section>
bool ExchangeSystem(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& setting)
{
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        return io.Text(node, L"FavoritePath", setting.FavoritePath) &&
               io.Text(node, L"BookmarkPath", setting.BookmarkPath) &&
               io.Since(MakeVersion(1, 0, 2, 0),
                        [&] { return io.Text(node, L"DatabasePath", setting.DatabasePath); }) &&
               io.Text(node, L"SpecialFnameFirst", setting.SpecialFnameFirst) &&
               io.Int(node, L"ThreadCount", setting.ThreadCount) && io.Int(node, L"CacheSize", setting.CacheSize) &&
               io.Int(node, L"PreloadCount", setting.PreloadCount) &&
               io.Size(node, L"ThumbnailSize", setting.ThumbnailSize) &&
               io.Size(node, L"ErrImgSize", setting.ErrImgSize);
    });
}

template <class Io, class Section>
bool ExchangeLoad(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& setting)
{
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        // The filters carry no version condition, while Flags is tied to 1.0.1.0.
        return io.SearchTexts(node, L"TitleFilters", setting.TitleFilters) && io.Since(MakeVersion(1, 0, 1, 0), [&] {
                   return io.template Flags<fvt::LoadFlags>(node, L"Flags", setting.Flags);
               });
    });
}

// Holds no version condition, so both values are treated alike whatever the version of the file.
template <class Io, class Section>
bool ExchangeSearch(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& setting)
{
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        return io.Bool(node, L"KeepText", setting.KeepText) &&
               io.SearchTexts(node, L"FileFilters", setting.FileFilters);
    });
}

template <class Io, class Section>
bool ExchangePlay(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& setting)
{
    // Groups the seven auto-scroll values so that a single version condition can cover them. It
    // refers to setting by reference and is called only while this function runs.
    const auto autoScroll = [&](IXMLDOMNode* node) {
        return io.template Flags<fvt::AutoScrollFlags>(node, L"AutoScrollFlags", setting.AutoScrollFlags) &&
               io.Dword(node, L"AutoScrollSpeed", setting.AutoScrollSpeed) &&
               io.Dword(node, L"AutoScrollTime", setting.AutoScrollTime) &&
               io.Dword(node, L"AutoScrollStartTime", setting.AutoScrollStartTime) &&
               io.Dword(node, L"AutoScrollTurnTime", setting.AutoScrollTurnTime) &&
               io.Dword(node, L"AutoScrollEndTime", setting.AutoScrollEndTime) &&
               io.Via(setting, &CPlaySetting::AutoScrollDirsString, &CPlaySetting::SetAutoScrollDirs,
                      [&](std::wstring& dirs) { return io.Text(node, L"AutoScrollDirsString", dirs); });
    };
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        return io.Dword(node, L"SlideshowTime", setting.SlideshowTime) &&
               io.Bool(node, L"AutoSkip", setting.AutoSkip) && io.Bool(node, L"Loop", setting.Loop) &&
               io.Since(MakeVersion(1, 0, 4, 0), [&] { return autoScroll(node); });
    });
}

template <class Io, class Section>
bool ExchangeUI(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& setting)
{
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        return io.Since(MakeVersion(1, 0, 4, 0),
                        [&] { return io.template Flags<fvt::UIFlags>(node, L"UIFlags", setting.UIFlags); }) &&
               io.template Flags<fvt::EditFlags>(node, L"EditFlags", setting.EditFlags) &&
               io.Bool(node, L"SkipEmptyFolder", setting.SkipEmptyFolder) &&
               io.Int(node, L"MaxRows", setting.MaxRows) &&
               io.Bool(node, L"SaveHistory", setting.SaveHistory) && io.Int(node, L"MaxHistory", setting.MaxHistory) &&
               ExchangeMouseActions(io, node, setting) && io.Enum(node, L"ZoomDirection", setting.ZoomDirection) &&
               ExchangeWheelActions(io, node, setting) &&
               io.Dword(node, L"WheelScrollCoolTime", setting.WheelScrollCoolTime) &&
               io.Bool(node, L"ReverseDragScroll", setting.ReverseDragScroll) &&
               io.Int(node, L"WheelSense", setting.WheelSense) &&
               io.template Flags<fvt::ContextMenuFlags>(node, L"ContextMenuFlags", setting.ContextMenuFlags) &&
               io.Enum(node, L"CustomButtonType", setting.CustomButtonType) && io.Since(MakeVersion(1, 0, 4, 0), [&] {
                   // These three values stand or fall together: if one fails, the ones after it
                   // are not reached and the section fails.
                   return io.Enum(node, L"DefaultSortType", setting.DefaultSortType) &&
                          io.Enum(node, L"AutoHideCursorType", setting.AutoHideCursorType) &&
                          io.Dword(node, L"AutoHideCursorTime", setting.AutoHideCursorTime);
               });
    });
}

// The template bodies are in this source file, so other source files can link only to the versions
// instantiated here. Each section needs a pair, a plain type for CSettingIn and a const type for
// CSettingOut. A new section without its pair compiles but leaves its callers with a linker error.
template bool ExchangeInitialPath(CSettingIn&, IXMLDOMNode*, const std::wstring&, CInitialPathSetting&);
template bool ExchangeInitialPath(CSettingOut&, IXMLDOMNode*, const std::wstring&, const CInitialPathSetting&);
template bool ExchangeMainFrame(CSettingIn&, IXMLDOMNode*, const std::wstring&, CMainFrameSetting&);
template bool ExchangeMainFrame(CSettingOut&, IXMLDOMNode*, const std::wstring&, const CMainFrameSetting&);
template bool ExchangeSystem(CSettingIn&, IXMLDOMNode*, const std::wstring&, CSystemSetting&);
template bool ExchangeSystem(CSettingOut&, IXMLDOMNode*, const std::wstring&, const CSystemSetting&);
template bool ExchangeLoad(CSettingIn&, IXMLDOMNode*, const std::wstring&, CLoadSetting&);
template bool ExchangeLoad(CSettingOut&, IXMLDOMNode*, const std::wstring&, const CLoadSetting&);
template bool ExchangeSearch(CSettingIn&, IXMLDOMNode*, const std::wstring&, CSearchSetting&);
template bool ExchangeSearch(CSettingOut&, IXMLDOMNode*, const std::wstring&, const CSearchSetting&);
template bool ExchangePlay(CSettingIn&, IXMLDOMNode*, const std::wstring&, CPlaySetting&);
template bool ExchangePlay(CSettingOut&, IXMLDOMNode*, const std::wstring&, const CPlaySetting&);
template bool ExchangeUI(CSettingIn&, IXMLDOMNode*, const std::wstring&, fvt::CUISetting&);
template bool ExchangeUI(CSettingOut&, IXMLDOMNode*, const std::wstring&, const fvt::CUISetting&);

bool ReadSearchText(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, fvt::CSearchText& text)
{
    // A CXmlIn is made from the error object alone. That is enough because ExchangeSearchText has
    // no version condition.
    CXmlIn in{err};
    return ExchangeSearchText(in, parent, name, text);
}

bool WriteSearchText(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name, const fvt::CSearchText& text)
{
    // The const text makes the template deduce a const type, as for the sections written through
    // CSettingOut.
    CXmlOut out{doc};
    return ExchangeSearchText(out, parent, name, text);
}

bool ReadSearchTextList(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, fvt::CSearchTexts& list)
{
    // ReadSearchText serves as the reader for a single record. The item name must stay the same as
    // in WriteSearchTextList, or saved lists would no longer match.
    return ReadRecordListElement<fvt::CSearchText>(err, parent, name, L"SearchText", list, ReadSearchText);
}

bool WriteSearchTextList(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                         const fvt::CSearchTexts& list)
{
    // Each record is written by WriteSearchText, the counterpart of the reader above, so both
    // sides use the same fields in the same order.
    return WriteRecordListElement<fvt::CSearchText>(doc, parent, name, L"SearchText", list, WriteSearchText);
}
