/* The least a full-screen program can do for a key: read it from the
   terminal in raw mode and answer with one write of 37 bytes (the size of a
   typed key's frame). bench/versus_nano.py times it beside the painter and
   nano, so the distance of their first byte from this one is the part that
   is their own. Ctrl-X ends it. */
#include <termios.h>
#include <unistd.h>

int main(void) {
    static const char frame[] = "x\033[25;63H\033[34;47m12\033[73Gx\033[1;22H\033[37m";
    struct termios saved, raw;
    char key[64];
    if (tcgetattr(0, &saved) != 0) return 1;
    raw = saved;
    cfmakeraw(&raw);
    tcsetattr(0, TCSANOW, &raw);
    (void)!write(1, "floor ready\r\n", 13);
    for (;;) {
        ssize_t n = read(0, key, sizeof key);
        if (n <= 0 || key[0] == 0x18) break;
        (void)!write(1, frame, sizeof frame - 1);
    }
    tcsetattr(0, TCSANOW, &saved);
    return 0;
}
