// While alive, the user's mouse and keyboard input to one window is dropped. An operation that
// lets pending events run (painting, the clock) must not start a second operation, as a
// second click on "S&alvar" during a save would. Windows that the operation opens itself
// (message boxes, the directory picker) take input as usual.
#pragma once

#include <QObject>

class QWidget;

namespace vantor {

class InputExclusion : public QObject {
public:
    explicit InputExclusion(QWidget* window);
    ~InputExclusion() override;
    InputExclusion(const InputExclusion&) = delete;
    InputExclusion& operator=(const InputExclusion&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
};

}  // namespace vantor
