#pragma once

#include "atl/AtlCtrls.h"
#include "uikit/bound_controls/BoundCtrl.h"
#include "uikit/bound_controls/DeferredComboCommit.h"
#include "uikit/bound_controls/ComboUtil.h"

#include <windows.h>

#include <string>
#include <vector>

// The font families a face combo offers: every family of every character
// set on the screen, without vertical ('@') and raster fonts, sorted by
// StrCmpLogicalW with equal names once.
std::vector<std::wstring> EnumFontFaces();

// The face combo's text for a face: the face without a leading '@'.
std::wstring HorizontalFace(const std::wstring& face);

// A drop-down list of font families bound to a face field. A face that is
// not in the list selects nothing, and the field keeps it until the user
// picks another. A pick commits after the combo has finished the
// notification.
template <class TRecord>
class CComboBoxFontFace
    : public CBoundCtrlT<CComboBoxFontFace<TRecord>, WTL::CComboBoxW, CSettingSetter<TRecord, std::wstring>>,
      public CDeferredComboCommit<CComboBoxFontFace<TRecord>>
{
public:
    // Refills the list and selects again the face that was selected.
    void SetFaces(const std::vector<std::wstring>& faces)
    {
        const int selected = this->GetCurSel();
        std::wstring kept;
        if (selected >= 0)
            GetComboItemText(this->m_hWnd, selected, kept);
        this->ResetContent();
        for (const std::wstring& face : faces)
            this->AddString(face.c_str());
        FitComboDroppedWidth(this->m_hWnd);
        this->SetCurSel(selected >= 0 ? FindComboItemExact(this->m_hWnd, 0, HorizontalFace(kept)) : -1);
    }

    void ShowValue() { this->SetCurSel(FindComboItemExact(this->m_hWnd, 0, this->GetValue())); }

    void Commit()
    {
        std::wstring face;
        const int index = this->GetCurSel();
        if (index >= 0 && GetComboItemText(this->m_hWnd, index, face))
            this->Store(face, true, nullptr);
    }

    BEGIN_MSG_MAP(CComboBoxFontFace)
        CHAIN_MSG_MAP(CDeferredComboCommit<CComboBoxFontFace>)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()
};
