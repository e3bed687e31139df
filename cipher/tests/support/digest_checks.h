// The checks that every message digest engine must pass, given a way to feed it.
#ifndef QRN_TEST_DIGEST_CHECKS_H
#define QRN_TEST_DIGEST_CHECKS_H

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "support/bytes.h"

namespace qrn::test {

using Pieces = std::vector<std::span<const std::uint8_t>>;

// The digest of the pieces' concatenation, fed to a fresh engine one update
// per piece.
using DigestOfPieces = std::function<Bytes(const Pieces&)>;

// A fresh Digest fed one update per piece, then `finish`ed.
template <typename Digest>
DigestOfPieces feedingEachPiece(Bytes (*finish)(Digest&)) {
    return [finish](const Pieces& pieces) {
        Digest digest;
        for (const auto piece : pieces) {
            digest.update(piece.data(), static_cast<std::uint32_t>(piece.size()));
        }
        return finish(digest);
    };
}

// Every answer of a known-answer file (at least `minimum` of them), the message
// fed at once and byte by byte. The file's records are <repeat> <message>
// <digest>: the message, "-" when empty, fed <repeat> times.
void expectPublishedDigests(const std::string& file, std::size_t minimum,
                            const DigestOfPieces& digestOf);

}  // namespace qrn::test

#endif
