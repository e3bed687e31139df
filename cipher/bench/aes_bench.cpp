// AES_encrypt_data / AES_decrypt_data beside OpenSSL's AES-128-ECB on the same
// buffers. OpenSSL keeps one keyed context for the whole run, while each of our
// calls sets up its own key schedule, as the entry points do for their callers.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <vector>

#include "bench_helpers.h"
#include "openssl_modes.h"
#include "qrncrypto.h"

namespace {

using qrn::bench::opensslKeyedOnce;
using qrn::bench::randomBytes;
using qrn::bench::timeInPlace;

const std::vector<std::uint8_t> kKey = randomBytes(16, 42);

template <int32_t (*Entry)(unsigned char*, uint32_t, const unsigned char*)>
void BM_AesData(benchmark::State& state) {
    timeInPlace(state, 42, [](std::vector<std::uint8_t>& buffer) {
        Entry(buffer.data(), static_cast<uint32_t>(buffer.size()), kKey.data());
    });
}

void BM_AesEncryptData(benchmark::State& state) {
    BM_AesData<AES_encrypt_data>(state);
}
void BM_AesDecryptData(benchmark::State& state) {
    BM_AesData<AES_decrypt_data>(state);
}

void BM_OpensslAesEcbEncrypt(benchmark::State& state) {
    opensslKeyedOnce(state, EVP_aes_128_ecb(), kKey.data(), true, 42);
}
void BM_OpensslAesEcbDecrypt(benchmark::State& state) {
    opensslKeyedOnce(state, EVP_aes_128_ecb(), kKey.data(), false, 42);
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
