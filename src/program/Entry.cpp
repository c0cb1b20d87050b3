/*
 * Wraps the run in the process-wide set-up it relies on: OLE, the bar window classes, the
 * application module and the dialog registrations. A failed OLE or module start ends in a message
 * box and the failure exit code, before the run is entered.
 */
#include "program/Entry.h"

#include "app/DialogRunners.h"
#include "atl/AtlApp.h"
#include "dialogs/ViewDialogs.h"
#include "dialogs/FilterDialogs.h"
#include "dialogs/FrameAndFileDialogs.h"
#include "foundation/Exception.h"
#include "program/Run.h"
#include "resources/strings/foundation.h"
#include "settings_dialog/SettingDlgRunner.h"

#include <commctrl.h>
#include <ole2.h>

namespace {

int FailStart(const wchar_t* call, HRESULT hr)
{
    std::wstring text;
    GetHresultText(text, hr);
    ShowStartupError(CSimpleErr(IDS_INTERNAL_ERROR, std::wstring(call) + L"\n" + text), nullptr);
    return kRunFailedExitCode;
}

}  // namespace

int RunEntry(HINSTANCE instance, LPCWSTR commandLine, int showCommand, const CRunHooks& hooks)
{
    const HRESULT ole = ::OleInitialize(nullptr);
    // S_FALSE, OLE already initialised on this thread, passes as success and still needs its
    // OleUninitialize.
    if (FAILED(ole))
        return FailStart(L"OleInitialize", ole);
    // Made before any window class is used, as the bar classes expect.
    ::DefWindowProcW(nullptr, 0, 0, 0);
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    const HRESULT module = _Module.Init(nullptr, instance);
    if (FAILED(module)) {
        ::OleUninitialize();
        return FailStart(L"CAppModule::Init", module);
    }
    // The dialogs are registered before the run starts, so its start-up command can already reach
    // them.
    fvt::RegisterFrameAndFileDialogs(fvt::GetDialogRunners());
    fvt::RegisterViewDialogs(fvt::GetDialogRunners());
    fvt::RegisterSettingDialog(fvt::GetDialogRunners());
    fvt::RegisterFilterDialogs(fvt::GetDialogRunners());
    const int exitCode = Run(commandLine, showCommand, hooks);
    // Run has released its own objects by now, so the module and then OLE go last, in reverse of
    // their start.
    _Module.Term();
    ::OleUninitialize();
    return exitCode;
}
