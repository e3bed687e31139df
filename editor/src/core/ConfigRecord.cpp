#include "core/ConfigRecord.h"

namespace vantor {

QString semPreenchimento(const QString& buffer) {
    qsizetype end = buffer.size();
    while (end > 0 && (buffer[end - 1] == u' ' || buffer[end - 1] == QChar(0))) {
        --end;
    }
    return buffer.left(end);
}

QString semBrancos(const QString& texto) {
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto[inicio] == u' ') {
        ++inicio;
    }
    while (fim > inicio && texto[fim - 1] == u' ') {
        --fim;
    }
    return texto.mid(inicio, fim - inicio);
}

QString textoOuGuardado(const QString& texto, const QString& guardado) {
    return semBrancos(texto).isEmpty() ? guardado : texto;
}

}  // namespace vantor
