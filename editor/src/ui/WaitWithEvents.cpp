#include "ui/WaitWithEvents.h"

#include <QEventLoop>
#include <QTimer>

namespace vantor {

namespace {
// Short enough that the answer shows at once, long enough to cost nothing.
constexpr std::chrono::milliseconds kPoll{20};
}  // namespace

bool waitWithEvents(const std::function<bool()>& done,
                    std::chrono::steady_clock::time_point deadline) {
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kPoll);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || std::chrono::steady_clock::now() >= deadline) {
            loop.quit();
        }
    });
    if (done()) {
        return true;
    }
    poll.start();
    loop.exec();
    return done();
}

}  // namespace vantor
