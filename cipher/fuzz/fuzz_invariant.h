// The fuzz targets' invariant check: a broken invariant stops the run with a
// message, and libFuzzer keeps the input that broke it.
#ifndef QRN_FUZZ_INVARIANT_H
#define QRN_FUZZ_INVARIANT_H

#include <cstdio>
#include <cstdlib>

namespace qrn::fuzz {

inline void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

}  // namespace qrn::fuzz

#endif
