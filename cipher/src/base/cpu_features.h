// Which instruction-set extensions the engines may use. Decided once, at first
// use, from the processor's own report: a loader-time resolver would run before
// a sanitizer's runtime is ready. Tests switch the accelerated paths off to run
// the portable engines on the same machine.
#ifndef QRN_CPU_FEATURES_H
#define QRN_CPU_FEATURES_H

namespace qrn::cpu {

struct Features {
    bool ssse3 = false;
    bool sse41 = false;
    bool aesni = false;
    bool avx2 = false;
    bool vaes = false;  // VAES on 512-bit registers, with AVX-512F usable
    bool sha = false;   // SHA-1 and SHA-256 extensions
};

// What the processor and the operating system offer.
const Features& detected();

// What the engines use now: the detected set, or nothing while portable-only
// mode is on. Cheap enough to ask once per call.
Features active();

// Test switch: true makes every engine take its portable path.
void setPortableOnly(bool on);

// Test switch: the features set in `off` are left out of active(), so a test
// can run a lower tier (AES-NI without VAES, say) on a machine that has more.
// Features{} offers everything detected again.
void withhold(const Features& off);

}  // namespace qrn::cpu

#endif
