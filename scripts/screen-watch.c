// The screen watcher of scripts/bench-view-peers: takes a picture of the
// whole X screen every INTERVAL milliseconds and prints the wall-clock time
// and a hash of the picture each time it changed, the first picture
// included. The pictures come through shared memory, a millisecond each,
// where xwd's take 150, which made a picture every 100 ms one every 250.
// With FOLDER, each changed picture is also written there, every second
// pixel of every second row as 32-bit words, named by its time
// ("SECONDS.NANOSECONDS"), for scripts/blend-sharp.c to read.
// Runs until it is killed or the display goes.
// Usage: screen-watch INTERVAL_MS [FOLDER]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

// A window that comes or goes while the picture is taken is no reason to stop.
static int IgnoreError(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0;
}

static uint64_t Hash(const XImage* image)
{
    uint64_t hash = 1469598103934665603ull;
    const size_t words = (size_t)image->bytes_per_line * image->height / sizeof(uint64_t);
    const uint64_t* data = (const uint64_t*)image->data;
    for (size_t i = 0; i < words; ++i)
        hash = (hash ^ data[i]) * 1099511628211ull;
    return hash;
}

// Every second pixel of every second row, as scripts/blend-sharp.c reads it.
static void WriteSampled(const XImage* image, const char* folder, const struct timespec* taken)
{
    char path[4096];
    snprintf(path, sizeof path, "%s/%lld.%09ld", folder, (long long)taken->tv_sec, taken->tv_nsec);
    const size_t width = (size_t)(image->width + 1) / 2;
    uint32_t* line = malloc(width * sizeof *line);
    FILE* file = fopen(path, "wb");
    if (line && file) {
        for (int y = 0; y < image->height; y += 2) {
            const uint32_t* row = (const uint32_t*)(image->data + (size_t)y * image->bytes_per_line);
            for (size_t x = 0; x < width; ++x)
                line[x] = row[2 * x];
            fwrite(line, sizeof *line, width, file);
        }
    }
    if (file)
        fclose(file);
    free(line);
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

int main(int argc, char** argv)
{
    const long interval = argc == 2 || argc == 3 ? strtol(argv[1], NULL, 10) : 0;
    const char* folder = argc == 3 ? argv[2] : NULL;
    if (interval <= 0) {
        fprintf(stderr, "usage: screen-watch INTERVAL_MS [FOLDER]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display || !XShmQueryExtension(display)) {
        fprintf(stderr, "screen-watch: no display with shared-memory pictures\n");
        return 1;
    }
    XSetErrorHandler(IgnoreError);
    XShmSegmentInfo segment;
    XImage* image = SharedImage(display, &segment);
    if (!image) {
        fprintf(stderr, "screen-watch: no shared memory for the picture\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    uint64_t previous = 0;
    int first = 1;
    struct timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (;;) {
        struct timespec taken;
        clock_gettime(CLOCK_REALTIME, &taken);
        if (XShmGetImage(display, root, image, 0, 0, AllPlanes)) {
            const uint64_t hash = Hash(image);
            if (first || hash != previous) {
                if (folder)
                    WriteSampled(image, folder, &taken);
                printf("%lld.%09ld %016llx\n", (long long)taken.tv_sec, taken.tv_nsec, (unsigned long long)hash);
                fflush(stdout);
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
