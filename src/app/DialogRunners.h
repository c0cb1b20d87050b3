#pragma once

#include "render/dx/DxDevice.h"
#include "settings/FilterSetting.h"

#include <windows.h>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

class CBookmarkMenuItem;
class CSetting;
class CSimpleFontSetting;

namespace fvt {

struct CLoupeSetting;

struct CWipeSetting;

// Asks for the password of an archive, owned by owner: true when the user
// confirmed; password receives the field's text either way.
using PasswordDialogRunner =
    std::function<bool(HWND owner, const std::wstring& archivePath, std::wstring& password)>;
// Shows the About dialog modally, owned by owner, in the dialog font.
using AboutDialogRunner = std::function<void(HWND owner, const CSimpleFontSetting& dialogFont)>;
// The loupe dialog, owned by owner, in the dialog font, editing record;
// every change of a control calls onChange with the dialog's record. The
// dialog's end code: IDOK when confirmed, -1 when it could not be created.
using LoupeDialogRunner =
    std::function<INT_PTR(HWND owner, const CSimpleFontSetting& dialogFont, CLoupeSetting& record,
                          const std::function<void(const CLoupeSetting&)>& onChange)>;
// The custom-ratio dialog, showing ratio and leaving the confirmed one in
// it; every change calls onChange with the dialog's ratio. The end code as
// for the loupe dialog.
using CustomRatioDialogRunner = std::function<INT_PTR(HWND owner, const CSimpleFontSetting& dialogFont,
                                                      double& ratio, const std::function<void(double)>& onChange)>;
// Shows the parameter dialog of a display filter modally, owned by owner, in
// the dialog font. It edits record, its working record, and calls changed
// with it after each value it commits, so that the view follows live.
// Returns the dialog's result: IDOK, IDCANCEL, or -1 when the dialog could
// not be created; throws when its template cannot be loaded.
template <class TRecord>
using FilterDialogRunner = std::function<INT_PTR(HWND owner, const CSimpleFontSetting& dialogFont, TRecord& record,
                                                 const std::function<void(const TRecord&)>& changed)>;
// The parameter dialogs of the display filters, one runner per record type,
// so that a new filter's dialog needs no entry here.
class CFilterDialogRunners
{
public:
    // The runner of the record's dialog, empty until one is put in.
    template <class TRecord>
    FilterDialogRunner<TRecord>& Of()
    {
        std::any& runner = m_runners[std::type_index(typeid(TRecord))];
        if (!runner.has_value())
            runner = FilterDialogRunner<TRecord>();
        return std::any_cast<FilterDialogRunner<TRecord>&>(runner);
    }

    template <class TRecord>
    FilterDialogRunner<TRecord> Of() const
    {
        const auto found = m_runners.find(std::type_index(typeid(TRecord)));
        if (found == m_runners.end())
            return {};
        return std::any_cast<const FilterDialogRunner<TRecord>&>(found->second);
    }

private:
    std::map<std::type_index, std::any> m_runners;
};
// What the settings sheet is opened with besides the settings.
struct CSettingDialogRequest
{
    HWND owner = nullptr;
    // The dialog id of the page the sheet opens at; 0 for the first.
    int startPage = 0;
    // What the Design page's preview draws its tag with: the main view's
    // device (empty without a view) and the DPI the tag font is made for.
    dx::DeviceHandle previewDevice{};
    int previewDpi = 96;
};
// Shows the settings sheet modally as the request says, in the dialog font
// of current. Its pages edit working, which the runner first makes a copy
// of current. Returns the sheet's result (IDOK when the user confirmed).
using SettingDialogRunner =
    std::function<INT_PTR(const CSettingDialogRequest& request, const CSetting& current, CSetting& working)>;
// Edits a copy of the wipe parameters modally, owned by owner, in the dialog
// font; changed receives the dialog's record after every change. Answers the
// dialog's end code, or -1 when the dialog could not be made.
using WipeDialogRunner = std::function<INT_PTR(HWND owner, const CSimpleFontSetting& dialogFont, CWipeSetting& wipe,
                                               const std::function<void(const CWipeSetting&)>& changed)>;
// Names a new file or folder modally, owned by owner, in the dialog font:
// name holds the proposal and receives the confirmed text; the dialog sits
// centred on anchorRect (on the owner when empty), above or below itemRect.
// Answers the dialog's end code, or -1 when the dialog could not be made.
using CreateFileDialogRunner = std::function<INT_PTR(HWND owner, const CSimpleFontSetting& dialogFont,
                                                     bool folderMode, std::wstring& name, const RECT& anchorRect,
                                                     const RECT& itemRect)>;
// What the bookmark command hands the bookmark editor.
struct CBookmarkEditRequest
{
    // The entry: an "&Add..." entry adds to its folder, another one is edited.
    std::shared_ptr<CBookmarkMenuItem> item;
    // The proposed target: the current path with its focused item.
    std::wstring target;
    // The System setting "SpecialFnameFirst".
    std::wstring specialFnameFirst;
    bool textLinkAllowed = true;
    bool editAllowed = false;
    // Shown while editing is not allowed.
    std::wstring disabledText;
};
// Runs the bookmark editor modally, owned by owner, in the dialog font; the
// dialog writes, renames or deletes the bookmark file itself. Answers the
// dialog's end code, or -1 when the dialog could not be made.
using BookmarkDialogRunner = std::function<INT_PTR(HWND owner, const CSimpleFontSetting& dialogFont,
                                                   const CBookmarkEditRequest& request)>;

// The program's modal dialogs, one replaceable runner each. The dialogs live
// in libraries above the frame: the entry function fills the table, tests
// put scripted runners in. An empty runner means the dialog is not there.
struct CDialogRunners
{
    PasswordDialogRunner password;
    AboutDialogRunner about;
    LoupeDialogRunner loupe;
    CustomRatioDialogRunner customRatio;
    CFilterDialogRunners filters;
    SettingDialogRunner setting;
    WipeDialogRunner wipe;
    CreateFileDialogRunner createFile;
    BookmarkDialogRunner bookmark;
};

// The one table of the process. User-interface thread only.
CDialogRunners& GetDialogRunners();

}  // namespace fvt
