/*
 * Runs a call and requires it to throw std::runtime_error itself with the expected text. Other
 * exception types propagate out of the helper.
 */
#include "support/expect_error.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <typeinfo>

namespace qrn::test {

void expectRuntimeError(const std::function<void()>& call, const std::string& message) {
    try {
        call();
        ADD_FAILURE() << "no exception, expected \"" << message << "\"";
    } catch (const std::runtime_error& error) {
        // typeid of a polymorphic reference gives the dynamic type, so a derived class fails here.
        EXPECT_EQ(typeid(error), typeid(std::runtime_error));
        EXPECT_STREQ(error.what(), message.c_str());
    }
}

}  // namespace qrn::test
