// O formulário base dos cadastros: pesquisa com grade, página de dados, teclas e permissões.
#include "core/forms/TFrmBaseGrud.h"
#include "ui_TFrmBaseGrud.h"

#include "core/ObjetosGlobais.h"
#include "core/TBaseDados.h"
#include "core/TLogError.h"
#include "core/TUsuario.h"
#include "core/forms/CaixasMensagem.h"
#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TPopupNotification.h"
#include "platform/db/EBancoDados.h"
#include "platform/db/TConsulta.h"
#include "platform/db/TModeloConsulta.h"
#include "platform/ui/Cores.h"
#include "platform/ui/JanelaPrincipal.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/ui/TDesenhoCelulaGrid.h"
#include "platform/ui/TEventoFecharAba.h"

#include <QApplication>
#include <QKeyEvent>

// Global pointer to a form of this class; the destructor clears it only while it still points at
// the instance being destroyed.
TFrmBaseGrud* FrmBaseGrud = nullptr;

namespace {

// An SQL comment, so the descendant's SQL runs unfiltered as written; Pesquisar replaces it with
// the tab condition, which is why vSql1 must keep the text that still contains it.
const QString MarcadorWhere = QStringLiteral("/*where*/");

// Logs the exception at error severity under the given prefix; every catch block in this file
// reports through it.
void RegistrarFalha(const QString& Texto, const std::exception& Erro)
{
    ObterLogError().LogException(Texto, Erro, TLogSeverity::lsError);
}

} // namespace

// Builds the UI, tab bar and grid, and creates the query and model only when BaseDados exists; the
// descendant's constructor runs after this and must set the SQL and then call FormCreate.
TFrmBaseGrud::TFrmBaseGrud(QWidget* Pai)
    : TFrmBaseHeranca(Pai), FUi(std::make_unique<Ui::TFrmBaseGrud>())
{
    FUi->setupUi(this);
    setWindowState(windowState() | Qt::WindowMaximized);
    // Tab order is relied on by Pesquisar: index 0 filters ATIVO='SIM', 1 filters ATIVO='NAO', and
    // any other index applies no filter.
    for (const char* Aba : {"Ativos", "Inativos", "Todos"}) {
        FUi->TabSet1->addTab(QString::fromLatin1(Aba));
    }
    FUi->TabSet1->setExpanding(false);
    FUi->TabSet1->setShape(QTabBar::TriangularSouth);
    FUi->JvDBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DesenharCelulaGrid(FUi->JvDBGrid1);

    // Without BaseDados, FQryCadastro and FdsCadastro stay null, and the handlers that test them
    // do nothing.
    if (BaseDados) {
        FQryCadastro = std::make_unique<TConsulta>(BaseDados->DBConexao);
        // Every time the query opens, the grid columns are resized to their contents through
        // QryCadastroAfterOpen.
        FQryCadastro->DefinirDepoisAbrir([this](TConsulta&) { QryCadastroAfterOpen(); });
        // Moves of the query's current row, such as Up/Down in the search box, are mirrored into
        // the grid selection.
        connect(FQryCadastro.get(), &TConsulta::PosicaoAlterada, this,
                &TFrmBaseGrud::SincronizarGrade);
        FdsCadastro = std::make_unique<TModeloConsulta>(FQryCadastro.get());
        FUi->JvDBGrid1->setModel(FdsCadastro.get());
    }

    LigarProtegido(FUi->btnNovo, &QToolButton::clicked, this, &TFrmBaseGrud::btnNovoClick);
    LigarProtegido(FUi->btnEditar, &QToolButton::clicked, this, &TFrmBaseGrud::btnEditarClick);
    LigarProtegido(FUi->btnExcluir, &QToolButton::clicked, this, &TFrmBaseGrud::btnExcluirClick);
    LigarProtegido(FUi->btnSalvar, &QToolButton::clicked, this, &TFrmBaseGrud::btnSalvarClick);
    LigarProtegido(FUi->btnCancelar, &QToolButton::clicked, this, &TFrmBaseGrud::btnCancelarClick);
    LigarProtegido(FUi->btnSair, &QToolButton::clicked, this, &TFrmBaseGrud::btnSairClick);
    LigarProtegido(FUi->EditPesq, &QLineEdit::textChanged, this, &TFrmBaseGrud::EditPesqChange);
    LigarProtegido(FUi->TabSet1, &QTabBar::currentChanged, this, &TFrmBaseGrud::TabSet1Click);
    LigarProtegido(FUi->JvDBGrid1, &QTableView::doubleClicked, this,
                   &TFrmBaseGrud::JvDBGrid1DblClick);
    // A click on a row moves the query only when that row differs from the current one, so
    // clicking the selected row does not reposition the query.
    connect(FUi->JvDBGrid1, &QTableView::clicked, this, [this](const QModelIndex& Indice) {
        if (FQryCadastro && Indice.isValid() && Indice.row() != FQryCadastro->Linha()) {
            FQryCadastro->IrPara(Indice.row());
        }
    });
    // Lets eventFilter hand key presses in the search box to EditPesqKeyDown.
    FUi->EditPesq->installEventFilter(this);
    ConfigurarSpeedButtons(this);
}

