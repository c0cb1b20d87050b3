/*
 * Guesses whether one raw name is Shift-JIS or UTF-8 by walking it as Shift-JIS. A break in that
 * reading decides for UTF-8 at once. A name that holds as Shift-JIS is tested as UTF-8 only if
 * some group in it could also be a three-byte character.
 */
#include "archive/ZipCodePage.h"

namespace {

constexpr int kCodePageAnsi = 0;
constexpr int kCodePageShiftJis = 932;
constexpr int kCodePageUtf8 = 65001;

bool InRange(unsigned char b, unsigned char low, unsigned char high)
{
    return b >= low && b <= high;
}

bool IsContinuation(unsigned char b)
{
    return InRange(b, 0x80, 0xBF);
}

// 0 when the byte cannot start a UTF-8 sequence.
size_t Utf8SequenceLength(unsigned char lead)
{
    if (lead <= 0x7F)
        return 1;
    // 0xC0 and 0xC1 are left out, since they could only start overlong forms of ASCII.
    if (InRange(lead, 0xC2, 0xDF))
        return 2;
    if (InRange(lead, 0xE0, 0xEF))
        return 3;
    if (InRange(lead, 0xF0, 0xF7))
        return 4;
    if (InRange(lead, 0xF8, 0xFB))
        return 5;
    if (InRange(lead, 0xFC, 0xFD))
        return 6;
    return 0;
}

bool IsUtf8(const unsigned char* b, size_t n)
{
    for (size_t i = 0; i < n;) {
        const size_t length = Utf8SequenceLength(b[i]);
        // Compared with what is left, so the loop below cannot read past the end.
        if (length == 0 || length > n - i)
            return false;
        for (size_t k = 1; k < length; ++k) {
            if (!IsContinuation(b[i + k]))
                return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

int DetectZipCodePage(const unsigned char* b, size_t n)
{
    if (n == 0)
        return kCodePageAnsi;
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return kCodePageUtf8;
    // Groups that read both as one Shift-JIS character and as the start of
    // a UTF-8 three-byte character.
    int ambiguous = 0;
    for (size_t i = 0; i < n;) {
        const unsigned char lead = b[i];
        if (lead <= 0x7F || InRange(lead, 0xA0, 0xDF)) {
            ++i;
            continue;
        }
        if (lead >= 0xF0 || i + 1 == n)
            return kCodePageUtf8;
        const unsigned char trail = b[i + 1];
        if (!InRange(trail, 0x40, 0x7E) && !InRange(trail, 0x80, 0xFC))
            return kCodePageUtf8;
        // In E3 81 82 E3 81 84 the pairs are E3 81, 82 E3 and 81 84, all valid Shift-JIS; the
        // first is counted here, the whole also reads as UTF-8, and the answer is 65001.
        if (InRange(lead, 0xE0, 0xEF) && IsContinuation(trail) && i + 2 < n && IsContinuation(b[i + 2]))
            ++ambiguous;
        i += 2;
    }
    if (ambiguous == 0)
        return kCodePageShiftJis;
    return IsUtf8(b, n) ? kCodePageUtf8 : kCodePageShiftJis;
}
