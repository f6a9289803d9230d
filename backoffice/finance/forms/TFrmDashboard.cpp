// O painel da primeira aba da janela principal.
#include "backoffice/finance/forms/TFrmDashboard.h"

TFrmDashboard::TFrmDashboard(QWidget* Dono) : QWidget(Dono)
{
    setWindowTitle(QStringLiteral("Dashboard"));
}

void TFrmDashboard::AtualizarGrafico() {}
