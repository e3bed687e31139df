/* Public C interface of the qrncrypto library. */
#ifndef QRNCRYPTO_H
#define QRNCRYPTO_H

#include <stdint.h>

/* The Windows DLL exports through the declarations it is built with; callers
 * link through its import library and need no decoration of their own. */
#if defined(_WIN32)
#if defined(QRNCRYPTO_BUILD)
#define QRNCRYPTO_EXPORT __declspec(dllexport)
#else
#define QRNCRYPTO_EXPORT
#endif
#else
#define QRNCRYPTO_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#define QRNCRYPTO_API extern "C" QRNCRYPTO_EXPORT
#else
#define QRNCRYPTO_API QRNCRYPTO_EXPORT
#endif

/* The byte that pads short key texts and fills the initial AES chain block.
 * Data enciphered with a padded key, or with the AES buffer types, is only
 * exchangeable with a peer that uses the same value. */
#define QRN_FILLER_BYTE 0x2A /* '*' */

#define QRN_AES_OK 0
#define QRN_AES_REFUSED (-1)

/* AES-128 in ECB over 16-byte blocks, in place. A length that is not a multiple
 * of 16 is covered by one last block that overlaps the one before it, so the
 * cipher text is exactly as long as the plain text. The first 16 bytes of key
 * are the AES key. Returns 0, or -1 (buffer untouched) for a length below 16 or
 * a null pointer. */
QRNCRYPTO_API int32_t AES_encrypt_data(unsigned char* data, uint32_t length,
                                       const unsigned char* key);
QRNCRYPTO_API int32_t AES_decrypt_data(unsigned char* data, uint32_t length,
                                       const unsigned char* key);

/* Buffer cipher for outside callers: DES, triple DES, AES-128 CBC and IDEA over a
 * byte buffer, chosen by a cipher type:
 *   0 DES encrypt, 1 DES decrypt (unit 8, every block by itself)
 *   2 triple DES decrypt, 3 triple DES encrypt (unit 8, every block by itself)
 *   4 AES-128 CBC decrypt, 5 AES-128 CBC encrypt (unit 16, chain of filler bytes)
 *   6 IDEA decrypt, 7 IDEA encrypt (unit 16, every 8-byte block by itself)
 *   8 and above: not provided.
 * The input is padded with zero bytes to a multiple of the unit, and a key text
 * shorter than a multiple of the unit is padded with QRN_FILLER_BYTE. */
#define QRN_DES_ENCRYPT 0
#define QRN_DES_DECRYPT 1
#define QRN_DES3_DECRYPT 2
#define QRN_DES3_ENCRYPT 3
#define QRN_AES_CBC_DECRYPT 4
#define QRN_AES_CBC_ENCRYPT 5
#define QRN_IDEA_DECRYPT 6
#define QRN_IDEA_ENCRYPT 7

#define QRN_BUFFER_OK 0
#define QRN_BUFFER_NO_ROOM 11       /* capacity below the padded length */
#define QRN_BUFFER_NO_MEMORY 14     /* no memory for a working copy */
#define QRN_BUFFER_UNSUPPORTED (-1) /* cipher type 8 or above, or a null argument */
#define QRN_BUFFER_NO_OUTPUT (-2)   /* the wrappers could not allocate the output */

/* Processes *input_length bytes of input into output (which may be the input
 * buffer) and writes the status into *status. On success the output receives the
 * padded length in bytes, with no terminator, and *output_length is set to that
 * length (for type 2: the bytes before the first zero byte). On any other status
 * output and *output_length are left as they were.
 * key is a zero-terminated key text in a writable buffer; with password type 1
 * it is hex-decoded in place, before any check, and stays so, and a text of unit
 * (8 or 16) characters or more is cut by a zero byte at position unit. The
 * triple DES types take K1 from the buffer's first 8 bytes as they stand, and an
 * empty key text keys the other types with the buffer's first unit bytes, so
 * those two cases need a buffer of at least unit bytes. */
QRNCRYPTO_API void des_encrypt_bit_field(const unsigned char* input, const uint16_t* input_length,
                                         unsigned char* output, const uint16_t* output_capacity,
                                         uint16_t* output_length, char* key,
                                         const uint16_t* cipher_type, int16_t* status);

/* Allocate the output with malloc (the caller frees it, also after a failed
 * status), sized for a capacity of twice the input's length up to its first zero
 * byte, plus one zero byte, and run the buffer cipher. A cipher type outside 0 to
 * 12 becomes 5 (CriptografarBuffer) or 4 (DecriptografarBuffer). Return the
 * buffer cipher's status; -2 (output slot null) when the output cannot be
 * allocated; 0 with nothing done when input, key, output or output_length is
 * null. */
QRNCRYPTO_API int32_t CriptografarBuffer(const unsigned char* input, int32_t input_length,
                                         char* key, unsigned char** output, uint16_t* output_length,
                                         int32_t cipher_type);
QRNCRYPTO_API int32_t DecriptografarBuffer(const unsigned char* input, int32_t input_length,
                                           char* key, unsigned char** output,
                                           uint16_t* output_length, int32_t cipher_type);

/* Password type 1 (the default): keys are hexadecimal text, decoded in place.
 * Password type 2: keys are used as given. Returns 1 when type is 1 or 2, else 0
 * with nothing changed.
 *
 * Threads. The password type is one setting for the whole process: 1 when the
 * library is loaded, changed only by SetPassWdType (a new thread does not
 * reset it). Setting and reading it is free of data races, but it is not a
 * lock. des_encrypt_bit_field and its two wrappers read it once, at the start
 * of each call, and use that value for the whole call, so no call mixes the
 * two types. A call that starts on another thread while the type changes may
 * see the old or the new type, and the change orders no other memory. Callers
 * whose threads want different types must keep the change and their call
 * together under a lock of their own, or keep one type for the process. */
#define QRN_PASSWD_HEX 1
#define QRN_PASSWD_PLAIN 2
QRNCRYPTO_API int32_t SetPassWdType(int32_t type);

/* Two characters per byte, high nibble first, no terminator written. Decoding
 * returns null for an odd-length or null text and may work in place; digits and
 * upper-case A-F decode to their value, other characters by the same arithmetic
 * unchecked. Encoding writes bytes 0x80-0xFF as signed digits (characters '(' to
 * '0'), which decoding turns back into the same byte. */
QRNCRYPTO_API char* ConvertHexa2Char(char* destination, const char* text);
QRNCRYPTO_API char* ConvertChar2Hexa(char* destination, const char* text);

#endif
