#include "settings/SettingSections.h"

#include "settings/AccelElements.h"
#include "settings/PushActionElements.h"
#include "settings/XmlExchange.h"

namespace {

template <class Io, class MainFrame>
bool ExchangeWindowState(Io& io, IXMLDOMNode* parent, const std::wstring& name, MainFrame& setting)
{
    return io.Element(parent, name, [&](IXMLDOMNode* node) {
        return io.Bool(node, L"FullScreen", setting.FullScreen) && io.Bool(node, L"Maximized", setting.Maximized) &&
               io.Rect(node, L"NormalBounds", setting.NormalBounds);
    });
}

// Files before 1.0.3.0 kept one long-push choice for the left button and one
// drag choice for the right one instead of the four mouse actions.
bool ReadOldMouseActions(CSimpleErr& err, IXMLDOMNode* node, fvt::CUISetting& setting)
{
    LongPushAction longPush = LongPushAction::Original;
    DragAction drag = DragAction::None;
    if (!ReadEnumElement(err, node, L"LLongPushAction", longPush))
        return false;
    setting.LAction.LongPush = DefaultPushCommand(longPush);
    if (!ReadEnumElement(err, node, L"RDragAction", drag))
        return false;
    if (drag == DragAction::Move) {
        setting.RAction.Drag = DragAction::Move;
        setting.OuterRAction.Drag = DragAction::Select;
    } else if (drag == DragAction::Zoom) {
        setting.RAction.Drag = DragAction::Zoom;
        setting.OuterRAction.Drag = DragAction::Zoom;
    }
    return true;
}

bool ReadMouseActions(CSettingReader& reader, IXMLDOMNode* node, fvt::CUISetting& setting)
{
    if (!reader.IsAtLeast(1, 0, 3, 0))
        return ReadOldMouseActions(reader.Err(), node, setting);
    const CPushActionReadContext context{reader.Err(), reader.m_menuIds};
    return ReadPushActions(context, node, L"LAction", setting.LAction) &&
           ReadPushActions(context, node, L"RAction", setting.RAction) &&
           ReadPushActions(context, node, L"OuterLAction", setting.OuterLAction) &&
           ReadPushActions(context, node, L"OuterRAction", setting.OuterRAction);
}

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

bool ReadInitialPathSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name,
                            CInitialPathSetting& setting)
{
    CSimpleErr& err = reader.Err();
    CXmlNodePtr node;
    return CXmlDocument::SelectChildIfNamed(err, parent, name, node) &&
           ReadXmlBool(err, node, L"Fixed", setting.Fixed) && ReadXmlText(err, node, L"Path", setting.Path) &&
           ReadXmlText(err, node, L"FolderViewPath", setting.FolderViewPath) &&
           ReadXmlText(err, node, L"FavoriteViewPath", setting.FavoriteViewPath) &&
           ReadXmlInt(err, node, L"SideViewIndex", setting.SideViewIndex, 0) &&
           ReadEnumElement(err, node, L"SortType", setting.SortType) &&
           ReadXmlDword(err, node, L"RandomSortSeed", setting.RandomSortSeed) &&
           ReadSearchText(err, node, L"SearchFilter", setting.SearchFilter);
}

bool WriteInitialPathSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                             const CInitialPathSetting& setting)
{
    CXmlDocument& doc = writer.m_doc;
    CXmlNodePtr node;
    return doc.CreateChildIfNamed(parent, name, node) && doc.AppendBool(node, L"Fixed", setting.Fixed) &&
           doc.AppendTextElement(node, L"Path", setting.Path) &&
           doc.AppendTextElement(node, L"FolderViewPath", setting.FolderViewPath) &&
           doc.AppendTextElement(node, L"FavoriteViewPath", setting.FavoriteViewPath) &&
           doc.AppendInt(node, L"SideViewIndex", setting.SideViewIndex, 0) &&
           WriteEnumElement(doc, node, L"SortType", setting.SortType) &&
           doc.AppendDword(node, L"RandomSortSeed", setting.RandomSortSeed) &&
           WriteSearchText(doc, node, L"SearchFilter", setting.SearchFilter) && doc.AppendChildIfNew(parent, node);
}

