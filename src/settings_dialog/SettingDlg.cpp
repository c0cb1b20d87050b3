#include "settings_dialog/SettingDlg.h"

#include "atl/AtlException.h"
#include "uikit/bound_controls/CtrlGuard.h"
#include "uikit/dialog_templates/DialogTemplate.h"
#include "uikit/drawing/FontSetting.h"
#include "uikit/messages/Msg.h"

#include <exception>
#include <limits>
#include <utility>

namespace {

constexpr WORD kExtendedSignature = 0xFFFF;

// The sheet whose modal run is under way on this thread: the callback
// that prepares its template has no other way to it.
thread_local const fvt::CSettingDlg* t_starting = nullptr;

// The style word of either template form: first in a DLGTEMPLATE, after
// dlgVer, signature, helpID and exStyle in a DLGTEMPLATEEX.
DWORD* TemplateStyle(void* dialogTemplate)
{
    auto* words = static_cast<WORD*>(dialogTemplate);
    if (words[0] == 1 && words[1] == kExtendedSignature)
        return reinterpret_cast<DWORD*>(static_cast<BYTE*>(dialogTemplate) + 12);
    return static_cast<DWORD*>(dialogTemplate);
}

}  // namespace

void PrepareSheetTemplate(void* dialogTemplate, int pointSize) noexcept
{
    if (!dialogTemplate)
        return;
    *TemplateStyle(dialogTemplate) &= ~static_cast<DWORD>(DS_CONTEXTHELP);
    if (pointSize <= 0 || pointSize > std::numeric_limits<WORD>::max())
        return;
    // Parsed and written back in the form it came in: only the size differs,
    // so the bytes keep their length. Measured first, so that a template
    // that cannot be written is left whole.
    try {
        CDialogTemplate parsed;
        parsed.Parse(dialogTemplate);
        parsed.m_pointSize = static_cast<WORD>(pointSize);
        parsed.Write(nullptr, true);
        parsed.Write(dialogTemplate, false);
    } catch (...) {
        ATL::AtlHandleCaughtException(std::current_exception());
    }
}

namespace fvt {

CSettingDlg::CSettingDlg()
{
    AppendPage(m_general);
    AppendPage(m_edit);
    AppendPage(m_mouse);
    AppendPage(m_wheel);
    AppendPage(m_keyboard);
    AppendPage(m_design);
    AppendPage(m_layout);
    AppendPage(m_preview);
    AppendPage(m_search);
    AppendPage(m_slideshow);
    AppendPage(m_motion);
    AppendPage(m_optimize);
}

void CSettingDlg::SetStartPage(int dialogId)
{
    m_psh.nStartPage = 0;
    for (size_t i = 0; dialogId != 0 && i < m_pageList.size(); ++i) {
        if (m_pageList[i]->GetDialogId() == dialogId)
            m_psh.nStartPage = static_cast<UINT>(i);
    }
}

void CSettingDlg::SetFontSetting(const CSimpleFontSetting& font)
{
    const std::wstring face = font.GetFace();
    if (!face.empty()) {
        for (CSettingPage* page : m_pageList)
            page->SetFontFace(face);
    }
    for (CSettingPage* page : m_pageList)
        page->SetFontStyle(static_cast<int>(font.GetStyle()));
    m_pointSize = font.GetPointSize(false);
    if (m_pointSize == 0)
        return;
    for (CSettingPage* page : m_pageList)
        page->SetPointSize(m_pointSize);
}

void CSettingDlg::LoadPages(const CSetting& setting)
{
    for (CSettingPage* page : m_pageList)
        page->Load(setting);
}

int CALLBACK CSettingDlg::PropSheetCallback(HWND sheet, UINT message, LPARAM parameter) noexcept
{
    if (message == PSCB_PRECREATE) {
        PrepareSheetTemplate(reinterpret_cast<void*>(parameter), t_starting ? t_starting->m_pointSize : 0);
    } else if (message == PSCB_INITIALIZED) {
        AttachSheet(sheet);
    }
    return 0;
}

INT_PTR CSettingDlg::DoModal(HWND parent)
{
    const CSettingDlg* outer = std::exchange(t_starting, this);
    const INT_PTR result = SheetBase::DoModal(parent);
    t_starting = outer;
    return result;
}

bool CSettingDlg::ValidatePages()
{
    for (size_t i = 0; i < m_pageList.size(); ++i) {
        CSettingPage* page = m_pageList[i];
        if (!page->m_hWnd)
            continue;
        CCtrlGuard guard;
        if (guard.Run([&] { page->ValidateCtrls(); }))
            continue;
        SetActivePage(static_cast<int>(i));
        CMessageBoxMsg box;
        ShowCtrlError(box, guard.m_err);
        return false;
    }
    return true;
}

bool CSettingDlg::OnOk()
{
    if (!ValidatePages())
        return false;
    for (CSettingPage* page : m_pageList)
        page->Store(m_setting);
    return true;
}

}  // namespace fvt
