// Recebimentos de cartão.
#include "backoffice/finance/forms/TFrmControleCartao.h"

// Hands the owner to TFrmBaseHeranca; the body only sets the window title.
TFrmControleCartao::TFrmControleCartao(QWidget* Dono) : TFrmBaseHeranca(Dono)
{
    setWindowTitle(QStringLiteral("Controle de Cartão de Credito e Debito"));
}
