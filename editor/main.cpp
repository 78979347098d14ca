#include "editor/editor.h"
#include "machine/terminal.h"

int main() {
    terminal_start();
    program_main();
}
