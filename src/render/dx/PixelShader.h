#pragma once

#include "render/dx/DxDevice.h"

#include <vector>

namespace dx {

// The pixel-shader resources of the program, all of type "PIXEL_SHADER".
enum PixelShaderId : UINT {
    PS_COLOR_MATRIX = 277,
    PS_MOSAIC2 = 278,
    PS_MOSAIC3 = 279,
    PS_MOSAIC4 = 280,
    PS_MONO = 281,
    PS_RIPPLE = 282,
    PS_SCROLL = 283,
    PS_SPOTLIGHT = 284,
    PS_UNSHARP = 285,
    PS_WIPE = 286,
};

constexpr const wchar_t* kPixelShaderType = L"PIXEL_SHADER";

// The bytes of the resource (the resource reader's errors) made into a shader.
void LoadPixelShaderResource(PixelShaderHandle& shader, const DeviceHandle& device, UINT id, const wchar_t* type);
// Releases what the holder held, then CreatePixelShader
// (IDS_D3D_FAILED_CREATE_PIXEL_SHADER).
void CreatePixelShader(PixelShaderHandle& shader, const DeviceHandle& device, const DWORD* bytecode);
// Constant registers from c0, one per four floats
// (IDS_D3D_FAILED_SET_PIXEL_SHADER_CONSTANT; E_INVALIDARG for an empty device
// or fewer than four floats, before any device call).
void SetPixelShaderConstantF(const std::vector<float>& constants, const DeviceHandle& device);

}  // namespace dx
