#pragma once

#include "render/dx/DxDevice.h"

#include <windows.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace dx {

// The size of the texture that stands for a picture of width x height: the
// picture's own where the device takes it, else each side shrunk to the
// device's largest texture side, and the short side widened where the sides'
// ratio is more than the device allows (IDS_D3D_FAILED_GET_DEVICE_CAPS);
// the own size without a device.
// Windows devices report 8192 or 16384, so a large photograph or a far
// zoom's visible part may not fit as it stands.
SIZE FitTextureSize(const DeviceHandle& device, int width, int height);
// Whether a texture of the size can be made on the device as it stands:
// true without a device, whose creation then reports the failure.
bool FitsDeviceTexture(const DeviceHandle& device, SIZE size);

// A picture's rows box-filtered to another size, one row at a time, each in
// the picture's own pixel layout (every byte of a pixel averaged alike).
class CRowResampler
{
public:
    CRowResampler(const BYTE* firstRow, ptrdiff_t stride, int bytesPerPixel, SIZE from, SIZE to);

    // Row y of the result, valid until the next call.
    const BYTE* Row(int y);

private:
    const BYTE* m_firstRow;
    ptrdiff_t m_stride;
    int m_bytesPerPixel;
    SIZE m_from;
    SIZE m_to;
    std::vector<std::pair<int, int>> m_columns;  // the source columns of each result column, first and end
    std::vector<uint64_t> m_sums;
    std::vector<BYTE> m_row;
};

}  // namespace dx