TFrmBaseGrud::~TFrmBaseGrud()
{
    // The grid lets go of the model first, and the model is destroyed before the query it reads,
    // so neither the view nor the model is left pointing at a freed object.
    FUi->JvDBGrid1->setModel(nullptr);
    FdsCadastro.reset();
    FQryCadastro.reset();
    if (FrmBaseGrud == this) {
        FrmBaseGrud = nullptr;
    }
}

// Componentes.
QStackedWidget* TFrmBaseGrud::PagePrincipal() const
{
    return FUi->PagePrincipal;
}
QWidget* TFrmBaseGrud::TabPesquisa() const
{
    return FUi->TabPesquisa;
}
QWidget* TFrmBaseGrud::TabCadastro() const
{
    return FUi->TabCadastro;
}
QLineEdit* TFrmBaseGrud::EditPesq() const
{
    return FUi->EditPesq;
}
QTableView* TFrmBaseGrud::JvDBGrid1() const
{
    return FUi->JvDBGrid1;
}
QTabBar* TFrmBaseGrud::TabSet1() const
{
    return FUi->TabSet1;
}
QToolButton* TFrmBaseGrud::btnNovo() const
{
    return FUi->btnNovo;
}
QToolButton* TFrmBaseGrud::btnEditar() const
{
    return FUi->btnEditar;
}
QToolButton* TFrmBaseGrud::btnExcluir() const
{
    return FUi->btnExcluir;
}
QToolButton* TFrmBaseGrud::btnImprimir() const
{
    return FUi->btnImprimir;
}
QToolButton* TFrmBaseGrud::btnHistorico() const
{
    return FUi->btnHistorico;
}
QToolButton* TFrmBaseGrud::btnSair() const
{
    return FUi->btnSair;
}
QToolButton* TFrmBaseGrud::btnSalvar() const
{
    return FUi->btnSalvar;
}
QToolButton* TFrmBaseGrud::btnCancelar() const
{
    return FUi->btnCancelar;
}
QScrollArea* TFrmBaseGrud::ScrollBoxPrincipal() const
{
    return FUi->ScrollBoxPrincipal;
}
QWidget* TFrmBaseGrud::Panel2() const
{
    return FUi->Panel2;
}

// Adds the descendant's panel to the data page's layout; it belongs in the descendant's
// constructor, before FormCreate.
void TFrmBaseGrud::DefinirPainelCadastro(QWidget* Painel)
{
    FUi->layConteudo->addWidget(Painel);
}

// A null query counts as inactive, so callers need no separate null check.
bool TFrmBaseGrud::DataSetAtivo(const TConsulta* Consulta)
{
    return Consulta && Consulta->Ativa();
}

