// When the next photo shows at full quality after a key, while a cross-fade
// still runs: reads the screen pictures scripts/screen-watch.c saved (PPM),
// the one before the key first, then those
// after it in time order, the last one settled. A frame drawn from the sharp
// photo is, pixel by pixel, the settled picture blended over the one before
// by one weight a; a low-resolution stand-in blended so leaves what it lacks
// as a residue. For each frame it fits a by least squares and takes the
// residue's root mean square against the change's own, a * rms(settled -
// before). Prints the file name (its time) of the first frame from which
// every frame has a of at least MIN_WEIGHT and a residue within TOLERANCE of
// the change plus rounding, or nothing when none has.
// Usage: blend-sharp BEFORE FRAME... (the last FRAME settled)
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

enum { kChannels = 3 };
// A weight too small to tell a stand-in from the photo through.
static const double kMinWeight = 0.05;
// Of the change between the two pictures, plus a level and a half for the
// rounding of eight-bit blends.
static const double kTolerance = 0.04;
static const double kRounding = 1.5;

// A picture as screen-watch saves it: a binary PPM ("P6", eight-bit RGB),
// its size checked against what the file holds.
static uint32_t* ReadPicture(const char* path, size_t* count)
{
    FILE* file = fopen(path, "rb");
    if (!file)
        return NULL;
    int width = 0, height = 0, maximum = 0;
    uint32_t* pixels = NULL;
    if (fscanf(file, "P6 %d %d %d", &width, &height, &maximum) == 3 && fgetc(file) != EOF && width > 0 &&
        height > 0 && width <= 16384 && height <= 16384 && maximum == 255) {
        *count = (size_t)width * (size_t)height;
        pixels = malloc(*count * sizeof *pixels);
        for (size_t i = 0; pixels && i < *count; ++i) {
            unsigned char rgb[3];
            if (fread(rgb, 1, 3, file) != 3) {
                free(pixels);
                pixels = NULL;
                break;
            }
            pixels[i] = (uint32_t)rgb[0] << 16 | (uint32_t)rgb[1] << 8 | rgb[2];
        }
    }
    fclose(file);
    return pixels;
}

static int Channel(uint32_t pixel, int c) { return (int)(pixel >> (8 * c) & 0xFF); }

// Whether frame is the settled picture blended over before, by a weight of
// at least kMinWeight.
static int IsSharpBlend(const uint32_t* before, const uint32_t* settled, const uint32_t* frame, size_t count)
{
    double de = 0, ee = 0, dd = 0;
    for (size_t i = 0; i < count; ++i) {
        for (int c = 0; c < kChannels; ++c) {
            const double e = Channel(settled[i], c) - Channel(before[i], c);
            const double d = Channel(frame[i], c) - Channel(before[i], c);
            de += d * e;
            ee += e * e;
            dd += d * d;
        }
    }
    if (ee == 0)
        return dd == 0;
    const double a = de / ee;
    const double n = (double)count * kChannels;
    // |d - a e|^2 = |d|^2 - 2a d.e + a^2 |e|^2, with a = d.e / |e|^2.
    const double residue = sqrt(fmax(dd - a * de, 0) / n);
    const double change = a * sqrt(ee / n);
    return a >= kMinWeight && residue <= kTolerance * change + kRounding;
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: blend-sharp BEFORE FRAME... (the last FRAME settled)\n");
        return 2;
    }
    size_t count = 0, settledCount = 0;
    uint32_t* before = ReadPicture(argv[1], &count);
    uint32_t* settled = ReadPicture(argv[argc - 1], &settledCount);
    if (!before || !settled || count != settledCount) {
        fprintf(stderr, "blend-sharp: cannot read %s or %s as pictures of one size\n", argv[1], argv[argc - 1]);
        return 1;
    }
    // The first of the run of sharp frames that lasts to the end.
    const char* sharpFrom = NULL;
    for (int i = 2; i < argc; ++i) {
        size_t frameCount = 0;
        uint32_t* frame = ReadPicture(argv[i], &frameCount);
        const int sharp = frame && frameCount == count && IsSharpBlend(before, settled, frame, count);
        free(frame);
        if (!sharp)
            sharpFrom = NULL;
        else if (!sharpFrom)
            sharpFrom = argv[i];
    }
    if (sharpFrom)
        printf("%s\n", sharpFrom);
    free(before);
    free(settled);
    return 0;
}
