// The engines report misuse by throwing std::runtime_error with a fixed text
// that callers show or compare.
#ifndef QRN_TEST_EXPECT_ERROR_H
#define QRN_TEST_EXPECT_ERROR_H

#include <functional>
#include <string>

namespace qrn::test {

// Fails the running test unless `call` throws exactly std::runtime_error (no
// class derived from it) with the text `message`.
void expectRuntimeError(const std::function<void()>& call, const std::string& message);

}  // namespace qrn::test

#endif
