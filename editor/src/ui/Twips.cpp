/*
 * Converts twip layouts to pixels through the primary screen's logical DPI and places widgets with
 * them. It also supplies the shared dialog font and centres windows on their screen.
 */
#include "ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace vantor {

namespace {
constexpr double kTwipsPerInch = 1440.0;
constexpr double kFontPoints = 8.25;
}  // namespace

int twipsToPixels(int twips) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    // Rounded to the nearest pixel, with 96 DPI assumed when there is no screen. For example, 5400
    // twips at 96 DPI gives 5400 × 96 / 1440 = 360 pixels.
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

QRect twips(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

void place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(twips(left, top, width, height));
}

void place(QWidget* widget, int left, int top) {
    // adjustSize sizes the label from its text, so only the position is converted.
    widget->adjustSize();
    widget->move(twipsToPixels(left), twipsToPixels(top));
}

QFont systemFont(bool bold) {
    // Built once: resolving the families against the installed fonts is the slow part.
    static const QFont normal = [] {
        QFont font;
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                          QStringLiteral("DejaVu Sans Condensed")});
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(kFontPoints);
        // Set explicitly, so a control inside a bold frame does not inherit the bold.
        font.setWeight(QFont::Normal);
        return font;
    }();
    static const QFont boldFont = [] {
        QFont font = normal;
        font.setWeight(QFont::Bold);
        return font;
    }();
    return bold ? boldFont : normal;
}

void centerOnScreen(QWidget* window) {
    // The window's own screen comes first and the primary screen second; with neither, the window
    // stays where it is.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    QRect area = window->frameGeometry();
    // The frame geometry is used so the title bar counts in the centring. The centre is that of
    // the available area, excluding panels.
    area.moveCenter(screen->availableGeometry().center());
    window->move(area.topLeft());
}

}  // namespace vantor
