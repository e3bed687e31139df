/* Public C interface of the qrnsecurity library: the protected configuration
 * file, the random key maker and the scatter envelope.
 *
 * Every buffer belongs to the caller. Failures are reported only through the
 * result; the library never prints and never lets a C++ exception escape. */
#ifndef QRNSECURITY_H
#define QRNSECURITY_H

#include <stdint.h>

/* The Windows DLL exports through the declarations it is built with; callers
 * link through its import library and need no decoration of their own. */
#if defined(_WIN32)
#if defined(QRNSECURITY_BUILD)
#define QRNSECURITY_EXPORT __declspec(dllexport)
#else
#define QRNSECURITY_EXPORT
#endif
#else
#define QRNSECURITY_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#define QRNSECURITY_API extern "C" QRNSECURITY_EXPORT
#else
#define QRNSECURITY_API QRNSECURITY_EXPORT
#endif

/* Calling convention of the entry points for callers that bind by name (_VB):
 * on Windows the standard one (__stdcall: the called function removes its
 * arguments, which 32-bit callers of such names require; 64-bit Windows has
 * one convention only); elsewhere the platform's default. Every other entry
 * point keeps the C convention. */
#ifndef QRN_CALL
#if defined(_WIN32)
#define QRN_CALL __stdcall
#else
#define QRN_CALL
#endif
#endif

/* Calling convention of the entry points for callers that bind by name (_VB);
 * the platform's default unless a build for such callers sets another. */
#ifndef QRN_CALL
#define QRN_CALL
#endif

/* Result codes. A successful file operation returns the text length instead. */
enum qrnsecurity_result {
    QRNSEC_OK = 0,
    /* write: access code refused, or text shorter than QRNSEC_MIN_TEXT;
     * other calls: a null pointer, a zero length or an unknown type/mode */
    QRNSEC_REFUSED = -1,
    QRNSEC_OUT_OF_MEMORY = -2,
    /* read: access code refused, or the cipher text does not decrypt */
    QRNSEC_READ_REFUSED = -3,
    /* the file cannot be opened, created, written or replaced, or it is not a
     * protected file (wrong magic, no room for a key, trailer does not fit) */
    QRNSEC_FILE_ERROR = -4,
    /* the envelope cannot be built or its trailer does not fit; a write of a
     * text longer than QRNSEC_MAX_TEXT */
    QRNSEC_BAD_ENVELOPE = -5,
    /* read: the plain text is longer than the caller's capacity (nothing written) */
    QRNSEC_CAPACITY = -6,
    /* make_crypt_key: buffer shorter than the key type needs; write: no key */
    QRNSEC_KEY_FAILED = 10,
    /* make_crypt_key: null buffer */
    QRNSEC_NULL_BUFFER = 13
};

/* Shortest and longest plain text set_buff_file writes; longer texts do not
 * fit the trailer for every key character. */
#define QRNSEC_MIN_TEXT 16
#define QRNSEC_MAX_TEXT 4975

/* Length of the access code and of a decrypt_field_VB key envelope.
 * The access code is six digit characters: four chosen by the caller (a number
 * n from 0 to 9999, with leading zeros), then ((n / 100) ^ (n % 100)) % 10, then
 * (w ^ d) % 10 for today's local date, w the weekday from 1 (Sunday) to 7
 * (Saturday) and d the day of the month. */
#define QRNSEC_ACCESS_CODE_LENGTH 6
#define QRNSEC_KEY_ENVELOPE_LENGTH 128

/* ---- Protected file ------------------------------------------------------
 * File layout for L plain bytes: "ABAFA", then a scatter envelope of
 * 4 * (32 + 2L) bytes holding a 32-character key text and the AES cipher text
 * as upper-case hexadecimal; 133 + 8L bytes in all.
 *
 * set_buff_file replaces data with its cipher text on success and leaves it
 * unchanged on every failure. Returns length on success.
 *
 * What it writes: path names a regular file that the caller could open for
 * writing with its own ids, or a name that does not exist yet. A symbolic link
 * is followed to the file it names, which is replaced, or created when the
 * link dangles; the link stays a link. Refused with QRNSEC_FILE_ERROR before
 * anything is written: a file the caller may not write (a read-only file of
 * its own, another user's file), anything but a regular file, a link loop, a
 * missing folder, and another user's link in a shared (sticky,
 * world-writable) folder, which the kernel would not follow either.
 *
 * How it writes, and what each outcome leaves behind:
 * - Replacement, the usual path. The whole new file is written to a temporary
 *   file beside the target, flushed to disk, given the target's permission
 *   bits (and its owner and group where the caller may set them; otherwise it
 *   becomes the caller's, without set-id bits; a new file gets 0666 less the
 *   umask), its access control list and its other extended attributes (user
 *   attributes; security labels where the caller may set them, otherwise the
 *   new file keeps the label the system gave it; a target without an ACL
 *   gains none from the folder's default ACL) and renamed over the target.
 *   An attribute that the caller may not read (on a file it may write but not
 *   read) or may not set, other than a label, fails the save. Refused or
 *   failed (any negative result, a full disk or quota included): the target
 *   exactly as it was and no temporary file. Killed at any moment: the target
 *   old or new, complete.
 *   The temporary file has no name where the file system allows it (O_TMPFILE)
 *   and is named ".<name>.qrnsecurity-tmp" only just before the rename;
 *   elsewhere it carries that name for the whole save. So kills leave at most
 *   one such file per target, which the next save takes over or removes.
 *   Saves of one file at the same time take turns and each completes.
 * - In place, only where the folder refuses new files (no write permission on
 *   the folder; or a shared sticky folder that lets the caller write, but not
 *   replace, another user's file). The target itself is rewritten, so it
 *   keeps its owner, mode, ACL and extended attributes as they are: its new
 *   size is reserved first, so a full disk refuses with the old content
 *   whole. This one path cannot survive a kill, a power cut or an I/O error
 *   during the write, any of which can leave the file torn.
 * Once the new file has taken the target's place the call succeeds: no step
 * after that can fail.
 *
 * get_buff_file places the L plain bytes (no terminator) in data and returns L;
 * data is written only on success and never beyond capacity. */
