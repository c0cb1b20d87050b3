#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An RGBA picture drawn with plain arithmetic, so that it comes out the same
// on every machine.
struct CColor
{
    double r = 0, g = 0, b = 0, a = 1;  // 0 to 1, straight alpha
};

CColor Mix(const CColor& x, const CColor& y, double t);
CColor Rgb(int r, int g, int b, double a = 1.0);
CColor Scale(const CColor& c, double factor);

class CCanvas
{
public:
    CCanvas(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void Set(int x, int y, const CColor& c);
    const CColor& Get(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }

    // Calls paint(x, y) for every pixel, with x and y at the pixel centre.
    template <class TPaint>
    void Paint(TPaint paint)
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                Set(x, y, paint(x + 0.5, y + 0.5));
    }

    // A new canvas of the rectangle (x, y, w, h).
    CCanvas Crop(int x, int y, int w, int h) const;

    // 8-bit RGBA PNG; false when the file cannot be written.
    bool SavePng(const std::wstring& path) const;

private:
    int m_width;
    int m_height;
    std::vector<CColor> m_pixels;
};

// Value noise in [0, 1) on a lattice of cells, repeating every periodX
// cells across and periodY cells down, so that tiles built from it have no
// seams.
double TileNoise(double x, double y, int periodX, int periodY, uint32_t seed);
// Noise summed over octaves, each with twice the lattice of the one before.
double TileFractal(double x, double y, int periodX, int periodY, int octaves, uint32_t seed);
