/*
 * Probes the processor once, on first call, with cpuid and xgetbv on x86 builds (or reports
 * nothing elsewhere) and keeps the result for detected(). active() copies that set and then
 * applies two atomic test switches: portable-only empties it, and a bitmask of withheld features
 * clears chosen entries. withhold() builds that bitmask from a Features value through the same
 * member-pointer list, so bit positions follow kEveryFeature's order.
 */
#include "base/cpu_features.h"

#include <atomic>
#include <iterator>

#if defined(QRN_X86_PATHS)
#include <cpuid.h>
#endif

namespace qrn::cpu {
namespace {

std::atomic<bool> portableOnly{false};

// Every feature, in one list, for the switch that withholds some of them.
constexpr bool Features::*kEveryFeature[] = {&Features::ssse3, &Features::sse41, &Features::aesni,
                                             &Features::avx2,  &Features::vaes,  &Features::sha};

// Bit i stands for kEveryFeature[i].
std::atomic<unsigned> withheldBits{0};

#if defined(QRN_X86_PATHS)

struct Registers {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
};

Registers cpuid(unsigned leaf, unsigned subleaf) {
    Registers r;
    // A leaf the processor lacks makes __get_cpuid_count fail, so every flag from it reads as
    // absent.
    if (!__get_cpuid_count(leaf, subleaf, &r.eax, &r.ebx, &r.ecx, &r.edx)) {
        return Registers{};
    }
    return r;
}

// The operating system must save the wide registers across task switches, or
// the instructions that use them fault even though the processor has them.
unsigned long long enabledRegisterState() {
    unsigned lo = 0, hi = 0;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (static_cast<unsigned long long>(hi) << 32) | lo;
}

Features probe() {
    Features f;
    const Registers leaf1 = cpuid(1, 0);
    const bool osxsave = (leaf1.ecx & (1u << 27)) != 0;
    // xgetbv faults unless OSXSAVE is set, so it runs only then.
    const unsigned long long xcr0 = osxsave ? enabledRegisterState() : 0;
    // Example: XCR0 = 0x7 gives ymmState true but zmmState false, which rules out vaes.
    const bool ymmState = (xcr0 & 0x6) == 0x6;
    const bool zmmState = ymmState && (xcr0 & 0xE0) == 0xE0;

    f.ssse3 = (leaf1.ecx & (1u << 9)) != 0;
    f.sse41 = (leaf1.ecx & (1u << 19)) != 0;
    // aesni implies sse41, so an engine checking aesni may also use SSE4.1.
    f.aesni = f.sse41 && (leaf1.ecx & (1u << 25)) != 0;

    const Registers leaf7 = cpuid(7, 0);
    f.avx2 = ymmState && (leaf7.ebx & (1u << 5)) != 0;
    const bool avx512f = zmmState && (leaf7.ebx & (1u << 16)) != 0;
    f.vaes = f.aesni && avx512f && (leaf7.ecx & (1u << 9)) != 0;
    f.sha = f.sse41 && (leaf7.ebx & (1u << 29)) != 0;
    return f;
}

#else

Features probe() {
    return Features{};
}

#endif

}  // namespace

const Features& detected() {
    static const Features features = probe();
    return features;
}

Features active() {
    if (portableOnly.load(std::memory_order_relaxed)) {
        return Features{};
    }
    Features features = detected();
    const unsigned withheld = withheldBits.load(std::memory_order_relaxed);
    // Example: withheld = 0b10000 clears only vaes, entry 4.
    for (unsigned i = 0; i < std::size(kEveryFeature); ++i) {
        if ((withheld >> i) & 1u) features.*kEveryFeature[i] = false;
    }
    return features;
}

void setPortableOnly(bool on) {
    portableOnly.store(on, std::memory_order_relaxed);
}

void withhold(const Features& off) {
    unsigned bits = 0;
    for (unsigned i = 0; i < std::size(kEveryFeature); ++i) {
        if (off.*kEveryFeature[i]) bits |= 1u << i;
    }
    // Replaces the earlier set rather than adding to it.
    withheldBits.store(bits, std::memory_order_relaxed);
}

}  // namespace qrn::cpu
