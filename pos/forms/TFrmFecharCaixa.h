// Fechamento de um caixa do balcão: os valores por espécie, a situação "FECHADO" e o comprovante.
#pragma once

#include <QDialog>

#include <memory>

class QKeyEvent;
class QLineEdit;
namespace Ui {
class TFrmFecharCaixa;
}

/// Fecha o caixa de EditNumeroCaixa com os valores que o chamador preencheu; Resultado diz se
/// fechou. F5 salva; Esc e F4 cancelam.
class TFrmFecharCaixa : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmFecharCaixa(QWidget* Pai = nullptr);
    ~TFrmFecharCaixa() override;

    bool Resultado = false;

    QLineEdit* Edit(const char* Nome) const;

    bool FormKeyDown(QKeyEvent& Tecla);
    void BtnSalvarClick();
    void BtnCancelarClick();

private:
    std::unique_ptr<Ui::TFrmFecharCaixa> FUi;
};
