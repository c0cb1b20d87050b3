/*
 * Makes Direct3D 9 pixel shaders from bytecode, loaded from a resource or handed in, and uploads
 * their float constants, with an empty device reported through Check like a failed call.
 */
#include "render/dx/PixelShader.h"

#include "render/dx/DxException.h"
#include "resources/strings/render.h"
#include "uikit/drawing/ResourceData.h"

namespace dx {

void LoadPixelShaderResource(PixelShaderHandle& shader, const DeviceHandle& device, UINT id, const wchar_t* type)
{
    DWORD size = 0;  // asking for it makes an empty resource an error
    const void* bytes = LoadResourceData(MAKEINTRESOURCEW(id), type, &size);
    CreatePixelShader(shader, device, static_cast<const DWORD*>(bytes));
}

void CreatePixelShader(PixelShaderHandle& shader, const DeviceHandle& device, const DWORD* bytecode)
{
    // The old shader is gone even when the creation below fails.
    shader.Release();
    Check(device ? device->CreatePixelShader(bytecode, &shader) : E_HANDLE, IDS_D3D_FAILED_CREATE_PIXEL_SHADER);
}

void SetPixelShaderConstantF(const std::vector<float>& constants, const DeviceHandle& device)
{
    // Whole registers only: 10 floats give 2, and the last two floats are not sent.
    const UINT registers = static_cast<UINT>(constants.size() / 4);
    const HRESULT hr = device && registers > 0
                           ? device->SetPixelShaderConstantF(0, constants.data(), registers)
                           : E_INVALIDARG;
    Check(hr, IDS_D3D_FAILED_SET_PIXEL_SHADER_CONSTANT);
}

}  // namespace dx
