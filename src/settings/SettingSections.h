#pragma once

#include "settings/SettingFile.h"

// One reader and one writer per section of the settings file. A reader
// selects the section element (the parent itself for an empty name), reads
// its children in order storing each value at once, and skips the children
// below the file's version gates; the first failure answers false. A writer
// appends every child in the same order and attaches the section element
// last, so a failed section is never attached.

bool ReadInitialPathSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name,
                            CInitialPathSetting& setting);
bool WriteInitialPathSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                             const CInitialPathSetting& setting);
bool ReadMainFrameSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name,
                          CMainFrameSetting& setting);
bool WriteMainFrameSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                           const CMainFrameSetting& setting);
bool ReadSystemSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name,
                       CSystemSetting& setting);
bool WriteSystemSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                        const CSystemSetting& setting);
bool ReadLoadSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name, CLoadSetting& setting);
bool WriteLoadSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                      const CLoadSetting& setting);
bool ReadSearchSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name,
                       CSearchSetting& setting);
bool WriteSearchSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                        const CSearchSetting& setting);
bool ReadPlaySection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name, CPlaySetting& setting);
bool WritePlaySection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                      const CPlaySetting& setting);
bool ReadUISection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name, fvt::CUISetting& setting);
bool WriteUISection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                    const fvt::CUISetting& setting);

// One name filter: "Use", "Flags", "Name", "Text". A pattern that does not
// compile is kept with its error and does not fail the read.
bool ReadSearchText(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, fvt::CSearchText& text);
bool WriteSearchText(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                     const fvt::CSearchText& text);
// One "SearchText" item per filter, read as a list of ListElements.h.
bool ReadSearchTextList(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, fvt::CSearchTexts& list);
bool WriteSearchTextList(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                         const fvt::CSearchTexts& list);

bool ReadLoupeSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name,
                      fvt::CLoupeSetting& setting);
bool WriteLoupeSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                       const fvt::CLoupeSetting& setting);
bool ReadDesignSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name,
                       fvt::CDesignSetting& setting);
bool WriteDesignSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                        const fvt::CDesignSetting& setting);
bool ReadLayoutSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name,
                       fvt::CLayoutSetting& setting);
bool WriteLayoutSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                        const fvt::CLayoutSetting& setting);
bool ReadMotionSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name,
                       fvt::CMotionSetting& setting);
bool WriteMotionSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                        const fvt::CMotionSetting& setting);
bool ReadFilterSection(CSettingReader& reader, IXMLDOMNode* parent, const std::wstring& name,
                       CFilterSetting& setting);
bool WriteFilterSection(CSettingWriter& writer, IXMLDOMNode* parent, const std::wstring& name,
                        const CFilterSetting& setting);
