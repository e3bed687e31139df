// Names every control of a window for screen readers: a control by the text of the label that
// is its buddy, a button by its caption, both without the "&" that marks the access key.
#pragma once

#include <QString>

class QWidget;

namespace vantor {

// A caption as read aloud: the access key's "&" goes, "&&" stands for one "&".
QString withoutAccessKey(const QString& caption);

void nameForScreenReaders(QWidget* window);

}  // namespace vantor
