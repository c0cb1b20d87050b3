/*
 * Reads menus, strings, key tables, icons and bitmaps from the running executable's own module, so
 * they have to be linked into the test program. The command id ties them together: the same number
 * names a menu item, a string, a toolbar entry and an icon. Most checks take the ids of the main
 * menu as the reference list and count how often an id occurs in it. The helpers turn a resource
 * into plain text, widths or bytes, and report a missing string or icon as an empty result.
 */
#include "atl/AtlImageList.h"
#include "resources/CommandIds.h"
#include "settings/Accel.h"
#include "settings/CommandNames.h"
#include "support/ProgramMenu.h"
#include "uikit/drawing/IconGroup.h"
#include "uikit/menus/PopupMenu.h"
#include "uikit/menus/ToolBarResource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The program's own resources, checked against each other: the main menu,
// the command names, the command texts, the default keys and the pictures.
namespace {

// The text keeps its ampersand, so expected values need it too. It is cut at 127 characters, and a
// position without an item gives an empty string.
std::wstring MenuText(HMENU menu, int position)
{
    wchar_t text[128] = {};
    GetMenuStringW(menu, position, text, 128, MF_BYPOSITION);
    return text;
}

std::wstring ResText(UINT id)
{
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource itself and returns its
    // length. That text need not end in a null, so the string is built from the length.
    const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? std::wstring(text, length) : std::wstring();
}

// "description\nshort name", both parts present.
bool IsCommandText(const std::wstring& text)
{
    const size_t lineBreak = text.find(L'\n');
    // Exactly one line break with text on both sides: "a\nb" passes, while "a", "\nb", "a\n" and
    // "a\nb\nc" fail.
    return lineBreak != std::wstring::npos && lineBreak > 0 && lineBreak + 1 < text.size() &&
           text.find(L'\n', lineBreak + 1) == std::wstring::npos;
}

// The widths of the icon group's images, each checked to be square.
std::vector<LONG> SquareIconWidths(UINT id)
{
    CIconGroup group;
    group.Load(MAKEINTRESOURCEW(id));
    std::vector<SIZE> sizes;
    group.GetSizes(sizes);
    std::vector<LONG> widths;
    for (const SIZE& size : sizes) {
        EXPECT_EQ(size.cx, size.cy) << "square";
        // The widths stay in the group's own order, and callers compare the whole sequence, so
        // reordered images fail as well as missing ones.
        widths.push_back(size.cx);
    }
    return widths;
}

// The colour bits of the icon loaded at the size.
std::vector<BYTE> IconPixels(WORD id, int size)
{
    const HICON icon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
    if (!icon)
        return {};
    ICONINFO info{};
    // Four bytes for each pixel: a 16-pixel icon takes 16 * 16 * 4 = 1024 bytes. They stay zero if
    // the icon's bitmaps cannot be had.
    std::vector<BYTE> bits(static_cast<size_t>(size) * size * 4);
    if (GetIconInfo(icon, &info)) {
        GetBitmapBits(info.hbmColor, static_cast<LONG>(bits.size()), bits.data());
        // GetIconInfo hands out copies of both bitmaps, which belong to the caller and are not
        // freed with the icon.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
    DestroyIcon(icon);
    return bits;
}

}  // namespace

TEST(ResourceAudit, EveryMainMenuCommandHasANameADescriptionAndAShortName)
{
    const std::vector<UINT> ids = MainMenuIds();
    // Keeps the loops below from passing on an empty or badly shortened list.
    ASSERT_GT(ids.size(), 200u);
    CCommandNames names;
    names.Load(nullptr);
    std::set<UINT> named;
    for (const auto& entry : names.m_menuIds.GetMap())
        named.insert(entry.second);
    std::set<UINT> seen;
    for (UINT id : ids) {
        SCOPED_TRACE(id);
        // The insert reports false for an id seen before, so a command that stands twice in the
        // menu fails here.
        EXPECT_TRUE(seen.insert(id).second);
        EXPECT_TRUE(named.count(id));
        EXPECT_TRUE(IsCommandText(ResText(id))) << ResText(id);
    }
    // Menu 143 names nothing that the main menu lacks.
    for (UINT id : named)
        EXPECT_TRUE(seen.count(id)) << id;
}

TEST(ResourceAudit, CommandsOutsideTheMenusHaveTheirTexts)
{
    const std::pair<UINT, const wchar_t*> given[] = {
        {ID_OPEN_DROPPED, L"Open dropped files\nOpen dropped"},
        {ID_SKIP_PREV, L"Scroll to the first image or open the previous folder\nSkip back"},
        {ID_RATE_1_1, L"Show one image at its original size\nx 1"},
        {ID_SETTING_SLIDESHOW, L"Show the slideshow settings\nSlideshow settings"},
        {ID_ZOOMING, L"Switch between single row and multiple rows\nZooming"},
        {ID_CUSTOM_BUTTON, L"Run the custom button's action\nCustom button"},
        {ID_EXPLORER_FOLDER, L"Open the folder in Explorer\nExplorer folder"},
        {ID_CREATE_FOLDER, L"Create a folder\nCreate folder"},
        {ID_RENAME, L"Rename the selected item\nRename"},
        {ID_FILTER_NONE, L"Use no sharpening or blurring filter\nNo filter"},
        {ID_ADD_FAVORITE, L"Add selected files to favorites\nAdd favorite"},
    };
    for (const auto& [id, text] : given)
        EXPECT_EQ(ResText(id), text) << id;
    const std::vector<UINT> ids = MainMenuIds();
    // These commands have texts but must not appear in the main menu. ID_RATE_1_1 and some others
    // from the table above are left out, so nothing is said about their place.
    for (UINT id :
         {ID_OPEN_DROPPED, ID_SKIP_PREV, ID_SETTING_SLIDESHOW, ID_CUSTOM_BUTTON, ID_BACK, ID_FORWARD, ID_SEARCH_MENU,
          ID_EXPLORER_FOLDER, ID_KEEP_SEARCH_TEXT, ID_REGEX_SEARCH, ID_CREATE_FOLDER, ID_RENAME}) {
        EXPECT_TRUE(IsCommandText(ResText(id))) << id;
        EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 0) << id;
    }
}

