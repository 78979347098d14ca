// The executable: the program on the terminal front-end.
#include "editor/editor.h"
#include "machine/terminal.h"

int main() {
    terminal_start();
    program_main();
}