QString TFrmBaseGrud::ModuloLog() const
{
    // Takes the title of the application's active window first, then falls back to this form's
    // title and finally to its class name.
    const QString Ativa = TituloFormularioAtivo().trimmed();
    return Ativa.isEmpty() ? NomeFormularioLog() : Ativa;
}

void TFrmBaseGrud::RegistrarAcao(const QString& Acao)
{
    // Without a logged-in user the action is not logged.
    if (FUsuario) {
        FUsuario->LogUsuario(ModuloLog(), Acao);
    }
}

void TFrmBaseGrud::Notificar(const QString& Texto, int Duracao)
{
    // Information-coloured popup in the top-right corner; Duracao is passed straight through as
    // the display time.
    TPopupNotification::ShowPopup(Texto, ppTopRight, CorDeTColor(COR_INFORMACAO), Duracao);
}

void TFrmBaseGrud::NotificarErro(const QString& Texto)
{
    // Error popups always use 3000 as their duration.
    TPopupNotification::ShowPopup(Texto, ppTopRight, CorDeTColor(COR_ERRO), 3000);
}

void TFrmBaseGrud::MostrarAviso(const QString& Mensagem)
{
    MensagemSistema(QStringLiteral("AVISO"), QString(), Mensagem, QStringLiteral("ATENÇÃO"),
                    QStringLiteral("OK"));
}

// Ignores rows outside the model, for example -1 from an empty query, and does not reselect the
// row already current.
void TFrmBaseGrud::SincronizarGrade(int Linha)
{
    QTableView* Grade = FUi->JvDBGrid1;
    if (!Grade->model() || Linha < 0 || Linha >= Grade->model()->rowCount()) {
        return;
    }
    if (Grade->currentIndex().row() != Linha) {
        Grade->selectRow(Linha);
    }
}

// Meant to be the descendant constructor's last step, so the query opens with the SQL the
// descendant has set.
void TFrmBaseGrud::FormCreate()
{
    try {
        if (windowTitle().trimmed().isEmpty()) {
            setWindowTitle(NomeClasse());
        }
        {
            // The signal blocker keeps this tab change from firing TabSet1Click, which would run a
            // search during creation.
            const QSignalBlocker Bloqueio(FUi->TabSet1);
            FUi->TabSet1->setCurrentIndex(0);
        }
        // From here the buttons act on QryCadastro unless a descendant swaps the dataset through
        // DefinirDataSetCadastro.
        FDataSetCadastro = FQryCadastro.get();
        FUi->PagePrincipal->setCurrentWidget(FUi->TabPesquisa);
        if (FQryCadastro && !FQryCadastro->Ativa()) {
            FQryCadastro->Abrir();
        }
    } catch (const std::exception& Erro) {
        RegistrarFalha(QStringLiteral("Erro na criação do formulário:"), Erro);
    }
}

void TFrmBaseGrud::FormShow()
{
    // The base call logs the opening; permissions are then applied on each first show.
    TFrmBaseHeranca::FormShow();
    AplicarPermissoes();
    // Só na primeira vez: depois de uma pesquisa o SQL já não tem o marcador.
    if (vSql1.isEmpty() && FQryCadastro) {
        vSql1 = FQryCadastro->Sql();
    }
    if (FUi->PagePrincipal->currentWidget() == FUi->TabPesquisa) {
        FUi->EditPesq->setFocus();
    }
}