TEST(ResourceAudit, TheMainMenuKeepsItsFixedPoints)
{
    const MenuPtr menu = LoadProgramMenu(144);
    ASSERT_TRUE(menu);
    // Positions count from zero, so this is the seventh top-level entry. The menus checked further
    // down may stand anywhere, as long as each occurs once.
    EXPECT_EQ(MenuText(menu.get(), 6), L"&Bookmark");
    EXPECT_EQ(GetMenuItemID(GetSubMenu(menu.get(), 6), 0), UINT{ID_EXPLORER_BOOKMARK});

    std::vector<std::wstring> tops;
    for (int i = 0; i < GetMenuItemCount(menu.get()); ++i)
        tops.push_back(MenuText(menu.get(), i));
    for (const wchar_t* top : {L"&View", L"&Favorite", L"&Slideshow"})
        EXPECT_EQ(std::count(tops.begin(), tops.end(), top), 1) << top;

    wchar_t text[128] = {};
    // Looking up by command also searches the submenus, so the item may move to another menu
    // without failing this test.
    GetMenuStringW(menu.get(), ID_APP_EXIT, text, 128, MF_BYCOMMAND);
    EXPECT_STREQ(text, L"&Exit");
    GetMenuStringW(menu.get(), ID_FULLSCREEN, text, 128, MF_BYCOMMAND);
    EXPECT_STREQ(text, L"&Full screen");
}

TEST(ResourceAudit, RandomStandsLastAmongTheTransitions)
{
    const MenuPtr menu = LoadProgramMenu(144);
    ASSERT_TRUE(menu);
    const std::vector<UINT> ids = MainMenuIds();
    const auto random = std::find(ids.begin(), ids.end(), UINT{ID_TRANSITION_RANDOM});
    ASSERT_NE(random, ids.end());
    // An id that is missing from the menu gives the end iterator, which lies behind random, so a
    // lost transition fails too. The equality lets random itself pass.
    for (UINT id = ID_TRANSITION_NONE; id <= ID_TRANSITION_RIPPLE_FADE; ++id)
        EXPECT_LE(std::find(ids.begin(), ids.end(), id), random) << id;
}

TEST(ResourceAudit, NoMenuOrKeyTableHasId137)
{
    const HMODULE module = GetModuleHandleW(nullptr);
    // Resources are told apart by type as well as number. 137 is in use for the icon, the bitmap
    // and the toolbar, so only these two types are asked about.
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(137), RT_MENU), nullptr);
    EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(137), RT_ACCELERATOR), nullptr);
}

TEST(ResourceAudit, TheDefaultKeysNameCommandsOfTheMainMenu)
{
    const std::vector<UINT> ids = MainMenuIds();
    CAccels keys;
    keys.LoadResource(144);
    ASSERT_EQ(keys.size(), 54u);
    // Several keys may share one command: the count is taken over the menu's ids and not over the
    // keys.
    for (const CAccelPtr& key : keys)
        EXPECT_EQ(std::count(ids.begin(), ids.end(), key->cmd), 1) << key->cmd;
}

