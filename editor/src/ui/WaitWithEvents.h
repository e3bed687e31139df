// Waiting on work that runs off the window's thread while the window stays alive: painting,
// timers and the dialogs' events go on meanwhile.
#pragma once

#include <chrono>
#include <functional>

namespace vantor {

// Runs the thread's events until done() holds or the deadline passes; returns done().
bool waitWithEvents(const std::function<bool()>& done,
                    std::chrono::steady_clock::time_point deadline);

}  // namespace vantor