bool ReadMainFrameSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name,
                          CMainFrameSetting& setting)
{
    CSimpleErr& err = reader.Err();
    CXmlNodePtr node;
    CXmlIn in{err};
    return CXmlDocument::SelectChildIfNamed(err, parent, name, node) &&
           ExchangeWindowState(in, node, std::wstring(), setting) &&
           ReadXmlBool(err, node, L"IsMenuPinned", setting.IsMenuPinned) &&
           ReadXmlBool(err, node, L"IsSidePinned", setting.IsSidePinned) &&
           ReadXmlBool(err, node, L"IsScrollPinned", setting.IsScrollPinned) &&
           ReadXmlBool(err, node, L"IsPlayPinned", setting.IsPlayPinned) &&
           ReadXmlInt(err, node, L"SidePanelWidth", setting.SidePanelWidth, 0) &&
           ReadXmlInt(err, node, L"SearchCtrlWidth", setting.SearchCtrlWidth, 0) &&
           ReadXmlBool(err, node, L"TopMost", setting.TopMost) &&
           ReadXmlBool(err, node, L"TopMostOnFullscreen", setting.TopMostOnFullscreen) &&
           ReadXmlAccels(err, node, L"Accels", setting.Accels, reader.m_menuIds, reader.m_templates);
}

bool WriteMainFrameSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                           const CMainFrameSetting& setting)
{
    CXmlDocument& doc = writer.m_doc;
    CXmlNodePtr node;
    CXmlOut out{doc};
    return doc.CreateChildIfNamed(parent, name, node) && ExchangeWindowState(out, node, std::wstring(), setting) &&
           doc.AppendBool(node, L"IsMenuPinned", setting.IsMenuPinned) &&
           doc.AppendBool(node, L"IsSidePinned", setting.IsSidePinned) &&
           doc.AppendBool(node, L"IsScrollPinned", setting.IsScrollPinned) &&
           doc.AppendBool(node, L"IsPlayPinned", setting.IsPlayPinned) &&
           doc.AppendInt(node, L"SidePanelWidth", setting.SidePanelWidth, 0) &&
           doc.AppendInt(node, L"SearchCtrlWidth", setting.SearchCtrlWidth, 0) &&
           doc.AppendBool(node, L"TopMost", setting.TopMost) &&
           doc.AppendBool(node, L"TopMostOnFullscreen", setting.TopMostOnFullscreen) &&
           AppendXmlAccels(doc, node, L"Accels", setting.Accels, writer.m_menuIds) &&
           doc.AppendChildIfNew(parent, node);
}

bool ReadSystemSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name,
                       CSystemSetting& setting)
{
    CSimpleErr& err = reader.Err();
    CXmlNodePtr node;
    return CXmlDocument::SelectChildIfNamed(err, parent, name, node) &&
           ReadXmlText(err, node, L"FavoritePath", setting.FavoritePath) &&
           ReadXmlText(err, node, L"BookmarkPath", setting.BookmarkPath) &&
           (!reader.IsAtLeast(1, 0, 2, 0) || ReadXmlText(err, node, L"DatabasePath", setting.DatabasePath)) &&
           ReadXmlText(err, node, L"SpecialFnameFirst", setting.SpecialFnameFirst) &&
           ReadXmlInt(err, node, L"ThreadCount", setting.ThreadCount, 0) &&
           ReadXmlInt(err, node, L"CacheSize", setting.CacheSize, 0) &&
           ReadXmlInt(err, node, L"PreloadCount", setting.PreloadCount, 0) &&
           ReadXmlSize(err, node, L"ThumbnailSize", setting.ThumbnailSize) &&
           ReadXmlSize(err, node, L"ErrImgSize", setting.ErrImgSize);
}

