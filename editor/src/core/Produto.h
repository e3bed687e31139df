// The three products the editor configures. The list index in the product box is the
// product code used everywhere (file name, window mode, text shape, required fields).
#pragma once

#include <QString>
#include <QStringList>

namespace vantor {

enum Produto : int { kSemProduto = -1, kPLM = 0, kGuiPLM = 1, kTVD = 2 };

constexpr int kModoOcioso = 0;
constexpr int kModoArquivoSimples = 3;
constexpr int kModoArquivoSecoes = 4;

// Names in list order.
QStringList nomesProdutos();

// The file name the product's configuration lives in; any code but GuiPLM and TVD gives the
// PLM name, the "no product" index included.
QString nomeArquivoProduto(int produto);

// Window mode after the file of a product is opened.
int modoTelaProduto(int produto);

// True for the products whose text is made of named sections.
bool produtoComSecoes(int produto);

// Connections the selector offers before any section of a loaded text is added.
QStringList conexoesProduto(int produto);

}  // namespace vantor
