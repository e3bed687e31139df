// DES bit engine: one block at a time, the 16 subkeys derived from the key for
// every block by walking the FIPS 46-3 permutation tables bit by bit. Slow but
// plainly traceable to the standard; the single DES buffer types use it.
#ifndef QRN_DES_BITS_H
#define QRN_DES_BITS_H

#include <cstdint>

namespace qrn {

// Enciphers (direction 0) or deciphers (any other direction) the 8-byte block
// input under the 8-byte key into output. input and output may be the same
// buffer. The parity bits of the key take no part.
void des_block_bits(int direction, const uint8_t* input, const uint8_t* key, uint8_t* output);

}  // namespace qrn

#endif
