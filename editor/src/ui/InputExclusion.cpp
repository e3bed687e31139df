/*
 * Blocks user input to one window with an application-wide event filter. The filter is installed
 * in the constructor and removed in the destructor, so it lasts exactly as long as the object.
 */
#include "ui/InputExclusion.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <array>

namespace vantor {

namespace {

bool userInput(QEvent::Type type) {
    static constexpr std::array kInput = {
        QEvent::MouseButtonPress,
        QEvent::MouseButtonRelease,
        QEvent::MouseButtonDblClick,
        QEvent::MouseMove,
        QEvent::Wheel,
        QEvent::KeyPress,
        QEvent::KeyRelease,
        QEvent::ShortcutOverride,
        QEvent::Shortcut,
        QEvent::ContextMenu,
        QEvent::TouchBegin,
        QEvent::TouchUpdate,
        QEvent::TouchEnd,
    };
    return std::find(kInput.begin(), kInput.end(), type) != kInput.end();
}

}  // namespace

InputExclusion::InputExclusion(QWidget* window) : window_(window) {
    QCoreApplication::instance()->installEventFilter(this);
}

InputExclusion::~InputExclusion() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool InputExclusion::eventFilter(QObject* watched, QEvent* event) {
    // An event is dropped only when it is user input aimed at a widget whose top-level window is
    // window_. A message box or picker is its own top-level window, so its input passes.
    if (userInput(event->type()) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vantor
