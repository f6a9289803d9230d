// A tela de entrada no sistema: empresa, usuário e senha.
#pragma once

#include "platform/db/TConsulta.h"

#include <QDialog>

#include <memory>
#include <optional>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QToolButton;
class TConexao;
namespace Ui {
class TFrmAcesso;
}

/// Login mostrado uma vez por execução pela janela principal: escolhe a empresa e confere usuário
/// e senha em CAD_USUARIO (ou o login mestre). Aceito, preenche FUsuario e TSistema::Empresa e
/// fecha com OK; cancelar termina o processo. Enquanto existe, FrmAcesso aponta para ele.
class TFrmAcesso : public QDialog
{
    Q_OBJECT
public:
    /// Abre QryUsuario (sem linha) e QryFilial sobre a conexão dada.
    explicit TFrmAcesso(TConexao& Conexao, QWidget* Pai = nullptr);
    ~TFrmAcesso() override;

    /// "SELECT * FROM CAD_USUARIO" pelo nome e pela senha cifrada.
    TConsulta QryUsuario;
    /// Uma linha por empresa de VIEW_EMPRESA: ID e DADOS "(n) nome (cidade)".
    TConsulta QryFilial;

    QComboBox* cbxEmpresa() const;
    QLineEdit* EditUsuario() const;
    QLineEdit* EditSenha() const;
    QPushButton* BtnLoguin() const;
    QPushButton* BtnSair() const;
    QToolButton* btn_fechar() const;

    void FormShow();
    /// Enter confere o login; Esc cancela. A tecla tratada é consumida.
    bool FormKeyDown(QKeyEvent& Tecla);
    /// Confere empresa, usuário e senha; recusas avisam e deixam o login aberto.
    void EfetuarLogin();
    /// Termina o processo (código 0).
    [[noreturn]] void CancelarLogin();

    /// O código com que o processo terminou dentro de um tratador desta tela (só acontece com o
    /// término interceptado, nos testes); quem mostrou a tela o repassa adiante.
    std::optional<int> TerminoPendente() const { return FTermino; }

    /// O marcador na pasta do programa que preenche o login mestre.
    static QString ArquivoSenhaMaster();
    /// A senha do login mestre (usuário "MASTER").
    static QString SenhaMaster();

protected:
    void showEvent(QShowEvent* Evento) override;
    void resizeEvent(QResizeEvent* Evento) override;

private:
    void AutorizarUsuario();
    void CentralizarPainel();
    void Protegido(void (TFrmAcesso::*Acao)());
    void Maiusculas(QLineEdit* Edit, const QString& Texto);

    std::unique_ptr<Ui::TFrmAcesso> FUi;
    bool FAutorizado = false;
    std::optional<int> FTermino;
};

/// O login enquanto existe.
extern TFrmAcesso* FrmAcesso;
