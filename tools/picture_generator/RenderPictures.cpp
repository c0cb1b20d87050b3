#include "Pictures.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kTile = 128;

double Wave(double t)
{
    return 0.5 + 0.5 * std::sin(2 * kPi * t);
}

// A tag background: a base colour with a soft sheen across and a fine grain.
CCanvas TagBackground(const CColor& base, uint32_t seed)
{
    CCanvas c(197, 31);
    c.Paint([&](double x, double y) {
        const double sheen = 1.15 - 0.35 * (y / 31.0) - 0.1 * std::abs(y / 31.0 - 0.3);
        const double grain = 0.92 + 0.16 * TileNoise(x / 1.5, y / 1.5, 132, 21, seed);
        return Scale(base, sheen * grain);
    });
    return c;
}

// 45-degree stripes of period 14, so a 28 x 14 tile repeats without seams.
CCanvas StripePattern(const CColor& dark, const CColor& light)
{
    CCanvas c(28, 14);
    c.Paint([&](double x, double y) { return Mix(dark, light, Wave((x + y) / 14.0) * 0.6); });
    return c;
}

CCanvas Tile(const std::function<CColor(double, double)>& paint)
{
    CCanvas c(kTile, kTile);
    c.Paint(paint);
    return c;
}

double Fractal(double x, double y, int cells, int octaves, uint32_t seed)
{
    return TileFractal(x * cells / kTile, y * cells / kTile, cells, cells, octaves, seed);
}

// Bricks of 32 x 16 with 2-pixel joints, every other row shifted by half a brick.
CColor Brick(double x, double y, const CColor& brick, const CColor& joint, uint32_t seed)
{
    const int row = static_cast<int>(y / 16);
    const double bx = std::fmod(x + (row % 2) * 16, 32.0);
    const double by = std::fmod(y, 16.0);
    if (bx < 2 || by < 2)
        return Scale(joint, 0.9 + 0.2 * Fractal(x, y, 32, 2, seed));
    const int column = static_cast<int>((x + (row % 2) * 16) / 32) % (kTile / 32);
    const double shade = 0.85 + 0.2 * TileNoise(column, row, kTile / 32, kTile / 16, seed + 7);
    return Scale(brick, shade * (0.9 + 0.2 * Fractal(x, y, 16, 3, seed)));
}

std::vector<CCanvas> Backgrounds()
{
    std::vector<CCanvas> tiles;
    // Curtain, beige: soft vertical folds.
    tiles.push_back(Tile([](double x, double y) {
        const double fold = Wave(x * 4 / kTile + 0.15 * Fractal(x, y, 4, 2, 11));
        return Scale(Rgb(222, 204, 170), 0.78 + 0.25 * fold);
    }));
    // Guitar body, red: wavy grain under a deep finish.
    tiles.push_back(Tile([](double x, double y) {
        const double grain = Wave(y * 6 / kTile + 0.4 * Fractal(x, y, 4, 3, 12));
        return Mix(Rgb(120, 12, 18), Rgb(190, 30, 30), grain * 0.7 + 0.15 * Fractal(x, y, 32, 2, 13));
    }));
    // Guitar amplifier: woven dark grille cloth.
    tiles.push_back(Tile([](double x, double y) {
        const double weave = Wave(x / 4.0) * Wave(y / 4.0 + 0.25);
        return Scale(Rgb(58, 52, 46), 0.6 + 0.6 * weave + 0.1 * Fractal(x, y, 16, 2, 14));
    }));
    // Cork: brown with dark and light speckles.
    tiles.push_back(Tile([](double x, double y) {
        const double speck = Fractal(x, y, 32, 3, 15);
        return Mix(Rgb(150, 100, 55), Rgb(205, 160, 105), std::clamp((speck - 0.3) * 2.5, 0.0, 1.0));
    }));
    // Checks, pink: 16-pixel squares.
    tiles.push_back(Tile([](double x, double y) {
        const bool odd = (static_cast<int>(x / 16) + static_cast<int>(y / 16)) % 2 != 0;
        return Scale(odd ? Rgb(250, 190, 210) : Rgb(255, 225, 235), 0.95 + 0.05 * Fractal(x, y, 16, 2, 16));
    }));
    // Bricks, gold and white.
    tiles.push_back(Tile([](double x, double y) { return Brick(x, y, Rgb(200, 160, 70), Rgb(120, 100, 70), 17); }));
    tiles.push_back(Tile([](double x, double y) { return Brick(x, y, Rgb(235, 232, 225), Rgb(170, 168, 160), 18); }));
    // Aluminium: brushed across.
    tiles.push_back(Tile([](double x, double y) {
        const double brush = TileFractal(x / 32, y / 1.5, kTile / 32, static_cast<int>(kTile / 1.5 + 0.5), 3, 19);
        return Scale(Rgb(190, 194, 200), 0.85 + 0.25 * brush);
    }));
    // Black iron: dark, with faint rust.
    tiles.push_back(Tile([](double x, double y) {
        const double rust = std::clamp((Fractal(x, y, 8, 4, 20) - 0.55) * 3, 0.0, 1.0);
        return Mix(Scale(Rgb(40, 40, 44), 0.8 + 0.4 * Fractal(x, y, 64, 2, 21)), Rgb(90, 50, 30), rust * 0.5);
    }));
    // Plastered wall, white.
    tiles.push_back(Tile([](double x, double y) {
        return Scale(Rgb(240, 238, 232), 0.9 + 0.1 * Fractal(x, y, 16, 4, 22));
    }));
    // Japanese paper, grey: long fibres in a soft base.
    tiles.push_back(Tile([](double x, double y) {
        const double fibre = TileFractal(x / 16, y / 2, kTile / 16, kTile / 2, 2, 23);
        return Scale(Rgb(178, 176, 170), 0.88 + 0.12 * Fractal(x, y, 8, 3, 24) + 0.1 * (fibre > 0.7));
    }));
    return tiles;
}