bool WriteSystemSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                        const CSystemSetting& setting)
{
    CXmlDocument& doc = writer.m_doc;
    CXmlNodePtr node;
    return doc.CreateChildIfNamed(parent, name, node) &&
           doc.AppendTextElement(node, L"FavoritePath", setting.FavoritePath) &&
           doc.AppendTextElement(node, L"BookmarkPath", setting.BookmarkPath) &&
           doc.AppendTextElement(node, L"DatabasePath", setting.DatabasePath) &&
           doc.AppendTextElement(node, L"SpecialFnameFirst", setting.SpecialFnameFirst) &&
           doc.AppendInt(node, L"ThreadCount", setting.ThreadCount, 0) &&
           doc.AppendInt(node, L"CacheSize", setting.CacheSize, 0) &&
           doc.AppendInt(node, L"PreloadCount", setting.PreloadCount, 0) &&
           doc.AppendSize(node, L"ThumbnailSize", setting.ThumbnailSize) &&
           doc.AppendSize(node, L"ErrImgSize", setting.ErrImgSize) && doc.AppendChildIfNew(parent, node);
}

bool ReadLoadSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name, CLoadSetting& setting)
{
    CSimpleErr& err = reader.Err();
    CXmlNodePtr node;
    return CXmlDocument::SelectChildIfNamed(err, parent, name, node) &&
           ReadSearchTextList(err, node, L"TitleFilters", setting.TitleFilters) &&
           (!reader.IsAtLeast(1, 0, 1, 0) || ReadFlagsElement<fvt::LoadFlags>(err, node, L"Flags", setting.Flags));
}

bool WriteLoadSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                      const CLoadSetting& setting)
{
    CXmlDocument& doc = writer.m_doc;
    CXmlNodePtr node;
    return doc.CreateChildIfNamed(parent, name, node) &&
           WriteSearchTextList(doc, node, L"TitleFilters", setting.TitleFilters) &&
           WriteFlagsElement<fvt::LoadFlags>(doc, node, L"Flags", setting.Flags) &&
           doc.AppendChildIfNew(parent, node);
}

bool ReadSearchSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name,
                       CSearchSetting& setting)
{
    CSimpleErr& err = reader.Err();
    CXmlNodePtr node;
    return CXmlDocument::SelectChildIfNamed(err, parent, name, node) &&
           ReadXmlBool(err, node, L"KeepText", setting.KeepText) &&
           ReadSearchTextList(err, node, L"FileFilters", setting.FileFilters);
}

bool WriteSearchSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                        const CSearchSetting& setting)
{
    CXmlDocument& doc = writer.m_doc;
    CXmlNodePtr node;
    return doc.CreateChildIfNamed(parent, name, node) && doc.AppendBool(node, L"KeepText", setting.KeepText) &&
           WriteSearchTextList(doc, node, L"FileFilters", setting.FileFilters) && doc.AppendChildIfNew(parent, node);
}

bool ReadPlaySection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name, CPlaySetting& setting)
{
    CSimpleErr& err = reader.Err();
    CXmlNodePtr node;
    if (!CXmlDocument::SelectChildIfNamed(err, parent, name, node) ||
        !ReadXmlDword(err, node, L"SlideshowTime", setting.SlideshowTime) ||
        !ReadXmlBool(err, node, L"AutoSkip", setting.AutoSkip) || !ReadXmlBool(err, node, L"Loop", setting.Loop))
        return false;
    if (!reader.IsAtLeast(1, 0, 4, 0))
        return true;
    std::wstring dirs;
    if (!ReadFlagsElement<fvt::AutoScrollFlags>(err, node, L"AutoScrollFlags", setting.AutoScrollFlags) ||
        !ReadXmlDword(err, node, L"AutoScrollSpeed", setting.AutoScrollSpeed) ||
        !ReadXmlDword(err, node, L"AutoScrollTime", setting.AutoScrollTime) ||
        !ReadXmlDword(err, node, L"AutoScrollStartTime", setting.AutoScrollStartTime) ||
        !ReadXmlDword(err, node, L"AutoScrollTurnTime", setting.AutoScrollTurnTime) ||
        !ReadXmlDword(err, node, L"AutoScrollEndTime", setting.AutoScrollEndTime) ||
        !ReadXmlText(err, node, L"AutoScrollDirsString", dirs))
        return false;
    setting.SetAutoScrollDirs(dirs);
    return true;
}

