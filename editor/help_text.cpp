// The rows of the F1 help screen.
#include "editor/editor.h"

// Code page 437; every row is padded with blanks to 80 characters.
const char help_text[20][81] = {
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD ",
    "F1  HELP            \xBA S-F1  DIRECTORY    \xBA ALT 1  \xC9      ALT 2  \xBB    ALT 3  \xBA   ",
    "F2  MARK DATA FIELD \xBA S-F2  PRINT SCREEN \xBA                                      ",
    "F3  LINE INSERT     \xBA S-F3  LINE DELETE  \xBA ALT 4  \xCD      ALT 5  \xCA    ALT 6  \xCB   ",
    "F4  CHAR DRAW       \xBA S-F4  LINE DRAW    \xBA                                      ",
    "F5  BOX DRAW        \xBA S-F5  BOX ERASE    \xBA ALT 7  \xB9      ALT 8  \xCC    ALT 9  \xC8   ",
    "F6  MOVE            \xBA S-F6  COPY         \xBA                                      ",
    "F7  K&R C SAVE      \xBA S-F7  EXPORT       \xBA ALT 0  \xBC      ALT -  \xCE    ALT =  \xDB   ",
    "F8  ASCII LOAD      \xBA S-F8  COPY OUT     \xBA DEL          BLANKS ONE CELL         ",
    "F9  ASCII SAVE      \xBA S-F9  FIELD LIST   \xBA CTRL-C       CLEARS SCREEN           ",
    "F10 EXIT NO SAVE    \xBA S-F10 START AGAIN  \xBA CTRL-Z UNDO  CTRL-Y REDO             ",
    "F12 PEN COLOUR      \xBA S-F12 COLOUR BLOCK \xBA                                      ",
    "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD ",
    "ALT number combinations can be used in LINE and CHAR DRAW and OVERTYPE.         ",
    "Type a character to get it: any of code page 437, arrows and \xB0\xB1\xB2 included.      ",
    "                                                                                ",
    "F1 will give somewhat context-sensitive help.                                   ",
    "CTRL-P OPENS THE MENU OF EVERY COMMAND: TYPE PART OF A NAME, ENTER RUNS IT.     ",
    "SAVE OPTIONS :   SAVE/ABORT   FILE NAME   PROCEDURE NAME                        ",
    "DRAWING FUNCTIONS: INITIATING KEY (OR ENTER) IS MARKING KEY  AND/OR  EXIT KEY   ",
};
