// Window layouts are given in twips (1/1440 inch); they reach the screen through its DPI.
#pragma once

#include <QFont>
#include <QRect>

class QWidget;

namespace vantor {

int twipsToPixels(int twips);
QRect twips(int left, int top, int width, int height);
void place(QWidget* widget, int left, int top, int width, int height);
// For a label whose size follows its text.
void place(QWidget* widget, int left, int top);

// The system's 8.25-point sans serif, plain or bold (weight 700).
QFont systemFont(bool bold = false);

// A window of a client size, centred on its screen.
void centerOnScreen(QWidget* window);

}  // namespace vantor
