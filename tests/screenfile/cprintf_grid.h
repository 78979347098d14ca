/* The console output calls of the DOS C library, as the generated procedures
   use them. The format attribute lets the compiler check every format string. */
int cprintf(const char *format, ...) __attribute__((format(printf, 1, 2)));
void textattr(int newattr);
