#pragma once

#include "Canvas.h"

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
