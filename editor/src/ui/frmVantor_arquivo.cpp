// Loading, validating and saving the configuration file.
#include "ui/frmVantor.h"

namespace vantor {

void frmVantor::CarregaArquivo() {
    fileLoaded = true;
}

bool frmVantor::fnValidaCampos(int /*sProduto*/) {
    return false;
}

void frmVantor::sbGeraArquivo(const QString& /*sUser*/, const QString& /*strPass*/) {}

}  // namespace vantor
