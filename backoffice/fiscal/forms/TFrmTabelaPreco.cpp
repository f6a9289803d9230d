// Cadastro das tabelas de preços.
#include "backoffice/fiscal/forms/TFrmTabelaPreco.h"

TFrmTabelaPreco::TFrmTabelaPreco(QWidget* Dono) : TFrmBaseGrud(Dono)
{
    setWindowTitle(QStringLiteral("Tabela de Preços"));
}
