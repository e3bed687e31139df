// Published known answers for both DES engines and for triple DES.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "des/des.h"
#include "des/des_bits.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes from_hex(const std::string& text) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Each non-comment line of a data file as its hexadecimal fields.
std::vector<std::vector<Bytes>> read_records(const std::string& name) {
    std::ifstream file(std::string(QRN_TEST_DATA_DIR) + "/" + name);
    EXPECT_TRUE(file.is_open()) << name;
    std::vector<std::vector<Bytes>> records;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::vector<Bytes> record;
        for (std::string field; fields >> field;) record.push_back(from_hex(field));
        records.push_back(record);
    }
    return records;
}

TEST(DesKnownAnswer, BothEnginesMatchThePublishedVectors) {
    const auto records = read_records("des_kat.txt");
    ASSERT_GE(records.size(), 50u);
    for (const auto& record : records) {
        const Bytes& key = record.at(0);
        const Bytes& plain = record.at(1);
        const Bytes& cipher = record.at(2);
        SCOPED_TRACE(::testing::PrintToString(key));

        Bytes out(8);
        qrn::des_block_bits(0, plain.data(), key.data(), out.data());
        EXPECT_EQ(out, cipher);
        qrn::des_block_bits(1, cipher.data(), key.data(), out.data());
        EXPECT_EQ(out, plain);

        std::array<uint32_t, qrn::kDesScheduleWords> schedule{};
        qrn::des_single_schedule(schedule.data(), key.data());
        out = plain;
        qrn::des_encrypt_block(schedule.data(), out.data(), out.data());
        EXPECT_EQ(out, cipher);
        qrn::des_decrypt_block(schedule.data(), out.data(), out.data());
        EXPECT_EQ(out, plain);
    }
}

TEST(Des3KnownAnswer, ThreeKeyExampleBlockByBlock) {
    const auto records = read_records("des3_kat.txt");
    ASSERT_FALSE(records.empty());
    for (const auto& record : records) {
        const Bytes& plain = record.at(3);
        const Bytes& cipher = record.at(4);
        ASSERT_EQ(plain.size(), cipher.size());
        std::array<uint32_t, qrn::kDes3ScheduleWords> schedule{};
        qrn::des3_schedule_3key(schedule.data(), record[0].data(), record[1].data(),
                                record[2].data());
        Bytes out = plain;
        for (std::size_t offset = 0; offset < out.size(); offset += 8) {
            qrn::des3_encrypt_block(schedule.data(), &out[offset], &out[offset]);
        }
        EXPECT_EQ(out, cipher);
        for (std::size_t offset = 0; offset < out.size(); offset += 8) {
            qrn::des3_decrypt_block(schedule.data(), &out[offset], &out[offset]);
        }
        EXPECT_EQ(out, plain);
    }
}

}  // namespace