TEST(ResourceAudit, TheProgramIconLoadsAtEverySize)
{
    for (int size : {16, 20, 24, 32, 40, 48, 64, 96, 128, 256}) {
        SCOPED_TRACE(size);
        const HICON icon = static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(137), IMAGE_ICON, size, size, 0));
        // LoadImageW scales an image when the group lacks the wanted size. This therefore proves
        // that the icon loads and comes out at the size, not that the group stores it.
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bitmap{};
        GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size);
        EXPECT_EQ(bitmap.bmHeight, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

TEST(ResourceAudit, TheToolbarNamesMainMenuCommandsForItsSixteenPixelStrip)
{
    const HMODULE module = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(137), MAKEINTRESOURCEW(241));
    ASSERT_NE(found, nullptr);
    const DWORD bytes = SizeofResource(module, found);
    const auto* words = static_cast<const WORD*>(LockResource(LoadResource(module, found)));
    // The header has to be there before its four words are read.
    ASSERT_GE(bytes, 8u);
    EXPECT_EQ(words[0], 1);
    EXPECT_EQ(words[1], 16);
    EXPECT_EQ(words[2], 16);
    const WORD count = words[3];
    // The header takes four words and each command one more: 18 commands make 8 + 2 * 18 = 44
    // bytes. This must hold before the loop reads words[4 + i].
    ASSERT_EQ(bytes, 8u + 2u * count);
    EXPECT_EQ(count, 18);

    const std::vector<UINT> ids = MainMenuIds();
    for (WORD i = 0; i < count; ++i)
        EXPECT_EQ(std::count(ids.begin(), ids.end(), words[4 + i]), 1) << words[4 + i];

    // LR_CREATEDIBSECTION keeps the bitmap's own colour depth. Without it the bitmap would be
    // converted to suit the display, and the 32-bit check would say nothing about the resource.
    const HBITMAP strip = static_cast<HBITMAP>(
        LoadImageW(module, MAKEINTRESOURCEW(137), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(strip, nullptr);
    BITMAP bitmap{};
    GetObjectW(strip, sizeof(bitmap), &bitmap);
    // One 16-pixel picture for each command side by side: 16 * 18 = 288 pixels.
    EXPECT_EQ(bitmap.bmWidth, 16 * count);
    EXPECT_EQ(bitmap.bmHeight, 16);
    EXPECT_EQ(bitmap.bmBitsPixel, 32);
    DeleteObject(strip);
}

TEST(ResourceAudit, EveryToolbarCommandHasItsIconAtTheMenuSizes)
{
    CToolBarResource toolBar;
    ASSERT_TRUE(toolBar.Load(137));
    const std::vector<WORD>& commands = toolBar.GetCommandIds();
    ASSERT_EQ(commands.size(), 18u);
    EXPECT_EQ(std::set<WORD>(commands.begin(), commands.end()).size(), commands.size()) << "no command twice";
    std::set<std::vector<BYTE>> pictures;
    for (WORD id : commands) {
        SCOPED_TRACE(id);
        EXPECT_EQ(SquareIconWidths(id), (std::vector<LONG>{16, 20, 24, 32}));
        // A set keeps equal pictures once, so two commands with the same image, or two whose icon
        // fails to load, make it smaller than the command list.
        pictures.insert(IconPixels(id, 16));
    }
    EXPECT_EQ(pictures.size(), commands.size()) << "every command has a picture of its own";
}

TEST(ResourceAudit, ThePopupMenuLoadsTheToolbarsIconsAtTheDpi)
{
    qzr::CPopupMenu popup;
    // The size grows with the DPI: 16 * 144 / 96 = 24. Both rounds load into the same popup, so
    // the second load must replace the first images: the count stays 18 and does not become 36.
    for (const auto& [dpi, size] : {std::pair{96, 16}, {144, 24}}) {
        SCOPED_TRACE(dpi);
        const CDpiPair pair{dpi, dpi};
        ASSERT_TRUE(popup.LoadToolBarImages(137, &pair));
        EXPECT_EQ(popup.GetImageList()->GetImageCount(), 18);
        SIZE icon{};
        popup.GetImageList()->GetIconSize(icon);
        EXPECT_EQ(icon.cx, size);
        EXPECT_EQ(icon.cy, size);
    }
    // A menu item finds its command's icon; one outside the toolbar has none.
    const int copy = popup.GetToolBar()->FindCommand(ID_EDIT_COPY);
    // The position in the toolbar also serves as the index into the image list, so the order of
    // the commands must match the order of the icons.
    EXPECT_EQ(copy, 6);
    // ImageList_GetIcon creates a new icon that the caller has to destroy.
    const HICON icon = ImageList_GetIcon(popup.GetImageList()->m_hImageList, copy, ILD_NORMAL);
    EXPECT_NE(icon, nullptr);
    DestroyIcon(icon);
    EXPECT_EQ(popup.GetToolBar()->FindCommand(ID_APP_EXIT), -1);
}

TEST(ResourceAudit, TheCursorSourcesAndCaptionIconsHaveTheirSizes)
{
    const std::vector<LONG> cursor = {32, 48, 64, 96, 128};
    const std::vector<LONG> caption = {14, 17, 21, 24, 28};
    // Group 321 has its own list because it also holds a 9-pixel image; from 14 upwards it matches
    // the other caption icons.
    const std::pair<UINT, std::vector<LONG>> groups[] = {
        {287, cursor},  {288, cursor},  {321, {9, 14, 17, 21, 24, 28}},
        {322, caption}, {323, caption}, {324, caption},
        {325, caption},
    };
    for (const auto& [id, expected] : groups) {
        SCOPED_TRACE(id);
        EXPECT_EQ(SquareIconWidths(id), expected);
    }
}
