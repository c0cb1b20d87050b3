#pragma once

#include "atl/AtlDialog.h"
#include "uikit/dialog_templates/DlgTemplate.h"
#include "uikit/drawing/FontSetting.h"

#include <string>

// A dialog made from an in-memory copy of its resource with the interface
// font written in. T names its resource by GetTemplateId() (T::IDD unless T
// hides it); the template is built at the first modal run or creation and
// kept. A stored face that is empty, a style of -1 and a size of 0 keep the
// resource's own.
template <class T, class TDlgTemplate = CDlgTemplate, class TBase = ATL::CDialogWT<ATL::CWindowW>>
class CTemplateDlgImpl : public WTL::CIndirectDialogImpl<T, TDlgTemplate, TBase>
{
public:
    WORD GetTemplateId() const { return T::IDD; }

    // Called by the indirect dialog base when the template is empty.
    void DoInitTemplate() { static_cast<T*>(this)->InitTemplate(); }

    void InitTemplate()
    {
        this->m_Template.LoadFromResource(static_cast<T*>(this)->GetTemplateId());
        ApplyFont();
    }

    void ApplyFont()
    {
        if (!m_fontFace.empty())
            this->m_Template.SetFontFace(m_fontFace);
        if (m_fontStyle != -1)
            this->m_Template.SetFontStyle(m_fontStyle);
        if (m_fontPointSize != 0)
            this->m_Template.SetPointSize(m_fontPointSize);
    }

    // Stores what differs from the stored font; a template already built
    // takes it at once, with the keep rules of ApplyFont.
    void SetFontSetting(const CSimpleFontSetting& font, bool cellHeight)
    {
        const bool built = !this->m_Template.IsEmpty();
        const std::wstring face = font.GetFace();
        if (face != m_fontFace) {
            m_fontFace = face;
            if (built && !face.empty())
                this->m_Template.SetFontFace(face);
        }
        const int style = static_cast<int>(font.GetStyle());
        if (style != m_fontStyle) {
            m_fontStyle = style;
            if (built && style != -1)
                this->m_Template.SetFontStyle(style);
        }
        const int points = font.GetPointSize(cellHeight);
        if (points != m_fontPointSize) {
            m_fontPointSize = points;
            if (built && points != 0)
                this->m_Template.SetPointSize(points);
        }
    }

    // Takes the stored font of another dialog of the same kind.
    void CopyFontFrom(const CTemplateDlgImpl& other)
    {
        m_fontFace = other.m_fontFace;
        m_fontStyle = other.m_fontStyle;
        m_fontPointSize = other.m_fontPointSize;
    }

    std::wstring m_fontFace;
    int m_fontStyle = -1;
    int m_fontPointSize = 0;
};
