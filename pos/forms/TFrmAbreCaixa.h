// Abertura do caixa do balcão: senha do operador, valor inicial e sua origem (banco ou cofre).
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QComboBox;
class QKeyEvent;
class QLineEdit;
namespace Ui {
class TFrmAbreCaixa;
}

/// Abre um caixa do operador neste terminal. O chamador preenche EditID e EditNome, mostra o
/// diálogo e lê o resultado: OK quando o caixa foi aberto. F2 conclui, Esc sai.
class TFrmAbreCaixa : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmAbreCaixa(QWidget* Pai = nullptr);
    ~TFrmAbreCaixa() override;

    QLineEdit* EditID() const;
    QLineEdit* EditNome() const;

    void FormShow();
    bool FormKeyDown(QKeyEvent& Tecla);
    void RadioGroup1Click();
    void btnOKClick();
    void btnCancelarClick();

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    std::unique_ptr<Ui::TFrmAbreCaixa> FUi;
    QString FSenha;
    QString FTitulo;
};
