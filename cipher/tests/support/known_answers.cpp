/*
 * Parses known-answer files under QRN_TEST_DATA_DIR into Records, one for each line that is
 * neither blank nor a comment, split on white space. Records convert their fields to text, bytes
 * or numbers. Malformed input is reported through ADD_FAILURE or EXPECT, so the test goes on and
 * fails while the conversion returns an empty or zero value.
 */
#include "support/known_answers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <utility>

namespace qrn::test {
namespace {

int digitValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

}  // namespace

Bytes fromHex(std::string_view hex) {
    if (hex == "-") return {};
    Bytes bytes;
    // i+1 < size stops before an odd trailing digit, and a bad pair ends the loop. Either way
    // fewer bytes than half the length remain: "ABC" gives 1 byte, 2 differs from 3, and the check
    // fails.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int high = digitValue(hex[i]);
        const int low = digitValue(hex[i + 1]);
        if (high < 0 || low < 0) break;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    if (bytes.size() * 2 != hex.size()) {
        ADD_FAILURE() << "not hexadecimal in pairs: \"" << hex << "\"";
        return {};
    }
    return bytes;
}

Record::Record(std::string where, std::vector<std::string> names, std::vector<std::string> fields)
    : where_(std::move(where)), names_(std::move(names)), fields_(std::move(fields)) {}

const std::string& Record::field(std::string_view name) const {
    // Bounded by both sizes because a line may hold fewer fields than names.
    for (std::size_t i = 0; i < names_.size() && i < fields_.size(); ++i) {
        if (names_[i] == name) return fields_[i];
    }
    ADD_FAILURE() << where_ << ": no field \"" << name << "\"";
    // A static empty string, so the returned reference stays valid after a missing field.
    static const std::string kNone;
    return kNone;
}

std::string Record::text(std::string_view name) const {
    const std::string& value = field(name);
    return value == "-" ? std::string() : value;
}

Bytes Record::hex(std::string_view name) const {
    return fromHex(field(name));
}

std::size_t Record::number(std::string_view name) const {
    const std::string& value = field(name);
    std::size_t number = 0;
    // from_chars accepts no sign or leading space and reports overflow. The end check rejects
    // trailing text such as "12x". On failure the number stays 0.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size()) {
        ADD_FAILURE() << where_ << ": \"" << name << "\" is not a number: " << value;
    }
    return number;
}

std::vector<Record> readRecords(const std::string& file,
                                std::initializer_list<std::string_view> names) {
    std::ifstream stream(std::string(QRN_TEST_DATA_DIR) + "/" + file);
    EXPECT_TRUE(stream.is_open()) << file;
    const std::vector<std::string> fieldNames(names.begin(), names.end());
    std::vector<Record> records;
    int lineNumber = 0;
    for (std::string line; std::getline(stream, line);) {
        ++lineNumber;
        // Only a '#' in the first column marks a comment.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;) fields.push_back(word);
        const std::string where = file + ":" + std::to_string(lineNumber);
        // A line with the wrong count is still kept. Reading a field it lacks then fails in
        // field().
        EXPECT_EQ(fields.size(), fieldNames.size()) << where;
        records.emplace_back(where, fieldNames, std::move(fields));
    }
    return records;
}

}  // namespace qrn::test
