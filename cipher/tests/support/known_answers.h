// Known-answer files and the hexadecimal the test vectors are written in.
#ifndef QRN_TEST_KNOWN_ANSWERS_H
#define QRN_TEST_KNOWN_ANSWERS_H

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "support/bytes.h"

namespace qrn::test {

// Pairs of hexadecimal digits in either case; "-" stands for no bytes. Any
// other text fails the running test and gives no bytes, so a typing slip in a
// data file cannot pass as a shorter vector.
Bytes fromHex(std::string_view hex);

// One line of a known-answer file, its fields reached by the names its reader
// gave them.
class Record {
public:
    Record(std::string where, std::vector<std::string> names, std::vector<std::string> fields);

    // The field as written, with "-" for an empty one.
    std::string text(std::string_view name) const;
    Bytes hex(std::string_view name) const;
    std::size_t number(std::string_view name) const;

    // "file:line", for the trace of a failing vector.
    const std::string& where() const { return where_; }

private:
    const std::string& field(std::string_view name) const;

    std::string where_;
    std::vector<std::string> names_;
    std::vector<std::string> fields_;
};

// The records of tests/data/<file>. Every line that is neither blank nor a '#'
// comment holds the named fields, separated by white space. A missing file, or
// a line with more or fewer fields, fails the running test.
std::vector<Record> readRecords(const std::string& file,
                                std::initializer_list<std::string_view> names);

}  // namespace qrn::test

#endif
