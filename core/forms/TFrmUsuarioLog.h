// Consulta do registro de uso dos usuários.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

#include <memory>

class QDateEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TConsulta;
class TModeloConsulta;
namespace Ui {
class TFrmUsuarioLog;
}

/// "Log dos Usuários": os usuários e, do escolhido, as linhas de USUARIOLOG do período (as duas
/// datas inclusive), da mais recente para a mais antiga, com a ação da linha atual. F12 apaga,
/// depois de confirmado, as linhas listadas.
class TFrmUsuarioLog : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmUsuarioLog(QWidget* Dono = nullptr);
    ~TFrmUsuarioLog() override;

    TConsulta* QryUsuario() const { return FQryUsuario.get(); }
    TConsulta* QryUsuarioLog() const { return FQryUsuarioLog.get(); }

    // Componentes.
    QTableView* DBGrid1() const;
    QTableView* DBGrid2() const;
    QPlainTextEdit* DBMemo1() const;
    QDateEdit* EditDataInicio() const;
    QDateEdit* EditDataFim() const;
    QPushButton* btnAtualizar() const;
    QPushButton* btnSair() const;

    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent& Tecla) override;
    void btnAtualizarClick();
    void btnSairClick();
    /// Pergunta e apaga as linhas listadas do usuário atual.
    void ExcluirLogs();

private:
    void AbrirLog();
    void MostrarAcao();

    std::unique_ptr<Ui::TFrmUsuarioLog> FUi;
    std::unique_ptr<TConsulta> FQryUsuario;
    std::unique_ptr<TModeloConsulta> FdsUsuario;
    std::unique_ptr<TConsulta> FQryUsuarioLog;
    std::unique_ptr<TModeloConsulta> FdsUsuarioLog;
};

extern TFrmUsuarioLog* FrmUsuarioLog;