bool WritePlaySection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                      const CPlaySetting& setting)
{
    CXmlDocument& doc = writer.m_doc;
    CXmlNodePtr node;
    return doc.CreateChildIfNamed(parent, name, node) &&
           doc.AppendDword(node, L"SlideshowTime", setting.SlideshowTime) &&
           doc.AppendBool(node, L"AutoSkip", setting.AutoSkip) && doc.AppendBool(node, L"Loop", setting.Loop) &&
           WriteFlagsElement<fvt::AutoScrollFlags>(doc, node, L"AutoScrollFlags", setting.AutoScrollFlags) &&
           doc.AppendDword(node, L"AutoScrollSpeed", setting.AutoScrollSpeed) &&
           doc.AppendDword(node, L"AutoScrollTime", setting.AutoScrollTime) &&
           doc.AppendDword(node, L"AutoScrollStartTime", setting.AutoScrollStartTime) &&
           doc.AppendDword(node, L"AutoScrollTurnTime", setting.AutoScrollTurnTime) &&
           doc.AppendDword(node, L"AutoScrollEndTime", setting.AutoScrollEndTime) &&
           doc.AppendTextElement(node, L"AutoScrollDirsString", setting.AutoScrollDirsString) &&
           doc.AppendChildIfNew(parent, node);
}

bool ReadUISection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name, fvt::CUISetting& setting)
{
    CSimpleErr& err = reader.Err();
    CXmlIn in{err};
    CXmlNodePtr node;
    const bool from1040 = reader.IsAtLeast(1, 0, 4, 0);
    if (!CXmlDocument::SelectChildIfNamed(err, parent, name, node) ||
        (from1040 && !ReadFlagsElement<fvt::UIFlags>(err, node, L"UIFlags", setting.UIFlags)) ||
        !ReadFlagsElement<fvt::EditFlags>(err, node, L"EditFlags", setting.EditFlags) ||
        !ReadXmlBool(err, node, L"SkipEmptyFolder", setting.SkipEmptyFolder) ||
        !ReadXmlInt(err, node, L"MaxRows", setting.MaxRows, 0) ||
        !ReadXmlBool(err, node, L"SaveHistory", setting.SaveHistory) ||
        !ReadXmlInt(err, node, L"MaxHistory", setting.MaxHistory, 0) || !ReadMouseActions(reader, node, setting) ||
        !ReadEnumElement(err, node, L"ZoomDirection", setting.ZoomDirection) ||
        !ExchangeWheelActions(in, node, setting) ||
        !ReadXmlDword(err, node, L"WheelScrollCoolTime", setting.WheelScrollCoolTime) ||
        !ReadXmlBool(err, node, L"ReverseDragScroll", setting.ReverseDragScroll) ||
        !ReadXmlInt(err, node, L"WheelSense", setting.WheelSense, 0) ||
        !ReadFlagsElement<fvt::ContextMenuFlags>(err, node, L"ContextMenuFlags", setting.ContextMenuFlags) ||
        !ReadEnumElement(err, node, L"CustomButtonType", setting.CustomButtonType))
        return false;
    return !from1040 || (ReadEnumElement(err, node, L"DefaultSortType", setting.DefaultSortType) &&
                         ReadEnumElement(err, node, L"AutoHideCursorType", setting.AutoHideCursorType) &&
                         ReadXmlDword(err, node, L"AutoHideCursorTime", setting.AutoHideCursorTime));
}

