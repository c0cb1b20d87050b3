/*
 * Edits the direction text of a settings page's working Play record by appending a step, clearing
 * the text or cutting off the last step. Each command ends in Store, which updates the record and
 * then the combo box.
 */
#include "commands/slideshow/CommandScrollDirs.h"

#include "foundation/Exception.h"
#include "resources/strings/commands.h"
#include "settings/PlaySetting.h"
#include "settings/ScrollDirs.h"

#include <string>

namespace fvt {

namespace {

// The separators of the text: the bar and its full-width form.
constexpr wchar_t kSeparators[] = L"|\xFF5C";
// What may trail a text before a new step: blanks and separators.
constexpr wchar_t kTrailing[] = L"\t |\xFF5C\x3000";

const std::wstring& TextOf(IScrollDirsPage& page)
{
    return page.GetWorkingPlay().AutoScrollDirsString;
}

void CheckNotEmpty(IScrollDirsPage& page)
{
    if (TextOf(page).empty())
        throw my::CException(IDS_INVALID_DATA_FORMAT);
}

// The list item equal to the text is selected; another text is typed in.
void ShowInBox(HWND box, const std::wstring& text)
{
    const LRESULT count = ::SendMessageW(box, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = ::SendMessageW(box, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length < 0 || static_cast<size_t>(length) != text.size())
            continue;
        // CB_GETLBTEXT also writes the terminating NUL, so the buffer has one extra character,
        // which is cut off again before the comparison.
        std::wstring item(static_cast<size_t>(length) + 1, L'\0');
        ::SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
        item.resize(static_cast<size_t>(length));
        if (item == text) {
            ::SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return;
        }
    }
    ::SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ::SetWindowTextW(box, text.c_str());
}

void Store(IScrollDirsPage& page, const std::wstring& text)
{
    page.GetWorkingPlay().SetAutoScrollDirs(text);
    ShowInBox(page.GetScrollDirsBox(), text);
}

}  // namespace

void CCommandAutoScrollDirsAdd::ExecImpl(bool doIt)
{
    if (!doIt)
        return;
    std::wstring text = TextOf(m_page);
    // Trailing blanks and bars go first so that the new bar is not doubled. If nothing else is in
    // the text, npos + 1 wraps to 0 and the whole text is erased.
    text.erase(text.find_last_not_of(kTrailing) + 1);
    if (!text.empty())
        text += L'|';
    text += FormatScrollDirs(m_dirs);
    // Throws before Store is reached, so the box also keeps its old text.
    CPlaySetting::CheckScrollDirs(text);
    Store(m_page, text);
}

void CCommandAutoScrollDirsClear::ExecImpl(bool doIt)
{
    CheckNotEmpty(m_page);
    if (doIt)
        Store(m_page, std::wstring());
}

void CCommandAutoScrollDirsDelete::ExecImpl(bool doIt)
{
    CheckNotEmpty(m_page);
    if (!doIt)
        return;
    const std::wstring& text = TextOf(m_page);
    // Cutting at the last separator drops the separator too: "A|B|C" becomes "A|B", and a single
    // step becomes empty. Store gets a new string, not the reference into the record it
    // overwrites.
    const size_t separator = text.find_last_of(kSeparators);
    Store(m_page, separator == std::wstring::npos ? std::wstring() : text.substr(0, separator));
}

}  // namespace fvt
