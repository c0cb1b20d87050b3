/*
 * Draws its pictures mostly from signed-distance functions and lists them with their ids. Circle,
 * Rect, Line and Polygon each return a function that gives the distance to an edge; Union and
 * Subtract combine them, and Glyph turns the distance at each pixel centre into alpha. The track
 * pieces and the fill choose a colour per pixel instead. AddPanelPictures stores the drawing
 * functions without calling them, so nothing is painted while the list is built.
 */
#include "Pictures.h"

#include <algorithm>
#include <cmath>

// The play panel's pictures: the clock, the button glyphs (a second id is
// the greyed picture of a disabled button) and the slider's track, fill and
// thumbs. Glyphs are signed distances in a unit square, smoothed over one
// pixel at the size drawn.

namespace {

// Distance to the shape's edge in unit-square coordinates; negative inside.
using Distance = std::function<double(double u, double v)>;

const CColor kGlyph = Rgb(44, 56, 76);
const CColor kAccent = Rgb(40, 120, 210);
const CColor kGrey = Rgb(150, 150, 150);

Distance Circle(double cx, double cy, double r)
{
    return [=](double u, double v) { return std::hypot(u - cx, v - cy) - r; };
}

Distance Rect(double l, double t, double r, double b)
{
    return [=](double u, double v) {
        // Both distances are negative inside; beyond a corner the straight-line distance counts.
        // For Rect(0.2, 0.7, 0.8, 0.8) the point (0.83, 0.84) gives 0.03 and 0.04, so 0.05.
        const double dx = std::max(l - u, u - r);
        const double dy = std::max(t - v, v - b);
        return dx > 0 && dy > 0 ? std::hypot(dx, dy) : std::max(dx, dy);
    };
}

// A segment of the given half thickness.
Distance Line(double x0, double y0, double x1, double y1, double half)
{
    return [=](double u, double v) {
        const double dx = x1 - x0, dy = y1 - y0;
        // Clamping t to the segment rounds its ends. The two ends must differ, as their squared
        // distance is the divisor.
        const double t = std::clamp(((u - x0) * dx + (v - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(u - x0 - t * dx, v - y0 - t * dy) - half;
    };
}

// A convex polygon given clockwise on the screen (y down).
Distance Polygon(std::vector<std::pair<double, double>> points)
{
    return [points](double u, double v) {
        // The largest distance to an edge line decides, so a point is inside only when it is on
        // the inner side of every edge. In PlayTriangle the left edge gives -0.1 at (0.4, 0.5) and
        // 0.1 at (0.2, 0.5). With the points listed the other way round the signs would flip and
        // the shape would vanish.
        double inside = -1e9;
        for (size_t i = 0; i < points.size(); ++i) {
            const auto [x0, y0] = points[i];
            const auto [x1, y1] = points[(i + 1) % points.size()];
            const double length = std::hypot(x1 - x0, y1 - y0);
            // Outward normal of a clockwise edge.
            inside = std::max(inside, ((u - x0) * (y1 - y0) - (v - y0) * (x1 - x0)) / length);
        }
        return inside;
    };
}

Distance Union(std::vector<Distance> parts)
{
    return [parts](double u, double v) {
        double nearest = 1e9;
        for (const Distance& part : parts)
            nearest = std::min(nearest, part(u, v));
        return nearest;
    };
}

Distance Subtract(Distance shape, Distance hole)
{
    // The hole's sign is turned, so a point inside the hole counts as outside the result.
    return [=](double u, double v) { return std::max(shape(u, v), -hole(u, v)); };
}

CCanvas Glyph(int width, int height, const Distance& shape, const CColor& color)
{
    CCanvas canvas(width, height);
    const double unit = std::max(width, height);
    canvas.Paint([&](double x, double y) {
        // The longer side spans the unit square and the shorter one shows its middle. At 11 x 17,
        // unit is 17 and the pixel centres run from u = 3.5 / 17 to 13.5 / 17, about 0.21 to 0.79.
        const double u = (x - (width - unit) / 2) / unit;
        const double v = (y - (height - unit) / 2) / unit;
        // The distance in pixels becomes coverage: 0.5 on the edge, 1 from half a pixel inside, 0
        // from half a pixel outside. Only alpha is scaled by it, as CColor holds straight alpha.
        const double cover = std::clamp(0.5 - shape(u, v) * unit, 0.0, 1.0);
        CColor c = color;
        c.a *= cover;
        return c;
    });
    return canvas;
}

CCanvas Button(const Distance& shape)
{
    return Glyph(20, 20, shape, kGlyph);
}

CCanvas Disabled(const Distance& shape)
{
    return Glyph(20, 20, shape, kGrey);
}

Distance PlayTriangle()
{
    return Polygon({{0.3, 0.2}, {0.8, 0.5}, {0.3, 0.8}});
}

Distance PauseBars()
{
    return Union({Rect(0.28, 0.22, 0.42, 0.78), Rect(0.58, 0.22, 0.72, 0.78)});
}

// Two triangles and a bar: towards the end (forward) or the start.
Distance SkipMark(bool forward)
{
    const double s = forward ? 1 : -1;
    // Mirrors about 0.5 for the backward mark, so 0.7 becomes 0.3. The mirrored triangle lists its
    // points in reverse to stay clockwise for Polygon.
    auto x = [s](double value) { return 0.5 + s * (value - 0.5); };
    auto triangle = [&](double from) {
        return forward ? Polygon({{from, 0.28}, {from + 0.26, 0.5}, {from, 0.72}})
                       : Polygon({{x(from), 0.72}, {x(from + 0.26), 0.5}, {x(from), 0.28}});
    };
    // Mirrored, 0.7 and 0.78 become 0.3 and 0.22, so min and max put the bar's left side first
    // again.
    return Union({triangle(0.14), triangle(0.4), Rect(std::min(x(0.7), x(0.78)), 0.28, std::max(x(0.7), x(0.78)), 0.72)});
}

Distance ParentArrow()
{
    return Union({Polygon({{0.5, 0.14}, {0.8, 0.46}, {0.2, 0.46}}), Rect(0.42, 0.44, 0.58, 0.84)});
}

Distance LoopArrow()
{
    const Distance ring = Subtract(Circle(0.5, 0.5, 0.3), Circle(0.5, 0.5, 0.19));
    const Distance gap = Rect(0.5, 0.08, 0.9, 0.5);
    // The gap is cut from the ring before the arrowhead is added, or it would cut the arrowhead
    // too.
    return Union({Subtract(ring, gap), Polygon({{0.5, 0.06}, {0.74, 0.25}, {0.5, 0.42}})});
}

Distance AutoSkipArrow()
{
    return Union({Line(0.16, 0.5, 0.6, 0.5, 0.07), Polygon({{0.56, 0.28}, {0.84, 0.5}, {0.56, 0.72}}),
                  Rect(0.16, 0.72, 0.84, 0.82)});
}

Distance FullScreenCorners()
{
    return Union({Line(0.16, 0.16, 0.4, 0.16, 0.05), Line(0.16, 0.16, 0.16, 0.4, 0.05), Line(0.84, 0.16, 0.6, 0.16, 0.05),
                  Line(0.84, 0.16, 0.84, 0.4, 0.05), Line(0.16, 0.84, 0.4, 0.84, 0.05), Line(0.16, 0.84, 0.16, 0.6, 0.05),
                  Line(0.84, 0.84, 0.6, 0.84, 0.05), Line(0.84, 0.84, 0.84, 0.6, 0.05)});
}

Distance InfoMark()
{
    return Union({Subtract(Circle(0.5, 0.5, 0.38), Circle(0.5, 0.5, 0.3)), Circle(0.5, 0.32, 0.06),
                  Rect(0.45, 0.44, 0.55, 0.72)});
}

Distance Magnifier()
{
    return Union({Subtract(Circle(0.42, 0.42, 0.26), Circle(0.42, 0.42, 0.17)), Line(0.6, 0.6, 0.84, 0.84, 0.07)});
}

// A page turn: a triangle pointing up or down over a bar.
Distance PageMark(bool up)
{
    if (up)
        return Union({Polygon({{0.5, 0.22}, {0.8, 0.62}, {0.2, 0.62}}), Rect(0.2, 0.7, 0.8, 0.8)});
    // This is the up mark turned over: its bar at 0.7 to 0.8 lands at 0.2 to 0.3, with the points
    // reordered to stay clockwise.
    return Union({Polygon({{0.2, 0.38}, {0.8, 0.38}, {0.5, 0.78}}), Rect(0.2, 0.2, 0.8, 0.3)});
}

CCanvas Clock()
{
    const Distance face = Subtract(Circle(0.5, 0.5, 0.42), Circle(0.5, 0.5, 0.34));
    const Distance hands = Union({Line(0.5, 0.5, 0.5, 0.24, 0.04), Line(0.5, 0.5, 0.7, 0.56, 0.04)});
    return Glyph(16, 16, Union({face, hands}), kGlyph);
}

// The slider: a 6-pixel track with rounded ends, a fill of the same height
// that shows through the track's clear middle, and a thumb with a focused
// variant.
constexpr int kTrackHeight = 6;

CCanvas TrackPiece(int width, bool leftEnd, bool rightEnd)
{
    CCanvas canvas(width, kTrackHeight);
    canvas.Paint([&](double x, double y) {
        const bool edge = y < 1 || y > kTrackHeight - 1;
        const bool cap = (leftEnd && x < 1) || (rightEnd && x > width - 1);
        // This test must come before the border colours. In an end column it clears y below 2 and
        // above 4, so only the rows with centres 2.5 and 3.5 stay, which gives the rounded end.
        if ((leftEnd && x < 1 && (y < 2 || y > kTrackHeight - 2)) || (rightEnd && x > width - 1 && (y < 2 || y > kTrackHeight - 2)))
            return CColor{0, 0, 0, 0};
        if (edge || cap)
            return Rgb(120, 128, 140);
        return Rgb(200, 204, 210, 0.35);
    });
    return canvas;
}

CCanvas TrackFill()
{
    CCanvas canvas(1, kTrackHeight);
    canvas.Paint([](double, double y) { return Mix(kAccent, Rgb(150, 200, 250), y / kTrackHeight); });
    return canvas;
}

CCanvas Thumb(bool focused)
{
    // On the 11-pixel width, 0.2 and 0.8 fall at about 0.4 and 10.6, so the body nearly fills the
    // canvas from side to side.
    const Distance body = Polygon({{0.2, 0.05}, {0.8, 0.05}, {0.8, 0.7}, {0.5, 0.95}, {0.2, 0.7}});
    return Glyph(11, 17, body, focused ? kAccent : Rgb(90, 98, 112));
}

}  // namespace

// A greyed picture takes the id after its button's, so that next id must stay free for the parent
// and the two page buttons.
void AddPanelPictures(std::vector<CPicture>& pictures)
{
    pictures.push_back({IDB_PLAY_CLOCK, Clock});
    pictures.push_back({IDB_BUTTON_SKIP_PREV, [] { return Button(SkipMark(false)); }});
    pictures.push_back({IDB_BUTTON_OPEN_NEXT, [] { return Button(SkipMark(true)); }});
    pictures.push_back({IDB_BUTTON_OPEN_PARENT, [] { return Button(ParentArrow()); }});
    pictures.push_back({IDB_BUTTON_OPEN_PARENT + 1, [] { return Disabled(ParentArrow()); }});
    pictures.push_back({IDB_BUTTON_LOOP, [] { return Button(LoopArrow()); }});
    pictures.push_back({IDB_BUTTON_AUTO_SKIP, [] { return Button(AutoSkipArrow()); }});
    pictures.push_back({IDB_BUTTON_FULL_SCREEN, [] { return Button(FullScreenCorners()); }});
    pictures.push_back({IDB_BUTTON_INFO, [] { return Button(InfoMark()); }});
    pictures.push_back({IDB_BUTTON_LOUPE, [] { return Button(Magnifier()); }});
    pictures.push_back({IDB_PLAY_STOPPED, [] { return Glyph(20, 20, PlayTriangle(), kAccent); }});
    pictures.push_back({IDB_PLAY_PLAYING, [] { return Glyph(20, 20, PauseBars(), kAccent); }});
    pictures.push_back({IDB_BUTTON_PAGE_UP, [] { return Button(PageMark(true)); }});
    pictures.push_back({IDB_BUTTON_PAGE_UP + 1, [] { return Disabled(PageMark(true)); }});
    pictures.push_back({IDB_BUTTON_PAGE_DOWN, [] { return Button(PageMark(false)); }});
    pictures.push_back({IDB_BUTTON_PAGE_DOWN + 1, [] { return Disabled(PageMark(false)); }});
    pictures.push_back({IDB_TRACK_FILL, TrackFill});
    pictures.push_back({IDB_TRACK_LEFT, [] { return TrackPiece(4, true, false); }});
    pictures.push_back({IDB_TRACK_MIDDLE, [] { return TrackPiece(1, false, false); }});
    pictures.push_back({IDB_TRACK_RIGHT, [] { return TrackPiece(4, false, true); }});
    pictures.push_back({IDB_TRACK_THUMB, [] { return Thumb(false); }});
    pictures.push_back({IDB_TRACK_THUMB_FOCUSED, [] { return Thumb(true); }});
}
