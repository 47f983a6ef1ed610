/* How much ink a window's picture holds, to tell how heavy its letters are drawn: the dark
 * pixels (text, and the black of frames and bevels) of an X window dump (xwd -id <window>), and
 * the mean length of their runs along each row no longer than six pixels (the strokes of
 * letters; a bold stem is wider than a regular one). Built with the machine's C compiler and run
 * by tools/check-windows-zip.sh on the Windows program's windows and the Linux program's.
 * Usage: window-ink <dump.xwd>      prints "<width>x<height> <dark pixels> <mean run x 1000>" */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

static uint32_t word(const unsigned char *p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

int main(int argc, char **argv)
{
    unsigned char header[100];
    FILE *file;
    uint32_t headerSize, width, height, byteOrder, bitsPerPixel, bytesPerLine, colours;
    unsigned char *row;
    unsigned long dark = 0, runs = 0, runPixels = 0;
    uint32_t x, y;

    if (argc != 2) {
        fprintf(stderr, "usage: window-ink <dump.xwd>\n");
        return 2;
    }
    file = fopen(argv[1], "rb");
    if (!file || fread(header, 1, sizeof header, file) != sizeof header) {
        fprintf(stderr, "window-ink: cannot read %s\n", argv[1]);
        return 1;
    }
    headerSize = word(header);
    width = word(header + 16);
    height = word(header + 20);
    byteOrder = word(header + 28);
    bitsPerPixel = word(header + 44);
    bytesPerLine = word(header + 48);
    colours = word(header + 76);
    /* A true-colour picture of 24 or 32 bits a pixel, as an X server of 24 bits depth gives. */
    if (word(header + 8) != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32) ||
        bytesPerLine < width * (bitsPerPixel / 8) ||
        fseek(file, (long)(headerSize + colours * 12), SEEK_SET) != 0) {
        fprintf(stderr, "window-ink: %s is no true-colour window dump\n", argv[1]);
        return 1;
    }
    row = malloc(bytesPerLine);
    for (y = 0; y < height; ++y) {
        unsigned long run = 0;
        if (fread(row, 1, bytesPerLine, file) != bytesPerLine) {
            fprintf(stderr, "window-ink: %s ends early\n", argv[1]);
            return 1;
        }
        for (x = 0; x <= width; ++x) {
            int isDark = 0;
            if (x < width) {
                const unsigned char *p = row + x * (bitsPerPixel / 8);
                /* LSB first: blue, green, red; else the other way round. */
                const unsigned r = byteOrder == 0 ? p[2] : p[bitsPerPixel == 32 ? 1 : 0];
                const unsigned g = byteOrder == 0 ? p[1] : p[bitsPerPixel == 32 ? 2 : 1];
                const unsigned b = byteOrder == 0 ? p[0] : p[bitsPerPixel == 32 ? 3 : 2];
                /* Darker than the teal ground and the greys; blue, red and black text. */
                isDark = (r * 299 + g * 587 + b * 114) / 1000 < 64;
            }
            if (isDark) {
                ++dark;
                ++run;
            } else {
                if (run > 0 && run <= 6) {
                    ++runs;
                    runPixels += run;
                }
                run = 0;
            }
        }
    }
    printf("%ux%u %lu %lu\n", (unsigned)width, (unsigned)height, dark,
           runs ? runPixels * 1000 / runs : 0);
    free(row);
    fclose(file);
    return 0;
}
