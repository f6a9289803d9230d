// Cadastro dos usuários e das suas permissões.
#include "core/forms/TFrmUsuarios.h"

TFrmUsuarios::TFrmUsuarios(QWidget* Dono) : TFrmBaseGrud(Dono)
{
    setWindowTitle(QStringLiteral("Cadastro de Usuário"));
}
