/*
 * Describes each icon as a Glyph, a list of layers pairing an inside test with a colour, and fills
 * the caller's lists with ids and drawing functions. Tests such as Box, Ring, Bar and Triangle
 * make up the layers, Join stacks glyphs, and Draw samples a glyph into a square canvas of the
 * wanted size. The Add functions store lambdas, so a canvas is drawn only when an entry's function
 * is called. Layer order matters: a later layer hides the earlier ones.
 */
#include "Pictures.h"

#include "resources/CommandIds.h"

#include <algorithm>
#include <cmath>
#include <utility>

// The program icon and the menu icons of the common commands: flat shapes
// described in a unit square, so that one description serves every size.

namespace {

using Inside = std::function<bool(double u, double v)>;
using Glyph = std::vector<std::pair<Inside, CColor>>;

const CColor kInk = Rgb(52, 64, 84);
const CColor kBlue = Rgb(58, 128, 214);
const CColor kFolder = Rgb(232, 180, 64);
const CColor kPaper = Rgb(250, 250, 250);
const CColor kRed = Rgb(210, 58, 52);
const CColor kGreen = Rgb(64, 170, 84);

Inside Box(double l, double t, double r, double b)
{
    return [=](double u, double v) { return u >= l && u <= r && v >= t && v <= b; };
}

Inside Ring(double cx, double cy, double inner, double outer)
{
    return [=](double u, double v) {
        const double d = std::hypot(u - cx, v - cy);
        return d >= inner && d <= outer;
    };
}

Inside Disc(double cx, double cy, double radius)
{
    return Ring(cx, cy, 0, radius);
}

// A stroke from (x0, y0) to (x1, y1) of the given half width.
Inside Bar(double x0, double y0, double x1, double y1, double half)
{
    return [=](double u, double v) {
        const double dx = x1 - x0, dy = y1 - y0;
        // t is the place of the nearest point along the stroke, and clamping it rounds the ends.
        // For (0.3, 0.42) to (0.54, 0.42) with a half width of 0.05, the point (0.6, 0.42) gives t
        // = 1.25, cut to 1, and a distance of 0.06: outside. The two ends must differ, as their
        // squared distance is the divisor.
        const double t = std::clamp(((u - x0) * dx + (v - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(u - x0 - t * dx, v - y0 - t * dy) <= half;
    };
}

// The triangle (x0, y0), (x1, y1), (x2, y2).
Inside Triangle(double x0, double y0, double x1, double y1, double x2, double y2)
{
    return [=](double u, double v) {
        auto side = [&](double ax, double ay, double bx, double by) {
            return (bx - ax) * (v - ay) - (by - ay) * (u - ax);
        };
        // The sign of each value tells the side of one edge. Accepting all positive or all
        // negative lets the corners be listed in either direction, which FolderStep relies on for
        // its two arrows.
        const double a = side(x0, y0, x1, y1), b = side(x1, y1, x2, y2), c = side(x2, y2, x0, y0);
        return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
    };
}

Inside Outline(double l, double t, double r, double b, double width)
{
    return [=](double u, double v) {
        return Box(l, t, r, b)(u, v) && !Box(l + width, t + width, r - width, b - width)(u, v);
    };
}

// Each pixel takes the last layer that covers it, sampled 4 x 4 times.
CCanvas Draw(const Glyph& glyph, int size)
{
    CCanvas canvas(size, size);
    canvas.Paint([&](double x, double y) {
        CColor sum{0, 0, 0, 0};
        for (int sy = 0; sy < 4; ++sy)
            for (int sx = 0; sx < 4; ++sx) {
                // Paint passes the pixel's centre, so subtracting 0.5 leads back to its left edge;
                // the samples then lie at 1/8, 3/8, 5/8 and 7/8 of the pixel. For size 16 the
                // first u is 0.125 / 16.
                const double u = (x - 0.5 + (sx + 0.5) / 4) / size;
                const double v = (y - 0.5 + (sy + 0.5) / 4) / size;
                // The search runs from the top layer down and stops at the first hit, even a
                // transparent one, which therefore cuts a hole through what lies beneath it.
                for (auto layer = glyph.rbegin(); layer != glyph.rend(); ++layer)
                    if (layer->first(u, v)) {
                        // Colours are weighted by alpha so that samples that hit nothing do not
                        // darken the edge.
                        sum.r += layer->second.r * layer->second.a;
                        sum.g += layer->second.g * layer->second.a;
                        sum.b += layer->second.b * layer->second.a;
                        sum.a += layer->second.a;
                        break;
                    }
            }
        if (sum.a <= 0)
            return CColor{0, 0, 0, 0};
        // Dividing by the summed alpha restores straight alpha: 8 of 16 samples in an opaque red
        // give that same red with an alpha of 0.5.
        return CColor{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / 16};
    });
    return canvas;
}

std::vector<CCanvas> DrawSizes(const Glyph& glyph, const std::vector<int>& sizes)
{
    std::vector<CCanvas> images;
    for (int size : sizes)
        images.push_back(Draw(glyph, size));
    return images;
}

Glyph AppGlyph()
{
    // The green layer is bounded above by a cosine. With v growing downwards, its edge is lowest
    // at u = 0.35, where v = 0.76, and climbs to 0.48 near u = 0.87.
    return {{Box(0.06, 0.12, 0.94, 0.88), kInk},
            {Box(0.12, 0.18, 0.88, 0.82), Rgb(120, 186, 240)},
            {Disc(0.68, 0.36, 0.1), Rgb(250, 214, 70)},
            {[](double u, double v) { return u >= 0.12 && u <= 0.88 && v <= 0.82 && v >= 0.62 + 0.14 * std::cos((u - 0.35) * 6); },
             kGreen}};
}

Glyph FolderGlyph(double shift)
{
    // A positive shift moves the folder right and up by the same amount. The darker outline comes
    // last so that it stays visible over the body.
    return {{Box(0.08 + shift, 0.22 - shift, 0.4 + shift, 0.34 - shift), kFolder},
            {Box(0.08 + shift, 0.3 - shift, 0.84 + shift, 0.8 - shift), kFolder},
            {Outline(0.08 + shift, 0.3 - shift, 0.84 + shift, 0.8 - shift, 0.05), Rgb(170, 120, 30)}};
}

Glyph Join(Glyph a, const Glyph& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Glyph Sheet(double l, double t, double r, double b)
{
    return {{Box(l, t, r, b), kPaper}, {Outline(l, t, r, b, 0.07), kInk}};
}

enum class Lens { Plain, Minus, Plus };

Glyph Magnifier(Lens lens)
{
    // The paper disc reaches out to 0.26, under the ring that starts at 0.2, so no gap shows
    // between the glass and its rim.
    Glyph glyph{{Disc(0.42, 0.42, 0.26), kPaper},
                {Ring(0.42, 0.42, 0.2, 0.3), kInk},
                {Bar(0.62, 0.62, 0.88, 0.88, 0.08), kInk}};
    if (lens != Lens::Plain)
        glyph.push_back({Bar(0.3, 0.42, 0.54, 0.42, 0.05), kBlue});
    if (lens == Lens::Plus)
        glyph.push_back({Bar(0.42, 0.3, 0.42, 0.54, 0.05), kBlue});
    return glyph;
}

// A folder with an arrow to the next (right) or the previous (left) one.
Glyph FolderStep(bool next)
{
    // A tip to the left of the back turns the arrow round; both arrows are 0.32 long.
    const double tip = next ? 0.74 : 0.18, back = next ? 0.42 : 0.5;
    return Join(FolderGlyph(0), {{Triangle(tip, 0.55, back, 0.38, back, 0.72), kBlue}});
}

Glyph RefreshGlyph()
{
    // The upper right quarter of the ring is left out, and the arrowhead starts at that cut, on u
    // = 0.5, pointing right.
    return {{[](double u, double v) { return Ring(0.5, 0.52, 0.22, 0.34)(u, v) && !(u > 0.5 && v < 0.52); }, kGreen},
            {Triangle(0.5, 0.06, 0.5, 0.46, 0.76, 0.26), kGreen}};
}

Glyph InformationGlyph()
{
    return {{Disc(0.5, 0.5, 0.42), kBlue}, {Disc(0.5, 0.28, 0.07), kPaper}, {Box(0.44, 0.42, 0.56, 0.76), kPaper}};
}

Glyph Gear()
{
    Glyph glyph;
    for (int i = 0; i < 4; ++i) {
        // Four bars through the centre, 45 degrees apart, make eight teeth, as each sticks out of
        // the disc at both ends.
        const double a = i * 3.14159265 / 4;
        glyph.push_back({Bar(0.5 - 0.38 * std::cos(a), 0.5 - 0.38 * std::sin(a), 0.5 + 0.38 * std::cos(a),
                             0.5 + 0.38 * std::sin(a), 0.09),
                         kInk});
    }
    glyph.push_back({Disc(0.5, 0.5, 0.28), kInk});
    // The clear disc must come last: Draw stops at it and adds nothing, which opens the hole in
    // the middle.
    glyph.push_back({Disc(0.5, 0.5, 0.11), Rgb(0, 0, 0, 0)});
    return glyph;
}

Glyph Corners()
{
    Glyph glyph;
    for (const auto& [x, y] : {std::pair{0.12, 0.12}, {0.88, 0.12}, {0.12, 0.88}, {0.88, 0.88}}) {
        const double dx = x < 0.5 ? 0.25 : -0.25, dy = y < 0.5 ? 0.25 : -0.25;
        glyph.push_back({Bar(x, y, x + dx, y, 0.07), kInk});
        glyph.push_back({Bar(x, y, x, y + dy, 0.07), kInk});
    }
    return glyph;
}

// The menu icons at 96, 120, 144 and 192 DPI; other sizes are scaled from
// the nearest.
const std::vector<int> kMenuIconSizes = {16, 20, 24, 32};
// The pictures of the push buttons, drawn at their own size.
constexpr int kButtonPictureSize = 16;

// Menu icon order of the toolbar strip, with the command of each.
const std::vector<std::pair<int, Glyph>>& MenuGlyphs()
{
    // AddCommandPictures walks this list both for the image ids and for the toolbar strip, so its
    // order fixes both; a new entry in the middle moves all those after it. The list is built on
    // the first call and then shared by reference.
    static const std::vector<std::pair<int, Glyph>> glyphs = {
        {ID_FILE_OPEN, Join(FolderGlyph(0), {{Triangle(0.5, 0.38, 0.72, 0.58, 0.28, 0.58), kBlue}})},
        {ID_OPEN_NEXT, FolderStep(true)},
        {ID_OPEN_PREV, FolderStep(false)},
        {ID_OPEN_PARENT, Join(FolderGlyph(0.08), FolderGlyph(-0.06))},
        {ID_RELOAD, RefreshGlyph()},
        {ID_EDIT_CUT,
         {{Bar(0.3, 0.1, 0.62, 0.62, 0.06), kInk},
          {Bar(0.7, 0.1, 0.38, 0.62, 0.06), kInk},
          {Ring(0.3, 0.74, 0.08, 0.15), kRed},
          {Ring(0.7, 0.74, 0.08, 0.15), kRed}}},
        {ID_EDIT_COPY, Join(Sheet(0.1, 0.1, 0.6, 0.7), Sheet(0.4, 0.3, 0.9, 0.9))},
        {ID_EDIT_PASTE, Join({{Box(0.16, 0.14, 0.84, 0.92), kFolder}, {Box(0.34, 0.06, 0.66, 0.2), kInk}},
                             Sheet(0.3, 0.32, 0.78, 0.86))},
        {ID_DELETE, {{Bar(0.2, 0.2, 0.8, 0.8, 0.1), kRed}, {Bar(0.8, 0.2, 0.2, 0.8, 0.1), kRed}}},
        {ID_ROTATE_90,
         {{[](double u, double v) { return Ring(0.5, 0.5, 0.24, 0.36)(u, v) && !(u < 0.5 && v < 0.5); }, kBlue},
          {Triangle(0.5, 0.02, 0.5, 0.42, 0.26, 0.22), kBlue}}},
        {ID_ZOOM_IN, Magnifier(Lens::Plus)},
        {ID_ZOOM_OUT, Magnifier(Lens::Minus)},
        {ID_FULLSCREEN, Corners()},
        {ID_PLAY, {{Triangle(0.24, 0.12, 0.24, 0.88, 0.86, 0.5), kGreen}}},
        {ID_STOP, {{Box(0.22, 0.22, 0.78, 0.78), kRed}}},
        {ID_VIEW_INFO, InformationGlyph()},
        {ID_SHOW_LOUPE, Magnifier(Lens::Plain)},
        {ID_SETTING, Gear()},
    };
    return glyphs;
}

// The pointer of the cursor pictures: its tip is the hot spot, the top left.
Glyph Pointer()
{
    return {{Triangle(0.02, 0.02, 0.02, 0.72, 0.42, 0.52), kInk},
            {Bar(0.14, 0.5, 0.26, 0.74, 0.05), kInk},
            {Triangle(0.07, 0.14, 0.07, 0.6, 0.32, 0.48), kPaper}};
}

// A click that clears the selection: a crossed-out frame beside the pointer.
Glyph DeselectGlyph()
{
    // The frame starts at 0.46, just past the pointer's right end at 0.42, so neither covers the
    // other.
    return Join(Pointer(), {{Outline(0.46, 0.46, 0.96, 0.96, 0.06), kBlue},
                            {Bar(0.54, 0.54, 0.88, 0.88, 0.05), kRed},
                            {Bar(0.88, 0.54, 0.54, 0.88, 0.05), kRed}});
}

// A click that opens the parent folder: a folder with an upward arrow.
Glyph OpenParentGlyph()
{
    return Join(Pointer(), {{Box(0.42, 0.5, 0.66, 0.58), kFolder},
                            {Box(0.42, 0.56, 0.98, 0.96), kFolder},
                            {Outline(0.42, 0.56, 0.98, 0.96, 0.04), Rgb(170, 120, 30)},
                            {Triangle(0.7, 0.6, 0.86, 0.76, 0.54, 0.76), kInk},
                            {Bar(0.7, 0.72, 0.7, 0.9, 0.04), kInk}});
}

// The caption icons are dark: their buttons invert them on light text colours.
Glyph PinGlyph()
{
    return {{Box(0.3, 0.1, 0.7, 0.2), kInk},
            {Box(0.38, 0.2, 0.62, 0.5), kInk},
            {Box(0.2, 0.5, 0.8, 0.6), kInk},
            {Bar(0.5, 0.6, 0.5, 0.94, 0.05), kInk}};
}

Glyph MinimizeGlyph()
{
    return {{Box(0.2, 0.7, 0.8, 0.82), kInk}};
}

// Four corners pointing out (enter full screen) or in (leave it).
Glyph CornerArrows(bool outward)
{
    Glyph glyph;
    for (const auto& [x, y] : {std::pair{0.14, 0.14}, {0.86, 0.14}, {0.14, 0.86}, {0.86, 0.86}}) {
        const double dx = x < 0.5 ? 0.22 : -0.22, dy = y < 0.5 ? 0.22 : -0.22;
        // dx and dy point towards the centre. Outward, the bend of the top left corner sits at
        // 0.14 with arms to 0.36; inward, it sits at 0.36 with the arms going back to 0.14.
        const double cx = outward ? x : x + dx, cy = outward ? y : y + dy;
        const double sx = outward ? dx : -dx, sy = outward ? dy : -dy;
        glyph.push_back({Bar(cx, cy, cx + sx, cy, 0.06), kInk});
        glyph.push_back({Bar(cx, cy, cx, cy + sy, 0.06), kInk});
    }
    return glyph;
}

Glyph ExitGlyph()
{
    return {{Bar(0.22, 0.22, 0.78, 0.78, 0.07), kInk}, {Bar(0.78, 0.22, 0.22, 0.78, 0.07), kInk}};
}

CIconPicture Icon(int id, Glyph (*glyph)(), std::vector<int> sizes)
{
    // The lambda holds its own copies of the function pointer and the sizes, so it can run after
    // this call has returned.
    return {id, [glyph, sizes] { return DrawSizes(glyph(), sizes); }};
}

Glyph FullScreenGlyph()
{
    return CornerArrows(true);
}

Glyph LeaveFullScreenGlyph()
{
    return CornerArrows(false);
}

}  // namespace

void AddCommandPictures(std::vector<CIconPicture>& icons, std::vector<CBitmapPicture>& bitmaps)
{
    icons.push_back(Icon(IDI_PROGRAM, AppGlyph, {16, 20, 24, 32, 40, 48, 64, 96, 128, 256}));
    // The command icons take the image ids 60001 and up, ten per command:
    // command ids are too large for the id * 100 rule.
    std::vector<int> commands;
    // The first commands get 60001, 60011 and 60021. An icon has four sizes, which fit in its ten
    // ids; more than ten would run into the next command's.
    unsigned firstImage = 60001;
    for (const auto& [command, glyph] : MenuGlyphs()) {
        commands.push_back(command);
        icons.push_back({command, [glyph = glyph] { return DrawSizes(glyph, kMenuIconSizes); }, firstImage});
        firstImage += 10;
    }
    // The strip holds one 16-pixel square per command, in the same order as commands; 18 entries
    // make it 288 x 16, and the icon at index 2 starts at x = 32.
    bitmaps.push_back({IDR_COMMAND_TOOLBAR, commands, [] {
                           const auto& glyphs = MenuGlyphs();
                           CCanvas strip(16 * static_cast<int>(glyphs.size()), 16);
                           for (size_t i = 0; i < glyphs.size(); ++i) {
                               const CCanvas image = Draw(glyphs[i].second, 16);
                               for (int y = 0; y < 16; ++y)
                                   for (int x = 0; x < 16; ++x)
                                       strip.Set(static_cast<int>(i) * 16 + x, y, image.Get(x, y));
                           }
                           return strip;
                       }});
}

void AddFramePictures(std::vector<CIconPicture>& icons)
{
    const std::vector<int> cursorSizes = {32, 48, 64, 96, 128};
    const std::vector<int> captionSizes = {14, 17, 21, 24, 28};
    icons.push_back(Icon(IDI_CURSOR_HAND, DeselectGlyph, cursorSizes));
    icons.push_back(Icon(IDI_CURSOR_GRAB, OpenParentGlyph, cursorSizes));
    icons.push_back(Icon(IDI_CAPTION_PIN, PinGlyph, {9, 14, 17, 21, 24, 28}));
    icons.push_back(Icon(IDI_CAPTION_FULL_SCREEN, FullScreenGlyph, captionSizes));
    icons.push_back(Icon(IDI_CAPTION_MINIMIZE, MinimizeGlyph, captionSizes));
    icons.push_back(Icon(IDI_CAPTION_LEAVE_FULL_SCREEN, LeaveFullScreenGlyph, captionSizes));
    icons.push_back(Icon(IDI_CAPTION_EXIT, ExitGlyph, captionSizes));
}

namespace {

const CColor kDisabled = Rgb(160, 164, 170);

// The same shapes in the grey of a disabled button.
Glyph Greyed(Glyph glyph)
{
    // Visible layers all take the one grey and merge into a silhouette, while clear layers are
    // kept so that holes stay open.
    for (auto& layer : glyph)
        if (layer.second.a > 0)
            layer.second = kDisabled;
    return glyph;
}

// An arrow pointing left (back) or right (forward).
Glyph ArrowGlyph(bool forward)
{
    // The back arrow mirrors the forward one about 0.5: the tip goes from 0.84 to 0.16 and the
    // shaft's start the other way.
    const double tip = forward ? 0.84 : 0.16, head = 0.5;
    const double shaft = forward ? 0.16 : 0.84;
    return {{Triangle(tip, 0.5, head, 0.2, head, 0.8), kBlue}, {Bar(shaft, 0.5, head, 0.5, 0.09), kBlue}};
}

// A downward triangle: the button opens a menu.
Glyph MenuGlyph()
{
    return {{Triangle(0.22, 0.36, 0.78, 0.36, 0.5, 0.7), kInk}};
}

void AddButtonPicture(std::vector<CPicture>& pictures, int id, const Glyph& glyph)
{
    // Each button takes two ids, the second for the greyed picture, so id + 1 must not be used
    // elsewhere. Capturing by value copies the glyph, which the callers pass as a temporary.
    pictures.push_back({id, [glyph] { return Draw(glyph, kButtonPictureSize); }});
    pictures.push_back({id + 1, [glyph] { return Draw(Greyed(glyph), kButtonPictureSize); }});
}

}  // namespace

void AddAddressBarPictures(std::vector<CPicture>& pictures)
{
    AddButtonPicture(pictures, IDB_BUTTON_BACK, ArrowGlyph(false));
    AddButtonPicture(pictures, IDB_BUTTON_FORWARD, ArrowGlyph(true));
    AddButtonPicture(pictures, IDB_BUTTON_MENU, MenuGlyph());
}

// The same loupe glyph serves ID_SHOW_LOUPE in the menu, so a change to its shape shows in both
// places.
void AddAddressBarIcons(std::vector<CIconPicture>& icons)
{
    // The search box's hint, drawn at 13/21 of the box's height.
    icons.push_back({IDI_SEARCH_HINT, [] { return DrawSizes(Magnifier(Lens::Plain), {13, 16, 20, 26, 32}); }});
}
