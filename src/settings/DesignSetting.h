#pragma once

#include "settings/Margin.h"
#include "settings/SettingEnums.h"
#include "settings/SettingFields.h"
#include "uikit/drawing/FontSetting.h"

#include <string>

namespace fvt {
struct CDesignSetting;
}

// Before 1.0.5.0 only the tag and error fonts were stored, without the
// custom-face flag.
bool ReadOlderFonts(CSettingIn& in, IXMLDOMNode* node, fvt::CDesignSetting& setting);

namespace fvt {

// The fonts of the program, the information tags, the background and the
// image frames.
struct CDesignSetting
{
    // Fonts from the system's icon-title font, with their parent links, and
    // the scroll-bar width at 96 DPI.
    CDesignSetting();
    // Copies would point at the fonts of the original.
    CDesignSetting(const CDesignSetting&) = delete;
    // The parent links stay those of this record.
    CDesignSetting& operator=(const CDesignSetting& other)
    {
        AssignFields(*this, other);
        return *this;
    }
    void Assign(const CDesignSetting& other) { *this = other; }

    // Font sizes in points; a size far out of it makes no font at all.
    static constexpr CSettingRange<int> kFontSize{-1000, 1000};

    void ClampToRanges() { ClampFields(*this); }

    // "General:", the parent of DlgFont and TagFont.
    CSimpleFontSettingEx Font;
    CSimpleFontSettingEx DlgFont;
    // "Main-view:", the parent of NoFont and ErrFont.
    CSimpleFontSettingEx TagFont;
    // The selection numbers.
    CSimpleFontSettingEx NoFont;
    CSimpleFontSettingEx ErrFont;
    // SM_CXVSCROLL at 96 DPI.
    int ScrollBarWidth = 0;
    COLORREF InfoTagTextColor = 0xFFFFFF;
    TagBkType InfoTagBkType = TagBkType::DarkGrayVelvet;
    CMargin InfoTagMargin = {4, 5, 5, 8, 4, 3};
    CMargin FolderTagMargin = {4, 12, 5, 8, 4, 4};
    ::BkType BkType = ::BkType::NONE;
    std::wstring BkPath;
    COLORREF BkColor = 0x323232;
    ::FrameType FrameType = ::FrameType::SHADOW;
    ::SelectType SelectType = ::SelectType::WHITE_LIGHT;

    static constexpr auto Fields()
    {
        return std::tuple{SinceElse(MakeVersion(1, 0, 5, 0), &ReadOlderFonts,
                                    Field(L"Font", &CDesignSetting::Font, kFontSize),
                                    Field(L"DlgFont", &CDesignSetting::DlgFont, kFontSize),
                                    Field(L"TagFont", &CDesignSetting::TagFont, kFontSize),
                                    Field(L"NoFont", &CDesignSetting::NoFont, kFontSize),
                                    Field(L"ErrFont", &CDesignSetting::ErrFont, kFontSize)),
                          NotStored(&CDesignSetting::ScrollBarWidth),
                          Color(L"InfoTagTextColor", &CDesignSetting::InfoTagTextColor),
                          Field(L"InfoTagBkType", &CDesignSetting::InfoTagBkType),
                          Field(L"InfoTagMargin", &CDesignSetting::InfoTagMargin),
                          Field(L"FolderTagMargin", &CDesignSetting::FolderTagMargin),
                          Field(L"BkType", &CDesignSetting::BkType),
                          Field(L"BkPath", &CDesignSetting::BkPath),
                          Color(L"BkColor", &CDesignSetting::BkColor),
                          Field(L"FrameType", &CDesignSetting::FrameType),
                          Field(L"SelectType", &CDesignSetting::SelectType)};
    }

private:
    void LinkParents();
};

}  // namespace fvt