void TFrmBaseGrud::AplicarPermissoes()
{
    // The user with ID 1 skips the permission lookup, so every button keeps its designed state.
    if (FUsuario && FUsuario->ID() == 1) {
        return;
    }
    FDataSetPermissao = BaseDados ? &BaseDados->QryConfiguraPermissao : nullptr;
    // If the permission query is missing or closed, the buttons are left as they are.
    if (!DataSetAtivo(FDataSetPermissao)) {
        return;
    }
    // Only forms with a row matching NomeClasse are restricted, and any value other than exactly
    // "SIM" disables the button; Localizar runs on the shared query
    // BaseDados->QryConfiguraPermissao.
    if (FDataSetPermissao->Localizar(QStringLiteral("NOME_FORMULARIO"), NomeClasse())) {
        auto Sim = [this](const char* Campo) {
            return FDataSetPermissao->Campo(QString::fromLatin1(Campo)).AsString() ==
                   QLatin1String("SIM");
        };
        FUi->btnNovo->setEnabled(Sim("PERMISSAO_INCLUIR"));
        FUi->btnEditar->setEnabled(Sim("PERMISSAO_EDITAR"));
        FUi->btnExcluir->setEnabled(Sim("PERMISSAO_EXCLUIR"));
    }
}

// Rebuilds the SQL from vSql1 on every call; for example, tab 1 with the text "1.234,5" puts " and
// ATIVO='NAO' " in place of the marker and sets PROCURAR to "%12345%".
void TFrmBaseGrud::Pesquisar()
{
    if (!FQryCadastro) {
        return;
    }
    // If FormShow has not captured the SQL yet, it is taken now, while it still has the marker.
    if (vSql1.isEmpty()) {
        vSql1 = FQryCadastro->Sql();
    }
    vSql = vSql1;
    switch (FUi->TabSet1->currentIndex()) {
    case 0:
        // The leading "and" assumes the marker sits after an existing WHERE condition in the
        // descendant's SQL.
        Filtro = QStringLiteral(" and ATIVO='SIM' ");
        break;
    case 1:
        Filtro = QStringLiteral(" and ATIVO='NAO' ");
        break;
    default:
        Filtro.clear();
        break;
    }
    // ComTexto is decided before the punctuation is stripped, so text like "." gives PROCURAR
    // "%%", which matches like "%".
    QString Texto = FUi->EditPesq->text().trimmed();
    const bool ComTexto = !Texto.isEmpty();
    // Dots, commas and spaces are removed so formatted numbers match their digits; spaces between
    // words are removed as well.
    Texto.remove(QLatin1Char('.')).remove(QLatin1Char(',')).remove(QLatin1Char(' '));

    // The grid is detached while the query closes and reopens, and the model is reattached on both
    // the success and the failure path.
    FUi->JvDBGrid1->setModel(nullptr);
    try {
        FQryCadastro->Fechar();
        // The replace works on a copy, and vSql is reset from vSql1 each time, so tab filters
        // never pile up.
        FQryCadastro->DefinirSql(QString(vSql).replace(MarcadorWhere, Filtro));
        FQryCadastro->Param(QStringLiteral("PROCURAR"),
                            ComTexto ? QStringLiteral("%") + Texto + QStringLiteral("%")
                                     : QStringLiteral("%"));
        FQryCadastro->Abrir();
    } catch (const std::exception& Erro) {
        FUi->JvDBGrid1->setModel(FdsCadastro.get());
        RegistrarFalha(QStringLiteral("Erro na pesquisa:"), Erro);
        NotificarErro(QStringLiteral("Erro na pesquisa: ") + QString::fromUtf8(Erro.what()));
        return;
    }
    FUi->JvDBGrid1->setModel(FdsCadastro.get());
    // After reopening, the grid selection follows whatever row the query now stands on.
    SincronizarGrade(FQryCadastro->Linha());
}

