#pragma once

#include <windows.h>
#include <wincodec.h>

#include <string>

enum class PixelColorClass : int { UNKNOWN = 0, INDEXED = 1, GRAY = 2, RGB = 3, CMYK = 4 };

// What the system needs to know of a WIC pixel format.
struct WicPixelFormatInfo
{
    // Resets the facts, then fills them from the table; a format outside it
    // stays UNKNOWN with 0 bits and no alpha.
    void Classify(const GUID& pixelFormat);

    GUID format = {};
    bool hasAlpha = false;
    PixelColorClass colorClass = PixelColorClass::UNKNOWN;
    int bitsPerPixel = 0;
};

// The source's pixel format, classified; throws
// IDS_WIC_FAILED_GET_PIXEL_FORMAT when WIC fails.
WicPixelFormatInfo GetWicPixelFormatInfo(IWICBitmapSource* source);

// VT_EMPTY gives an empty text, VT_BSTR its text; anything else fails
// (E_FAIL, output untouched) or throws IDS_FAILED_CONVERT_VARIANT_DATA.
HRESULT TryPropVariantToWString(const PROPVARIANT& value, std::wstring& out);
std::wstring PropVariantToWString(const PROPVARIANT& value);
