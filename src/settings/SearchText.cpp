/*
 * Matches names against regular expressions and keeps ordered lists of such filters. A CSearchText
 * holds the editable values and a shared pointer to a CSearchPattern; a change of pattern or flags
 * replaces that object and never alters it, so copies sharing the old one are unaffected. Match
 * and GetErr both lead to the compilation in CSearchPattern::GetErr, and a failed compilation or
 * search counts as no match. CSearchTexts asks its filters in order, to hide names or to pick one.
 */
#include "settings/SearchText.h"

#include "foundation/ErrorGuard.h"
#include "foundation/RegexCall.h"

#include <boost/regex.hpp>

#include <mutex>
#include <stdexcept>

namespace fvt {

class CSearchPattern
{
public:
    explicit CSearchPattern(std::wstring text) : m_text(std::move(text)) {}

    // The compilation's error; id 0 when the expression compiled.
    const CSimpleErr& GetErr() const
    {
        // Copies may share this object across threads: the first caller compiles while the others
        // wait. An exception leaving the callable would keep the flag unset and cause another
        // compilation on the next call, so the error is stored in m_err instead.
        std::call_once(m_compiled, [this] {
            InvokeCapturingError(m_err, [this] { m_regex.assign(m_text, boost::regex::perl | boost::regex::icase); });
        });
        return m_err;
    }