QRNSECURITY_API int32_t set_buff_file(const char* path, unsigned char* data, int32_t length,
                                      const char* code);
QRNSECURITY_API int32_t get_buff_file(const char* path, unsigned char* data, int32_t capacity,
                                      const char* code);

/* The same for callers that bind by name at run time (the editor, via QLibrary):
 *   int16_t set_buff_file_VB(const char* path, char* text, int16_t length, const char* code);
 *   int16_t get_buff_file_VB(const char* path, char* text, int16_t capacity, const char* code);
 * path: zero-terminated file name (single-byte code page); text: the caller's
 * text buffer; length/capacity: its length in bytes as a signed 16-bit number;
 * code: the zero-terminated six-character access code. The 16-bit result is
 * the text length or one of the codes above. */
QRNSECURITY_API int16_t QRN_CALL set_buff_file_VB(const char* path, char* text, int16_t length,
                                                  const char* code);
QRNSECURITY_API int16_t QRN_CALL get_buff_file_VB(const char* path, char* text, int16_t capacity,
                                                  const char* code);
typedef int16_t(QRN_CALL* qrn_set_buff_file_VB_fn)(const char*, char*, int16_t, const char*);
typedef int16_t(QRN_CALL* qrn_get_buff_file_VB_fn)(const char*, char*, int16_t, const char*);

/* Forwarders to AES_encrypt_data / AES_decrypt_data of qrncrypto: AES-128 ECB in
 * place, the first 16 bytes of key as the key; 0, or -1 for a length below 16. */
QRNSECURITY_API int32_t aes_encrypt_data(unsigned char* data, uint32_t length,
                                         const unsigned char* key);
QRNSECURITY_API int32_t aes_decrypt_data(unsigned char* data, uint32_t length,
                                         const unsigned char* key);

/* ---- Random keys -----------------------------------------------------------
 * Writes a fresh random key as upper-case hexadecimal, no terminator. Types 0
 * and 2: 8 bytes (16 characters); 1 and 3: 24 bytes (48); 4 and 5: 16 bytes (32).
 * Returns 0, QRNSEC_NULL_BUFFER, QRNSEC_REFUSED (type above 5) or
 * QRNSEC_KEY_FAILED (length below the characters written); out is untouched on
 * failure. */
QRNSECURITY_API int32_t make_crypt_key(char* out, uint16_t length, uint32_t type);

/* ---- Scatter envelope ------------------------------------------------------
 * obfusc_data spreads the n source bytes over m bytes of random hexadecimal
 * characters at stride (m - 9) / n and ends them with a nine-character trailer
 * (first source byte, n and the stride, each XOR that byte, as "%c%04d%04d").
 * Refused with QRNSEC_REFUSED, dst untouched: a null pointer, a zero length,
 * m below 4n or below n + 9, a first source byte of 0x80 or more, or a trailer
 * number above 9999.
 *
 * deobfusc_data gathers the source back into dst (at most cap bytes, no
 * terminator). QRNSEC_REFUSED for a null pointer or zero length;
 * QRNSEC_BAD_ENVELOPE, dst untouched, for an envelope shorter than its trailer
 * or a trailer whose count is 0 or above cap, or whose stride is 0, above m or
 * places a source byte at or beyond the envelope's end. */
QRNSECURITY_API int32_t obfusc_data(const unsigned char* src, uint32_t n, unsigned char* dst,
                                    uint32_t m);
QRNSECURITY_API int32_t deobfusc_data(const unsigned char* env, uint32_t m, unsigned char* dst,
                                      uint32_t cap);

/* Decrypts one field: field is the zero-terminated hexadecimal cipher text,
 * keyEnvelope a QRNSEC_KEY_ENVELOPE_LENGTH-byte envelope holding the key text,
 * out must hold strlen(field) / 2 + 1 bytes and receives the zero-terminated
 * plain text. Returns the plain text's length up to its first zero byte,
 * QRNSEC_REFUSED (null pointer, fewer than 16 cipher bytes),
 * QRNSEC_BAD_ENVELOPE or QRNSEC_OUT_OF_MEMORY. A trailing odd hexadecimal
 * character is ignored. */
QRNSECURITY_API int32_t QRN_CALL decrypt_field_VB(const char* field, const char* keyEnvelope,
                                                  char* out);

#endif
