// Pedido à janela principal para fechar a aba que hospeda uma tela.
#include "platform/ui/TEventoFecharAba.h"

#include <QCoreApplication>

void PostarFecharAba(QObject* JanelaPrincipal, QWidget* Aba)
{
    // Reserva o número na primeira vez, para que nenhum outro registro o tome.
    static const int Reservado = QEvent::registerEventType(WM_FECHAR_ABA);
    Q_UNUSED(Reservado);
    QCoreApplication::postEvent(JanelaPrincipal, new TEventoFecharAba(Aba));
}
