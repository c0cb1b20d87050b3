#pragma once

#include "Canvas.h"
#include "resources/Pictures.h"

#include <functional>
#include <vector>

// One "IMAGE" resource: its id and the canvas that draws it.
struct CPicture
{
    int id;
    std::function<CCanvas()> draw;
};

// The pictures of the renderers: tag and band backgrounds, the background
// tiles, the selection and focus marks, the frame pieces, the loading
// animation and the anchor marks.
void AddRenderPictures(std::vector<CPicture>& pictures);
// The play panel's clock, button glyphs and slider pieces.
void AddPanelPictures(std::vector<CPicture>& pictures);

// An icon group: one image per size. Its images take the resource ids
// firstImage and up; 0 gives id * 100 + 1, which fits the groups below 655.
struct CIconPicture
{
    int id;
    std::function<std::vector<CCanvas>()> draw;
    unsigned firstImage = 0;

    unsigned FirstImage() const { return firstImage ? firstImage : static_cast<unsigned>(id) * 100 + 1; }
};

// A toolbar: the strip of its 16-pixel button images and the command of each.
struct CBitmapPicture
{
    int id;
    std::vector<int> commands;
    std::function<CCanvas()> draw;
};

// The program icon and the menu icons of the common commands: the strip of
// the command toolbar and an icon group per command, named by the command's id.
void AddCommandPictures(std::vector<CIconPicture>& icons, std::vector<CBitmapPicture>& bitmaps);

// The cursor sources and the caption icons of the frame's bars.
void AddFramePictures(std::vector<CIconPicture>& icons);

// The address bar's buttons (back, forward, menu, each followed by its
// disabled picture), and the search box's hint icon.
void AddAddressBarPictures(std::vector<CPicture>& pictures);
void AddAddressBarIcons(std::vector<CIconPicture>& icons);
