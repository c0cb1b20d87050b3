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
#include "ppm-picture.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

enum { kChannels = 3 };
// A weight too small to tell a stand-in from the photo through.
static const double kMinWeight = 0.05;
// Of the change between the two pictures, plus a level and a half for the
// rounding of eight-bit blends.
static const double kTolerance = 0.04;
static const double kRounding = 1.5;

static int Channel(const struct Picture* picture, size_t i, int c) { return picture->rgb[i * kChannels + c]; }

// Whether frame is the settled picture blended over before, by a weight of
// at least kMinWeight.
static int IsSharpBlend(const struct Picture* before, const struct Picture* settled, const struct Picture* frame)
{
    const size_t count = (size_t)before->width * (size_t)before->height;
    double de = 0, ee = 0, dd = 0;
    for (size_t i = 0; i < count; ++i) {
        for (int c = 0; c < kChannels; ++c) {
            const double e = Channel(settled, i, c) - Channel(before, i, c);
            const double d = Channel(frame, i, c) - Channel(before, i, c);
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
    struct Picture before, settled;
    const int read = ReadPicture(argv[1], &before) & ReadPicture(argv[argc - 1], &settled);
    if (!read || !SameSize(&before, &settled)) {
        fprintf(stderr, "blend-sharp: cannot read %s or %s as pictures of one size\n", argv[1], argv[argc - 1]);
        return 1;
    }
    // The first of the run of sharp frames that lasts to the end.
    const char* sharpFrom = NULL;
    for (int i = 2; i < argc; ++i) {
        struct Picture frame;
        const int sharp = ReadPicture(argv[i], &frame) && SameSize(&frame, &before) &&
                          IsSharpBlend(&before, &settled, &frame);
        free(frame.rgb);
        if (!sharp)
            sharpFrom = NULL;
        else if (!sharpFrom)
            sharpFrom = argv[i];
    }
    if (sharpFrom)
        printf("%s\n", sharpFrom);
    free(before.rgb);
    free(settled.rgb);
    return 0;
}
