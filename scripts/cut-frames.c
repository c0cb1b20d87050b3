// How many screen pictures of a window that shrank show its old content cut
// to the new size: reads the pictures scripts/screen-watch.c saved (PPM), the
// one before the change first, then those after it. A picture counts when
// most rows of the window's client area (LEFT, TOP, WIDTH x HEIGHT on the
// screen) equal the rows of the same size at the top-left corner of the
// picture before, where the window covered the screen. Prints the count.
// Usage: cut-frames LEFT TOP WIDTH HEIGHT BEFORE PICTURE...
#include "ppm-picture.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const unsigned char* Row(const struct Picture* picture, int x, int y)
{
    return picture->rgb + ((size_t)y * (size_t)picture->width + (size_t)x) * 3;
}

// Whether a third or more of the window's rows show the old content: a
// picture half drawn over still shows the cut.
static int IsCut(const struct Picture* before, const struct Picture* picture, int left, int top, int width,
                 int height)
{
    int same = 0;
    for (int y = 0; y < height; ++y)
        same += memcmp(Row(picture, left, top + y), Row(before, 0, y), (size_t)width * 3) == 0;
    return same * 3 >= height;
}

int main(int argc, char** argv)
{
    if (argc < 6) {
        fprintf(stderr, "usage: cut-frames LEFT TOP WIDTH HEIGHT BEFORE PICTURE...\n");
        return 2;
    }
    const int left = atoi(argv[1]), top = atoi(argv[2]), width = atoi(argv[3]), height = atoi(argv[4]);
    struct Picture before;
    if (!ReadPicture(argv[5], &before)) {
        fprintf(stderr, "cut-frames: cannot read %s\n", argv[5]);
        return 1;
    }
    int cut = 0;
    for (int i = 6; i < argc; ++i) {
        struct Picture picture;
        const int read = ReadPicture(argv[i], &picture);
        if (read && left >= 0 && top >= 0 && width > 0 && height > 0 && left + width <= picture.width &&
            top + height <= picture.height && width <= before.width && height <= before.height)
            cut += IsCut(&before, &picture, left, top, width, height);
        else if (!read)
            fprintf(stderr, "cut-frames: cannot read %s\n", argv[i]);
        free(picture.rgb);
    }
    free(before.rgb);
    printf("%d\n", cut);
    return 0;
}
