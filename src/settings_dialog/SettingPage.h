#pragma once

#include "atl/AtlPropSheet.h"
#include "uikit/dialog_templates/DlgTemplate.h"

#include <string>

class CSetting;

namespace fvt {

// One page of the settings sheet. Load fills the page's own copies of the
// records it edits before the sheet exists; its controls edit those copies;
// Store writes them into the sheet's working copy at OK, also when the page
// was never shown. ValidateCtrls (the dialog base's) commits the typed
// fields of a shown page at OK and throws what it finds.
class CSettingPage : public WTL::CPropertyPageWindowT<ATL::CDialogWT<ATL::CWindowW>>
{
public:
    // The page's dialog resource, also the id of its title string.
    virtual int GetDialogId() const = 0;
    virtual void Load(const CSetting& setting) = 0;
    virtual void Store(CSetting& setting) = 0;
    // The font of the page's dialog template, before the page is created.
    virtual void SetFontFace(const std::wstring& face) = 0;
    // FontStyle bits: bold and italic.
    virtual void SetFontStyle(int style) = 0;
    virtual void SetPointSize(int points) = 0;
};

}  // namespace fvt

// A settings page made from an in-memory copy of its dialog resource T::IDD,
// titled by the string of the same id. T binds its controls in
// OnInitDialog(); its map holds only its button commands and chains to this
// one, which runs OnInitDialog, answers the sheet's notifications and
// reflects the controls' notifications back to them.
template <class T, class TBase = fvt::CSettingPage>
class CTemplatePageImpl : public WTL::CPropertyPageImpl<T, TBase>
{
public:
    using PageBase = WTL::CPropertyPageImpl<T, TBase>;

    // A resource that is not an extended template throws here.
    CTemplatePageImpl() : PageBase(MAKEINTRESOURCEW(T::IDD))
    {
        m_template.LoadFromResource(T::IDD);
        this->SetTemplate(TemplateHeader());
    }

    int GetDialogId() const override { return T::IDD; }

    // A new face may move the template's bytes: the header follows them.
    void SetFontFace(const std::wstring& face) override
    {
        m_template.SetFontFace(face);
        this->SetTemplate(TemplateHeader());
    }
    void SetFontStyle(int style) override { m_template.SetFontStyle(style); }
    void SetPointSize(int points) override { m_template.SetPointSize(points); }

    CDlgTemplate m_template;

    BEGIN_MSG_MAP(CTemplatePageImpl)
        MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialogMessage)
        CHAIN_MSG_MAP(PageBase)
        REFLECT_NOTIFICATIONS()
    END_MSG_MAP()

private:
    const DLGTEMPLATE* TemplateHeader() const { return reinterpret_cast<const DLGTEMPLATE*>(m_template.GetHeader()); }

    LRESULT OnInitDialogMessage(UINT, WPARAM, LPARAM, BOOL&) { return static_cast<T*>(this)->OnInitDialog(); }
};
