#pragma once

#include "settings/SettingExchange.h"

// One exchange per section of the settings file, each a single list of its
// children in file order, built for both sides: CSettingIn with the
// section's record and CSettingOut with it const. Reading selects the
// section element (the parent itself for an empty name), reads its children
// in order storing each value at once, and skips the children below the
// file's version gates; the first failure answers false. Writing appends
// every child and attaches the section element last, so a failed section is
// never attached.

template <class Io, class Section>
bool ExchangeInitialPath(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& setting);
template <class Io, class Section>
bool ExchangeMainFrame(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& setting);
template <class Io, class Section>
bool ExchangeSystem(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& setting);
template <class Io, class Section>
bool ExchangeLoad(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& setting);
template <class Io, class Section>
bool ExchangeSearch(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& setting);
template <class Io, class Section>
bool ExchangePlay(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& setting);
template <class Io, class Section>
bool ExchangeUI(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& setting);
template <class Io, class Section>
bool ExchangeLoupe(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& setting);
template <class Io, class Section>
bool ExchangeDesign(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& setting);
template <class Io, class Section>
bool ExchangeLayout(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& setting);
template <class Io, class Section>
bool ExchangeMotion(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& setting);
template <class Io, class Section>
bool ExchangeFilter(Io& io, IXMLDOMNode* parent, const std::wstring& name, Section& setting);

// One name filter: "Use", "Flags", "Name", "Text". A pattern that does not
// compile is kept with its error and does not fail the read.
bool ReadSearchText(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, fvt::CSearchText& text);
bool WriteSearchText(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                     const fvt::CSearchText& text);
// One "SearchText" item per filter, read as a list of ListElements.h.
bool ReadSearchTextList(CSimpleErr& err, IXMLDOMNode* parent, const std::wstring& name, fvt::CSearchTexts& list);
bool WriteSearchTextList(CXmlDocument& doc, IXMLDOMNode* parent, const std::wstring& name,
                         const fvt::CSearchTexts& list);
