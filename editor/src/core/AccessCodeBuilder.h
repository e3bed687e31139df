// Builds the six-character access code that every call into the protected-file store
// carries: four digits from the editor's own generator, then the check digits of the
// shared rule for the local date. Tests replace the clock to build a code for another day.
#pragma once

#include <ctime>
#include <functional>
#include <random>
#include <string>

namespace vantor {

class AccessCodeBuilder {
public:
    using Clock = std::function<std::time_t()>;

    // The generator is seeded from the system timer, as the code's digits need not be
    // secret, only fresh.
    AccessCodeBuilder();

    // A fresh code for the local date of the clock's current time.
    std::string build();

    // Replaces the clock that decides the date of the sixth character.
    void setClock(Clock clock);

private:
    std::minstd_rand generator_;
    Clock clock_;
};

}  // namespace vantor
