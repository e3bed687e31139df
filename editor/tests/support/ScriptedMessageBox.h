// A message box for tests: records each call and answers from a queue.
#pragma once

#include <QString>
#include <deque>
#include <vector>

#include "core/MessageBox.h"

namespace vantor::test {

class ScriptedMessageBox : public MessageBox {
public:
    struct Call {
        QString text;
        int style;
        QString caption;
    };

    int show(const QString& text, int style, const QString& caption) override;

    // Queues the answer of the next call; without one, a call answers OK.
    void answer(int value) { answers.push_back(value); }

    std::vector<Call> calls;
    std::deque<int> answers;
};

}  // namespace vantor::test
