#pragma once

#include "render/tags/InfoTagTextItem.h"

namespace fvt {

// The name the name filters test.
class CInfoTagName : public CInfoTagTextItem
{
public:
    bool Update(const CTarget& target) override;
    std::wstring GetText() const override { return m_name; }

private:
    std::wstring m_name;
};

// The image size in pixels, once it is known.
class CInfoTagSize : public CInfoTagTextItem
{
public:
    bool Update(const CTarget& target) override;
    // "width x height", empty while either is unknown.
    std::wstring GetText() const override;

private:
    int m_width = -1;
    int m_height = -1;
};

// The number of files of a folder when it was last listed.
class CInfoTagFileCount : public CInfoTagTextItem
{
public:
    bool Update(const CTarget& target) override;
    // "(count)", empty for an unknown or zero count.
    std::wstring GetText() const override;

private:
    int m_count = -1;
};

}  // namespace fvt