void TFrmBaseGrud::btnNovoClick()
{
    try {
        // A query left closed, for example by a failed search, is reopened before the active
        // check.
        if (FQryCadastro && !FQryCadastro->Ativa()) {
            FQryCadastro->Abrir();
        }
        if (!DataSetAtivo(FDataSetCadastro)) {
            MsgAtencao(QStringLiteral("Não foi possível iniciar um novo cadastro neste momento. "
                                      "\rA fonte de dados pode não estar disponível."));
            return;
        }
        // The data page is shown before Inserir; both catch blocks switch back to the search page.
        FUi->PagePrincipal->setCurrentWidget(FUi->TabCadastro);
        FQryCadastro->Inserir();
        RegistrarAcao(QStringLiteral("Usuário iniciou o cadastro de um novo registro"));
        Notificar(QStringLiteral("Iniciando novo cadastro"), 1500);
    } catch (const EBancoDados& Erro) {
        FUi->PagePrincipal->setCurrentWidget(FUi->TabPesquisa);
        RegistrarFalha(QStringLiteral("Erro de banco de dados ao iniciar novo cadastro:"), Erro);
        MostrarAviso(QStringLiteral("Não foi possível conectar ao banco de dados para\riniciar "
                                    "um novo cadastro. \rVerifique sua conexão de rede ou contate "
                                    "o suporte."));
    } catch (const std::exception& Erro) {
        FUi->PagePrincipal->setCurrentWidget(FUi->TabPesquisa);
        RegistrarFalha(QStringLiteral("Erro ao iniciar novo cadastro:"), Erro);
        MostrarAviso(QStringLiteral("Não foi possível iniciar um novo cadastro. \rVerifique se "
                                    "você tem permissão para esta operação ou \rse o sistema está "
                                    "funcionando corretamente."));
    }
}

void TFrmBaseGrud::btnEditarClick()
{
    try {
        if (!DataSetAtivo(FDataSetCadastro) || !FQryCadastro || FQryCadastro->Vazia()) {
            MsgInformacao(QStringLiteral("Nenhum registro disponível para edição."));
            return;
        }
        FUi->PagePrincipal->setCurrentWidget(FUi->TabCadastro);
        FQryCadastro->Editar();
        // The log entry reads the CODIGO field, the integer key the descendant's table is expected
        // to have.
        RegistrarAcao(QStringLiteral("Usuário iniciou a edição do registro: ") +
                      FQryCadastro->Campo(QStringLiteral("CODIGO")).AsString());
    } catch (const EBancoDados& Erro) {
        RegistrarFalha(QStringLiteral("Erro de banco de dados ao editar:"), Erro);
        MostrarAviso(QStringLiteral("Este registro pode estar sendo editado por outro usuário. "
                                    "\rPor favor, tente novamente mais tarde."));
    } catch (const std::exception& Erro) {
        RegistrarFalha(QStringLiteral("Erro ao iniciar edição:"), Erro);
        MostrarAviso(QStringLiteral("Não foi possível editar este registro no momento. \rPor "
                                    "favor, tente novamente ou contate o suporte."));
    }
}

void TFrmBaseGrud::btnExcluirClick()
{
    try {
        if (!DataSetAtivo(FDataSetCadastro)) {
            MsgInformacao(QStringLiteral("Dataset inválido ou não ativo."));
            return;
        }
        if (!FQryCadastro || FQryCadastro->Vazia()) {
            MsgInformacao(QStringLiteral("Nenhum registro disponível para exclusão."));
            return;
        }
        // The user's name goes into the dialog caption; it is empty when no user is logged in.
        const QString Usuario = FUsuario ? FUsuario->Nome() : QString();
        // Declining the confirmation returns without deleting or logging.
        if (!PerguntaSistema(QStringLiteral("CONFIRMAÇÃO - ") + Usuario,
                             QStringLiteral("Exclusão de Registro"),
                             QStringLiteral("Tem certeza que deseja excluir este registro?"),
                             QStringLiteral("EXCLUIR"), QStringLiteral("PERGUNTA"))) {
            return;
        }
        // A database error raised here is reported to the user as the record being referenced
        // elsewhere.
        FQryCadastro->Excluir();
        RegistrarAcao(QStringLiteral("Usuário excluiu o registro"));
        Notificar(QStringLiteral("Registro excluído com sucesso"), 2000);
    } catch (const EBancoDados& Erro) {
        RegistrarFalha(QStringLiteral("Erro de integridade ao excluir registro:"), Erro);
        MostrarAviso(QStringLiteral(
            "Não é possível excluir este registro pois ele está sendo utilizado\rem outras partes "
            "do sistema. \rVerifique se existem registros relacionados antes de tentar "
            "excluí-lo."));
    } catch (const std::exception& Erro) {
        RegistrarFalha(QStringLiteral("Erro ao excluir registro:"), Erro);
        MostrarAviso(QStringLiteral(
            "Não foi possível excluir este registro. Verifique se você tem permissão para esta "
            "operação ou se o registro não está sendo utilizado por outro usuário."));
    }
}

