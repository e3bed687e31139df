// AES_encrypt_data / AES_decrypt_data beside OpenSSL's AES-128-ECB on the same
// buffers. OpenSSL keeps one keyed context for the whole run, while each of our
// calls sets up its own key schedule, as the entry points do for their callers.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <random>
#include <vector>

#include "openssl_modes.h"
#include "qrncrypto.h"

namespace {

std::vector<unsigned char> randomBuffer(std::size_t size) {
    std::mt19937 rng(42);
    std::vector<unsigned char> buffer(size);
    for (auto& b : buffer) b = static_cast<unsigned char>(rng());
    return buffer;
}

const std::vector<unsigned char> kKey = randomBuffer(16);

template <int32_t (*Entry)(unsigned char*, uint32_t, const unsigned char*)>
void BM_AesData(benchmark::State& state) {
    auto buffer = randomBuffer(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        Entry(buffer.data(), static_cast<uint32_t>(buffer.size()), kKey.data());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_AesEncryptData(benchmark::State& state) {
    BM_AesData<AES_encrypt_data>(state);
}
void BM_AesDecryptData(benchmark::State& state) {
    BM_AesData<AES_decrypt_data>(state);
}

void opensslEcb(benchmark::State& state, bool encrypt) {
    auto buffer = randomBuffer(static_cast<std::size_t>(state.range(0)));
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, EVP_aes_128_ecb(), nullptr, kKey.data(), nullptr, encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    int written = 0;
    for (auto _ : state) {
        EVP_CipherUpdate(ctx, buffer.data(), &written, buffer.data(),
                         static_cast<int>(buffer.size()));
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_OpensslAesEcbEncrypt(benchmark::State& state) {
    opensslEcb(state, true);
}
void BM_OpensslAesEcbDecrypt(benchmark::State& state) {
    opensslEcb(state, false);
}

BENCHMARK(BM_AesEncryptData)->Arg(4096)->Arg(65536);
BENCHMARK(BM_OpensslAesEcbEncrypt)->Arg(4096)->Arg(65536);
BENCHMARK(BM_AesDecryptData)->Arg(4096)->Arg(65536);
BENCHMARK(BM_OpensslAesEcbDecrypt)->Arg(4096)->Arg(65536);

QRN_BENCH_RATIO("AES_encrypt_data 4 KiB / AES-128-ECB", "BM_AesEncryptData/4096",
                "BM_OpensslAesEcbEncrypt/4096");
QRN_BENCH_RATIO("AES_encrypt_data 64 KiB / AES-128-ECB", "BM_AesEncryptData/65536",
                "BM_OpensslAesEcbEncrypt/65536");
QRN_BENCH_RATIO("AES_decrypt_data 4 KiB / AES-128-ECB", "BM_AesDecryptData/4096",
                "BM_OpensslAesEcbDecrypt/4096");
QRN_BENCH_RATIO("AES_decrypt_data 64 KiB / AES-128-ECB", "BM_AesDecryptData/65536",
                "BM_OpensslAesEcbDecrypt/65536");

}  // namespace
