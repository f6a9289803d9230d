// Consulta do registro de uso dos usuários.
#include "core/forms/TFrmUsuarioLog.h"
#include "ui_TFrmUsuarioLog.h"

#include "core/TBaseDados.h"
#include "core/forms/CaixasMensagem.h"
#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TelasConsulta.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "platform/db/TModeloConsulta.h"
#include "platform/db/TTransacao.h"
#include "platform/ui/JanelaPrincipal.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/ui/TEventoFecharAba.h"

#include <QDate>
#include <QKeyEvent>

// Pointer to the open log form. The destructor clears it only when it refers to this instance.
TFrmUsuarioLog* FrmUsuarioLog = nullptr;

TFrmUsuarioLog::TFrmUsuarioLog(QWidget* Dono)
    : TFrmBaseHeranca(Dono), FUi(std::make_unique<Ui::TFrmUsuarioLog>())
{
    FUi->setupUi(this);
    setWindowTitle(QStringLiteral("Log dos Usuários"));
    LigarProtegido(FUi->btnAtualizar, &QPushButton::clicked, this,
                   &TFrmUsuarioLog::btnAtualizarClick);
    LigarProtegido(FUi->btnSair, &QPushButton::clicked, this, &TFrmUsuarioLog::btnSairClick);
    // Without a database the form keeps its widgets but builds no queries. AbrirLog, MostrarAcao,
    // FormClose and ExcluirLogs check the query members for null first.
    if (!BaseDados)
        return;
    FQryUsuario = std::make_unique<TConsulta>(
        BaseDados->DBConexao,
        QStringLiteral("SELECT CODIGO, NOME, USERNAME FROM CAD_USUARIO ORDER BY USERNAME"));
    FdsUsuario = std::make_unique<TModeloConsulta>(FQryUsuario.get());
    // In the user grid only NOME is shown, as "Usuário", 222 pixels wide.
    ConfigurarGrade(FUi->DBGrid1, *FQryUsuario, FdsUsuario.get(), {{"NOME", "Usuário", 222}},
                    {"CODIGO", "USERNAME"});

    FQryUsuarioLog = std::make_unique<TConsulta>(
        BaseDados->DBConexao,
        QStringLiteral("SELECT ID, DATA, HORAS, MODULO, ACAO FROM USUARIOLOG WHERE ID_USUARIO = "
                       ":CODIGO AND DATA BETWEEN :DATA_INICIO AND :DATA_FIM ORDER BY DATA DESC, "
                       "HORAS DESC, ID DESC"));
    // Runs each time the log query opens, so it always uses the current user and the dates in the
    // editors at that moment. With an empty user list it binds -1 instead of reading CODIGO from
    // an empty result. Changed dates therefore apply only on the next reopen: the Atualizar
    // button, a change of user, or showing the form.
    FQryUsuarioLog->DefinirAntesAbrir([this](TConsulta& Log) {
        Log.Param(QStringLiteral("CODIGO"),
                  FQryUsuario->Vazia() ? -1
                                       : FQryUsuario->Campo(QStringLiteral("CODIGO")).AsInteger());
        Log.Param(QStringLiteral("DATA_INICIO"), FUi->EditDataInicio->date());
        Log.Param(QStringLiteral("DATA_FIM"), FUi->EditDataFim->date());
    });
    FdsUsuarioLog = std::make_unique<TModeloConsulta>(FQryUsuarioLog.get());
    ConfigurarGrade(FUi->DBGrid2, *FQryUsuarioLog, FdsUsuarioLog.get(),
                    {{"DATA", "Data", 100}, {"HORAS", "Horas", 100}, {"MODULO", "Módulo", 586}},
                    {"ID", "ACAO"});
    // Each move in the user list reopens the log for the new current user.
    connect(FQryUsuario.get(), &TConsulta::PosicaoAlterada, this,
            [this] { ExecutarProtegido([this] { AbrirLog(); }); });
    // The memo follows the current log row, both when the row moves and when the query signals
    // Reiniciada. It never keeps the action of a row from an earlier result.
    connect(FQryUsuarioLog.get(), &TConsulta::PosicaoAlterada, this, [this] { MostrarAcao(); });
    connect(FQryUsuarioLog.get(), &TConsulta::Reiniciada, this, [this] { MostrarAcao(); });
    // Users are opened first so the log's before-open callback can read the current CODIGO.
    ExecutarProtegido([this] {
        FQryUsuario->Abrir();
        AbrirLog();
    });
}

TFrmUsuarioLog::~TFrmUsuarioLog()
{
    // The grids are detached before the models are freed, so no view refers to a destroyed model.
    // Each model is freed before the query it wraps.
    FUi->DBGrid1->setModel(nullptr);
    FUi->DBGrid2->setModel(nullptr);
    FdsUsuarioLog.reset();
    FQryUsuarioLog.reset();
    FdsUsuario.reset();
    FQryUsuario.reset();
    if (FrmUsuarioLog == this)
        FrmUsuarioLog = nullptr;
}