bool WriteUISection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                    const fvt::CUISetting& setting)
{
    CXmlDocument& doc = writer.m_doc;
    const CPushActionWriteContext context{doc, writer.m_menuIds};
    CXmlOut out{doc};
    CXmlNodePtr node;
    return doc.CreateChildIfNamed(parent, name, node) &&
           WriteFlagsElement<fvt::UIFlags>(doc, node, L"UIFlags", setting.UIFlags) &&
           WriteFlagsElement<fvt::EditFlags>(doc, node, L"EditFlags", setting.EditFlags) &&
           doc.AppendBool(node, L"SkipEmptyFolder", setting.SkipEmptyFolder) &&
           doc.AppendInt(node, L"MaxRows", setting.MaxRows, 0) &&
           doc.AppendBool(node, L"SaveHistory", setting.SaveHistory) &&
           doc.AppendInt(node, L"MaxHistory", setting.MaxHistory, 0) &&
           WritePushActions(context, node, L"LAction", setting.LAction) &&
           WritePushActions(context, node, L"RAction", setting.RAction) &&
           WritePushActions(context, node, L"OuterLAction", setting.OuterLAction) &&
           WritePushActions(context, node, L"OuterRAction", setting.OuterRAction) &&
           WriteEnumElement(doc, node, L"ZoomDirection", setting.ZoomDirection) &&
           ExchangeWheelActions(out, node, setting) &&
           doc.AppendDword(node, L"WheelScrollCoolTime", setting.WheelScrollCoolTime) &&
           doc.AppendBool(node, L"ReverseDragScroll", setting.ReverseDragScroll) &&
           doc.AppendInt(node, L"WheelSense", setting.WheelSense, 0) &&
           WriteFlagsElement<fvt::ContextMenuFlags>(doc, node, L"ContextMenuFlags", setting.ContextMenuFlags) &&
           WriteEnumElement(doc, node, L"CustomButtonType", setting.CustomButtonType) &&
           WriteEnumElement(doc, node, L"DefaultSortType", setting.DefaultSortType) &&
           WriteEnumElement(doc, node, L"AutoHideCursorType", setting.AutoHideCursorType) &&
           doc.AppendDword(node, L"AutoHideCursorTime", setting.AutoHideCursorTime) &&
           doc.AppendChildIfNew(parent, node);
}

bool ReadSearchText(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, fvt::CSearchText& text)
{
    CXmlNodePtr node;
    bool use = false;
    DWORD flags = 0;
    std::wstring value;
    if (!CXmlDocument::SelectChildIfNamed(err, parent, name, node) || !ReadXmlBool(err, node, L"Use", use))
        return false;
    text.SetUse(use);
    if (!ReadFlagsElement<fvt::SearchTextFlags::Flags>(err, node, L"Flags", flags))
        return false;
    text.SetFlags(flags);
    if (!ReadXmlText(err, node, L"Name", value))
        return false;
    text.SetName(value);
    if (!ReadXmlText(err, node, L"Text", value))
        return false;
    text.SetPattern(fvt::ClipSearchPattern(std::move(value)));
    return true;
}

bool WriteSearchText(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name, const fvt::CSearchText& text)
{
    CXmlNodePtr node;
    return doc.CreateChildIfNamed(parent, name, node) && doc.AppendBool(node, L"Use", text.GetUse()) &&
           WriteFlagsElement<fvt::SearchTextFlags::Flags>(doc, node, L"Flags", text.GetFlags()) &&
           doc.AppendTextElement(node, L"Name", text.GetName()) &&
           doc.AppendTextElement(node, L"Text", text.GetPattern()) && doc.AppendChildIfNew(parent, node);
}

bool ReadSearchTextList(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, fvt::CSearchTexts& list)
{
    return ReadRecordListElement<fvt::CSearchText>(err, parent, name, L"SearchText", list, ReadSearchText);
}

bool WriteSearchTextList(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                         const fvt::CSearchTexts& list)
{
    return WriteRecordListElement<fvt::CSearchText>(doc, parent, name, L"SearchText", list, WriteSearchText);
}
