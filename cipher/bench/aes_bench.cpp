// Every AES use of the library beside OpenSSL (EVP, its native path) and
// libgcrypt on the same work, in the same run: the data entry points against
// AES-128-ECB, RijndaelCipher with 16-byte blocks in each mode against the same
// mode, and the buffer cipher's types 4/5 against AES-128-CBC. Each ratio
// compares with the faster peer.
//
// Keying follows the callers: each entry-point and buffer-cipher call sets up
// its own key schedule, while an engine object is keyed once outside the loop.
// The buffer cipher is compared with peers keyed per call; the entry points with
// peers keyed once (the peers' best case) and keyed per call (the same work).
#include <benchmark/benchmark.h>
#include <gcrypt.h>
#include <openssl/evp.h>

#include <cstdint>
#include <string>
#include <vector>

#include "aes/rijndael.h"
#include "bench_helpers.h"
#include "openssl_modes.h"
#include "qrncrypto/qrncrypto.h"

namespace {

using qrn::RijndaelCipher;
using qrn::bench::randomBytes;
using qrn::bench::timeInPlace;

// Each size becomes one run per registered benchmark, named "<name>/<size>", which is the form
// that peersAt and the ratio labels rebuild.
constexpr std::int64_t kSmall = 64;
constexpr std::int64_t kMedium = 4096;
constexpr std::int64_t kLarge = 65536;
// 16 << 20 is 16777216 bytes (16 MiB), a whole number of 16-byte blocks like every other size
// here, so no path has a partial block.
constexpr std::int64_t kHuge = 16 << 20;
// The buffer cipher's lengths are 16-bit: the largest whole-block input.
constexpr std::int64_t kBufferLarge = 65520;

// Seeded, so the key is the same in every run and in the portable child process, and both columns
// of the ratio table time the same key.
const std::vector<std::uint8_t> kKey = randomBytes(16, 42);
// Sixteen copies of QRN_FILLER_BYTE serve as the starting chain for CBC and CFB in our engine and
// in every peer, so all of them begin from the same state.
const std::vector<std::uint8_t> kChain(16, QRN_FILLER_BYTE);

// One mode, named three ways: our RijndaelCipher constant, the OpenSSL cipher getter (called only
// when a benchmark runs), and the libgcrypt mode number.
struct ModeRow {
    const char* name;
    std::int32_t ours;
    const EVP_CIPHER* (*openssl)();
    int gcrypt;
};

const ModeRow kModes[] = {
    {"ECB", RijndaelCipher::ECB, EVP_aes_128_ecb, GCRY_CIPHER_MODE_ECB},
    {"CBC", RijndaelCipher::CBC, EVP_aes_128_cbc, GCRY_CIPHER_MODE_CBC},
    {"CFB", RijndaelCipher::CFB, EVP_aes_128_cfb128, GCRY_CIPHER_MODE_CFB},
};

const char* direction(bool encrypt) {
    return encrypt ? "encrypt" : "decrypt";
}

std::string peerName(const char* library, const ModeRow& mode, bool encrypt) {
    return std::string(library) + " AES-128-" + mode.name + " " + direction(encrypt);
}

// Builds the keyed peers' run names at one size, joined by kPeerSeparator, e.g. "OpenSSL
// AES-128-ECB encrypt/64" and "libgcrypt AES-128-ECB encrypt/64"; they must match the names
// registered by registerKeyedPeers exactly, or fastestPeer finds no time.
std::string peersAt(const ModeRow& mode, bool encrypt, std::int64_t size) {
    const std::string at = "/" + std::to_string(size);
    return peerName("OpenSSL", mode, encrypt) + at + qrn::bench::kPeerSeparator +
           peerName("libgcrypt", mode, encrypt) + at;
}

// OpenSSL and libgcrypt doing `mode` with one context keyed outside the loop.
void registerKeyedPeers(const ModeRow& mode, bool encrypt, const std::vector<std::int64_t>& sizes) {
    auto* openssl = benchmark::RegisterBenchmark(
        peerName("OpenSSL", mode, encrypt).c_str(), [&mode, encrypt](benchmark::State& state) {
            // ECB takes no chain, so OpenSSL gets a null IV there.
            const std::uint8_t* iv = mode.ours == RijndaelCipher::ECB ? nullptr : kChain.data();
            EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
            // The context is keyed once and never reset, so in CBC and CFB each iteration carries
            // on from the chain state the previous one left.
            EVP_CipherInit_ex(ctx, mode.openssl(), nullptr, kKey.data(), iv, encrypt ? 1 : 0);
            // Padding off: every size is whole blocks, so EVP_CipherUpdate writes the full buffer
            // in place and no final call is needed.
            EVP_CIPHER_CTX_set_padding(ctx, 0);
            int written = 0;
            // Seed 7 gives the same starting buffer as our engines and entry points, which also
            // use seed 7.
            timeInPlace(state, 7, [&](std::vector<std::uint8_t>& buffer) {
                EVP_CipherUpdate(ctx, buffer.data(), &written, buffer.data(),
                                 static_cast<int>(buffer.size()));
            });
            EVP_CIPHER_CTX_free(ctx);
        });
    auto* gcrypt = benchmark::RegisterBenchmark(
        peerName("libgcrypt", mode, encrypt).c_str(), [&mode, encrypt](benchmark::State& state) {
            const std::uint8_t* iv = mode.ours == RijndaelCipher::ECB ? nullptr : kChain.data();
            qrn::bench::gcryptKeyedOnce(state, GCRY_CIPHER_AES128, mode.gcrypt, kKey.data(),
                                        kKey.size(), iv, encrypt, 7);
        });
    for (std::int64_t size : sizes) {
        openssl->Arg(size);
        gcrypt->Arg(size);
    }
}

// A peer doing `mode` as a per-call caller must: a context made, keyed and
// released on every call, like the entry points and the buffer cipher do.
void BM_PerCallPeerOpenssl(benchmark::State& state, const ModeRow* mode, bool encrypt) {
    // Seed 3 matches BM_BufferAes; the input stays untouched in its own vector, so every call
    // processes the same bytes.
    const auto input = randomBytes(static_cast<std::size_t>(state.range(0)), 3);
    std::vector<std::uint8_t> output(input.size());
    const std::uint8_t* iv = mode->ours == RijndaelCipher::ECB ? nullptr : kChain.data();
    int written = 0;
    for (auto _ : state) {
        // The context is created, keyed and freed inside the timed loop, so set-up cost is counted
        // as it is for a caller making one call.
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        EVP_CipherInit_ex(ctx, mode->openssl(), nullptr, kKey.data(), iv, encrypt ? 1 : 0);
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_CipherUpdate(ctx, output.data(), &written, input.data(),
                         static_cast<int>(input.size()));
        EVP_CIPHER_CTX_free(ctx);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    qrn::bench::countBytes(state);
}

void BM_PerCallPeerGcrypt(benchmark::State& state, const ModeRow* mode, bool encrypt) {
    // libgcrypt must be initialised through gcry_check_version before other calls.
    gcry_check_version(nullptr);
    const auto input = randomBytes(static_cast<std::size_t>(state.range(0)), 3);
    std::vector<std::uint8_t> output(input.size());
    for (auto _ : state) {
        gcry_cipher_hd_t handle = nullptr;
        gcry_cipher_open(&handle, GCRY_CIPHER_AES128, mode->gcrypt, 0);
        gcry_cipher_setkey(handle, kKey.data(), kKey.size());
        // Only CBC and CFB get the 16-byte chain; ECB has none.
        if (mode->ours != RijndaelCipher::ECB)
            gcry_cipher_setiv(handle, kChain.data(), kChain.size());
        if (encrypt) {
            gcry_cipher_encrypt(handle, output.data(), output.size(), input.data(), input.size());
        } else {
            gcry_cipher_decrypt(handle, output.data(), output.size(), input.data(), input.size());
        }
        gcry_cipher_close(handle);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    qrn::bench::countBytes(state);
}

std::string perCallName(const char* library, const ModeRow& mode, bool encrypt) {
    return std::string(library) + " per call " + mode.name + " " + direction(encrypt);
}

void registerPerCallPeers(const ModeRow& mode, bool encrypt,
                          const std::vector<std::int64_t>& sizes) {
    auto* openssl = benchmark::RegisterBenchmark(perCallName("OpenSSL", mode, encrypt).c_str(),
                                                 BM_PerCallPeerOpenssl, &mode, encrypt);
    auto* gcrypt = benchmark::RegisterBenchmark(perCallName("libgcrypt", mode, encrypt).c_str(),
                                                BM_PerCallPeerGcrypt, &mode, encrypt);
    for (std::int64_t size : sizes) {
        openssl->Arg(size);
        gcrypt->Arg(size);
    }
}

// Same name pattern as peersAt, but for the per-call peer benchmarks.
std::string perCallPeersAt(const ModeRow& mode, bool encrypt, std::int64_t size) {
    const std::string at = "/" + std::to_string(size);
    return perCallName("OpenSSL", mode, encrypt) + at + qrn::bench::kPeerSeparator +
           perCallName("libgcrypt", mode, encrypt) + at;
}

void registerEntryPoints() {
    using Entry = int32_t (*)(unsigned char*, uint32_t, const unsigned char*);
    struct EntryRow {
        const char* name;
        Entry entry;
        bool encrypt;
    };
    // Static, so the row that each lambda captures by reference outlives this function and is
    // still valid when the benchmarks run.
    static const EntryRow entries[] = {{"AES_encrypt_data", AES_encrypt_data, true},
                                       {"AES_decrypt_data", AES_decrypt_data, false}};
    const std::vector<std::int64_t> sizes = {kSmall, kMedium, kLarge, kHuge};
    for (const auto& row : entries) {
        auto* ours = benchmark::RegisterBenchmark(row.name, [&row](benchmark::State& state) {
            timeInPlace(state, 7, [&](std::vector<std::uint8_t>& buffer) {
                row.entry(buffer.data(), static_cast<uint32_t>(buffer.size()), kKey.data());
            });
        });
        // The ECB peers for each direction are registered here, once per entry row;
        // registerRijndael relies on this and skips ECB.
        registerKeyedPeers(kModes[0], row.encrypt, sizes);
        registerPerCallPeers(kModes[0], row.encrypt, sizes);
        for (std::int64_t size : sizes) {
            ours->Arg(size);
            const std::string work = std::string(row.name) + " " + std::to_string(size) + " B";
            const std::string oursAt = std::string(row.name) + "/" + std::to_string(size);
            // Two ratios per size: one against the peers' best case, keyed once, and one against
            // the same per-call work.
            qrn::bench::registerRatio(work, oursAt, peersAt(kModes[0], row.encrypt, size));
            qrn::bench::registerRatio(work + ", peers keyed per call", oursAt,
                                      perCallPeersAt(kModes[0], row.encrypt, size));
        }
    }
}

void registerRijndael() {
    const std::vector<std::int64_t> sizes = {kSmall, kMedium, kLarge};
    for (const auto& mode : kModes) {
        for (bool encrypt : {true, false}) {
            const std::string name =
                std::string("RijndaelCipher ") + mode.name + " " + direction(encrypt);
            auto* ours = benchmark::RegisterBenchmark(
                name.c_str(), [&mode, encrypt](benchmark::State& state) {
                    // Keyed once per benchmark run, outside the timed loop; the buffer is then
                    // transformed in place at each iteration.
                    RijndaelCipher engine;
                    engine.makeKey(kKey.data(), kChain.data(), 16, 16);
                    timeInPlace(state, 7, [&](std::vector<std::uint8_t>& buffer) {
                        const auto length = static_cast<std::uint32_t>(buffer.size());
                        if (encrypt) {
                            engine.encrypt(buffer.data(), buffer.data(), length, mode.ours);
                        } else {
                            engine.decrypt(buffer.data(), buffer.data(), length, mode.ours);
                        }
                    });
                });
            // The entry points already time both ECB peers.
            if (mode.ours != RijndaelCipher::ECB) registerKeyedPeers(mode, encrypt, sizes);
            for (std::int64_t size : sizes) {
                ours->Arg(size);
                qrn::bench::registerRatio(name + " " + std::to_string(size) + " B",
                                          name + "/" + std::to_string(size),
                                          peersAt(mode, encrypt, size));
            }
        }
    }
}

// One des_encrypt_bit_field call with a 16-character plain key, as an outside
// caller makes it: working copy, key set-up and the whole chain.
void BM_BufferAes(benchmark::State& state, std::uint16_t type) {
    SetPassWdType(2);
    // Every size used, up to 65520, fits in 16 bits. The same variable is passed as both the input
    // length and the output capacity.
    const auto size = static_cast<std::uint16_t>(state.range(0));
    const auto input = randomBytes(size, 3);
    std::vector<std::uint8_t> output(size);
    // 16 characters plus the terminating NUL make 17.
    char key[17] = "K7#qv9!Lp2$wZ4&r";
    std::uint16_t outputLength = 0;
    std::int16_t status = 0;
    for (auto _ : state) {
        des_encrypt_bit_field(input.data(), &size, output.data(), &size, &outputLength, key, &type,
                              &status);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    // Only the status of the last call is examined.
    if (status != 0) state.SkipWithError("the buffer cipher refused the call");
    // Set back after the run, so later benchmarks in the process do not run under the setting
    // chosen above.
    SetPassWdType(1);
    qrn::bench::countBytes(state);
}

void registerBufferTypes() {
    struct TypeRow {
        std::uint16_t type;
        bool encrypt;
    };
    // Type 4 is compared with CBC decryption and type 5 with CBC encryption.
    static const TypeRow types[] = {{4, false}, {5, true}};
    for (const auto& row : types) {
        const std::string ours = "Buffer type " + std::to_string(row.type);
        const std::vector<std::int64_t> sizes = {kSmall, kMedium, kBufferLarge};
        auto* oursBench = benchmark::RegisterBenchmark(ours.c_str(), BM_BufferAes, row.type);
        // These register the CBC per-call peers at the buffer cipher's sizes, including 65520.
        registerPerCallPeers(kModes[1], row.encrypt, sizes);
        for (std::int64_t size : sizes) {
            oursBench->Arg(size);
            qrn::bench::registerRatio(ours + " (AES-128-CBC) " + std::to_string(size) + " B",
                                      ours + "/" + std::to_string(size),
                                      perCallPeersAt(kModes[1], row.encrypt, size));
        }
    }
}

// Runs during static initialisation, before main calls benchmark::Initialize, so every benchmark
// and ratio pair exists before the run starts.
[[maybe_unused]] const bool kRegistered = [] {
    registerEntryPoints();
    registerRijndael();
    registerBufferTypes();
    return true;
}();

}  // namespace
