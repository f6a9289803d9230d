// Saldo e extrato das contas correntes.
#include "backoffice/finance/forms/TFrmControleBancario.h"

TFrmControleBancario::TFrmControleBancario(QWidget* Dono) : TFrmBaseHeranca(Dono)
{
    setWindowTitle(QStringLiteral("Controle Bancario"));
}
