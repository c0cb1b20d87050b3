// The screen watcher of the benchmarks that read the screen from outside:
// takes a picture of the whole X screen every INTERVAL milliseconds and
// prints the wall-clock time and a hash of the picture each time it changed,
// the first picture included. The pictures come through shared memory, a
// millisecond each, where xwd's take 150, which made a picture every 100 ms
// one every 250. Given Xvfb's framebuffer file (Xvfb -fbdir), the pictures
// are read from that file instead: what the screen holds, whatever windows a
// window manager stacks ("-" reads the X screen as without one). Given a
// folder too, every changed picture is saved there as TIME.ppm.
// Runs until it is killed or the display goes.
// Usage: screen-watch INTERVAL_MS [FRAMEBUFFER_FILE [FOLDER]]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <time.h>

// One picture of the screen: 32-bit pixels, rows `stride` bytes apart.
struct Picture
{
    const uint8_t* pixels;
    int width;
    int height;
    size_t stride;
};

// Where the pictures come from: the X server's shared memory or the file.
struct Source
{
    Display* display;
    XImage* image;
    XShmSegmentInfo segment;
    const uint8_t* file;
    uint8_t* copy;
    struct Picture picture;
};

// A window that comes or goes while the picture is taken is no reason to stop.
static int IgnoreError(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0;
}

static uint64_t Hash(const struct Picture* picture)
{
    uint64_t hash = 1469598103934665603ull;
    const size_t words = picture->stride * picture->height / sizeof(uint64_t);
    const uint64_t* data = (const uint64_t*)picture->pixels;
    for (size_t i = 0; i < words; ++i)
        hash = (hash ^ data[i]) * 1099511628211ull;
    return hash;
}

static XImage* SharedImage(Display* display, XShmSegmentInfo* segment)
{
    const int screen = DefaultScreen(display);
    XImage* image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                                    NULL, segment, DisplayWidth(display, screen), DisplayHeight(display, screen));
    if (!image)
        return NULL;
    segment->shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * image->height, IPC_CREAT | 0600);
    if (segment->shmid < 0)
        return NULL;
    segment->shmaddr = image->data = shmat(segment->shmid, NULL, 0);
    segment->readOnly = False;
    const Bool attached = segment->shmaddr != (char*)-1 && XShmAttach(display, segment);
    // Gone with the last process that has it attached.
    shmctl(segment->shmid, IPC_RMID, NULL);
    return attached ? image : NULL;
}

static int OpenDisplaySource(struct Source* source)
{
    source->display = XOpenDisplay(NULL);
    if (!source->display || !XShmQueryExtension(source->display)) {
        fprintf(stderr, "screen-watch: no display with shared-memory pictures\n");
        return 0;
    }
    XSetErrorHandler(IgnoreError);
    source->image = SharedImage(source->display, &source->segment);
    if (!source->image) {
        fprintf(stderr, "screen-watch: no shared memory for the picture\n");
        return 0;
    }
    source->picture.pixels = (const uint8_t*)source->image->data;
    source->picture.width = source->image->width;
    source->picture.height = source->image->height;
    source->picture.stride = (size_t)source->image->bytes_per_line;
    return 1;
}

// The file is an XWD dump: a header of big-endian 32-bit fields (its size,
// the width and height, bits per pixel, bytes per line, the colour count),
// the colours, then the pixels. Its fields are checked against its size.
static int OpenFileSource(struct Source* source, const char* path)
{
    const int fd = open(path, O_RDONLY);
    struct stat status;
    if (fd < 0 || fstat(fd, &status) != 0 || status.st_size < 100) {
        fprintf(stderr, "screen-watch: cannot read %s\n", path);
        return 0;
    }
    source->file = mmap(NULL, (size_t)status.st_size, PROT_READ, MAP_SHARED, fd, 0);
    if (source->file == MAP_FAILED) {
        fprintf(stderr, "screen-watch: cannot map %s\n", path);
        return 0;
    }
    uint32_t field[25];
    memcpy(field, source->file, sizeof(field));
    for (size_t i = 0; i < 25; ++i)
        field[i] = ntohl(field[i]);
    const uint64_t start = (uint64_t)field[0] + (uint64_t)field[19] * 12;
    const uint64_t stride = field[12];
    if (field[11] != 32 || field[4] == 0 || stride < (uint64_t)field[4] * 4 ||
        start + stride * field[5] > (uint64_t)status.st_size) {
        fprintf(stderr, "screen-watch: %s is no 32-bit framebuffer file\n", path);
        return 0;
    }
    source->picture.width = (int)field[4];
    source->picture.height = (int)field[5];
    source->picture.stride = (size_t)stride;
    // Copied before it is hashed or saved, so both see one picture.
    source->copy = malloc(source->picture.stride * source->picture.height);
    source->picture.pixels = source->copy;
    source->file += start;
    return source->copy != NULL;
}

static int TakePicture(struct Source* source)
{
    if (source->file) {
        memcpy(source->copy, source->file, source->picture.stride * source->picture.height);
        return 1;
    }
    return XShmGetImage(source->display, DefaultRootWindow(source->display), source->image, 0, 0, AllPlanes);
}

// Saves the picture as FOLDER/SECONDS.NANOSECONDS.ppm.
static void SavePicture(const struct Picture* picture, const char* folder, const struct timespec* taken)
{
    char path[4096];
    snprintf(path, sizeof(path), "%s/%lld.%09ld.ppm", folder, (long long)taken->tv_sec, taken->tv_nsec);
    FILE* file = fopen(path, "wb");
    if (!file)
        return;
    fprintf(file, "P6\n%d %d\n255\n", picture->width, picture->height);
    for (int y = 0; y < picture->height; ++y) {
        const uint8_t* row = picture->pixels + picture->stride * y;
        for (int x = 0; x < picture->width; ++x) {
            const uint8_t rgb[3] = {row[x * 4 + 2], row[x * 4 + 1], row[x * 4]};
            fwrite(rgb, 1, 3, file);
        }
    }
    fclose(file);
}

int main(int argc, char** argv)
{
    const long interval = argc >= 2 && argc <= 4 ? strtol(argv[1], NULL, 10) : 0;
    if (interval <= 0) {
        fprintf(stderr, "usage: screen-watch INTERVAL_MS [FRAMEBUFFER_FILE [FOLDER]]\n");
        return 2;
    }
    struct Source source;
    memset(&source, 0, sizeof(source));
    const int fromFile = argc >= 3 && strcmp(argv[2], "-") != 0;
    if (!(fromFile ? OpenFileSource(&source, argv[2]) : OpenDisplaySource(&source)))
        return 1;
    const char* folder = argc == 4 ? argv[3] : NULL;
    uint64_t previous = 0;
    int first = 1;
    struct timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (;;) {
        struct timespec taken;
        clock_gettime(CLOCK_REALTIME, &taken);
        if (TakePicture(&source)) {
            const uint64_t hash = Hash(&source.picture);
            if (first || hash != previous) {
                printf("%lld.%09ld %016llx\n", (long long)taken.tv_sec, taken.tv_nsec, (unsigned long long)hash);
                fflush(stdout);
                if (folder)
                    SavePicture(&source.picture, folder, &taken);
            }
            previous = hash;
            first = 0;
        }
        next.tv_nsec += interval * 1000000L;
        next.tv_sec += next.tv_nsec / 1000000000L;
        next.tv_nsec %= 1000000000L;
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, NULL);
    }
}