QTableView* TFrmUsuarioLog::DBGrid1() const
{
    return FUi->DBGrid1;
}
QTableView* TFrmUsuarioLog::DBGrid2() const
{
    return FUi->DBGrid2;
}
QPlainTextEdit* TFrmUsuarioLog::DBMemo1() const
{
    return FUi->DBMemo1;
}
QDateEdit* TFrmUsuarioLog::EditDataInicio() const
{
    return FUi->EditDataInicio;
}
QDateEdit* TFrmUsuarioLog::EditDataFim() const
{
    return FUi->EditDataFim;
}
QPushButton* TFrmUsuarioLog::btnAtualizar() const
{
    return FUi->btnAtualizar;
}
QPushButton* TFrmUsuarioLog::btnSair() const
{
    return FUi->btnSair;
}

void TFrmUsuarioLog::AbrirLog()
{
    if (FQryUsuarioLog)
        FQryUsuarioLog->Reabrir();
}

void TFrmUsuarioLog::MostrarAcao()
{
    // ACAO is read only when the log is open and has a row. Otherwise the memo is cleared.
    const bool TemLinha = FQryUsuarioLog && FQryUsuarioLog->Ativa() && !FQryUsuarioLog->Vazia();
    FUi->DBMemo1->setPlainText(TemLinha ? FQryUsuarioLog->Campo(QStringLiteral("ACAO")).AsString()
                                        : QString());
}

void TFrmUsuarioLog::FormShow()
{
    TFrmBaseHeranca::FormShow();
    const QDate Hoje = QDate::currentDate();
    // The default period runs from day 1 of the current month to today, both inclusive in the
    // query's BETWEEN.
    FUi->EditDataInicio->setDate(QDate(Hoje.year(), Hoje.month(), 1));
    FUi->EditDataFim->setDate(Hoje);
    AbrirLog();
}

void TFrmUsuarioLog::FormClose()
{
    TFrmBaseHeranca::FormClose();
    // Both queries are closed. FormShow reopens only the log query.
    if (FQryUsuarioLog)
        FQryUsuarioLog->Fechar();
    if (FQryUsuario)
        FQryUsuario->Fechar();
}

bool TFrmUsuarioLog::FormKeyDown(QKeyEvent& Tecla)
{
    switch (Tecla.key()) {
    // Keys handled here return true, so the base class never sees F12 or Escape.
    case Qt::Key_F12:
        ExecutarProtegido([this] { ExcluirLogs(); });
        return true;
    case Qt::Key_Escape:
        // Escape goes through the Sair button's click, so it takes exactly the path of a mouse
        // click.
        FUi->btnSair->click();
        return true;
    default:
        return TFrmBaseHeranca::FormKeyDown(Tecla);
    }
}

void TFrmUsuarioLog::btnAtualizarClick()
{
    AbrirLog();
}

void TFrmUsuarioLog::btnSairClick()
{
    // Inside a tab of the main window, closing is handed to the main window through
    // PostarFecharAba. Otherwise the form closes itself.
    QWidget* Aba = AbaHospedeira(this);
    if (Aba && JanelaPrincipal())
        PostarFecharAba(JanelaPrincipal(), Aba);
    else
        close();
}

void TFrmUsuarioLog::ExcluirLogs()
{
    // Without a current user or an open log query, nothing happens and no question is asked.
    if (!FQryUsuario || FQryUsuario->Vazia() || !FQryUsuarioLog || !FQryUsuarioLog->Ativa())
        return;
    if (!PerguntaSistema(QStringLiteral("Logs"), QStringLiteral("Excluir Histórico de Logs"),
                         QStringLiteral("Deseja realmente limpar todos os LOGs do usuário\r") +
                             FQryUsuario->Campo(QStringLiteral("USERNAME")).AsString() +
                             QStringLiteral("?"),
                         QStringLiteral("PERGUNTA"), QStringLiteral("PERGUNTA")))
        return;
    // As linhas listadas, e só elas, numa transação.
    {
        // Deletes by ID each row loaded in the log query, so only the listed period of the current
        // user is removed, not the whole history. The deletes run one per row: 30 listed rows mean
        // 30 DELETE statements, committed together.
        TTransacao Transacao(BaseDados->DBConexao);
        TConsulta Excluir(Transacao, QStringLiteral("DELETE FROM USUARIOLOG WHERE ID = :ID"));
        const int Coluna = FQryUsuarioLog->Campo(QStringLiteral("ID")).Indice();
        for (int Linha = 0; Linha < FQryUsuarioLog->QuantidadeLinhas(); ++Linha) {
            Excluir.Param(QStringLiteral("ID"), FQryUsuarioLog->Valor(Linha, Coluna));
            Excluir.Executar();
        }
        Transacao.Commit();
    }
    // Reopens so the grid and memo reflect the deletion under the same user and dates.
    AbrirLog();
    MsgInformacao(QStringLiteral("Todos os LOGs foram excluidos"));
}
