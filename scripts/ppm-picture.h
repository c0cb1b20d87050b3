// A picture as scripts/screen-watch.c saves it: a binary PPM ("P6", eight-bit
// RGB), its size checked against what the file holds. Shared by the tools
// that read those pictures.
#pragma once

#include <stdio.h>
#include <stdlib.h>

struct Picture
{
    int width;
    int height;
    unsigned char* rgb;  // width * height * 3 bytes, row by row
};

// True when the file held a whole picture; the caller frees rgb either way.
static inline int ReadPicture(const char* path, struct Picture* picture)
{
    picture->rgb = NULL;
    FILE* file = fopen(path, "rb");
    if (!file)
        return 0;
    int maximum = 0;
    int ok = fscanf(file, "P6 %d %d %d", &picture->width, &picture->height, &maximum) == 3 &&
             fgetc(file) != EOF && picture->width > 0 && picture->height > 0 && picture->width <= 16384 &&
             picture->height <= 16384 && maximum == 255;
    if (ok) {
        const size_t bytes = (size_t)picture->width * (size_t)picture->height * 3;
        picture->rgb = malloc(bytes);
        ok = picture->rgb && fread(picture->rgb, 1, bytes, file) == bytes;
    }
    fclose(file);
    return ok;
}

static inline int SameSize(const struct Picture* one, const struct Picture* other)
{
    return one->width == other->width && one->height == other->height;
}
