// A text box of the window. Some boxes select their whole text whenever they get the focus
// (by mouse, keyboard or code), so typing replaces it; every other box keeps its text
// unselected, also when entered with Tab. A box may show a placeholder that stands for a
// value kept elsewhere: the first edit keeps only what the user typed, never the placeholder.
#pragma once

#include <QLineEdit>

namespace vantor {

class TextBox : public QLineEdit {
    Q_OBJECT

public:
    explicit TextBox(QWidget* parent = nullptr);

    void setSelectAllOnFocus(bool select) { selectAllOnFocus_ = select; }
    bool selectAllOnFocus() const { return selectAllOnFocus_; }

    // Shows text as a placeholder until the user edits the box or code sets another text.
    void showPlaceholder(const QString& text);
    bool showingPlaceholder() const { return !placeholder_.isEmpty(); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void dropPlaceholderFromCode();
    void keepOnlyTyped(const QString& edited);

    bool selectAllOnFocus_ = false;
    // The click that gave the focus selects everything instead of placing the cursor.
    bool clickGaveFocus_ = false;
    bool swallowingClick_ = false;
    QString placeholder_;
};

}  // namespace vantor
