#pragma once

#include "E2ePaths.h"
#include "PhotoSpots.h"
#include "UserSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace e2e {

inline constexpr wchar_t kErrorCaption[] = L"Error";
inline constexpr wchar_t kQueryCaption[] = L"Query";
// The window class of the program's popup menus (the view's context menu).
inline constexpr char kPopupMenuClass[] = "qzr:PopupMenu";
inline constexpr wchar_t kPasswordCaption[] = L"Password";
// Whose name a plug-in server of the program would run under.
inline constexpr wchar_t kPlugInServer[] = L"Vantorel.exe";

// Every scenario starts from an empty data folder and leaves none behind.
class E2eTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Waits for the grid of the "photos" folder: at least a row of photos,
    // the first photo first. The spots it showed.
    static std::vector<CPhotoSpot> WaitForGrid(CUserSession& session, const std::wstring& step);
    // Waits for the grid and then for its page to finish loading: every
    // visible cell with its thumbnail, no loading animation. The spots.
    static std::vector<CPhotoSpot> WaitForLoadedGrid(CUserSession& session, const std::wstring& step);
    // The viewer runs alone: no child process, no plug-in server.
    static void ExpectNoHelperProcess(const CUserSession& session);
    // Answers the dialog with the caption as a user does: in front, the key.
    static void AnswerDialog(CUserSession& session, const std::wstring& caption, WORD key);
    // Visible dialogs of the viewer now with the caption.
    static bool ShowsDialog(const CUserSession& session, const std::wstring& caption);
    // Turns the first photo, the one with the mark, a quarter as a user
    // turns one photo: a Ctrl+click selects it, "R" (its default command is
    // "90 clockwise") turns the selection, Ctrl+D lets it go. Waits until
    // the view shows it turned clockwise, its mark in the top right corner;
    // false at the deadline.
    static bool TurnPhoto(CUserSession& session, const CPhotoSpot& spot);
    // The view shows the first photo turned a quarter clockwise from the
    // upright spot: its shape turned and its mark in the top right corner.
    static bool ShowsTurnedClockwise(const fvt_test::CPixels& pixels, const CPhotoSpot& upright);
};

}  // namespace e2e
