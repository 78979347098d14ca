/* The console output call of the DOS C library, as the generated procedures
   use it. The format attribute lets the compiler check every format string. */
int cprintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
