// Configuração da conexão com o servidor do banco.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TConexao;
namespace Ui {
class TFrmServidorSistema;
}

/// "Conectar Firebird": mostra o servidor, a porta e o banco do INI, testa uma conexão com os
/// valores digitados e grava-os no INI (o sistema é fechado para carregá-los).
class TFrmServidorSistema : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmServidorSistema(QWidget* Dono = nullptr);
    ~TFrmServidorSistema() override;

    // Componentes.
    QLineEdit* EditServidor() const;
    QLineEdit* EditSenha() const;
    QLineEdit* EditPorta() const;
    QLineEdit* editUsurario() const;
    QLineEdit* EditLocalDB() const;
    QLabel* PainelMsg() const;
    QPushButton* btnTestar() const;
    QPushButton* btnOk() const;
    QPushButton* btnCancelar() const;
    QPushButton* btnFecharSistema() const;

    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent& Tecla) override;
    void btnTestarClick();
    void btnOkClick();
    void btnCancelarClick();
    void btnFecharSistemaClick();
    void btnLocalDBClick();

private:
    void CarregarCampos();
    void SalvarCampos();
    /// A porta digitada, ou 0 quando não é um número de 1 a 65535.
    int PortaDigitada() const;

    std::unique_ptr<Ui::TFrmServidorSistema> FUi;
    std::unique_ptr<TConexao> SQLConexaoTeste;
};

extern TFrmServidorSistema* FrmServidorSistema;
