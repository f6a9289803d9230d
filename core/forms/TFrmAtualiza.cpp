// Verificação e download de atualizações do programa.
#include "core/forms/TFrmAtualiza.h"

TFrmAtualiza::TFrmAtualiza(QWidget* Dono) : QDialog(Dono)
{
    setWindowTitle(QStringLiteral("Atualizador Automático"));
}
