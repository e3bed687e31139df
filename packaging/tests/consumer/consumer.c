/* A caller of the installed qrnsecurity: writes a protected file and reads it back.
 * Usage: consumer <file> */
#include <qrnsecurity/qrnsecurity.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

/* The access code for the number n (0 to 9999) on today's local date: n's four digits,
 * a check digit of n and a check digit of the date. */
static void access_code(int n, char code[QRNSEC_ACCESS_CODE_LENGTH + 1]) {
    time_t now = time(NULL);
    struct tm today = *localtime(&now);
    int i, rest = n;
    for (i = 3; i >= 0; --i, rest /= 10) code[i] = (char)('0' + rest % 10);
    code[4] = (char)('0' + ((n / 100) ^ (n % 100)) % 10);
    code[5] = (char)('0' + ((today.tm_wday + 1) ^ today.tm_mday) % 10);
    code[6] = '\0';
}

int main(int argc, char** argv) {
    static const char text[] = "Provider=SQLOLEDB;Data Source=db01;Initial Catalog=plm";
    unsigned char data[sizeof text];
    unsigned char back[sizeof text];
    char code[QRNSEC_ACCESS_CODE_LENGTH + 1];
    int32_t length = (int32_t)strlen(text);
    int32_t written, read;

    if (argc != 2) {
        fprintf(stderr, "usage: consumer <file>\n");
        return 2;
    }
    memcpy(data, text, sizeof text);
    access_code(4711, code);
    written = set_buff_file(argv[1], data, length, code);
    if (written != length) {
        fprintf(stderr, "set_buff_file returned %d\n", (int)written);
        return 1;
    }
    access_code(815, code);
    read = get_buff_file(argv[1], back, (int32_t)sizeof back, code);
    if (read != length || memcmp(back, text, (size_t)length) != 0) {
        fprintf(stderr, "get_buff_file returned %d\n", (int)read);
        return 1;
    }
    printf("round trip of %d bytes through %s\n", (int)read, argv[1]);
    return 0;
}
