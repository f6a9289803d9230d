// Cadastro de colaboradores e vendedores.
#include "backoffice/registrations/forms/TFrmColaborador.h"

TFrmColaborador::TFrmColaborador(QWidget* Dono) : TFrmBaseGrud(Dono)
{
    setWindowTitle(QStringLiteral("Cadastro de Colaborador"));
}