// Signed distance from the rectangle's border: negative inside.
double RectDistance(double x, double y, double l, double t, double r, double b)
{
    const double dx = std::max(l - x, x - r);
    const double dy = std::max(t - y, y - b);
    if (dx <= 0 && dy <= 0)
        return std::max(dx, dy);
    return std::hypot(std::max(dx, 0.0), std::max(dy, 0.0));
}

// The pieces of a frame drawn around an inner square of 64 pixels with a
// border of b: slot order centre, left, top-left, top, top-right, right,
// bottom-right, bottom, bottom-left. Edges and centre are 4-pixel cuts from
// the middle, so every piece that shares an edge has the same size there.
std::vector<CCanvas> CutNinePatch(const CCanvas& whole, int b)
{
    const int n = whole.Width() - 2 * b;
    const int mid = b + n / 2 - 2;
    return {whole.Crop(mid, mid, 4, 4),   whole.Crop(0, mid, b, 4),         whole.Crop(0, 0, b, b),
            whole.Crop(mid, 0, 4, b),     whole.Crop(b + n, 0, b, b),       whole.Crop(b + n, mid, b, 4),
            whole.Crop(b + n, b + n, b, b), whole.Crop(mid, b + n, 4, b),   whole.Crop(0, b + n, b, b)};
}

CCanvas FrameCanvas(int b, const std::function<CColor(double, double, double)>& paint)
{
    const int size = 2 * b + 64;
    CCanvas c(size, size);
    c.Paint([&](double x, double y) { return paint(x, y, static_cast<double>(size)); });
    return c;
}

// A soft drop shadow centred on the picture's edge, falling to the lower right.
std::vector<CCanvas> ShadowFrame()
{
    const int b = 16;
    const CCanvas whole = FrameCanvas(b, [b](double x, double y, double size) {
        const double d = RectDistance(x - 3, y - 3, b, b, size - b, size - b);
        const double a = 0.65 * std::exp(-std::pow(std::max(d, 0.0) / 4.5, 2));
        return CColor{0, 0, 0, a};
    });
    return CutNinePatch(whole, b);
}

// A white mat with a grey outline, outside the picture.
std::vector<CCanvas> PhotoFrame()
{
    const int b = 12;
    const CCanvas whole = FrameCanvas(b, [b](double x, double y, double size) {
        const double d = RectDistance(x, y, b, b, size - b, size - b);
        if (d <= 0)
            return CColor{1, 1, 1, 0};
        if (d > b - 1)
            return Rgb(120, 120, 120);
        return Mix(Rgb(252, 252, 250), Rgb(226, 226, 222), d / b);
    });
    std::vector<CCanvas> pieces = CutNinePatch(whole, b);
    pieces.erase(pieces.begin());
    return pieces;
}