void TFrmBaseGrud::btnSalvarClick()
{
    if (!DataSetAtivo(FDataSetCadastro)) {
        return;
    }
    try {
        Salvar();
    } catch (const std::exception& Erro) {
        RegistrarFalha(QStringLiteral("Erro ao salvar:"), Erro);
        NotificarErro(QStringLiteral("Erro ao salvar: ") + QString::fromUtf8(Erro.what()));
        // The failure is rethrown after being logged and shown, so the caller also receives it.
        throw;
    }
}

// FQryCadastro is used directly here; btnSalvarClick has only checked FDataSetCadastro.
void TFrmBaseGrud::Salvar()
{
    const TEstadoConsulta Estado = FQryCadastro->Estado();
    // Outside insert or edit there is nothing to write: the form returns to the search page with a
    // notice.
    if (Estado != TEstadoConsulta::Inserindo && Estado != TEstadoConsulta::Editando) {
        FUi->PagePrincipal->setCurrentWidget(FUi->TabPesquisa);
        Notificar(QStringLiteral("Nenhuma alteração para salvar"), 1500);
        return;
    }
    // On a missing required field the data page stays open and the query keeps its insert or edit
    // state.
    if (!ValidarCamposObrigatorios()) {
        return;
    }
    // The state is read before Gravar because after the write the query is no longer inserting or
    // editing.
    const bool Inserindo = Estado == TEstadoConsulta::Inserindo;
    try {
        FQryCadastro->Gravar();
        if (Inserindo) {
            Notificar(QStringLiteral("Registro inserido com sucesso"), 2000);
            RegistrarAcao(QStringLiteral("Usuário inseriu um novo registro"));
        } else {
            Notificar(QStringLiteral("Registro editado com sucesso"), 2000);
            RegistrarAcao(QStringLiteral("Usuário editou um registro"));
        }
        FUi->PagePrincipal->setCurrentWidget(FUi->TabPesquisa);
        // Re-runs the search so the grid shows the saved record under the current text and tab.
        Pesquisar();
    } catch (const std::exception& Erro) {
        // Write failures end here and are not passed on, so btnSalvarClick only rethrows what
        // escapes outside this block.
        RegistrarFalha(QStringLiteral("Erro ao salvar registro:"), Erro);
        MensagemSistema(QStringLiteral("ERRO"), QString(),
                        QStringLiteral("Não foi possível salvar o registro."),
                        QStringLiteral("ATENÇÃO"), QStringLiteral("OK"));
    }
}

bool TFrmBaseGrud::ValidarCamposObrigatorios()
{
    // Only the first empty required field is reported, by its label.
    if (TCampo* Vazio = FQryCadastro->CampoObrigatorioVazio()) {
        NotificarErro(QStringLiteral("O campo \"%1\" é obrigatório").arg(Vazio->Rotulo()));
        return false;
    }
    return true;
}

void TFrmBaseGrud::btnCancelarClick()
{
    if (!DataSetAtivo(FDataSetCadastro)) {
        return;
    }
    const TEstadoConsulta Estado = FQryCadastro->Estado();
    // Pending changes are discarded only in insert or edit; in any state the form returns to
    // search and refreshes the list.
    if (Estado == TEstadoConsulta::Inserindo || Estado == TEstadoConsulta::Editando) {
        FQryCadastro->Cancelar();
    }
    FUi->PagePrincipal->setCurrentWidget(FUi->TabPesquisa);
    Notificar(QStringLiteral("Operação Cancelada"), 1500);
    Pesquisar();
}