    // False when the pattern did not compile or the library gives up on a
    // search that grows too complex, so that a user's pattern can never
    // throw into the list being filtered.
    bool Search(const std::wstring& name, bool& found) const
    {
        // GetErr also does the compiling, so m_regex must not be searched before this call.
        if (GetErr().m_id != 0)
            return false;
        try {
            found = CallRegex([&] { return boost::regex_search(name, m_regex); });
            return true;
        } catch (const my::CException&) {
            return false;
        }
    }

private:
    const std::wstring m_text;
    // Written once under m_compiled, read only after it.
    mutable std::once_flag m_compiled;
    mutable boost::wregex m_regex;
    mutable CSimpleErr m_err;
};

namespace {

constexpr UINT kUnknownValueId = 53923;

constexpr const wchar_t* kFlagNames[] = {L"NOT", L"ESCAPE_REGEX"};
// The bits that have a name: two names give (1 << 2) - 1 = 3. The names must stand in bit order.
constexpr DWORD kNamedFlags = (1u << std::size(kFlagNames)) - 1;

std::wstring EscapeRegex(const std::wstring& text)
{
    // The backslash is in the set too, so one in the text is doubled. "a.b" becomes "a\.b"; at
    // worst the length doubles, which is what the reserve covers.
    static const std::wstring kSpecial = L".|*?+(){}[]^$\\";
    std::wstring escaped;
    escaped.reserve(text.size() * 2);
    for (const wchar_t c : text) {
        if (kSpecial.find(c) != std::wstring::npos)
            escaped += L'\\';
        escaped += c;
    }
    return escaped;
}

}  // namespace

std::wstring ClipSearchPattern(std::wstring pattern)
{
    // Exactly 1024 characters pass unchanged. The note is built before the cut because it names
    // the full length.
    if (pattern.size() > kMaxSearchPatternLength) {
        const std::wstring note = L"Filter pattern of " + ULongLongToWString(pattern.size()) +
                                  L" characters cut to " + ULongLongToWString(kMaxSearchPatternLength) + L"\n";
        ::OutputDebugStringW(note.c_str());
        pattern.resize(kMaxSearchPatternLength);
    }
    return pattern;
}

std::wstring FormatSearchTextFlags(DWORD flags, bool strict)
{
    std::wstring text;
    for (size_t bit = 0; bit < std::size(kFlagNames); ++bit) {
        if (!(flags & (1u << bit)))
            continue;
        if (!text.empty())
            text += L'|';
        text += kFlagNames[bit];
    }
    // Flags 5 give "NOT" and leave a rest of 4, which is appended in brackets or, with strict,
    // thrown.
    const DWORD rest = flags & ~kNamedFlags;
    if (rest == 0)
        return text;
    const std::wstring hex = L"0x" + ToHexString(rest);
    if (strict)
        throw my::CException(kUnknownValueId, L"fvt::SearchTextFlags", hex);
    if (!text.empty())
        text += L'|';
    return text + L"[" + hex + L"]";
}

CSearchText::CSearchText(bool use, DWORD flags, std::wstring name, std::wstring pattern)
    : m_use(use), m_flags(flags), m_name(std::move(name)), m_pattern(std::move(pattern))
{
    Compile();
}

void CSearchText::Set(bool use, DWORD flags, std::wstring name, std::wstring pattern)
{
    m_use = use;
    m_flags = flags;
    m_name = std::move(name);
    m_pattern = std::move(pattern);
    Compile();
}

void CSearchText::SetFlags(DWORD flags)
{
    m_flags = flags;
    Compile();
}

void CSearchText::SetPattern(std::wstring pattern)
{
    m_pattern = std::move(pattern);
    Compile();
}

// Has to run after every change of m_pattern or m_flags, since the expression is made from both.
// It costs no regex compilation, so setters may be called in a row.
void CSearchText::Compile()
{
    if (m_pattern.empty()) {
        m_expression.reset();
        return;
    }
    const bool literal = (m_flags & SearchTextFlags::ESCAPE_REGEX) != 0;
    m_expression = std::make_shared<const CSearchPattern>(literal ? EscapeRegex(m_pattern) : m_pattern);
}

const CSimpleErr& CSearchText::GetErr() const
{
    // The reference points into the pattern object, so it ends once a setter replaces that object
    // and no copy shares it. Without a pattern the inherited m_err answers.
    return m_expression ? m_expression->GetErr() : m_err;
}

bool CSearchText::Match(const std::wstring& name) const
{
    if (m_pattern.empty() || !m_expression)
        return false;
    bool found = false;
    if (!m_expression->Search(name, found))
        return false;
    // NOT inverts only a search that finished. The early returns keep a broken NOT filter from
    // matching every name, which through Excludes would hide them all.
    return (m_flags & SearchTextFlags::NOT) ? !found : found;
}

bool CSearchText::IsEqual(const CSearchText& other) const
{
    return m_use == other.m_use && m_flags == other.m_flags && m_pattern == other.m_pattern;
}

bool CSearchText::operator==(const CSearchText& other) const
{
    return IsEqual(other) && m_name == other.m_name;
}

std::shared_ptr<CSearchText> CSearchText::Clone() const
{
    if (m_pattern.empty())
        return nullptr;
    return std::make_shared<CSearchText>(m_use, m_flags, m_name, m_pattern);
}

std::shared_ptr<CSearchText> CSearchText::FromText(const std::wstring& text) const
{
    if (text.empty())
        return nullptr;
    return std::make_shared<CSearchText>(m_use, m_flags, m_name, text);
}

void CSearchText::Dump(std::wostream& out) const
{
    out << (m_use ? L"\u25CB" : L"\u00D7") << L":[" << FormatSearchTextFlags(m_flags, false) << L"] " << m_pattern;
}

void CSearchTexts::Assign(const CSearchTexts& other)
{
    // Without this test clear() would empty the source before it is copied.
    if (this == &other)
        return;
    clear();
    reserve(other.size());
    // The new record still shares the compiled expression, which is harmless as setters replace
    // it.
    for (const CSearchTextPtr& filter : other)
        push_back(filter ? std::make_shared<CSearchText>(*filter) : nullptr);
}

bool CSearchTexts::operator==(const CSearchTexts& other) const
{
    return std::equal(begin(), end(), other.begin(), other.end(), [](const CSearchTextPtr& a, const CSearchTextPtr& b) {
        // Two null entries are equal; a null and a filter are not.
        return a && b ? *a == *b : a == b;
    });
}

void CSearchTexts::Add(UINT nameId, UINT patternId, bool use, DWORD flags)
{
    std::wstring name;
    std::wstring pattern;
    LoadResourceString(name, nameId);
    LoadResourceString(pattern, patternId);
    push_back(std::make_shared<CSearchText>(use, flags, std::move(name), std::move(pattern)));
}

bool CSearchTexts::Excludes(const std::wstring& name) const
{
    for (const CSearchTextPtr& filter : *this) {
        if (filter && filter->IsInUse() && filter->Match(name))
            return true;
    }
    return false;
}

int CSearchTexts::FindFirst(const std::vector<std::wstring>& names, int defaultIndex) const
{
    if (names.empty())
        return -1;
    // The order of the filters outranks that of the names: if the first filter matches only
    // names[2] and the second names[0], the result is 2.
    for (const CSearchTextPtr& filter : *this) {
        if (!filter)
            continue;
        for (size_t i = 0; i < names.size(); ++i) {
            if (filter->Match(names[i]))
                return static_cast<int>(i);
        }
    }
    return defaultIndex;
}

std::wstring CSearchTexts::GetCellText(size_t row, int column) const
{
    // A null entry throws like a row past the end.
    if (row >= size() || !(*this)[row])
        throw std::out_of_range("invalid vector subscript");
    const CSearchText& filter = *(*this)[row];
    switch (column) {
    case 0:
        return filter.GetName();
    case 1:
        return (filter.GetFlags() & SearchTextFlags::NOT) ? L"!" : L"";
    case 2:
        return filter.GetPattern();
    default:
        return L"Unknown column";
    }
}

void CSearchTexts::FillMenu(HMENU menu, UINT firstPosition) const
{
    // Runs backwards because removing an item shifts the positions of those after it.
    for (int position = GetMenuItemCount(menu) - 1; position >= 0; --position) {
        const UINT id = GetMenuItemID(menu, position);
        if (id >= kSearchTextMenuFirst && id <= kSearchTextMenuLast)
            RemoveMenu(menu, position, MF_BYPOSITION);
    }
    // Filters beyond the id range get no item.
    for (size_t index = 0; index < size() && kSearchTextMenuFirst + index <= kSearchTextMenuLast; ++index) {
        const CSearchTextPtr& filter = (*this)[index];
        std::wstring text = filter ? filter->GetName() : std::wstring();
        MENUITEMINFOW item{};
        item.cbSize = sizeof(item);
        item.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE;
        item.wID = kSearchTextMenuFirst + static_cast<UINT>(index);
        // The structure takes a writable pointer, so the name is copied into a local string that
        // outlives the call.
        item.dwTypeData = text.data();
        item.fState = (filter && !filter->GetUse()) ? MFS_CHECKED : MFS_UNCHECKED;
        // TRUE makes the second argument a position, counted with the old filter items already
        // gone.
        if (!InsertMenuItemW(menu, firstPosition + static_cast<UINT>(index), TRUE, &item))
            return;
    }
}

}  // namespace fvt