// Left edge, top-left corner and top edge of a glow, the rest mirrored by
// the renderer. Centred marks glow on both sides of the edge; inner marks
// only inside it.
std::vector<CCanvas> Mark(const CColor& color, bool centred)
{
    const int b = centred ? 12 : 8;
    const double edge = centred ? b / 2.0 : 0.0;
    const CCanvas whole = FrameCanvas(b, [&](double x, double y, double size) {
        const double d = RectDistance(x, y, edge, edge, size - edge, size - edge);
        const double a = centred ? std::exp(-std::pow(d / 2.5, 2)) : std::clamp(1 + d / b, 0.0, 1.0);
        return CColor{color.r, color.g, color.b, a * (centred ? 0.9 : 0.75)};
    });
    const std::vector<CCanvas> all = CutNinePatch(whole, b);
    return {all[1], all[2], all[3]};
}

// Nine frames of a ring of dots, the bright one moving on by one each frame.
CCanvas Loading(int frame)
{
    CCanvas c(33, 33);
    c.Paint([frame](double x, double y) {
        double alpha = 0;
        for (int k = 0; k < 9; ++k) {
            const double angle = 2 * kPi * k / 9 - kPi / 2;
            const double d = std::hypot(x - 16.5 - 11 * std::cos(angle), y - 16.5 - 11 * std::sin(angle));
            const int age = (frame - k + 9) % 9;
            const double brightness = 1.0 - age / 10.0;
            alpha = std::max(alpha, std::clamp(3.5 - d, 0.0, 1.0) * brightness);
        }
        return CColor{1, 1, 1, alpha};
    });
    return c;
}

// An arrow pointing up, white with a dark rim, turned by quarter turns.
CCanvas Arrow(int quarterTurns)
{
    CCanvas c(48, 48);
    c.Paint([quarterTurns](double x, double y) {
        double u = x - 24, v = y - 24;
        for (int i = 0; i < quarterTurns; ++i) {
            const double t = u;
            u = v;
            v = -t;
        }
        // Head: a triangle from v = -18 to -2; stem: a bar to v = 18.
        const double head = std::max({-18 - v, v + 2, std::abs(u) - (v + 18) * 0.75});
        const double stem = std::max({-2 - v, v - 18, std::abs(u) - 5});
        const double d = std::min(head, stem);
        if (d > 2.5)
            return CColor{0, 0, 0, 0};
        if (d > 0)
            return CColor{0, 0, 0, 0.6 * (1 - d / 2.5)};
        return CColor{1, 1, 1, 0.95};
    });
    return c;
}

void AddList(std::vector<CPicture>& pictures, int firstId, std::vector<CCanvas> canvases)
{
    for (size_t i = 0; i < canvases.size(); ++i) {
        CCanvas canvas = canvases[i];
        pictures.push_back({firstId + static_cast<int>(i), [canvas] { return canvas; }});
    }
}

}  // namespace

void AddRenderPictures(std::vector<CPicture>& pictures)
{
    pictures.push_back({IDB_TAG_BACK_INFO, [] { return TagBackground(Rgb(92, 18, 44), 1); }});
    pictures.push_back({IDB_TAG_BACK_FOLDER, [] { return TagBackground(Rgb(236, 196, 52), 2); }});
    pictures.push_back({IDB_BAND_BACK, [] { return StripePattern(Rgb(40, 40, 44), Rgb(70, 70, 76)); }});
    pictures.push_back({IDB_POPUP_BACK, [] { return StripePattern(Rgb(30, 34, 48), Rgb(56, 62, 86)); }});
    AddList(pictures, IDB_BACKGROUND_FIRST, Backgrounds());
    AddList(pictures, IDB_SELECT_WHITE_FIRST, Mark(Rgb(255, 255, 255), true));
    AddList(pictures, IDB_SELECT_BLUE_FIRST, Mark(Rgb(80, 150, 255), true));
    AddList(pictures, IDB_FOCUS_WHITE_FIRST, Mark(Rgb(255, 255, 255), false));
    AddList(pictures, IDB_FOCUS_BLUE_FIRST, Mark(Rgb(80, 150, 255), false));
    AddList(pictures, IDB_FRAME_SHADOW_FIRST, ShadowFrame());
    AddList(pictures, IDB_FRAME_PHOTO_FIRST, PhotoFrame());
    for (int i = 0; i <= IDB_LOADING_LAST - IDB_LOADING_FIRST; ++i)
        pictures.push_back({IDB_LOADING_FIRST + i, [i] { return Loading(i); }});
    for (int i = 0; i <= IDB_ANCHOR_LAST - IDB_ANCHOR_FIRST; ++i)
        pictures.push_back({IDB_ANCHOR_FIRST + i, [i] { return Arrow(i); }});
}
