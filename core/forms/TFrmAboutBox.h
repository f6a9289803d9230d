// Janela "Sobre" do programa.
#pragma once

#include <QDialog>

#include <memory>

class QLabel;
namespace Ui {
class TFrmAboutBox;
}

/// Janela "Sobre" do programa, aberta modalmente pelo menu Ajuda; fora do registro de telas.
/// Mostra a versão do programa e a razão social e o CNPJ da empresa atual; "Ok" e Esc fecham.
class TFrmAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmAboutBox(QWidget* Dono = nullptr);
    ~TFrmAboutBox() override;

    QLabel* lblVersaoSistema() const;
    QLabel* lbRazaoSocial() const;
    QLabel* lbCNPJ() const;

    void FormShow();

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    std::unique_ptr<Ui::TFrmAboutBox> FUi;
};
