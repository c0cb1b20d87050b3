/*
 * Reads a module's version resource and turns its text into numbers. Load fills the block,
 * GetVersionInfoString finds a string through the block's translation table, and GetProductVersion
 * splits that string and hands each piece to ParseVersion. Query results point into m_block and
 * last only until it changes, so strings are copied out. Lookup failures are thrown as
 * my::CException, while ParseVersion answers false for text it refuses.
 */
#include "foundation/VersionInfo.h"

#include "foundation/Exception.h"
#include "foundation/RegexCall.h"
#include "foundation/Strings.h"

#include <boost/regex.hpp>

#include <algorithm>

namespace {

constexpr const wchar_t* kTranslation = L"\\VarFileInfo\\Translation";
constexpr UINT64 kMaxNumber = 0xFFFFFFFF;

// The value of a sub-block, or false when the query fails.
bool QueryValue(const CVersionInfo& info, const std::wstring& subBlock, void*& value, UINT& length)
{
    value = nullptr;
    length = 0;
    // The query does not change the block, but its parameter is not const.
    void* block = const_cast<BYTE*>(info.m_block.data());
    return !info.m_block.empty() && ::VerQueryValueW(block, subBlock.c_str(), &value, &length) && value;
}

// Sub-block names need four digits for each half of a translation, so 0x409 becomes "0409". A WORD
// has at most four hex digits, which keeps the subtraction from wrapping.
std::wstring Hex4(WORD value)
{
    std::wstring text = ToHexString(value);
    return std::wstring(4 - text.size(), L'0') + text;
}

// Decimal digits to a number that stops growing above 32 bits.
UINT64 ToSaturated(const std::wstring& digits)
{
    // Expects digits only, which the pattern in ParseVersion ensures. Stopping at 4294967296 keeps
    // a digit string of any length from overflowing 64 bits; an empty one gives 0.
    UINT64 value = 0;
    for (const wchar_t c : digits) {
        value = value * 10 + static_cast<UINT64>(c - L'0');
        if (value > kMaxNumber)
            return kMaxNumber + 1;
    }
    return value;
}

}  // namespace

void CVersionInfo::Load(const std::wstring& modulePath)
{
    m_path = modulePath;
    m_block.clear();
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(modulePath.c_str(), &handle);
    if (size == 0)
        throw my::CException(53808, LastErrorHresult(), modulePath);
    m_block.resize(size);
    if (!::GetFileVersionInfoW(modulePath.c_str(), 0, size, m_block.data())) {
        // The error is read before anything else can change it. Emptying the block makes later
        // queries fail instead of searching a buffer that was never filled properly.
        const HRESULT hr = LastErrorHresult();
        m_block.clear();
        throw my::CException(53809, hr, modulePath);
    }
}

std::wstring GetVersionInfoString(const CVersionInfo& info, const std::wstring& prefix, const std::wstring& suffix)
{
    void* value = nullptr;
    UINT length = 0;
    if (!QueryValue(info, kTranslation, value, length))
        throw my::CException(53810, info.m_path, kTranslation);
    if (length < 4)
        throw my::CException(53811, info.m_path, kTranslation);

    const WORD* pairs = static_cast<const WORD*>(value);
    // length is in bytes and each translation is two WORDs, language then code page. A length of 8
    // gives four WORDs, so i takes the values 0 and 2.
    for (UINT i = 0; i + 1 < length / sizeof(WORD); i += 2) {
        const std::wstring subBlock = prefix + Hex4(pairs[i]) + Hex4(pairs[i + 1]) + suffix;
        void* text = nullptr;
        UINT textLength = 0;
        if (!QueryValue(info, subBlock, text, textLength) || textLength == 0)
            continue;
        const wchar_t* chars = static_cast<const wchar_t*>(text);
        std::wstring result(chars, textLength);
        result.resize(::wcsnlen(chars, textLength));
        if (!result.empty())
            return result;
    }
    throw my::CException(53810, info.m_path, prefix + L"[ALL_TRANSLATES]" + suffix);
}

std::vector<UINT32> GetProductVersion(const CVersionInfo& info, size_t count)
{
    std::vector<UINT32> numbers(count, 0);
    const std::wstring text = GetVersionInfoString(info, L"\\StringFileInfo\\", L"\\ProductVersion");
    std::vector<std::wstring> pieces;
    SplitString(pieces, text, L".,");
    // Pieces beyond count are not parsed, so odd text there does no harm. "1.2,3" with a count of
    // 4 gives 1, 2, 3, 0.
    for (size_t i = 0; i < count && i < pieces.size(); ++i) {
        // Versions written as "1, 0, 0, 1" leave blanks around the pieces, which ParseVersion
        // would refuse. An empty piece is refused as well and throws.
        TrimIf(pieces[i], [](wchar_t c) { return c == L'\t' || c == L'\n' || c == L'\r' || c == L' '; });
        if (!ParseVersion(pieces[i], 0, numbers[i]))
            throw my::CException(53812, info.m_path, text);
    }
    return numbers;
}

bool ParseVersion(const std::wstring& text, int decimals, UINT32& number)
{
    if (decimals < 0)
        return false;
    // Accepts "7", "+7", "7." and "7.25", but not ".5" or "-1". The second group is empty when
    // there is no fraction.
    static const boost::wregex kForm(L"^(\\+?[0-9]+)(?:\\.?|\\.([0-9]+))$");
    boost::wsmatch match;
    if (!MatchesForm([&] { return boost::regex_match(text, match, kForm); }))
        return false;
    std::wstring integerDigits = match[1].str();
    if (integerDigits.front() == L'+')
        integerDigits.erase(0, 1);
    std::wstring fractionDigits = match[2].str();
    // Extra places are cut, not rounded: "1.239" with 2 decimals keeps "23".
    if (fractionDigits.size() > static_cast<size_t>(decimals))
        fractionDigits.resize(decimals);

    // scale = 10^decimals; the fraction is padded to decimals places. Both
    // stop growing once above 32 bits.
    UINT64 scale = 1;
    // For "1.5" with 3 decimals the fraction starts at 5; the loop raises scale to 1000 and pads
    // the fraction twice to 500, giving 1 * 1000 + 500 = 1500.
    UINT64 fraction = ToSaturated(fractionDigits);
    for (int place = 0; place < decimals; ++place) {
        scale = std::min(scale * 10, kMaxNumber + 1);
        if (static_cast<size_t>(place) >= fractionDigits.size())
            fraction = std::min(fraction * 10, kMaxNumber + 1);
        // Further rounds cannot change the outcome once scale is too large and the fraction is 0
        // or too large as well. This also keeps a huge decimals from looping that many times.
        if (scale > kMaxNumber && (fraction == 0 || fraction > kMaxNumber))
            break;
    }
    const UINT64 integer = ToSaturated(integerDigits);
    if (fraction > kMaxNumber)
        return false;
    // An integer part of 0 passes even with an oversized scale, so "0" works with many decimals.
    // Dividing avoids overflow: with scale 1000 and fraction 500 the limit is 4294966, so
    // "4294966.5" fits and "4294967.5" is refused. number is left unchanged on every refusal.
    if (integer != 0 && (scale > kMaxNumber || integer > (kMaxNumber - fraction) / scale))
        return false;
    const UINT64 value = integer * scale + fraction;
    number = static_cast<UINT32>(value);
    return true;
}
