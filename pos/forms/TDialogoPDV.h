// Base dos diálogos do PDV: as teclas são só as do formulário.
#pragma once

#include <QDialog>

#include <functional>

class QKeyEvent;
class QWidget;

/// Diálogo modal do PDV com pré-visualização de teclas: o tratador do formulário vê cada tecla
/// antes do controle com o foco, e o Enter e o Esc próprios do QDialog ficam desligados (cada
/// diálogo diz o que eles fazem).
class TDialogoPDV : public QDialog
{
    Q_OBJECT
public:
    explicit TDialogoPDV(QWidget* Dono = nullptr);

protected:
    /// Liga o tratador de teclas do formulário (uma exceção vira a caixa de erro padrão e a
    /// tecla é consumida).
    void RegistrarTeclas(std::function<bool(QKeyEvent&)> Tratador);
    /// A barra escura dos botões, com as legendas em branco.
    static void PintarBarraBotoes(QWidget& Barra);
    void keyPressEvent(QKeyEvent* Evento) override;
    void showEvent(QShowEvent* Evento) override;

    /// O controle que recebe o foco quando o diálogo aparece.
    QWidget* FFocoInicial = nullptr;
};
