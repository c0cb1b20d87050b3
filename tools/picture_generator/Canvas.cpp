/*
 * Holds pictures as floating-point colours and writes them out as 8-bit PNG through libpng. It
 * also makes tileable noise: TileFractal sums octaves of TileNoise, which blends four Lattice
 * values, and Lattice wraps the cell before hashing it with the seed. The noise keeps no state, so
 * equal arguments give equal values.
 */
#include "Canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

CColor Mix(const CColor& x, const CColor& y, double t)
{
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

CColor Rgb(int r, int g, int b, double a)
{
    return {r / 255.0, g / 255.0, b / 255.0, a};
}

CColor Scale(const CColor& c, double factor)
{
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
}

CCanvas::CCanvas(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height, CColor{0, 0, 0, 0})
{
}

void CCanvas::Set(int x, int y, const CColor& c)
{
    // Coordinates are not checked: the caller keeps them within the canvas, and the same holds for
    // the rectangle given to Crop.
    m_pixels[static_cast<size_t>(y) * m_width + x] = c;
}

CCanvas CCanvas::Crop(int x0, int y0, int w, int h) const
{
    CCanvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.Set(x, y, Get(x0 + x, y0 + y));
    return out;
}

namespace {

unsigned char ToByte(double v)
{
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

double Lattice(int x, int y, int periodX, int periodY, uint32_t seed)
{
    // The remainder of a negative number is negative in C++, so the period is added and the
    // remainder taken again: x = -1 with a period of 4 gives -1, then 3.
    const int px = ((x % periodX) + periodX) % periodX;
    const int py = ((y % periodY) + periodY) % periodY;
    return (Hash(static_cast<uint32_t>(px), static_cast<uint32_t>(py), seed) & 0xFFFF) / 65536.0;
}

double Smooth(double t)
{
    return t * t * (3 - 2 * t);
}

}  // namespace

bool CCanvas::SavePng(const std::wstring& path) const
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    // libpng reports an error by jumping back here with a nonzero value, which skips the writing
    // and leaves ok false for the cleanup below.
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, m_width, m_height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<unsigned char> row(static_cast<size_t>(m_width) * 4);
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                const CColor& c = Get(x, y);
                unsigned char* p = &row[static_cast<size_t>(x) * 4];
                p[0] = ToByte(c.r);
                p[1] = ToByte(c.g);
                p[2] = ToByte(c.b);
                p[3] = ToByte(c.a);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    // The file is closed before ok is looked at, so it closes after a failure too, and an error
    // while flushing the last bytes also makes the result false.
    return std::fclose(file) == 0 && ok;
}

double TileNoise(double x, double y, int periodX, int periodY, uint32_t seed)
{
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const double fx = Smooth(x - x0);
    const double fy = Smooth(y - y0);
    const double top =
        Lattice(x0, y0, periodX, periodY, seed) * (1 - fx) + Lattice(x0 + 1, y0, periodX, periodY, seed) * fx;
    const double bottom = Lattice(x0, y0 + 1, periodX, periodY, seed) * (1 - fx) +
                          Lattice(x0 + 1, y0 + 1, periodX, periodY, seed) * fx;
    return top * (1 - fy) + bottom * fy;
}

double TileFractal(double x, double y, int periodX, int periodY, int octaves, uint32_t seed)
{
    double sum = 0;
    double weight = 0.5;
    double total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += TileNoise(x, y, periodX, periodY, seed + i) * weight;
        total += weight;
        // Coordinates and periods double together, so each octave still repeats over the same
        // distance of the original x and y.
        x *= 2;
        y *= 2;
        periodX *= 2;
        periodY *= 2;
        weight *= 0.5;
    }
    // The weights of three octaves add up to 0.875; dividing by their sum keeps the result in
    // TileNoise's range. octaves must be at least 1.
    return sum / total;
}
