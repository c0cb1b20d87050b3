#pragma once

#include "render/dx/DxDevice.h"

#include <vector>

namespace dx {

// The type of the program's pixel-shader resources (resources/Shaders.h).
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
