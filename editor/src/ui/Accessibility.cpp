/*
 * Gives controls spoken names taken from their visible captions, with the access-key marks
 * removed.
 */
#include "ui/Accessibility.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace vantor {

QString withoutAccessKey(const QString& caption) {
    QString spoken;
    spoken.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // An '&' is dropped and the character after it is kept, so "&&" leaves one '&' and
        // "S&alvar" reads "Salvar". A trailing '&' is kept, since nothing follows it.
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;
        }
        spoken += caption[i];
    }
    return spoken;
}

void nameForScreenReaders(QWidget* window) {
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (QWidget* buddy = label->buddy()) {
            buddy->setAccessibleName(withoutAccessKey(label->text()));
        }
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        button->setAccessibleName(withoutAccessKey(button->text()));
    }
}

}  // namespace vantor
