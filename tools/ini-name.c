/* Reads the name= key of a war2.ini as Windows itself reads it (GetPrivateProfileString) and
 * prints its bytes in hex, one line: the check that a Save writes what the game's own reader
 * sees. Built with MinGW-w64 and run under Wine by tools/check-windows-zip.sh.
 * Usage: ini-name.exe <war2.ini> <section> */
#include <stdio.h>
#include <windows.h>

int main(int argc, char **argv)
{
    char value[256];
    DWORD length, i;
    if (argc != 3) {
        fprintf(stderr, "usage: ini-name <war2.ini> <section>\n");
        return 2;
    }
    length = GetPrivateProfileStringA(argv[2], "name", "", value, sizeof value, argv[1]);
    for (i = 0; i < length; ++i)
        printf("%02x", (unsigned char)value[i]);
    printf("\n");
    return length ? 0 : 1;
}
