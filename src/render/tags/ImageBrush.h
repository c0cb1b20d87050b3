#pragma once

#include <objidl.h>
#include <gdiplus.h>

#include <array>
#include <memory>

class CImg;

namespace fvt {

// A picture as two tiling GDI+ brushes: entry 0 at 80 % opacity for targets
// that are not selected, entry 1 opaque for selected ones.
class CImageBrush
{
public:
    explicit CImageBrush(CImg& image);

    // Index 0 or 1.
    const Gdiplus::Brush& Get(int index) const { return *m_brushes[index ? 1 : 0]; }

private:
    std::array<std::shared_ptr<Gdiplus::TextureBrush>, 2> m_brushes;
};

}  // namespace fvt
