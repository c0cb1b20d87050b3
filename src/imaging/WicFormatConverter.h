#pragma once

#include <wincodec.h>

namespace wic {

// Our format converter: WIC's own for every pair, except that 32-bit CMYK and
// 40-bit CMYK with alpha are turned into each other by a byte copy, and that
// black-and-white and CMYK destinations that WIC refuses are reached through
// 32bppBGRA. Neither converter keeps the source of a byte copy alive: the
// caller does.
HRESULT CreateMyFormatConverter(IWICFormatConverter** out);

// Converts nothing: relabels 32bppCMYK rows as 32bppBGRA and packed 1-bit rows
// as 8bppGray bytes (eight pixels each), so WIC stages that refuse those
// formats can still move the bytes.
HRESULT CreateFakeFormatConverter(IWICFormatConverter** out);

}  // namespace wic
