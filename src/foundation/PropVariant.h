#pragma once

#include <propidl.h>
#include <windows.h>

// A PROPVARIANT cleared when it goes, however the reading that filled it
// ends. It is the PROPVARIANT itself: pass it, or its address, to the call.
struct CPropVariant : PROPVARIANT
{
    CPropVariant() { ::PropVariantInit(this); }
    ~CPropVariant() { ::PropVariantClear(this); }
    CPropVariant(const CPropVariant&) = delete;
    CPropVariant& operator=(const CPropVariant&) = delete;
};
