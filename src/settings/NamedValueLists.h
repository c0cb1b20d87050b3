#pragma once

#include "foundation/NamedValues.h"
#include "foundation/StartupGlobals.h"

// The font styles the style combos offer. A style is named after its set
// bits in bit order (Bold, Italic, Underline, Strike out) joined by one
// blank; 0 is "Normal".
class CFontStyles : public CNamedDwords
{
public:
    void AddStyle(DWORD style);
};

// The display texts of enumerated settings that the combo boxes of the
// settings dialog and the tool dialogs show, in value order. Built once at
// start-up (kSettingsGlobals) and read-only afterwards.
struct CNamedValueLists
{
    CNamedInts autoHideCursorType;
    // The Slideshow page's AutoScrollSpeedTypes.
    CNamedDwords autoScrollSpeedType;
    CNamedInts bkType;
    CNamedInts customButtonType;
    CNamedInts dragAction;
    // Styles 0 to 3.
    CFontStyles fontStyle;
    CNamedInts frameType;
    CNamedInts loupePos;
    CNamedInts loupeShape;
    CNamedInts pushActionKind;
    CNamedInts selectType;
    CNamedInts sortType;
    CNamedInts tagBkType;
    CNamedInts wheelAction;
    // The wheel actions of a held context-menu button, normal and with the
    // loupe: the eight from Zoom on.
    CNamedInts contextMenuWheelAction;
    CNamedInts zoomDirection;
};

// Throws IDS_INTERNAL_ERROR before the settings' step has run.
const CNamedValueLists& GetNamedValueLists();

// The settings subsystem's start-up step; it follows the foundation's.
extern const CGlobalsStep kSettingsGlobals;
