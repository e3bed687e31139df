// Shared by every file of qrncrypto_bench: the two OpenSSL modes the program
// runs in, and the table of "ours versus theirs" pairs that main() prints.
//
// OpenSSL reads its CPU capability mask (OPENSSL_ia32cap) once, when libcrypto is
// loaded, and libcrypto does not export the vector for changing it later. So
// main() runs every benchmark twice: first in this process with OpenSSL as it is
// ("native"), then in a child copy of the program started with OPENSSL_ia32cap set
// to kPortableCapabilities, which masks out AES-NI and the SHA extensions
// ("portable"). Both runs time our code too, so every ratio compares two
// measurements taken in the same process.
//
// A benchmark file needs only to register its pairs, by full benchmark name:
//
//   BENCHMARK(BM_Sha1Ours)->Arg(4096);
//   BENCHMARK(BM_Sha1Openssl)->Arg(4096);
//   QRN_BENCH_RATIO("SHA-1 4 KiB", "BM_Sha1Ours/4096", "BM_Sha1Openssl/4096");
//
// The ratio is our speed over theirs (their time / our time): above 1 we are
// faster. `theirs` may name several peers separated by kPeerSeparator
// ("BM_A/64|BM_B/64"); the ratio then compares with the fastest of them.
// openSslMode() tells a benchmark which of the two runs it is in.
#ifndef QRN_BENCH_OPENSSL_MODES_H
#define QRN_BENCH_OPENSSL_MODES_H

#include <string>
#include <utility>
#include <vector>

namespace qrn::bench {

enum class OpenSslMode { Native, Portable };

inline constexpr char kPeerSeparator = '|';

// ~bit 57 of the first word pair (AES-NI), ~bit 29 of the second (SHA extensions).
inline constexpr const char* kPortableCapabilities = "~0x200000000000000:~0x20000000";

OpenSslMode openSslMode();

struct RatioPair {
    std::string label;
    std::string ours;
    std::string theirs;
};

std::vector<RatioPair>& ratioPairs();

inline bool registerRatio(std::string label, std::string ours, std::string theirs) {
    ratioPairs().push_back({std::move(label), std::move(ours), std::move(theirs)});
    return true;
}

}  // namespace qrn::bench

#define QRN_BENCH_CONCAT_(a, b) a##b
#define QRN_BENCH_CONCAT(a, b) QRN_BENCH_CONCAT_(a, b)
#define QRN_BENCH_RATIO(label, ours, theirs)                                   \
    [[maybe_unused]] static const bool QRN_BENCH_CONCAT(qrnRatio_, __LINE__) = \
        ::qrn::bench::registerRatio(label, ours, theirs)

#endif
