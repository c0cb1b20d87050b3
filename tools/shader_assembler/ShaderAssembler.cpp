// Assembles pixel-shader sources into bytecode files.
// Usage: shader_assembler SOURCE OUTPUT [SOURCE OUTPUT ...]
#include <windows.h>
#include <d3dx9shader.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool ReadText(const wchar_t* path, std::string& text)
{
    // Binary mode hands the assembler the bytes as stored, without line-end translation. An empty
    // file yields an empty text and still counts as read.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteBytes(const wchar_t* path, const void* bytes, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // After a failed open the stream is already in its fail state and this write does nothing, so
    // the open needs no test of its own.
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

bool Assemble(const wchar_t* source, const wchar_t* output)
{
    std::string text;
    if (!ReadText(source, text)) {
        std::fwprintf(stderr, L"cannot read %ls\n", source);
        return false;
    }
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    const HRESULT hr = ::D3DXAssembleShader(text.data(), static_cast<UINT>(text.size()), nullptr, nullptr, 0,
                                            &code, &errors);
    // The buffer is required as well as a success code, because the branch below dereferences it.
    bool ok = SUCCEEDED(hr) && code;
    if (!ok) {
        std::fwprintf(stderr, L"%ls: assembly failed (0x%08lx)\n", source, static_cast<unsigned long>(hr));
        // The precision bounds the output by the buffer's size, so printing doesn't depend on a
        // terminating zero.
        if (errors)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(errors->GetBufferSize()),
                         static_cast<const char*>(errors->GetBufferPointer()));
    } else if (!WriteBytes(output, code->GetBufferPointer(), code->GetBufferSize())) {
        std::fwprintf(stderr, L"cannot write %ls\n", output);
        ok = false;
    }
    // Every path after the assembler call ends here, so both buffers are released whether
    // assembling or writing failed or not.
    if (code)
        code->Release();
    if (errors)
        errors->Release();
    return ok;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    // The program name counts in argc: 3 or 5 passes, while 4 leaves a source without its output.
    if (argc < 3 || (argc - 1) % 2 != 0) {
        std::fwprintf(stderr, L"usage: shader_assembler SOURCE OUTPUT [SOURCE OUTPUT ...]\n");
        return 2;
    }
    // Stops at the first failure with exit code 1; outputs of earlier pairs stay on disk.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!Assemble(argv[i], argv[i + 1]))
            return 1;
    }
    return 0;
}
