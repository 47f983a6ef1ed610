/* Reads the name= key of a war2.ini as Windows itself reads it (GetPrivateProfileString) and
 * prints its characters' codes in hex, one line: the check that a Save writes what the game's own
 * reader sees. The file's path may hold any letter, so the wide functions take it; the file's
 * own bytes are read in the system's code page, which keeps the codes below 128 as they are.
 * Built with MinGW-w64 and run under Wine by tools/check-windows-zip.sh.
 * Usage: ini-name.exe <war2.ini> <section> */
#include <stdio.h>
#include <windows.h>

#include <shellapi.h>

int main(void)
{
    wchar_t value[256];
    DWORD length, i;
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 3) {
        fprintf(stderr, "usage: ini-name <war2.ini> <section>\n");
        return 2;
    }
    length = GetPrivateProfileStringW(argv[2], L"name", L"", value, 256, argv[1]);
    for (i = 0; i < length; ++i)
        printf(value[i] < 0x100 ? "%02x" : "%04x", (unsigned)value[i]);
    printf("\n");
    return length ? 0 : 1;
}
