#pragma once

namespace fvt {

// What a target needs of the overlay tags the renderer draws over its cell
// (the information tag and the folder tag). The renderer's tags implement it;
// each holds at most one cached texture, which must be released on the
// user-interface thread.
class CTargetTag
{
public:
    virtual ~CTargetTag() = default;

    // Makes the tag's items again from the current settings.
    virtual void Rebuild() = 0;
    virtual bool HasTexture() const = 0;
    // Drops the cached texture; the tag makes it again when drawn next.
    virtual void ReleaseTexture() = 0;
};

}  // namespace fvt
