// BlowfishCipher, Sha1Digest and Sha256Digest beside OpenSSL (EVP, its native
// path; Blowfish from its legacy provider) and libgcrypt on the same work, in
// the same run. Ciphers are keyed once outside the timed loop, on every side;
// each digest iteration is one whole message, from set-up to digest.
#include <benchmark/benchmark.h>
#include <gcrypt.h>
#include <openssl/evp.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench_helpers.h"
#include "blowfish/blowfish_cipher.h"
#include "openssl_modes.h"
#include "sha1/sha1_digest.h"
#include "sha256/sha256_digest.h"

namespace {

using qrn::bench::randomBytes;
using qrn::bench::timeInPlace;

// Message and buffer sizes in bytes. Every benchmark in this file runs at each of them, and each
// size gets its own ratio row.
constexpr std::int64_t kSizes[] = {64, 4096, 65536};

// The key and initial chain are built once, at namespace scope. All three sides of every Blowfish
// comparison use the same 16-byte key and 8-byte chain.
const std::vector<std::uint8_t> kKey = randomBytes(16, 7);
const std::vector<std::uint8_t> kChain = randomBytes(8, 8);

// Registers ours and its peers at every size, and the ratio to the faster peer.
void compare(const std::string& work, const std::function<void(benchmark::State&)>& ours,
             const std::function<void(benchmark::State&)>& openssl,
             const std::function<void(benchmark::State&)>& gcrypt) {
    // ArgsProduct takes a list of vectors, so the array is copied into one.
    const std::vector<std::int64_t> sizes(std::begin(kSizes), std::end(kSizes));
    const std::string oursName = "ours " + work;
    const std::string opensslName = "OpenSSL " + work;
    const std::string gcryptName = "libgcrypt " + work;
    benchmark::RegisterBenchmark(opensslName.c_str(), openssl)->ArgsProduct({sizes});
    benchmark::RegisterBenchmark(gcryptName.c_str(), gcrypt)->ArgsProduct({sizes});
    benchmark::RegisterBenchmark(oursName.c_str(), ours)->ArgsProduct({sizes});
    // For work "SHA-1" at 4096 this registers the label "SHA-1 4096 B", the ours name "ours
    // SHA-1/4096" and the theirs name "OpenSSL SHA-1/4096|libgcrypt SHA-1/4096". These match the
    // full names the library forms as name, slash, argument.
    for (const std::int64_t size : sizes) {
        const std::string at = "/" + std::to_string(size);
        qrn::bench::registerRatio(work + " " + std::to_string(size) + " B", oursName + at,
                                  opensslName + at + qrn::bench::kPeerSeparator + gcryptName + at);
    }
}

// ---- Blowfish ----

struct ModeRow {
    // The label used in the work name, such as "Blowfish-CBC encrypt".
    const char* name;
    // The mode constant passed to each BlowfishCipher call.
    int ours;
    // The algorithm name given to EVP_CIPHER_fetch.
    const char* openssl;
    // The libgcrypt cipher mode.
    int gcrypt;
};

// Each row is registered twice, once to encrypt and once to decrypt, so three rows give six
// Blowfish comparisons.
const ModeRow kModes[] = {
    {"ECB", qrn::BlowfishCipher::kEcb, "BF-ECB", GCRY_CIPHER_MODE_ECB},
    {"CBC", qrn::BlowfishCipher::kCbc, "BF-CBC", GCRY_CIPHER_MODE_CBC},
    {"CFB", qrn::BlowfishCipher::kCfb, "BF-CFB", GCRY_CIPHER_MODE_CFB},
};

void blowfishOurs(benchmark::State& state, const ModeRow& mode, bool encrypt) {
    // Keying happens here, before timing starts, so only encrypt or decrypt calls are measured.
    const qrn::BlowfishCipher cipher(kKey.data(), static_cast<std::uint32_t>(kKey.size()),
                                     kChain.data());
    timeInPlace(state, 1, [&](std::vector<std::uint8_t>& buffer) {
        const auto length = static_cast<std::uint32_t>(buffer.size());
        if (encrypt) {
            cipher.encrypt(buffer.data(), length, mode.ours);
        } else {
            cipher.decrypt(buffer.data(), length, mode.ours);
        }
    });
}

void blowfishOpenssl(benchmark::State& state, const ModeRow& mode, bool encrypt) {
    // OpenSSL serves Blowfish only through its legacy provider, so the fetch below needs it loaded
    // first.
    qrn::bench::loadLegacyProvider();
    EVP_CIPHER* algorithm = EVP_CIPHER_fetch(nullptr, mode.openssl, nullptr);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (algorithm == nullptr || ctx == nullptr ||
        EVP_CipherInit_ex2(ctx, algorithm, kKey.data(), kChain.data(), encrypt ? 1 : 0, nullptr) !=
            1) {
        state.SkipWithError("OpenSSL's Blowfish is not available");
    }
    // With padding off, each update over a multiple of 8 bytes writes exactly the buffer's length
    // in place. No final block is added.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    int written = 0;
    timeInPlace(state, 1, [&](std::vector<std::uint8_t>& buffer) {
        // Restart from the initial chain, as each call of ours does.
        EVP_CipherInit_ex2(ctx, nullptr, nullptr, kChain.data(), -1, nullptr);
        EVP_CipherUpdate(ctx, buffer.data(), &written, buffer.data(),
                         static_cast<int>(buffer.size()));
    });
    EVP_CIPHER_CTX_free(ctx);
    EVP_CIPHER_free(algorithm);
}

void blowfishGcrypt(benchmark::State& state, const ModeRow& mode, bool encrypt) {
    // ECB takes no chain, so libgcrypt gets no IV for it.
    const std::uint8_t* iv = mode.ours == qrn::BlowfishCipher::kEcb ? nullptr : kChain.data();
    qrn::bench::gcryptKeyedOnce(state, GCRY_CIPHER_BLOWFISH, mode.gcrypt, kKey.data(), kKey.size(),
                                iv, encrypt, 1);
}

// ---- digests ----

template <typename Digest>
void digestOurs(benchmark::State& state) {
    // The message is built before the loop, so its cost stays out of the timing.
    const auto message = randomBytes(static_cast<std::size_t>(state.range(0)), 2);
    std::uint8_t digest[Digest::kDigestSize];
    for (auto _ : state) {
        Digest sha;
        sha.update(message.data(), static_cast<std::uint32_t>(message.size()));
        // Sha1Digest finishes in two calls, final and then getHash. Sha256Digest's final writes
        // the digest itself. The choice is made at compile time.
        if constexpr (std::is_same_v<Digest, qrn::Sha1Digest>) {
            sha.final();
            sha.getHash(digest);
        } else {
            sha.final(digest);
        }
        // This keeps the digest observable, so the hashing work cannot be optimised away.
        benchmark::DoNotOptimize(digest);
    }
    qrn::bench::countBytes(state);
}

void digestOpenssl(benchmark::State& state, const char* name) {
    // The algorithm and context are made once per benchmark run and freed after the loop.
    EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (md == nullptr || ctx == nullptr) state.SkipWithError("OpenSSL digest not available");
    const auto message = randomBytes(static_cast<std::size_t>(state.range(0)), 2);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    for (auto _ : state) {
        // Re-initialising each iteration makes every iteration a whole message, from set-up to
        // digest.
        EVP_DigestInit_ex2(ctx, md, nullptr);
        EVP_DigestUpdate(ctx, message.data(), message.size());
        EVP_DigestFinal_ex(ctx, digest, &size);
        benchmark::DoNotOptimize(digest);
    }
    EVP_MD_CTX_free(ctx);
    EVP_MD_free(md);
    qrn::bench::countBytes(state);
}

void digestGcrypt(benchmark::State& state, int algorithm) {
    // This call initialises libgcrypt before its first use, here on every benchmark run.
    gcry_check_version(nullptr);
    const auto message = randomBytes(static_cast<std::size_t>(state.range(0)), 2);
    // 64 bytes holds either digest: 20 bytes for SHA-1 or 32 for SHA-256.
    unsigned char digest[64];
    for (auto _ : state) {
        // A one-shot hash: set-up, update and final happen in a single call per iteration.
        gcry_md_hash_buffer(algorithm, digest, message.data(), message.size());
        benchmark::DoNotOptimize(digest);
    }
    qrn::bench::countBytes(state);
}

// Runs during static initialisation, before main starts the benchmarks. The lambdas capture rows
// of kModes by reference, which stays valid because the table lives for the whole program.
[[maybe_unused]] const bool registered = [] {
    for (const auto& mode : kModes) {
        for (const bool encrypt : {true, false}) {
            compare(
                std::string("Blowfish-") + mode.name + (encrypt ? " encrypt" : " decrypt"),
                [&mode, encrypt](auto& s) { blowfishOurs(s, mode, encrypt); },
                [&mode, encrypt](auto& s) { blowfishOpenssl(s, mode, encrypt); },
                [&mode, encrypt](auto& s) { blowfishGcrypt(s, mode, encrypt); });
        }
    }
    // The function template instance converts to the std::function parameter, just as the lambdas
    // do.
    compare(
        "SHA-1", digestOurs<qrn::Sha1Digest>, [](auto& s) { digestOpenssl(s, "SHA1"); },
        [](auto& s) { digestGcrypt(s, GCRY_MD_SHA1); });
    compare(
        "SHA-256", digestOurs<qrn::Sha256Digest>, [](auto& s) { digestOpenssl(s, "SHA256"); },
        [](auto& s) { digestGcrypt(s, GCRY_MD_SHA256); });
    return true;
}();

}  // namespace
