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

// The file failed to load as a whole: its information record carries the
// error.
bool FailedToLoad(const CTarget& target);

// The image size in pixels, once it is known; none for a file that failed,
// whose record holds its placeholder's size.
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
