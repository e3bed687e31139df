/* Public C interface of the qrncrypto library. */
#ifndef QRNCRYPTO_H
#define QRNCRYPTO_H

#include <stdint.h>

#ifdef __cplusplus
#define QRNCRYPTO_API extern "C" __attribute__((visibility("default")))
#else
#define QRNCRYPTO_API __attribute__((visibility("default")))
#endif

/* The byte that pads short key texts and fills the initial AES chain block.
 * Data enciphered with a padded key, or with the AES buffer types, is only
 * exchangeable with a peer that uses the same value. */
#define QRN_FILLER_BYTE 0x2A /* '*' */

/* AES-128 in ECB over 16-byte blocks, in place. A length that is not a multiple
 * of 16 is covered by one last block that overlaps the one before it, so the
 * cipher text is exactly as long as the plain text. The first 16 bytes of key
 * are the AES key. Returns 0, or -1 (buffer untouched) for a length below 16 or
 * a null pointer. */
QRNCRYPTO_API int32_t AES_encrypt_data(unsigned char* data, uint32_t length, const unsigned char* key);
QRNCRYPTO_API int32_t AES_decrypt_data(unsigned char* data, uint32_t length, const unsigned char* key);

#endif
