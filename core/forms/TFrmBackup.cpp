// Cópia de segurança e restauração do banco.
#include "core/forms/TFrmBackup.h"

TFrmBackup::TFrmBackup(QWidget* Dono) : TFrmBaseHeranca(Dono)
{
    setWindowTitle(QStringLiteral("Backup e Restauração de dados"));
}
