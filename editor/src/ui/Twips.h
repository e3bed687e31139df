// Window layouts are given in twips (1/1440 inch); they reach the screen through its DPI.
#pragma once

#include <QFont>
#include <QRect>

class QWidget;

namespace vantor {

int twipsParaPixels(int twips);
QRect twips(int left, int top, int width, int height);
void posicionar(QWidget* widget, int left, int top, int width, int height);
// For a label whose size follows its text.
void posicionar(QWidget* widget, int left, int top);

// The system's 8.25-point sans serif, plain or bold (weight 700).
QFont fonteSistema(bool negrito = false);

// A window of a client size, centred on its screen.
void centralizar(QWidget* janela);

}  // namespace vantor