void TFrmBaseGrud::btnSairClick()
{
    QWidget* Aba = AbaHospedeira(this);
    if (Aba && JanelaPrincipal()) {
        PostarFecharAba(JanelaPrincipal(), Aba);
    } else {
        close();
    }
}

void TFrmBaseGrud::EditPesqChange()
{
    Pesquisar();
}

// Up and Down move the query's row, and the grid follows through PosicaoAlterada.
bool TFrmBaseGrud::EditPesqKeyDown(QKeyEvent& Tecla)
{
    if (!FQryCadastro || !FQryCadastro->Ativa()) {
        return false;
    }
    if (Tecla.key() == Qt::Key_Up) {
        FQryCadastro->Anterior();
    } else if (Tecla.key() == Qt::Key_Down) {
        FQryCadastro->Proximo();
    }
    return false; // a tecla segue para a caixa
}

void TFrmBaseGrud::TabSet1Click()
{
    Pesquisar();
}

void TFrmBaseGrud::JvDBGrid1DblClick()
{
    // Goes through the Editar button so its enabled state, and with it the permissions, also
    // governs double-clicks.
    if (FUi->btnEditar->isEnabled()) {
        FUi->btnEditar->click();
    }
}

void TFrmBaseGrud::QryCadastroAfterOpen()
{
    FUi->JvDBGrid1->resizeColumnsToContents();
}

// The active page picks the key map: search keys on TabPesquisa, Save/Cancel keys elsewhere.
bool TFrmBaseGrud::FormKeyDown(QKeyEvent& Tecla)
{
    if (FUi->PagePrincipal->currentWidget() == FUi->TabPesquisa) {
        return TeclaPesquisa(Tecla);
    }
    return TeclaCadastro(Tecla);
}

bool TFrmBaseGrud::TeclaPesquisa(QKeyEvent& Tecla)
{
    QToolButton* Botao = nullptr;
    // A mapped key is consumed even when its button is disabled, so it goes no further.
    switch (Tecla.key()) {
    case Qt::Key_F2:
        Botao = FUi->btnNovo;
        break;
    case Qt::Key_F3:
        Botao = FUi->btnEditar;
        break;
    case Qt::Key_Delete:
        Botao = FUi->btnExcluir;
        break;
    case Qt::Key_F4:
        Botao = FUi->btnImprimir;
        break;
    case Qt::Key_F7:
        Botao = FUi->btnHistorico;
        break;
    case Qt::Key_Escape:
        Botao = FUi->btnSair;
        break;
    case Qt::Key_F6:
        FUi->EditPesq->setFocus();
        return true;
    default:
        return false;
    }
    if (Botao->isEnabled()) {
        Botao->click();
    }
    return true;
}

bool TFrmBaseGrud::TeclaCadastro(QKeyEvent& Tecla)
{
    // With Panel2 hidden, F4 and F5 are left unhandled on the data page.
    if (FUi->Panel2->isHidden()) {
        return false;
    }
    QToolButton* Botao = nullptr;
    if (Tecla.key() == Qt::Key_F4) {
        Botao = FUi->btnCancelar;
    } else if (Tecla.key() == Qt::Key_F5) {
        Botao = FUi->btnSalvar;
    } else {
        return false;
    }
    if (Botao->isEnabled()) {
        Botao->click();
    }
    return true;
}

bool TFrmBaseGrud::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // Only key presses in the search box are intercepted; Consumida starts false and
    // EditPesqKeyDown returns false, so the box still receives the key.
    if (Objeto == FUi->EditPesq && Evento->type() == QEvent::KeyPress) {
        bool Consumida = false;
        ExecutarProtegido([&] { Consumida = EditPesqKeyDown(*static_cast<QKeyEvent*>(Evento)); });
        return Consumida;
    }
    return TFrmBaseHeranca::eventFilter(Objeto, Evento);
}
