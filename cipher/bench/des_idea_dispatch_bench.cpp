// Triple DES (table engine) and IDEA on 64 KiB beside OpenSSL's DES-EDE3-ECB and
// libgcrypt's IDEA, and the buffer cipher's types 0, 3, 5 and 7 on 4 KiB beside
// the same work done by OpenSSL or libgcrypt. Every side keys once per call as
// the code it stands for does: the engines outside the timed loop, the buffer
// cipher and its counterparts inside it.
#include <benchmark/benchmark.h>
#include <gcrypt.h>
#include <openssl/evp.h>

#include <cstdint>
#include <vector>

#include "bench_helpers.h"
#include "des/des.h"
#include "idea/idea.h"
#include "openssl_modes.h"
#include "qrncrypto.h"

namespace {

constexpr int kEngineSize = 65536;
constexpr int kBufferSize = 4096;

using qrn::bench::countBytes;
using qrn::bench::randomBytes;
using qrn::bench::timeInPlace;

const std::vector<uint8_t> kKey24 = randomBytes(24, 11);
const std::vector<uint8_t> kKey16 = randomBytes(16, 12);

// ---- engines on 64 KiB ----

void BM_Des3Ours(benchmark::State& state) {
    uint32_t schedule[qrn::kDes3ScheduleWords];
    qrn::des3_schedule_3key(schedule, kKey24.data(), kKey24.data() + 8, kKey24.data() + 16);
    timeInPlace(state, 1, [&](std::vector<uint8_t>& buffer) {
        for (std::size_t offset = 0; offset < buffer.size(); offset += 8) {
            qrn::des3_encrypt_block(schedule, &buffer[offset], &buffer[offset]);
        }
    });
}

void BM_Des3Openssl(benchmark::State& state) {
    qrn::bench::opensslKeyedOnce(state, EVP_des_ede3_ecb(), kKey24.data(), true, 1);
}

template <bool Encrypt>
void BM_IdeaOurs(benchmark::State& state) {
    qrn::IdeaCipher idea;
    idea.setKey(idea.schedule(), kKey16.data(), qrn::IdeaCipher::kKeyLength);
    timeInPlace(state, 2, [&](std::vector<uint8_t>& buffer) {
        for (std::size_t offset = 0; offset < buffer.size(); offset += 8) {
            if constexpr (Encrypt) {
                idea.encryptBlock(idea.schedule(), &buffer[offset], &buffer[offset]);
            } else {
                idea.decryptBlock(idea.schedule(), &buffer[offset], &buffer[offset]);
            }
        }
    });
}

template <bool Encrypt>
void BM_IdeaGcrypt(benchmark::State& state) {
    gcry_check_version(nullptr);
    gcry_cipher_hd_t handle = nullptr;
    if (gcry_cipher_open(&handle, GCRY_CIPHER_IDEA, GCRY_CIPHER_MODE_ECB, 0) != 0 ||
        gcry_cipher_setkey(handle, kKey16.data(), kKey16.size()) != 0) {
        state.SkipWithError("libgcrypt's IDEA is not available");
    }
    timeInPlace(state, 2, [&](std::vector<uint8_t>& buffer) {
        if constexpr (Encrypt) {
            gcry_cipher_encrypt(handle, buffer.data(), buffer.size(), nullptr, 0);
        } else {
            gcry_cipher_decrypt(handle, buffer.data(), buffer.size(), nullptr, 0);
        }
    });
    gcry_cipher_close(handle);
}

BENCHMARK(BM_Des3Ours)->Arg(kEngineSize);
BENCHMARK(BM_Des3Openssl)->Arg(kEngineSize);
BENCHMARK_TEMPLATE(BM_IdeaOurs, true)->Arg(kEngineSize);
BENCHMARK_TEMPLATE(BM_IdeaGcrypt, true)->Arg(kEngineSize);
BENCHMARK_TEMPLATE(BM_IdeaOurs, false)->Arg(kEngineSize);
BENCHMARK_TEMPLATE(BM_IdeaGcrypt, false)->Arg(kEngineSize);

QRN_BENCH_RATIO("Triple DES encrypt 64 KiB (vs OpenSSL)", "BM_Des3Ours/65536",
                "BM_Des3Openssl/65536");
QRN_BENCH_RATIO("IDEA encrypt 64 KiB (vs libgcrypt)", "BM_IdeaOurs<true>/65536",
                "BM_IdeaGcrypt<true>/65536");
QRN_BENCH_RATIO("IDEA decrypt 64 KiB (vs libgcrypt)", "BM_IdeaOurs<false>/65536",
                "BM_IdeaGcrypt<false>/65536");

// ---- the buffer cipher on 4 KiB ----

// One des_encrypt_bit_field call with a 16-character plain key, as an outside
// caller makes it: padded key, working copy, engine set-up and all blocks.
void BM_BufferCipher(benchmark::State& state) {
    SetPassWdType(2);
    const uint16_t type = static_cast<uint16_t>(state.range(0));
    const auto input = randomBytes(kBufferSize, 3);
    std::vector<uint8_t> output(kBufferSize);
    char key[17] = "K7#qv9!Lp2$wZ4&r";
    const uint16_t length = kBufferSize;
    const uint16_t capacity = kBufferSize;
    uint16_t outputLength = 0;
    int16_t status = 0;
    for (auto _ : state) {
        des_encrypt_bit_field(input.data(), &length, output.data(), &capacity, &outputLength, key,
                              &type, &status);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    if (status != 0) state.SkipWithError("the buffer cipher refused the call");
    SetPassWdType(1);
    state.SetBytesProcessed(state.iterations() * kBufferSize);
}

// The same work by OpenSSL: a fresh context keyed per call, 4 KiB through it.
void opensslPerCall(benchmark::State& state, const char* name, const uint8_t* key,
                    const uint8_t* iv) {
    qrn::bench::loadLegacyProvider();
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, name, nullptr);
    if (cipher == nullptr) state.SkipWithError("OpenSSL cipher not available");
    const auto input = randomBytes(kBufferSize, 3);
    std::vector<uint8_t> output(kBufferSize + 32);
    int written = 0;
    for (auto _ : state) {
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        EVP_CipherInit_ex2(ctx, cipher, key, iv, 1, nullptr);
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_CipherUpdate(ctx, output.data(), &written, input.data(), kBufferSize);
        EVP_CIPHER_CTX_free(ctx);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    EVP_CIPHER_free(cipher);
    state.SetBytesProcessed(state.iterations() * kBufferSize);
}

void BM_BufferPeerDes(benchmark::State& state) {
    opensslPerCall(state, "DES-ECB", kKey24.data(), nullptr);
}

void BM_BufferPeerDes3(benchmark::State& state) {
    opensslPerCall(state, "DES-EDE3-ECB", kKey24.data(), nullptr);
}

void BM_BufferPeerAesCbc(benchmark::State& state) {
    const std::vector<uint8_t> chain(16, QRN_FILLER_BYTE);
    opensslPerCall(state, "AES-128-CBC", kKey16.data(), chain.data());
}

void BM_BufferPeerIdea(benchmark::State& state) {
    gcry_check_version(nullptr);
    const auto input = randomBytes(kBufferSize, 3);
    std::vector<uint8_t> output(kBufferSize);
    for (auto _ : state) {
        gcry_cipher_hd_t handle = nullptr;
        gcry_cipher_open(&handle, GCRY_CIPHER_IDEA, GCRY_CIPHER_MODE_ECB, 0);
        gcry_cipher_setkey(handle, kKey16.data(), kKey16.size());
        gcry_cipher_encrypt(handle, output.data(), output.size(), input.data(), input.size());
        gcry_cipher_close(handle);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBufferSize);
}

BENCHMARK(BM_BufferCipher)->Arg(0)->Arg(3)->Arg(5)->Arg(7);
BENCHMARK(BM_BufferPeerDes);
BENCHMARK(BM_BufferPeerDes3);
BENCHMARK(BM_BufferPeerAesCbc);
BENCHMARK(BM_BufferPeerIdea);

QRN_BENCH_RATIO("Buffer type 0, DES bit engine, 4 KiB (vs OpenSSL DES per call)",
                "BM_BufferCipher/0", "BM_BufferPeerDes");
QRN_BENCH_RATIO("Buffer type 3, triple DES, 4 KiB (vs OpenSSL per call)", "BM_BufferCipher/3",
                "BM_BufferPeerDes3");
QRN_BENCH_RATIO("Buffer type 5, AES-128 CBC, 4 KiB (vs OpenSSL per call)", "BM_BufferCipher/5",
                "BM_BufferPeerAesCbc");
QRN_BENCH_RATIO("Buffer type 7, IDEA with self-test, 4 KiB (vs libgcrypt per call)",
                "BM_BufferCipher/7", "BM_BufferPeerIdea");

}  // namespace
