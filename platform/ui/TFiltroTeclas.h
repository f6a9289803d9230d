// Pré-visualização das teclas pelos formulários, por um filtro de eventos da aplicação.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;
class QWidget;

/// Dá a um formulário a pré-visualização de teclas: toda tecla pressionada em qualquer controle
/// dentro dele passa antes pelo tratador do formulário, que a consome devolvendo true.
/// Formulários aninhados (um formulário encaixado numa aba) são consultados do mais interno
/// para o mais externo, até a janela do controle. Um só filtro, instalado na aplicação.
class TFiltroTeclas : public QObject
{
    Q_OBJECT
public:
    using TTratador = std::function<bool(QKeyEvent&)>;

    /// Liga (ou troca) o tratador do formulário; ele é desligado quando o formulário é destruído.
    static void Registrar(QWidget* Formulario, TTratador Tratador);
    static void Remover(QWidget* Formulario);

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    TFiltroTeclas() = default;
    static TFiltroTeclas& Instancia();

    QHash<QObject*, TTratador> FTratadores;
    // A mesma tecla chega de novo ao filtro quando sobe do controle para o pai: guarda-se o
    // evento já pré-visualizado e o último controle que o recebeu, até a próxima tecla solta.
    const QEvent* FUltimoEvento = nullptr;
    QPointer<QObject> FUltimoReceptor;
};
