// An independent reader and writer of the protected file format, built on
// OpenSSL's AES, to check the store's files byte for byte from the outside.
#ifndef QRN_TEST_REFERENCE_FORMAT_H
#define QRN_TEST_REFERENCE_FORMAT_H

#include <optional>
#include <string>
#include <vector>

namespace qrn::test {

using Bytes = std::vector<unsigned char>;

// AES-128 ECB in place with the first 16 characters of keyText as the key; a
// length that is not a multiple of 16 ends with a block overlapping the one
// before it (encrypted last, so decrypted first).
void reference_encrypt(Bytes& data, const std::string& keyText);
void reference_decrypt(Bytes& data, const std::string& keyText);

struct DecodedFile {
    std::string keyText;
    Bytes plain;
};

// Decodes a file image: magic, trailer, stride-3 positions, key text and
// cipher text. Reports every deviation from the format as a test failure.
std::optional<DecodedFile> reference_read(const Bytes& file);

// Writes the file image for plain under keyText (32 hexadecimal characters).
Bytes reference_write(const Bytes& plain, const std::string& keyText);

// The file image of any source text: magic, stride-3 envelope, trailer.
Bytes reference_wrap(const std::string& source);

// Upper-case hexadecimal text of bytes.
std::string hex_text(const Bytes& bytes);

Bytes read_file(const std::string& path);
void write_file(const std::string& path, const Bytes& content);

}  // namespace qrn::test

#endif
