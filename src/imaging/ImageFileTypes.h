#pragma once

// The image file types of the open-file dialog, indexed 0 to 6 (JPEG, PNG,
// GIF, TIFF, BMP, ICO, HD Photo); any other index is no type.

// The display name, loaded from the string table on the first call
// (IDS_RESOURCE_STRING_MISSING when a text is missing; the next call tries
// again); null for no type. The text lives for the rest of the process.
const wchar_t* GetSaveFormatFilter(int index);

// "*.png", "*.jpg;*.jpeg;*.jpe;*.jfif", ...; null for no type.
const wchar_t* GetSaveFormatPattern(int index);
