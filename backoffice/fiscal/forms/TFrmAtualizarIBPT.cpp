// Atualização da tabela do IBPT.
#include "backoffice/fiscal/forms/TFrmAtualizarIBPT.h"

TFrmAtualizarIBPT::TFrmAtualizarIBPT(QWidget* Dono) : TFrmBaseHeranca(Dono)
{
    setWindowTitle(QStringLiteral("Atualizar IBPT"));
}
