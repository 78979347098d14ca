#include "machine/dosio.h"

#include <cstdio>

struct DosFile {
    FILE* stream = nullptr;
};

DosFile* dos_fopen(const char*, const char*) { return nullptr; }
int dos_fputs(const char*, DosFile*) { return EOF; }
char* dos_fgets(char*, int, DosFile*) { return nullptr; }
int dos_fclose(DosFile*) { return EOF; }
int dos_access(const char*, int) { return -1; }
const char* dos_error() { return "not available"; }

DosFile* dos_printer() {
    static DosFile printer;
    return &printer;
}
int dos_printer_flush() { return EOF; }
