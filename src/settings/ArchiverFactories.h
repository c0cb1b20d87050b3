#pragma once

#include <string>

namespace fvt {

// The archive layer's process-wide list of archiver factories, as the
// setting manager rebuilds it. Called under the process-wide lock, so
// workers never see a half-built list.
class CArchiverFactories
{
public:
    virtual ~CArchiverFactories() = default;

    virtual void Clear() = 0;
    // Shortcut files; the text is the System setting SpecialFnameFirst.
    virtual void AddLinkFactory(const std::wstring& specialFnameFirst) = 0;
    virtual void AddZipFactory() = 0;
    // One factory per format of the loaded 7-Zip library, in its order;
    // none when the library is not loaded.
    virtual void AddLzmaFactories() = 0;
    // Shell folders.
    virtual void AddDirFactory() = 0;
};

}  // namespace fvt
