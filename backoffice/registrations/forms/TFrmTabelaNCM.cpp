// Cadastro da tabela NCM.
#include "backoffice/registrations/forms/TFrmTabelaNCM.h"

TFrmTabelaNCM::TFrmTabelaNCM(QWidget* Dono) : TFrmBaseGrud(Dono)
{
    setWindowTitle(QStringLiteral("Cadastro NCM"));
}
