// Configuração da conexão com o servidor do banco.
#include "core/forms/TFrmServidorSistema.h"

TFrmServidorSistema::TFrmServidorSistema(QWidget* Dono) : TFrmBaseHeranca(Dono)
{
    setWindowTitle(QStringLiteral("Conectar Firebird"));
}
