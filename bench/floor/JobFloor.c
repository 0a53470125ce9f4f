/* The job's own floor for a batch: what any converter of 24-bit bitmaps
 * into icons of SIZE x SIZE must do, and nothing more. For each bitmap:
 * read its headers, its bottom-left pixel (the transparent colour) and the
 * rows the icon samples (one read each), build the icon from those rows
 * (32-bit colour, that colour transparent with its AND mask: the bytes
 * korvanix-convert writes), and write it to a temporary in the output
 * folder. Then one sync (an fsync of the icon when there is one, else a
 * syncfs), a rename of each temporary onto the bitmap's name with the
 * extension ".ico", and one fsync of the folder. No checks beyond what the
 * calls report.
 *
 *   bench-job-floor OUT_FOLDER SIZE BITMAP...
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kHeaderBytes = 54, kIconHeaderBytes = 6 + 16 + 40 };

static void Fail(const char* what) {
    perror(what);
    exit(1);
}

static uint32_t Get32(const unsigned char* at) {
    return (uint32_t)at[0] | (uint32_t)at[1] << 8 | (uint32_t)at[2] << 16 | (uint32_t)at[3] << 24;
}

static void Put16(unsigned char* at, uint32_t value) {
    at[0] = (unsigned char)value;
    at[1] = (unsigned char)(value >> 8);
}

static void Put32(unsigned char* at, uint32_t value) {
    Put16(at, value);
    Put16(at + 2, value >> 16);
}

/* The icon file's headers: one image of size x size, 32 bits per pixel. */
static void PutIconHeaders(unsigned char* icon, int size, size_t imageBytes) {
    memset(icon, 0, kIconHeaderBytes);
    Put16(icon + 2, 1);
    Put16(icon + 4, 1);
    icon[6] = icon[7] = (unsigned char)size;
    Put16(icon + 8, 32); /* the colour field holds the depth; planes and bit count 0 */
    Put32(icon + 14, (uint32_t)imageBytes);
    Put32(icon + 18, 6 + 16);
    unsigned char* info = icon + 22;
    Put32(info, 40);
    Put32(info + 4, (uint32_t)size);
    Put32(info + 8, (uint32_t)size * 2);
    Put16(info + 12, 1);
    Put16(info + 14, 32);
    Put32(info + 20, (uint32_t)size * (uint32_t)size * 4);
}

/* The source index that a destination index samples: the centre's. */
static int Sample(int i, int sourceExtent, int destinationExtent) {
    return (int)(((2 * (int64_t)i + 1) * sourceExtent) / (2 * (int64_t)destinationExtent));
}

/* Reads the sampled rows of one bottom-up 24-bit bitmap into the icon's
 * colour image and mask (both bottom row first, as the bitmap). */
static void BuildIcon(const char* path, int size, unsigned char* icon, unsigned char* row) {
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    unsigned char header[kHeaderBytes];
    if (file < 0 || pread(file, header, sizeof header, 0) != (ssize_t)sizeof header)
        Fail(path);
    const int width = (int)Get32(header + 18), height = (int)Get32(header + 22);
    const size_t rowBytes = ((size_t)width * 24 + 31) / 32 * 4;
    unsigned char* colors = icon + kIconHeaderBytes;
    unsigned char* mask = colors + (size_t)size * size * 4;
    const size_t maskRow = ((size_t)size + 31) / 32 * 4;
    memset(mask, 0, maskRow * (size_t)size);
    unsigned char corner[3];
    if (pread(file, corner, sizeof corner, Get32(header + 10)) != (ssize_t)sizeof corner)
        Fail(path);
    const uint32_t transparent = (uint32_t)corner[0] | (uint32_t)corner[1] << 8 | (uint32_t)corner[2] << 16;
    for (int y = 0; y < size; ++y) {
        /* Sampled from the top, as the picture shows: row y from the bottom. */
        const int sourceRow = height - 1 - Sample(size - 1 - y, height, size);
        const off_t at = Get32(header + 10) + (off_t)sourceRow * (off_t)rowBytes;
        if (pread(file, row, rowBytes, at) != (ssize_t)rowBytes)
            Fail(path);
        unsigned char* out = colors + (size_t)y * size * 4;
        for (int x = 0; x < size; ++x) {
            const unsigned char* pixel = row + (size_t)Sample(x, width, size) * 3;
            const uint32_t color = (uint32_t)pixel[0] | (uint32_t)pixel[1] << 8 | (uint32_t)pixel[2] << 16;
            const int clear = color == transparent;
            out[4 * x] = clear ? 0 : pixel[0];
            out[4 * x + 1] = clear ? 0 : pixel[1];
            out[4 * x + 2] = clear ? 0 : pixel[2];
            out[4 * x + 3] = clear ? 0 : 0xFF;
            if (clear)
                mask[(size_t)y * maskRow + (size_t)x / 8] |= (unsigned char)(0x80 >> (x % 8));
        }
    }
    close(file);
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: %s OUT_FOLDER SIZE BITMAP...\n", argv[0]);
        return 2;
    }
    const char* folder = argv[1];
    const int size = atoi(argv[2]);
    const size_t imageBytes = 40 + (size_t)size * size * 4 + ((size_t)size + 31) / 32 * 4 * (size_t)size;
    const size_t iconBytes = 6 + 16 + imageBytes;
    unsigned char* icon = malloc(iconBytes);
    unsigned char* row = malloc(1 << 20);
    char temporary[4096], name[4096];
    if (icon == NULL || row == NULL)
        Fail("malloc");
    PutIconHeaders(icon, size, imageBytes);
    for (int i = 3; i < argc; ++i) {
        BuildIcon(argv[i], size, icon, row);
        snprintf(temporary, sizeof temporary, "%s/.job-floor-%d.tmp", folder, i);
        const int file = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file < 0 || write(file, icon, iconBytes) != (ssize_t)iconBytes || (argc == 4 && fsync(file) != 0) ||
            close(file) != 0)
            Fail(temporary);
    }
    const int folderDescriptor = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor < 0 || (argc > 4 && syncfs(folderDescriptor) != 0))
        Fail(folder);
    for (int i = 3; i < argc; ++i) {
        const char* base = strrchr(argv[i], '/') ? strrchr(argv[i], '/') + 1 : argv[i];
        const char* dot = strrchr(base, '.');
        const int stem = dot ? (int)(dot - base) : (int)strlen(base);
        snprintf(temporary, sizeof temporary, "%s/.job-floor-%d.tmp", folder, i);
        snprintf(name, sizeof name, "%s/%.*s.ico", folder, stem, base);
        if (rename(temporary, name) != 0)
            Fail(name);
    }
    if (fsync(folderDescriptor) != 0)
        Fail(folder);
    return 0;
}
