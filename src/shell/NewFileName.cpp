/*
 * Proposes a name that nothing in the folder bears yet by probing the disk, one candidate after
 * another. CalcNumberedFileName cuts the stem around its first digits and CalcNewFileName tries
 * the plain name first; both then leave the counting to FirstFreeNumbered. Nothing is created or
 * reserved, so a name is free only as of the probe.
 */
#include "shell/NewFileName.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Path.h"

#include <shlwapi.h>

#include <algorithm>
#include <climits>
#include <sstream>

namespace {

bool IsFreeName(const std::wstring& folder, const std::wstring& name)
{
    std::wstring path = folder;
    AppendBackslash(path, name);
    return !::PathFileExistsW(path.c_str());
}

[[noreturn]] void ThrowCounterOverflow()
{
    ThrowInternalError(L"CalcNewFileName() exceed int limit");
}

// Tries before + n + after for n, n + 1, ... up to INT_MAX.
std::wstring FirstFreeNumbered(const std::wstring& folder, const std::wstring& before, long long n,
                               const std::wstring& after, const std::wstring& extension)
{
    // The counter is wider than int, so the step past INT_MAX ends the loop instead of
    // overflowing.
    for (; n <= INT_MAX; ++n) {
        std::wostringstream name;
        name << before << n << after;
        if (!extension.empty())
            name << L'.' << extension;
        if (IsFreeName(folder, name.str()))
            return name.str();
    }
    ThrowCounterOverflow();
}

bool IsAsciiDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

}  // namespace

std::wstring CalcNewFileName(const std::wstring& folder, const std::wstring& base, const std::wstring& extension)
{
    const std::wstring suffix = extension.empty() ? std::wstring() : L"." + extension;
    if (IsFreeName(folder, base + suffix))
        return base + suffix;
    return FirstFreeNumbered(folder, base + L" (", 1, L")", extension);
}

std::wstring CalcNumberedFileName(const std::wstring& folder, const std::wstring& stem,
                                  const std::wstring& extension)
{
    const auto first = std::find_if(stem.begin(), stem.end(), IsAsciiDigit);
    if (first == stem.end())
        return CalcNewFileName(folder, stem, extension);
    const auto last = std::find_if_not(first, stem.end(), IsAsciiDigit);
    // A number too large for an int reads as its maximum, so the next one overflows.
    long long number = 0;
    // Stopping once the value passes INT_MAX keeps a long run of digits from overflowing the
    // 64-bit number.
    for (auto digit = first; digit != last && number <= INT_MAX; ++digit)
        number = number * 10 + (*digit - L'0');
    number = std::min<long long>(number, INT_MAX);
    // "shot09b" is cut into "shot", 9 and "b", so the first name tried is "shot10b".
    return FirstFreeNumbered(folder, std::wstring(stem.begin(), first), number + 1, std::wstring(last, stem.end()),
                             extension);
}
