// Set-up shared by the benchmark files: seeded buffers, OpenSSL's legacy
// provider, the loop that times work done in place on one buffer, and the
// OpenSSL and libgcrypt contexts keyed once outside it.
#ifndef QRN_BENCH_HELPERS_H
#define QRN_BENCH_HELPERS_H

#include <benchmark/benchmark.h>
#include <gcrypt.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdint>
#include <random>
#include <vector>

namespace qrn::bench {

inline std::vector<std::uint8_t> randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
    return bytes;
}

// Single DES and Blowfish live in OpenSSL's legacy provider; loading it drops
// the implicit default one, so that is loaded too. Both stay for the run.
inline void loadLegacyProvider() {
    static const bool loaded = OSSL_PROVIDER_load(nullptr, "legacy") != nullptr &&
                               OSSL_PROVIDER_load(nullptr, "default") != nullptr;
    (void)loaded;
}

inline void countBytes(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Times `work(buffer)` over a buffer of state.range(0) random bytes, changed in
// place at every iteration.
template <typename Work>
void timeInPlace(benchmark::State& state, unsigned seed, Work work) {
    auto buffer = randomBytes(static_cast<std::size_t>(state.range(0)), seed);
    for (auto _ : state) {
        work(buffer);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    countBytes(state);
}

// OpenSSL's `cipher` without padding, keyed once outside the timed loop.
inline void opensslKeyedOnce(benchmark::State& state, const EVP_CIPHER* cipher,
                             const std::uint8_t* key, bool encrypt, unsigned seed) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, cipher, nullptr, key, nullptr, encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    int written = 0;
    timeInPlace(state, seed, [&](std::vector<std::uint8_t>& buffer) {
        EVP_CipherUpdate(ctx, buffer.data(), &written, buffer.data(),
                         static_cast<int>(buffer.size()));
    });
    EVP_CIPHER_CTX_free(ctx);
}

// libgcrypt's `algorithm` in `mode`, keyed (and given `iv`, when not null) once
// outside the timed loop.
inline void gcryptKeyedOnce(benchmark::State& state, int algorithm, int mode,
                            const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* iv,
                            bool encrypt, unsigned seed) {
    gcry_check_version(nullptr);
    gcry_cipher_hd_t handle = nullptr;
    if (gcry_cipher_open(&handle, algorithm, mode, 0) != 0 ||
        gcry_cipher_setkey(handle, key, keyLength) != 0 ||
        (iv != nullptr && gcry_cipher_setiv(handle, iv, gcry_cipher_get_algo_blklen(algorithm)))) {
        state.SkipWithError("libgcrypt refused the cipher");
        gcry_cipher_close(handle);
        return;
    }
    timeInPlace(state, seed, [&](std::vector<std::uint8_t>& buffer) {
        if (encrypt) {
            gcry_cipher_encrypt(handle, buffer.data(), buffer.size(), nullptr, 0);
        } else {
            gcry_cipher_decrypt(handle, buffer.data(), buffer.size(), nullptr, 0);
        }
    });
    gcry_cipher_close(handle);
}

}  // namespace qrn::bench

#endif
