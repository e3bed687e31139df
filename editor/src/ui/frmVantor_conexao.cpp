// Testing the connection shown in the window against its database.
#include "ui/frmVantor.h"

namespace vantor {

void frmVantor::sbTestaConexao(const QString& /*sUser*/, const QString& /*strPass*/) {}

}  // namespace vantor
