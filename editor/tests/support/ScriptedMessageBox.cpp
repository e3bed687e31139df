/*
 * Records each call before answering, then hands out the queued answers in order, and OK once none
 * are left.
 */
#include "support/ScriptedMessageBox.h"

namespace vantor::test {

int ScriptedMessageBox::show(const QString& text, int style, const QString& caption) {
    calls.push_back({text, style, caption});
    if (answers.empty()) {
        return kOk;
    }
    const int value = answers.front();
    answers.pop_front();
    return value;
}

}  // namespace vantor::test
