// Blowfish, SHA-1 and SHA-256 on 64 KiB beside OpenSSL on the same buffers.
// Both sides key or set up once outside the timed loop; OpenSSL's Blowfish
// comes from its legacy provider.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <vector>

#include "bench_helpers.h"
#include "blowfish/blowfish_cipher.h"
#include "openssl_modes.h"
#include "sha1/sha1_digest.h"
#include "sha256/sha256_digest.h"

namespace {

constexpr int kSize = 65536;

using qrn::bench::countBytes;
using qrn::bench::randomBytes;
using qrn::bench::timeInPlace;

const std::vector<std::uint8_t> kKey = randomBytes(16, 7);
const std::vector<std::uint8_t> kChain = randomBytes(8, 8);

template <bool Encrypt, int Mode>
void BM_Blowfish(benchmark::State& state) {
    const qrn::BlowfishCipher cipher(kKey.data(), static_cast<std::uint32_t>(kKey.size()),
                                     kChain.data());
    timeInPlace(state, 1, [&](std::vector<std::uint8_t>& buffer) {
        const auto length = static_cast<std::uint32_t>(buffer.size());
        if constexpr (Encrypt) {
            cipher.encrypt(buffer.data(), length, Mode);
        } else {
            cipher.decrypt(buffer.data(), length, Mode);
        }
    });
}

template <bool Encrypt>
void opensslBlowfish(benchmark::State& state, const char* name) {
    qrn::bench::loadLegacyProvider();
    EVP_CIPHER* algorithm = EVP_CIPHER_fetch(nullptr, name, nullptr);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (algorithm == nullptr || ctx == nullptr ||
        EVP_CipherInit_ex2(ctx, algorithm, kKey.data(), kChain.data(), Encrypt ? 1 : 0, nullptr) !=
            1) {
        state.SkipWithError("OpenSSL's Blowfish is not available");
    }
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

void BM_BlowfishEcbEncrypt(benchmark::State& state) {
    BM_Blowfish<true, qrn::BlowfishCipher::kEcb>(state);
}
void BM_BlowfishCbcEncrypt(benchmark::State& state) {
    BM_Blowfish<true, qrn::BlowfishCipher::kCbc>(state);
}
void BM_BlowfishCbcDecrypt(benchmark::State& state) {
    BM_Blowfish<false, qrn::BlowfishCipher::kCbc>(state);
}
void BM_OpensslBlowfishEcbEncrypt(benchmark::State& state) {
    opensslBlowfish<true>(state, "BF-ECB");
}
void BM_OpensslBlowfishCbcEncrypt(benchmark::State& state) {
    opensslBlowfish<true>(state, "BF-CBC");
}
void BM_OpensslBlowfishCbcDecrypt(benchmark::State& state) {
    opensslBlowfish<false>(state, "BF-CBC");
}

void BM_Sha1(benchmark::State& state) {
    const auto buffer = randomBytes(static_cast<std::size_t>(state.range(0)), 2);
    qrn::Sha1Digest sha;
    std::uint8_t digest[qrn::Sha1Digest::kDigestSize];
    for (auto _ : state) {
        sha.reset();
        sha.update(buffer.data(), static_cast<std::uint32_t>(buffer.size()));
        sha.final();
        sha.getHash(digest);
        benchmark::DoNotOptimize(digest);
    }
    countBytes(state);
}

void BM_Sha256(benchmark::State& state) {
    const auto buffer = randomBytes(static_cast<std::size_t>(state.range(0)), 3);
    qrn::Sha256Digest sha;
    std::uint8_t digest[qrn::Sha256Digest::kDigestSize];
    for (auto _ : state) {
        sha.init();
        sha.update(buffer.data(), static_cast<std::uint32_t>(buffer.size()));
        sha.final(digest);
        benchmark::DoNotOptimize(digest);
    }
    countBytes(state);
}

void opensslDigest(benchmark::State& state, const char* name) {
    EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (md == nullptr || ctx == nullptr) state.SkipWithError("OpenSSL digest not available");
    const auto buffer = randomBytes(static_cast<std::size_t>(state.range(0)), 2);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    for (auto _ : state) {
        EVP_DigestInit_ex2(ctx, md, nullptr);
        EVP_DigestUpdate(ctx, buffer.data(), buffer.size());
        EVP_DigestFinal_ex(ctx, digest, &size);
        benchmark::DoNotOptimize(digest);
    }
    EVP_MD_CTX_free(ctx);
    EVP_MD_free(md);
    countBytes(state);
}

void BM_OpensslSha1(benchmark::State& state) {
    opensslDigest(state, "SHA1");
}
void BM_OpensslSha256(benchmark::State& state) {
    opensslDigest(state, "SHA256");
}

BENCHMARK(BM_BlowfishEcbEncrypt)->Arg(kSize);
BENCHMARK(BM_OpensslBlowfishEcbEncrypt)->Arg(kSize);
BENCHMARK(BM_BlowfishCbcEncrypt)->Arg(kSize);
BENCHMARK(BM_OpensslBlowfishCbcEncrypt)->Arg(kSize);
BENCHMARK(BM_BlowfishCbcDecrypt)->Arg(kSize);
BENCHMARK(BM_OpensslBlowfishCbcDecrypt)->Arg(kSize);
BENCHMARK(BM_Sha1)->Arg(kSize);
BENCHMARK(BM_OpensslSha1)->Arg(kSize);
BENCHMARK(BM_Sha256)->Arg(kSize);
BENCHMARK(BM_OpensslSha256)->Arg(kSize);

QRN_BENCH_RATIO("Blowfish ECB encrypt 64 KiB / BF-ECB", "BM_BlowfishEcbEncrypt/65536",
                "BM_OpensslBlowfishEcbEncrypt/65536");
QRN_BENCH_RATIO("Blowfish CBC encrypt 64 KiB / BF-CBC", "BM_BlowfishCbcEncrypt/65536",
                "BM_OpensslBlowfishCbcEncrypt/65536");
QRN_BENCH_RATIO("Blowfish CBC decrypt 64 KiB / BF-CBC", "BM_BlowfishCbcDecrypt/65536",
                "BM_OpensslBlowfishCbcDecrypt/65536");
QRN_BENCH_RATIO("Sha1Digest 64 KiB / SHA1", "BM_Sha1/65536", "BM_OpensslSha1/65536");
QRN_BENCH_RATIO("Sha256Digest 64 KiB / SHA256", "BM_Sha256/65536", "BM_OpensslSha256/65536");

}  // namespace
