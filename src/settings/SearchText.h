#pragma once

#include "foundation/Exception.h"

#include <windows.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace fvt {

namespace SearchTextFlags {
enum Flags : DWORD
{
    // The filter matches the names the expression does not match.
    NOT = 1,
    // The pattern is literal text.
    ESCAPE_REGEX = 2,
};
}  // namespace SearchTextFlags

// The names of the set bits joined by "|"; unnamed bits follow as "[0x..]",
// or with strict throw IDS_UNKNOWN_VALUE naming "fvt::SearchTextFlags".
std::wstring FormatSearchTextFlags(DWORD flags, bool strict);

// No filter a person writes is this long; a stored pattern is cut here when
// read (and a note goes to the debugger's output), as compiling a pattern of
// megabytes takes gigabytes.
constexpr size_t kMaxSearchPatternLength = 1024;
std::wstring ClipSearchPattern(std::wstring pattern);

// The compiled form of a pattern, built on its first use (once, whichever
// thread asks first); copies share it.
class CSearchPattern;

// A name filter: a regular expression (Perl syntax, case ignored) searched
// anywhere in a name. The pattern is compiled when the filter is first
// matched or asked for its error, so reading a long list of filters costs
// no compilation. A pattern that does not compile keeps its error and
// matches nothing; no setter fails.
class CSearchText : public CHasErr<CSimpleErr>
{
public:
    CSearchText() = default;
    CSearchText(bool use, DWORD flags, std::wstring name, std::wstring pattern);
    CSearchText(const CSearchText& other) = default;
    CSearchText& operator=(const CSearchText& other) = default;

    // Copies every member, the error and the compiled expression included.
    void Assign(const CSearchText& other) { *this = other; }

    // The pattern's compilation error (compiling it first when it was not).
    const CSimpleErr& GetErr() const;
    bool HasErr() const { return GetErr().m_id != 0; }

    void Set(bool use, DWORD flags, std::wstring name, std::wstring pattern);
    void SetFlags(DWORD flags);
    void SetPattern(std::wstring pattern);
    void SetUse(bool use) { m_use = use; }
    void SetName(std::wstring name) { m_name = std::move(name); }

    bool GetUse() const { return m_use; }
    DWORD GetFlags() const { return m_flags; }
    const std::wstring& GetName() const { return m_name; }
    const std::wstring& GetPattern() const { return m_pattern; }
    // Used and with a pattern: only then does it filter anything.
    bool IsInUse() const { return m_use && !m_pattern.empty(); }

    // False with an error, an empty pattern or a search too complex to
    // finish, whatever the flags.
    bool Match(const std::wstring& name) const;

    // Use, flags and pattern (exact); the name is not compared.
    bool IsEqual(const CSearchText& other) const;
    // Every stored member, the name included.
    bool operator==(const CSearchText& other) const;

    // A copy with its own compiled expression; null for an empty pattern.
    std::shared_ptr<CSearchText> Clone() const;
    // A copy with the pattern replaced by text; null for an empty text.
    std::shared_ptr<CSearchText> FromText(const std::wstring& text) const;

    // "○" or "×", ":[", the flags, "] " and the pattern.
    void Dump(std::wostream& out) const;

private:
    // Replaces the expression by an uncompiled one of the current pattern.
    void Compile();

    bool m_use = false;
    DWORD m_flags = 0;
    std::wstring m_name;
    std::wstring m_pattern;
    // Null while the pattern is empty.
    std::shared_ptr<const CSearchPattern> m_expression;
};

using CSearchTextPtr = std::shared_ptr<CSearchText>;

// An ordered list of filters. Copies are deep: each filter is copied into a
// new record (a null entry stays null), so editing a copy never reaches the
// original.
class CSearchTexts : public std::vector<CSearchTextPtr>
{
public:
    CSearchTexts() = default;
    CSearchTexts(const CSearchTexts& other) : std::vector<CSearchTextPtr>() { Assign(other); }
    CSearchTexts& operator=(const CSearchTexts& other)
    {
        Assign(other);
        return *this;
    }
    CSearchTexts(CSearchTexts&&) noexcept = default;
    CSearchTexts& operator=(CSearchTexts&&) noexcept = default;

    void Assign(const CSearchTexts& other);
    // Compares the filters, not the pointers.
    bool operator==(const CSearchTexts& other) const;

    // Appends a filter whose name and pattern are string-table texts.
    void Add(UINT nameId, UINT patternId, bool use, DWORD flags);

    // Whether a filter in use accepts the name (and so hides it).
    bool Excludes(const std::wstring& name) const;
    // For each filter in order, the first name it matches; the default
    // index when none matches, -1 for no names. Use flags are ignored.
    int FindFirst(const std::vector<std::wstring>& names, int defaultIndex) const;

    // Column 0 the name, 1 "!" with NOT, 2 the pattern. A row outside the
    // list throws std::out_of_range.
    std::wstring GetCellText(size_t row, int column) const;

    // Replaces the items of ids ID_FILE_FILTER_FIRST to ID_FILE_FILTER_LAST
    // (the first plus the filter's index) by one per filter, inserted
    // from firstPosition on and checked when the filter is not in use.
    void FillMenu(HMENU menu, UINT firstPosition) const;
};

}  // namespace fvt
