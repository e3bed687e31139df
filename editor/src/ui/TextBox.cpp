/*
 * Extends QLineEdit with select-all on focus, a swallowed focusing click, and a placeholder held
 * as the box's real text. The two connections in the constructor keep placeholder_ in step: a code
 * change drops the placeholder, and a user edit keeps only the inserted part.
 */
#include "ui/TextBox.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <algorithm>

namespace vantor {

namespace {

// Qt selects a line edit's text itself when it is entered with these.
bool qtSelectsOnFocus(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

// What one edit put into before to give after: the part between their common ends.
QString inserted(const QString& before, const QString& after) {
    const qsizetype limit = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < limit && before[prefix] == after[prefix]) {
        ++prefix;
    }
    // Example: a placeholder of "****" edited to "**x**" gives prefix 2 and then suffix 2, capped
    // at limit minus prefix, so "x" is returned. The cap stops the two ends from overlapping when
    // one string contains the other.
    qsizetype suffix = 0;
    while (suffix < limit - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    return after.mid(prefix, after.size() - prefix - suffix);
}

}  // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { dropPlaceholderFromCode(); });
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) { keepOnlyTyped(t); });
}

void TextBox::showPlaceholder(const QString& text) {
    setText(text);
    placeholder_ = text;
}

// Text set by code replaces the placeholder; a user's edit (marked modified) is handled when
// textEdited follows.
void TextBox::dropPlaceholderFromCode() {
    if (!isModified()) {
        placeholder_.clear();
    }
}

void TextBox::keepOnlyTyped(const QString& edited) {
    if (placeholder_.isEmpty()) {
        return;
    }
    const QString typed = inserted(placeholder_, edited);
    placeholder_.clear();
    // setText clears Qt's modified flag, so the flag is set again to keep the box marked as edited
    // by the user.
    setText(typed);
    setModified(true);
}

void TextBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (selectAllOnFocus_) {
        selectAll();
        // Only a mouse focus is remembered, because that press would otherwise place the cursor
        // and undo the selection just made.
        clickGaveFocus_ = event->reason() == Qt::MouseFocusReason;
    } else if (qtSelectsOnFocus(event->reason())) {
        deselect();
    }
}

void TextBox::mousePressEvent(QMouseEvent* event) {
    // The flag serves one press only. It is cleared here whatever the button, so later clicks
    // place the cursor as usual.
    const bool swallow = clickGaveFocus_ && event->button() == Qt::LeftButton;
    clickGaveFocus_ = false;
    if (swallow) {
        // The move and release of the swallowed press are eaten too, so a drag cannot change the
        // selection.
        swallowingClick_ = true;
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void TextBox::mouseMoveEvent(QMouseEvent* event) {
    if (swallowingClick_) {
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
    if (swallowingClick_) {
        swallowingClick_ = false;
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

}  // namespace vantor
