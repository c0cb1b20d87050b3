#pragma once

#include "atl/AtlWin.h"

namespace ATL {

// The dialog procedure's answer for a message the map handled: a few messages
// return their result directly, the others through DWLP_MSGRESULT.
INT_PTR _AtlDialogAnswer(HWND dialog, UINT message, LRESULT result) noexcept;

// The dialog base: binds the object to its dialog window through a thunk and
// runs the map as the dialog procedure.
template <class TBase = CWindowW>
class CDialogWT : public CWindowImplRoot<TBase>
{
public:
    CDialogWT() = default;
    // A modeless dialog that outlives its object is destroyed; until then its
    // messages get the default dialog handling.
    virtual ~CDialogWT()
    {
        if (!this->m_hWnd || !::IsWindow(this->m_hWnd))
            return;
        const HWND dialog = this->m_hWnd;
        this->m_hWnd = nullptr;
        this->m_thunk.DetachDialog(dialog);
        if (!m_bModal)
            ::DestroyWindow(dialog);
    }
    virtual DLGPROC GetDialogProc() { return DialogProc; }
    // Commits the dialog's typed fields, throwing the first error; a dialog
    // without typed fields keeps this empty one.
    virtual void ValidateCtrls() {}

    // Ends a modal dialog with the result; destroys a modeless one.
    BOOL EndDialog(int result) noexcept
    {
        return m_bModal ? ::EndDialog(this->m_hWnd, result) : ::DestroyWindow(this->m_hWnd);
    }

    static INT_PTR CALLBACK StartDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = static_cast<CDialogWT*>(_AtlWinModule.ExtractCreateWndData());
        if (!self)
            return FALSE;
        self->m_hWnd = dialog;
        self->m_thunk.Init(reinterpret_cast<void*>(self->GetDialogProc()), self);
        const DLGPROC procedure = self->m_thunk.GetDLGPROC();
        ::SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
        return procedure(dialog, message, wParam, lParam);
    }

    // Called through the thunk, with the object in place of the window handle.
    static INT_PTR CALLBACK DialogProc(HWND object, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<CDialogWT*>(object);
        LRESULT result = 0;
        const BOOL handled = self->ProcessGuarded(message, wParam, lParam, result);
        const INT_PTR answer = handled ? _AtlDialogAnswer(self->m_hWnd, message, result) : FALSE;
        self->FinishIfDestroyed();
        return answer;
    }

protected:
    // Registers the object for the dialog's first message; false, with
    // ERROR_OUTOFMEMORY, when the thunk cannot be allocated.
    bool BeginCreate(bool modal) noexcept
    {
        if (this->m_hWnd) {
            ::SetLastError(ERROR_ALREADY_EXISTS);
            return false;
        }
        if (!this->m_thunk.Allocate()) {
            ::SetLastError(ERROR_OUTOFMEMORY);
            return false;
        }
        m_bModal = modal;
        _AtlWinModule.AddCreateWndData(static_cast<CDialogWT*>(this));
        return true;
    }
    void EndCreate() noexcept { _AtlWinModule.CancelCreateWndData(static_cast<CDialogWT*>(this)); }

    bool m_bModal = false;
};

// A dialog from the dialog resource T::IDD of the resource module.
template <class T, class TBase = CWindowW>
class CDialogImpl : public CDialogWT<TBase>
{
public:
    // -1 when the dialog cannot be created.
    INT_PTR DoModal(HWND parent = ::GetActiveWindow(), LPARAM initParam = 0) noexcept
    {
        if (!this->BeginCreate(true))
            return -1;
        const INT_PTR result = ::DialogBoxParamW(_AtlBaseModule.GetResourceInstance(), MAKEINTRESOURCEW(T::IDD),
                                                 parent, CDialogWT<TBase>::StartDialogProc, initParam);
        this->EndCreate();
        return result;
    }

    HWND Create(HWND parent, LPARAM initParam = 0) noexcept
    {
        if (!this->BeginCreate(false))
            return nullptr;
        const HWND dialog = ::CreateDialogParamW(_AtlBaseModule.GetResourceInstance(), MAKEINTRESOURCEW(T::IDD),
                                                 parent, CDialogWT<TBase>::StartDialogProc, initParam);
        this->EndCreate();
        return dialog;
    }
};

}  // namespace ATL

namespace WTL {

// A dialog from a template in memory. TDlgTemplate holds the template and
// answers GetHeader() with its first byte, or null while it is not built;
// T builds it in DoInitTemplate(), called when the first dialog is made.
template <class T, class TDlgTemplate, class TBase = ATL::CDialogWT<ATL::CWindowW>>
class CIndirectDialogImpl : public TBase
{
public:
    // -1 when the dialog cannot be created.
    INT_PTR DoModal(HWND parent = ::GetActiveWindow(), LPARAM initParam = 0)
    {
        const DLGTEMPLATE* dialogTemplate = Template();
        if (!dialogTemplate || !this->BeginCreate(true))
            return -1;
        const INT_PTR result = ::DialogBoxIndirectParamW(ATL::_AtlBaseModule.GetResourceInstance(), dialogTemplate,
                                                         parent, TBase::StartDialogProc, initParam);
        this->EndCreate();
        return result;
    }

    HWND Create(HWND parent, LPARAM initParam = 0)
    {
        const DLGTEMPLATE* dialogTemplate = Template();
        if (!dialogTemplate || !this->BeginCreate(false))
            return nullptr;
        const HWND dialog = ::CreateDialogIndirectParamW(ATL::_AtlBaseModule.GetResourceInstance(), dialogTemplate,
                                                         parent, TBase::StartDialogProc, initParam);
        this->EndCreate();
        return dialog;
    }

    TDlgTemplate m_Template;

private:
    // Builds the template on first use; what the builder throws reaches the caller.
    const DLGTEMPLATE* Template()
    {
        if (!m_Template.GetHeader())
            static_cast<T*>(this)->DoInitTemplate();
        const auto* header = reinterpret_cast<const DLGTEMPLATE*>(m_Template.GetHeader());
        if (!header)
            ::SetLastError(ERROR_INVALID_DATA);
        return header;
    }
};

}  // namespace WTL
