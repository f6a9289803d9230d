// Pedido à janela principal para fechar a aba que hospeda uma tela.
#pragma once

#include <QEvent>
#include <QPointer>
#include <QWidget>

/// Número do evento que pede o fechamento de uma aba (a mensagem do usuário + 100).
inline constexpr QEvent::Type WM_FECHAR_ABA = static_cast<QEvent::Type>(QEvent::User + 100);

/// Evento postado à janela principal; a carga é a página da aba a fechar.
class TEventoFecharAba : public QEvent
{
public:
    explicit TEventoFecharAba(QWidget* Aba) : QEvent(WM_FECHAR_ABA), FAba(Aba) {}

    /// A página da aba; nula se já foi destruída.
    QWidget* Aba() const { return FAba; }

private:
    QPointer<QWidget> FAba;
};

/// Posta (não envia) o pedido de fechar Aba à janela principal.
void PostarFecharAba(QObject* JanelaPrincipal, QWidget* Aba);
