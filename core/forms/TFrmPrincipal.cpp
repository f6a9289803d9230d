// A janela principal: a partida do programa, as abas das telas, o menu e o fim do processo.
#include "core/forms/TFrmPrincipal.h"
#include "ui_TFrmPrincipal.h"

#include "core/ConexaoHelpers.h"
#include "core/ObjetosGlobais.h"
#include "core/Processo.h"
#include "core/TBancoDados.h"
#include "core/TBaseDados.h"
#include "core/TFrmAtualizaBanco.h"
#include "core/TInfFile.h"
#include "core/TLogError.h"
#include "core/TSistema.h"
#include "core/TUsuario.h"
#include "core/forms/CaixasMensagem.h"
#include "core/forms/RegistroFormularios.h"
#include "core/forms/TFrmAcesso.h"
#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TFrmBaseHeranca.h"
#include "core/forms/TFrmMsgConfirmacao.h"
#include "core/forms/TFrmSplash.h"
#include "core/forms/TFrmStatus.h"
#include "platform/db/TCampo.h"
#include "platform/ui/Cores.h"
#include "platform/ui/ExibicaoDialogo.h"
#include "platform/ui/JanelaPrincipal.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/ui/TEventoFecharAba.h"
#include "platform/util/Caminhos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

// Set in the constructor. The destructor clears it only while it still points to this instance.
// The usage-log lambda in CarregarConfiguracao falls back to this window's title.
TFrmPrincipal* FrmPrincipal = nullptr;

namespace {

// The hooks are a function-local static, so they exist before any window is built. DefinirLigacoes
// replaces all of them at once. Every caller checks a hook before calling it, so a hook that was
// never set is skipped.
TLigacoesPrincipal& Ligacoes()
{
    static TLigacoesPrincipal Instancia;
    return Instancia;
}

QString Texto(const std::exception& E)
{
    return QString::fromUtf8(E.what());
}

/// A página de uma aba. É a dona da tela que hospeda: enquanto encaixada a tela é sua filha; solta,
/// a tela fica numa janela própria e a página ainda a libera ao ser destruída.
class TAbaFormulario : public QWidget
{
public:
    explicit TAbaFormulario(QWidget* Pai) : QWidget(Pai)
    {
        // Zero margins let the hosted screen fill the whole tab page.
        auto* Layout = new QVBoxLayout(this);
        Layout->setContentsMargins(0, 0, 0, 0);
    }
    ~TAbaFormulario() override
    {
        // A docked screen is a child of this page, so Qt destroys it with the page. Only a
        // detached screen, whose parent is no longer this page, is deleted here. The QPointer
        // check skips a screen that has already freed itself.
        if (FTela && FTela->parentWidget() != this)
            delete FTela.data();
    }

    /// A tela de que a aba é dona (encaixada ou solta); nula depois que a tela se liberou.
    QPointer<QWidget> FTela;

    /// A tela encaixada (o primeiro controle da aba), ou nullptr.
    QWidget* Encaixada() const { return FTela && FTela->parentWidget() == this ? FTela : nullptr; }

    void Encaixar(QWidget* Tela)
    {
        FTela = Tela;
        // setParent leaves the widget hidden, so the caller shows it after docking, as NovaAba and
        // CriarDashboard do. Qt::Widget makes it a child widget rather than a window.
        Tela->hide();
        Tela->setParent(this, Qt::Widget);
        layout()->addWidget(Tela);
    }
};

TAbaFormulario* ComoAba(QWidget* Pagina)
{
    // Returns null for any page that is not a TAbaFormulario, so every caller checks the result.
    return dynamic_cast<TAbaFormulario*>(Pagina);
}

QString NomeClasse(const QObject* Objeto)
{
    // The name comes from the meta-object and is compared with the class strings in AcoesTelas.
    // This is why screens declare Q_OBJECT: without it their nearest Q_OBJECT ancestor's name
    // would be returned.
    return QString::fromLatin1(Objeto->metaObject()->className());
}

/// A caixa de mensagem padrão da aplicação, com o texto como veio.
void CaixaPadrao(QMessageBox::Icon Icone, const QString& Mensagem)
{
    QMessageBox Caixa(Icone, QGuiApplication::applicationDisplayName(), Mensagem, QMessageBox::Ok);
    ExibirModal(Caixa);
}

/// A falha vai para o log (nível de erro) com o texto Registro e para a caixa padrão como
/// Mensagem seguida do motivo.
void MostrarFalha(const QString& Registro, const QString& Mensagem, const std::exception& E)
{
    // The log gets Registro alone, while the box shows Mensagem with the exception text appended.
    ObterLogErrorApp().LogException(Registro, E, TLogSeverity::lsError);
    CaixaPadrao(QMessageBox::Critical, Mensagem + Texto(E));
}

/// Cursor de espera enquanto existe.
class TCursorEspera
{
public:
    // The override cursor is pushed here and popped in the destructor, so returns and exceptions
    // restore it. Nested instances stack the same way on QApplication's cursor stack.
    TCursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TCursorEspera() { QApplication::restoreOverrideCursor(); }
    TCursorEspera(const TCursorEspera&) = delete;
    TCursorEspera& operator=(const TCursorEspera&) = delete;
};

/// Fecha a janela hospedeira quando a tela dentro dela se fecha (esconde) ou se libera.
class TFimTelaModal : public QObject
{
public:
    // The filter is a child of the host dialog, so it is destroyed with it.
    TFimTelaModal(QWidget* Tela, QDialog* Hospedeira) : QObject(Hospedeira), FHospedeira(Hospedeira)
    {
        Tela->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* Evento) override
    {
        // HideToParent reaches the screen when it is hidden on its own, for example by its
        // close(), and not when the whole dialog hides. The isVisible check keeps an already
        // finished dialog from being accepted again. Returning false lets the screen still receive
        // the event.
        if (Evento->type() == QEvent::HideToParent && FHospedeira->isVisible())
            FHospedeira->accept();
        return false;
    }

private:
    QDialog* FHospedeira;
};

// Como cada ação abre a sua tela: numa aba ou modal, e o nome usado nas mensagens de erro.
struct TAcaoTela
{
    // Object name of the QAction, looked up by TFrmPrincipal::Acao.
    const char* Acao;
    // Passed to CriarFormulario and compared with NomeClasse when looking for an open tab of the
    // same screen.
    const char* Classe;
    // True opens the screen through AbrirFormularioModal; false opens it in a tab through
    // AbrirFormulario.
    bool Modal;
    // Used only in the error text "Erro ao abrir %1: ".
    const char* NomeFormulario;
};

// Every entry must name a QAction present in the form; ConfigurarAcoes asserts this in debug
// builds. An action missing from this table opens nothing.
constexpr TAcaoTela AcoesTelas[] = {
    {"AcCliente", "TFrmClientes", false, "Formulário de Clientes"},
    {"AcFornecedor", "TFrmFornecedor", false, "Formulário Fornecedor"},
    {"AcColaborador", "TFrmColaborador", false, "Formulário de Colaboradores"},
    {"AcTransportadora", "TFrmTransportadora", false, "Formulário de Transportadoras"},
    {"AcCadBancos", "TFrmBancos", false, "Formulário de Bancos"},
    {"AcFormaPagamento", "TFrmFormaPagto", false, "Formulário de Formas de Pagamento"},
    {"AcContaCorrente", "TFrmContaCorrente", false, "Formulário de Conta Corrente"},
    {"AcPlanoContas", "TFrmPlanoContas", false, "Formulário de Plano de Contas"},
    {"AcProduto", "TFrmProdutos", false, "Formulário de Produtos"},
    {"AcGrupo", "TFrmCadGrupos", false, "Formulário de Grupos de Produtos"},
    {"AcSubGrupo", "TFrmCadSubGrupo", false, "Formulário de Sub-Grupos de Produtos"},
    {"AcNCM_CST", "TFrmTabelaNCM", false, "Formulário de NCM"},
    {"AcAtualizarIBPT", "TFrmAtualizarIBPT", false, "Formulário de IBPT"},
    {"AcImpressaoEtiquetas", "TFrmEtiquetas", false, "Formulário de Etiquetas de Produtos"},
    {"AcVolmeEtiquetas", "TFrmEtiquetaCaixa", false, "Formulário de Etiquetas de Caixa"},
    {"AcBalancoEstoque", "TFrmBalancoEstoque", false, "Formulário de Balanço de Estoque"},
    {"AcNFe", "TFrmNotaFiscal", false, "Formulário de Nota Fiscal"},
    {"AcPedVendas", "TFrmPedidoVendas", false, "Formulário de Pedidos de Vendas"},
    {"AcTabelaPreco", "TFrmTabelaPreco", false, "Formulário de Tabela de Preços"},
    {"AcManutNFCe", "TFrmConsultaNFCe", false, "Formulário de NFCe"},
    {"AcEntradaXML", "TFrmNfeEntrada", false, "Formulário de Entrada por XML"},
    {"AcEmpresa", "TFrmConfigEmpresa", true, "Configurações da Empresa"},
    {"AcUsuario", "TFrmUsuarios", false, "Formulário de Usuários"},
    {"AcBackup", "TFrmBackup", true, "Backup do Sistema"},
    {"AcServidor", "TFrmServidorSistema", true, "Configurações do Servidor"},
    {"AcLogUsuarios", "TFrmUsuarioLog", false, "Formulário de Log de Usuários"},
    {"AcUsuariosOnLine", "TFrmUsuariosOnLine", true, "Usuários Online"},
    {"AcAtualizacoes", "TFrmAtualiza", true, "Atualizações do Sistema"},
    {"mnuSobre", "TFrmAboutBox", true, "Sobre o Sistema"},
    {"AcBaixarReceber", "TFrmContaReceber", false, "Formulário de Contas a Receber"},
    {"AcCarneReceber", "TFrmCarneImprimir", true, "Impressão de Carnê"},
    {"AcRelatorioReceber", "TFrmRelCtaReceber", true, "Relatório de Contas a Receber"},
    {"AcBaixarPagar", "TFrmContaPagar", false, "Formulário de Contas a Pagar"},
    {"AcCaixa", "TFrmCaixa", false, "Formulário de Caixa"},
    {"AcBanco", "TFrmControleBancario", false, "Formulário de Controle Bancário"},
    {"AcCofre", "TFrmCofre", false, "Formulário de Controle do Cofre"},
    {"AcVendasCartao", "TFrmControleCartao", false, "Formulário de Controle de Cartão"},
    {"AcFaturamento", "TFrmDemonstrativos", false, "Formulário de Demonstrativos"},
    {"AcSintegra", "TFrmSintegra", true, "Sintegra"},
};

} // namespace

void MostrarStatusSplash(const QString& Texto)
{
    // Does nothing while FrmSplash is null.
    if (!FrmSplash)
        return;
    // The text is trimmed and wrapped in brackets, so "Verificando configurações..." is shown as
    // "[Verificando configurações...]". processEvents lets the splash repaint while startup keeps
    // the event loop busy.
    FrmSplash->LblBarraTitulo()->setText(QLatin1Char('[') + Texto.trimmed() + QLatin1Char(']'));
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------------------------------------
// Construção e ligações

TFrmPrincipal::TFrmPrincipal(QWidget* Pai)
    : QMainWindow(Pai), FUi(std::make_unique<Ui::TFrmPrincipal>())
{
    FUi->setupUi(this);
    FrmPrincipal = this;
    DefinirJanelaPrincipal(this);
    PintarFundo(*this, Qt::white);
    PintarFundo(*FUi->JvPanel1, CorDeTColor(10377728));
    for (QToolButton* Botao : FUi->JvPanel1->findChildren<QToolButton*>())
        PintarFonte(*Botao, CorDeTColor(COR_BOTAO_NORMAL));
    // The fiscal menu stays in the form but is hidden.
    FUi->mnuFiscal->menuAction()->setVisible(false);

    FPopupMenuPrincipal = new QMenu(this);
    FPopupMenuPrincipal->setObjectName(QStringLiteral("PopupMenuPrincipal"));
    struct
    {
        const char* Nome;
        const char* Texto;
        std::function<void()> Acao;
    } const ItensPopup[] = {
        {"mnuFechar", "Fechar", [this] { FecharAba(PageControl()->currentWidget()); }},
        {"mnuFecharTodas", "Fechar Todas",
         [this] {
             // The loop goes backwards, so deleting a page does not shift the indices still to be
             // visited. The dashboard tab is skipped.
             for (int I = PageControl()->count() - 1; I >= 0; --I)
                 if (PageControl()->widget(I) != FTabDashboard)
                     FecharAba(PageControl()->widget(I));
         }},
        {"mnuFecharTodasExcetoEssa", "Fechar Todas Exceto Essa",
         [this] { FecharAba(PageControl()->currentWidget(), true); }},
        {"mnuDesacoplarFormulario", "Desacoplar", [this] { DesacoplarAba(); }},
    };
    for (const auto& Item : ItensPopup) {
        QAction* Acao = FPopupMenuPrincipal->addAction(QString::fromUtf8(Item.Texto));
        Acao->setObjectName(QString::fromLatin1(Item.Nome));
        // The item's std::function is copied into the capture, so it outlives the local array.
        connect(Acao, &QAction::triggered, this, [this, F = Item.Acao] { Tratador(F); });
    }
    connect(FUi->PageControl, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Ponto) {
                // The point arrives in PageControl coordinates and is mapped to global coordinates
                // for popup.
                FPopupMenuPrincipal->popup(FUi->PageControl->mapToGlobal(Ponto));
            });
    // This fires for tab changes the operator makes. Changes made in code go through AtivarPagina
    // or a QSignalBlocker, and those call PageControlChange themselves when needed.
    connect(FUi->PageControl, &QTabWidget::currentChanged, this,
            [this] { Tratador([this] { PageControlChange(); }); });

    FTimer2 = new QTimer(this);
    FTimer2->setObjectName(QStringLiteral("Timer2"));
    // Started at the end of FormShow. Timer2Timer stops it on the first tick, so the update check
    // runs once per start.
    FTimer2->setInterval(1000);
    connect(FTimer2, &QTimer::timeout, this, [this] { Tratador([this] { Timer2Timer(); }); });

    ConfigurarAcoes();
}

TFrmPrincipal::~TFrmPrincipal()
{
    // As telas podem usar a conexão ao se liberar: vão antes do módulo de dados.
    FTimer2->stop();
    // Signals are blocked, so deleting the pages does not run PageControlChange on a window that
    // is being destroyed. The dashboard pointers are cleared because their page is deleted in the
    // loop.
    FUi->PageControl->blockSignals(true);
    FDashboard = nullptr;
    FTabDashboard = nullptr;
    // Deleting widget(0) removes that page from the tab widget, so the loop ends when count
    // reaches zero. Each TAbaFormulario also frees its detached screen on the way out.
    while (FUi->PageControl->count() > 0)
        delete FUi->PageControl->widget(0);
    if (FBaseDados) {
        // FConexao and the global BaseDados are cleared before the data module goes, and only when
        // they point into this instance, so neither outlives it.
        if (FConexao == &FBaseDados->DBConexao)
            FConexao = nullptr;
        if (BaseDados == FBaseDados.get())
            BaseDados = nullptr;
        FBaseDados.reset();
    }
    if (FrmPrincipal == this)
        FrmPrincipal = nullptr;
    if (JanelaPrincipal() == this)
        DefinirJanelaPrincipal(nullptr);
}

void TFrmPrincipal::DefinirLigacoes(TLigacoesPrincipal Novas)
{
    Ligacoes() = std::move(Novas);
}

void TFrmPrincipal::ConfigurarAcoes()
{
    // Every table entry is connected the same way. The inner lambda's [&] captures refer to the
    // outer lambda's copies, which live for the whole synchronous Tratador call.
    for (const TAcaoTela& Item : AcoesTelas) {
        QAction* Acao = this->Acao(QString::fromLatin1(Item.Acao));
        Q_ASSERT(Acao);
        const QString Classe = QString::fromLatin1(Item.Classe);
        const QString Nome = QString::fromUtf8(Item.NomeFormulario);
        const bool Modal = Item.Modal;
        connect(Acao, &QAction::triggered, this, [this, Classe, Nome, Modal] {
            Tratador([&] {
                if (Modal)
                    AbrirFormularioModal(Classe, Nome);
                else
                    AbrirFormulario(Classe, Nome);
            });
        });
    }
    connect(FUi->AcPDV, &QAction::triggered, this, [this] { Tratador([this] { AbrirPDV(); }); });
    // Sair calls close, which goes through closeEvent and the exit question in TerminarAplicacao.
    connect(FUi->mnuSair, &QAction::triggered, this, &QWidget::close);

    const struct
    {
        QToolButton* Botao;
        QAction* Acao;
        QStyle::StandardPixmap Figura;
    } Barra[] = {
        {FUi->btnPDV, FUi->AcPDV, QStyle::SP_ComputerIcon},
        {FUi->btnClientes, FUi->AcCliente, QStyle::SP_DirHomeIcon},
        {FUi->btnProdutos, FUi->AcProduto, QStyle::SP_FileDialogDetailedView},
        {FUi->btnNFe, FUi->AcNFe, QStyle::SP_FileIcon},
        {FUi->btnEntradaXML, FUi->AcEntradaXML, QStyle::SP_ArrowDown},
        {FUi->btnManutNFCe, FUi->AcManutNFCe, QStyle::SP_FileDialogListView},
        {FUi->btnCaixa, FUi->AcCaixa, QStyle::SP_DriveHDIcon},
        {FUi->btnPagar, FUi->AcBaixarPagar, QStyle::SP_ArrowUp},
        {FUi->btnReceber, FUi->AcBaixarReceber, QStyle::SP_ArrowLeft},
        {FUi->btnFaturamento, FUi->AcFaturamento, QStyle::SP_FileDialogInfoView},
    };
    // Each toolbar button triggers the same QAction as its menu item, so both share one handler.
    for (const auto& Item : Barra) {
        Item.Botao->setIcon(style()->standardIcon(Item.Figura));
        connect(Item.Botao, &QToolButton::clicked, Item.Acao, &QAction::trigger);
    }
}

QTabWidget* TFrmPrincipal::PageControl() const
{
    return FUi->PageControl;
}

QLabel* TFrmPrincipal::LblEmpresa() const
{
    return FUi->LblEmpresa;
}

QLabel* TFrmPrincipal::LblUsuario() const
{
    return FUi->LblUsuario;
}

QAction* TFrmPrincipal::Acao(const QString& Nome) const
{
    return findChild<QAction*>(Nome);
}

void TFrmPrincipal::Tratador(const std::function<void()>& Corpo)
{
    // All slot bodies in this window run through here. An EProcessoTerminado that reaches this
    // point is swallowed, so the Qt event handler returns normally.
    try {
        ExecutarProtegido(Corpo);
    } catch (const EProcessoTerminado&) {
        // Só com o término interceptado: o processo acabaria aqui.
    }
}

// ---------------------------------------------------------------------------------------------
// Primeiro passo da partida

void TFrmPrincipal::FormCreate()
{
    // The caption is set first, so the window title built later in PageControlChange already
    // contains it.
    SetCaptionAplicacao(QStringLiteral("Orvi"));
    // The steps run in order. The first exception skips the rest, is logged and shown, and ends
    // startup through FinalizarAplicacao.
    try {
        MostrarStatusSplash(QStringLiteral("Verificando configurações..."));
        ConfigurarFormatos();
        ConfigurarPageControl();
        CarregarConfiguracao();
        InicializarBanco();
        ConfigurarSpeedButtons(this);
        CriarDashboard();
    } catch (const std::exception& E) {
        MostrarFalha(QStringLiteral("Erro na criação do formulário principal"),
                     QStringLiteral("Erro na inicialização do sistema: "), E);
        FinalizarAplicacao();
    }
}

void TFrmPrincipal::ConfigurarFormatos()
{
    FPnlExpandido = true;
    FProsseguir = true;
    // Data "dd/mm/aaaa", hora "hh:mm:ss" e vírgula decimal em todo o processo.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void TFrmPrincipal::ConfigurarPageControl()
{
    // Tabs keep their natural width instead of stretching, and scroll buttons appear when the tabs
    // do not fit.
    QTabWidget* Abas = FUi->PageControl;
    Abas->setDocumentMode(true);
    Abas->setUsesScrollButtons(true);
    Abas->tabBar()->setExpanding(false);
    Abas->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { height: 25px; }"));
}

void TFrmPrincipal::CarregarConfiguracao()
{
    // CriarObjetosGlobais runs first, because the lines below use FSistema, FBancoDados and
    // FInfFile.
    CriarObjetosGlobais();
    // O formulário ativo do registro de uso: a janela ativa, ou esta, que está sempre aberta.
    TUsuario::DefinirFormularioAtivo([] {
        const QString Ativa = TituloFormularioAtivo();
        // A null title means no window is active. isNull, not isEmpty, keeps an active window that
        // has an empty title. The fallback is this window's title, or null once FrmPrincipal is
        // gone.
        if (!Ativa.isNull() || !FrmPrincipal)
            return Ativa;
        return FrmPrincipal->windowTitle();
    });
    // With no configuration file yet, a fresh INI is written before it is loaded.
    if (!QFileInfo::exists(FSistema->ArquivoCFG())) {
        // O INI novo fica no banco embutido (servidor vazio), o padrão de um terminal só.
        FBancoDados->SetEndereco(QString());
        FInfFile->GravarINI();
    }
    FInfFile->CarregarINI();
    FProsseguir = true;
    ChecarPastas();
    if (!FDirPrincipal) {
        // FProsseguir false makes every step of InicializarBanco skip. The return keeps the
        // company from being read from an INI whose folders are missing.
        FProsseguir = false;
        MsgErro(QStringLiteral("[Fechando sistema]\r\n\r\nMotivo: Diretório do sistema não "
                               "existe.\r\n\r\nSugestão: Instale o Orvi corretamente."));
        FormCloseQuery();
        FinalizarAplicacao();
        return;
    }
    FSistema->SetEmpresa(LerEmpresaINI());
}

bool TFrmPrincipal::BancoEmbutido() const
{
    // An empty server address means the embedded database. With no FBancoDados the database is
    // also treated as embedded.
    return !FBancoDados || FBancoDados->Endereco().isEmpty();
}

void TFrmPrincipal::ChecarPastas()
{
    const QString BancoINI = FInfFile->LerCaminhoFDB();
    FDirPrincipal = true;
    auto Falta = [this](const QString& Caminho) {
        AvisoPastaInexistente(Caminho);
        FDirPrincipal = false;
    };
    // Because of the else-if chain, only the first missing item is reported. If Binarios/ is
    // missing, DB/ is not checked at all.
    if (!QFileInfo(CaminhoOrvi()).isDir())
        Falta(CaminhoOrvi());
    else if (!QFileInfo(CaminhoOrvi(QStringLiteral("Binarios/"))).isDir())
        Falta(CaminhoOrvi(QStringLiteral("Binarios/")));
    else if (!QFileInfo(CaminhoOrvi(QStringLiteral("DB/"))).isDir())
        Falta(CaminhoOrvi(QStringLiteral("DB/")));
    // Com servidor, o arquivo do banco está na máquina dele, não nesta.
    else if (BancoEmbutido() && !QFileInfo::exists(BancoINI) &&
             !QFileInfo::exists(IniPadrao::Database()))
        Falta(BancoINI);
}

void TFrmPrincipal::AvisoPastaInexistente(const QString& Caminho)
{
    MsgErro(QStringLiteral("Pasta (ou arquivo) não existe\r\n\"") + Caminho +
            QStringLiteral("\"\r\n\r\nProgramador, esteja atento a esses detalhes (básicos)."
                           "\r\n\r\nDica: Use o instalador do Orvi para criar toda estrutura de "
                           "pastas"));
}

int TFrmPrincipal::LerEmpresaINI()
{
    try {
        // The default is 1 when the key is absent. A non-numeric value converts to 0.
        return FInfFile->LerItemINI(QStringLiteral("PARAMETROS"), QStringLiteral("Empresa"), 1)
            .toInt();
    } catch (const std::exception& E) {
        MostrarFalha(QStringLiteral("Erro ao ler configurações da empresa"),
                     QStringLiteral("Erro ao ler configurações da empresa: "), E);
        // Any read error falls back to company 1.
        return 1;
    }
}

void TFrmPrincipal::InicializarBanco()
{
    // Each step checks FProsseguir again, because the step before it may clear the flag, as
    // ConectarBanco does when it fails. The "Atualizando" status is shown in any case.
    if (FProsseguir)
        CriarDataModules();
    if (FProsseguir)
        ConectarBanco();
    MostrarStatusSplash(QStringLiteral("Atualizando Banco de Dados..."));
    if (FProsseguir)
        AtualizarBanco();
    if (FProsseguir) {
        MostrarStatusSplash(QStringLiteral("Checando se existe empresa cadastrada..."));
        ChecarEmpresa();
    }
    if (FProsseguir)
        BaseDados->CriaTerminal();
}

void TFrmPrincipal::CriarDataModules()
{
    // FBaseDados owns the data module. The global BaseDados only aliases it and is cleared in the
    // destructor. The hook then lets other modules add their own data modules.
    FBaseDados = std::make_unique<TBaseDados>();
    BaseDados = FBaseDados.get();
    if (Ligacoes().CriarDataModules)
        Ligacoes().CriarDataModules(this);
}

void TFrmPrincipal::ConectarBanco()
{
    // Built before connecting and used only in the failure message.
    const QString NomeServidor =
        FBancoDados->SQLNome() + QStringLiteral("  ") + FBancoDados->SQLVersao();
    FErroConectaDB = false;
    TConexao& Conexao = BaseDados->DBConexao;
    // The connection is closed before ConfigurarConexao sets it up again.
    Conexao.Desconectar();
    ConfigurarConexao(&Conexao, false, *FSistema);
    try {
        // The wait cursor covers only Conectar and is gone before the error box appears.
        TCursorEspera Espera;
        Conexao.Conectar();
    } catch (const std::exception& E) {
        // FProsseguir false skips AtualizarBanco, ChecarEmpresa and CriaTerminal. FErroConectaDB
        // records why.
        FProsseguir = false;
        FErroConectaDB = true;
        ObterLogErrorApp().LogException(QStringLiteral("Erro ao conectar ao banco: "), E,
                                        TLogSeverity::lsError);
        MsgErro(QStringLiteral("[Fechando sistema]\r\nErro ao conectar ao ") + NomeServidor +
                QStringLiteral(".\r\nDetalhes: ") + Texto(E) +
                QStringLiteral("\r\nSugestão: Verifique a instalação do ") + NomeServidor);
        FinalizarAplicacao();
    }
}

void TFrmPrincipal::AtualizarBanco()
{
    // Só com versões pendentes a janela de status mostra cada passo; ela fecha também na falha.
    bool Mostrada = false;
    // The status window closes on every exit, exceptions included, but only if a step ever showed
    // it.
    auto Fechar = qScopeGuard([&Mostrada] {
        if (Mostrada)
            ExibirStatusProgresso(QString(), QString(), false);
    });
    auto Progresso = [&Mostrada](int Passo, int Total, const TAtualizacaoInfo& Info) {
        // Passo at or past Total means nothing is pending, so no window is shown. Passo 2 of Total
        // 5 shows the bar at 2 out of 5 with that version's description.
        if (Passo >= Total)
            return;
        ExibirStatusProgresso(QStringLiteral("Atualizando Banco de Dados..."),
                              QStringLiteral("Versão %1: %2").arg(Info.Versao).arg(Info.Descricao),
                              true);
        Mostrada = true;
        FrmStatus->pgbStatus()->setMaximum(Total);
        FrmStatus->pgbStatus()->setValue(Passo);
        FrmStatus->pgbStatus()->setVisible(true);
        QCoreApplication::processEvents();
    };
    // The update runs through this object, built with the connection, a callback for informational
    // messages and the progress callback. Nothing else is called on it here.
    TFrmAtualizaBanco FrmAtualizaBanco(
        BaseDados->DBConexao,
        [](const QString& Mensagem, const QString& Titulo) { InformacaoSistema(Mensagem, Titulo); },
        Progresso);
}

bool TFrmPrincipal::ChecarEmpresa()
{
    TConsulta& Qry = BaseDados->QryConsulta;
    // True when CONFIG_EMPRESAS has at least one row. The shared query is closed again afterwards.
    auto ExisteEmpresa = [&Qry] {
        Qry.Fechar();
        Qry.DefinirSql(QStringLiteral("SELECT * FROM CONFIG_EMPRESAS"));
        Qry.Abrir();
        const bool Existe = !Qry.Vazia();
        Qry.Fechar();
        return Existe;
    };
    if (ExisteEmpresa())
        return true;
    try {
        // A QPointer, because the screen may free itself while it is shown. Deleting a null
        // pointer does nothing, so the guard is harmless in that case.
        QPointer<QWidget> FrmCadEmpresa =
            CriarFormulario(QStringLiteral("TFrmCadEmpresa"), nullptr);
        if (!FrmCadEmpresa)
            throw std::runtime_error("Formulário TFrmCadEmpresa não registrado");
        auto Liberar = qScopeGuard([&FrmCadEmpresa] { delete FrmCadEmpresa.data(); });
        if (Ligacoes().NovaEmpresa)
            Ligacoes().NovaEmpresa(FrmCadEmpresa);
        ExibirTelaModal(FrmCadEmpresa);
    } catch (const std::exception& E) {
        MostrarFalha(QStringLiteral("Erro ao criar empresa"),
                     QStringLiteral("Erro ao criar empresa: "), E);
    }
    // Checked again because the registration screen may close without saving a company.
    if (ExisteEmpresa())
        return true;
    InformacaoSistema(QStringLiteral("Não existe empresa cadastrada, sistema será finalizado!"),
                      QStringLiteral("Cadastro de Empresa"));
    // The user is marked offline before the process ends.
    if (FUsuario)
        FUsuario->UsuarioOnline(QStringLiteral("NAO"));
    TerminarProcesso(0);
}

QWidget* TFrmPrincipal::CriarAba(const QString& Titulo)
{
    auto* Aba = new TAbaFormulario(FUi->PageControl);
    // The blocker keeps the first added tab from firing currentChanged as it becomes current.
    const QSignalBlocker Bloqueio(FUi->PageControl);
    FUi->PageControl->addTab(Aba, Titulo);
    return Aba;
}

void TFrmPrincipal::CriarDashboard()
{
    // The dashboard is the permanent page. FecharAba, MsgFecharAba and DesacoplarAba never close
    // or detach it.
    FTabDashboard = CriarAba(QStringLiteral("Dashboard"));
    FDashboard = CriarFormulario(QStringLiteral("TFrmDashboard"), FTabDashboard);
    if (!FDashboard)
        throw std::runtime_error("Formulário TFrmDashboard não registrado");
    ComoAba(FTabDashboard)->Encaixar(FDashboard);
    FDashboard->show();
    AtivarPagina(FTabDashboard);
}

// ---------------------------------------------------------------------------------------------
// Segundo passo da partida

void TFrmPrincipal::showEvent(QShowEvent* Evento)
{
    QMainWindow::showEvent(Evento);
    // FFormShowExecutado makes later shows, such as a restore, skip this. The queued call lets the
    // window paint before the login opens over it.
    if (!FFormShowExecutado) {
        // Depois que a janela aparece, para que o login se abra sobre ela.
        QMetaObject::invokeMethod(
            this, [this] { Tratador([this] { FormShow(); }); }, Qt::QueuedConnection);
    }
}

void TFrmPrincipal::FormShow()
{
    if (FFormShowExecutado)
        return;
    FFormShowExecutado = true;
    try {
        MostrarStatusSplash(QStringLiteral("Checando conexão com banco de dados..."));
        CriarPastas();
        // FConexao points into the data module. The destructor clears it before the module goes.
        FConexao = &BaseDados->DBConexao;
        FProsseguir = true;
        {
            TCursorEspera Espera;
            // Without the master-password file, an embedded setup needs the default database file
            // to exist.
            if (!QFileInfo::exists(TFrmAcesso::ArquivoSenhaMaster()) && BancoEmbutido() &&
                !QFileInfo::exists(IniPadrao::Database())) {
                FProsseguir = false;
                AvisoPastaInexistente(IniPadrao::Database());
                FinalizarAplicacao();
            }
            MostrarStatusSplash(QStringLiteral("Checando configurações iniciais..."));
            if (FProsseguir) {
                DefinirExeName();
                repaint();
            }
            if (FProsseguir) {
                MostrarStatusSplash(QStringLiteral("Abrindo tela de Login..."));
                // The splash is freed before the login opens.
                delete FrmSplash;
            }
            if (FProsseguir)
                ExibirLogin();
            // O login fechado sem usuário aceito também encerra a partida: sem isto o programa
            // seguiria aberto sem ninguém logado.
            if (!FUsuarioAutorizado)
                FinalizarAplicacao();
            if (FProsseguir)
                ConcluirInicializacao();
            FUsuario->LogUsuario(QStringLiteral("Sistema"),
                                 QStringLiteral("acessou sistema ") + FTituloAplicacao);
            FUsuario->UsuarioOnline(QStringLiteral("SIM"));
        }
    } catch (const std::exception& E) {
        CaixaPadrao(QMessageBox::Critical,
                    QStringLiteral("Erro durante a inicialização do sistema: ") + Texto(E));
        FinalizarAplicacao();
    }
    // Starts the one-time update check about a second later.
    FTimer2->start();
}

void TFrmPrincipal::CriarPastas()
{
    // Paths are relative to CaminhoOrvi. The empty entry stands for the root folder itself.
    static const char* const Pastas[] = {
        "NFE/GERADAS", "Schemas/NFe", "NFE/PDF",      "NFE/INUTILIZADAS",
        "NFE/EVENTOS", "NFE/SALVAR",  "NFCe/GERADAS", "ZIPADOS",
        "Backup/",     "Log/",        "ENTRADA",      "",
        "DB/"};
    // A failure on one of these paths ends the program. Comparison is case-insensitive. Failures
    // on any other path are collected and shown as a single warning at the end.
    const QStringList Criticas = {CaminhoOrvi(QStringLiteral("Log/")), CaminhoOrvi(),
                                  CaminhoOrvi(QStringLiteral("DB/")),
                                  CaminhoOrvi(QStringLiteral("NFE/GERADAS"))};
    QStringList Opcionais;
    for (const char* Relativa : Pastas) {
        const QString Pasta = CaminhoOrvi(QString::fromLatin1(Relativa));
        const bool Critica = Criticas.contains(Pasta, Qt::CaseInsensitive);
        try {
            // mkpath also returns true when the folder already exists.
            if (QDir().mkpath(Pasta))
                continue;
            if (!Critica) {
                Opcionais << Pasta;
                continue;
            }
            ObterLogErrorApp().LogException(QStringLiteral("Pasta crítica não criada: ") + Pasta,
                                            std::runtime_error("Sistema será finalizado"),
                                            TLogSeverity::lsError);
            CaixaPadrao(QMessageBox::Critical,
                        QStringLiteral("Erro crítico: Pasta essencial não pôde ser criada:\r\n") +
                            Pasta + QStringLiteral("\r\n\r\nO sistema será finalizado."));
            FinalizarAplicacao();
            return;
        } catch (const std::exception& E) {
            if (!Critica) {
                Opcionais << Pasta + QStringLiteral(": ") + Texto(E);
                continue;
            }
            ObterLogErrorApp().LogException(QStringLiteral("Erro ao criar pasta: ") + Pasta, E,
                                            TLogSeverity::lsError);
            CaixaPadrao(QMessageBox::Critical, QStringLiteral("Erro crítico ao criar pasta:\r\n") +
                                                   Pasta + QStringLiteral("\r\nErro: ") + Texto(E) +
                                                   QStringLiteral("\r\n\r\nO sistema será "
                                                                  "finalizado."));
            FinalizarAplicacao();
            return;
        }
    }
    if (Opcionais.isEmpty())
        return;
    const QString Lista = Opcionais.join(QStringLiteral("\r\n"));
    ObterLogErrorApp().Log(QStringLiteral("Pastas opcionais não criadas: ") + Lista,
                           TLogSeverity::lsWarning);
    CaixaPadrao(QMessageBox::Warning,
                QStringLiteral("Aviso: Algumas pastas opcionais não puderam ser criadas:\r\n") +
                    Lista +
                    QStringLiteral("\r\n\r\nO sistema funcionará normalmente, mas algumas "
                                   "funcionalidades podem ser limitadas."));
}

void TFrmPrincipal::DefinirExeName()
{
    // completeBaseName drops only the last suffix, so "app.v2.exe" becomes "APP.V2".
    FSistema->SetExeName(
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUpper());
}

void TFrmPrincipal::ExibirLogin()
{
    std::unique_ptr<TFrmAcesso> Login = std::make_unique<TFrmAcesso>(BaseDados->DBConexao, this);
    // O cursor de espera da partida não vale sobre o login, que espera o operador.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const auto Restaurar = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    ExibirModal(*Login);
    // A termination requested inside the login is thrown again once the dialog has closed, so it
    // reaches Tratador.
    if (const std::optional<int> Termino = Login->TerminoPendente())
        throw EProcessoTerminado{*Termino};
    if (!FUsuarioAutorizado) {
        FProsseguir = false;
        return;
    }
    const QString Nome = FUsuario->Nome();
    // The name is reformatted with only its first letter capitalised, so "ADMIN" becomes "Admin".
    FUsuario->SetNome(Nome.left(1).toUpper() + Nome.mid(1).toLower());
}

void TFrmPrincipal::ConcluirInicializacao()
{
    if (!FUsuarioAutorizado)
        FinalizarAplicacao();
    if (FProsseguir) {
        // If the company queries fail, the parameters are still refreshed but the certificates are
        // not loaded.
        if (CarregarEmpresa()) {
            // Os parâmetros da empresa antes do certificado, que o motor fiscal lê deles.
            AtualizarParametros();
            CarregarCertificados();
        } else {
            AtualizarParametros();
        }
    }
    if (FProsseguir) {
        MostrarStatusSplash(QStringLiteral("Verificações finais..."));
        AtualizarBarraStatus();
    }
    // Runs whatever FProsseguir holds.
    BaseDados->ReadFormsAndCreateGrants();
}

bool TFrmPrincipal::CarregarEmpresa()
{
    try {
        // Both queries receive the same EMPRESA value. If the first one fails, the second is not
        // opened.
        for (TConsulta* Qry : {&BaseDados->QryParametros, &BaseDados->QryEmpresa}) {
            Qry->Fechar();
            Qry->Param(QStringLiteral("EMPRESA"), FSistema->Empresa());
            Qry->Abrir();
        }
        return true;
    } catch (const std::exception& E) {
        const QString Mensagem = QStringLiteral("Erro ao carregar dados da empresa: ");
        MostrarFalha(Mensagem, Mensagem, E);
        return false;
    }
}

void TFrmPrincipal::CarregarCertificados()
{
    try {
        if (Ligacoes().SetCertificados)
            Ligacoes().SetCertificados();
    } catch (const std::exception& E) {
        const QString Mensagem = QStringLiteral("Erro ao carregar dados da empresa: ");
        MostrarFalha(Mensagem, Mensagem, E);
    }
}

void TFrmPrincipal::AtualizarBarraStatus()
{
    FUi->LblUsuario->setText(QStringLiteral("Usuario: ") + FUsuario->Nome());
    TConsulta& Empresa = BaseDados->QryEmpresa;
    // The name is empty while the query is closed or has no row, giving "  Empresa: 1 - ".
    const QString Nome =
        Empresa.Ativa() && !Empresa.Vazia() ? Empresa.Campo("EMP_NOME").AsString() : QString();
    FUi->LblEmpresa->setText(QStringLiteral("  Empresa: ") + QString::number(FSistema->Empresa()) +
                             QStringLiteral(" - ") + Nome);
}

void TFrmPrincipal::Timer2Timer()
{
    // Stopped before the check and not restarted here, so the check runs once even if it is slow.
    FTimer2->stop();
    auto Fechar = qScopeGuard([] { ExibirStatusProgresso(QString(), QString(), false); });
    ExibirStatusProgresso(QStringLiteral("ATUALIZAÇÃO..."),
                          QStringLiteral("Verificando se tem alguma Atualização..."), true);
    if (Ligacoes().VerificarAtualizacao)
        Ligacoes().VerificarAtualizacao();
}

// ---------------------------------------------------------------------------------------------
// Telas e abas

void TFrmPrincipal::AbrirFormulario(const QString& ClasseForm, const QString& NomeFormulario)
{
    try {
        // Icon index 0. Any value of 0 or more gets the generic file icon.
        NovaAba(ClasseForm, 0);
    } catch (const std::exception& E) {
        const QString Mensagem = QStringLiteral("Erro ao abrir %1: ").arg(NomeFormulario);
        MostrarFalha(Mensagem, Mensagem, E);
    }
}

void TFrmPrincipal::AbrirFormularioModal(const QString& ClasseForm, const QString& NomeFormulario)
{
    try {
        QPointer<QWidget> Tela = CriarFormulario(ClasseForm, this);
        if (!Tela)
            throw std::runtime_error(
                QStringLiteral("Formulário %1 não registrado").arg(ClasseForm).toStdString());
        auto Liberar = qScopeGuard([&Tela] { delete Tela.data(); });
        ExibirTelaModal(Tela);
    } catch (const std::exception& E) {
        const QString Mensagem = QStringLiteral("Erro ao abrir %1: ").arg(NomeFormulario);
        MostrarFalha(Mensagem, Mensagem, E);
    }
}

int TFrmPrincipal::ExibirTelaModal(QWidget* Tela)
{
    // A QDialog runs directly. Anything else is wrapped in a host dialog below.
    if (auto* Dialogo = qobject_cast<QDialog*>(Tela))
        return ExibirModal(*Dialogo);
    // Uma tela que não é diálogo vai dentro de um, que termina quando ela se fecha; ela fica
    // sendo filha dele e se vai com ele.
    QDialog Hospedeira(this);
    Hospedeira.setWindowTitle(Tela->windowTitle());
    auto* Layout = new QVBoxLayout(&Hospedeira);
    Layout->setContentsMargins(0, 0, 0, 0);
    // The size is read before reparenting, and the host is sized to it.
    const QSize Tamanho = Tela->size();
    Tela->setParent(&Hospedeira, Qt::Widget);
    Layout->addWidget(Tela);
    Hospedeira.resize(Tamanho);
    new TFimTelaModal(Tela, &Hospedeira);
    // If the screen frees itself, reject ends the modal loop. The connection is dropped
    // afterwards, so the screen's later destruction as the host's child does not call reject on a
    // dialog that is being destroyed.
    const QMetaObject::Connection Liberada =
        connect(Tela, &QObject::destroyed, &Hospedeira, &QDialog::reject);
    const int Resultado = ExibirModal(Hospedeira);
    disconnect(Liberada);
    return Resultado;
}

QWidget* TFrmPrincipal::NovaAba(const QString& ClasseForm, int IndiceImagem)
{
    TCursorEspera Espera;
    QWidget* Existente = nullptr;
    // One docked tab per class. An open one is brought forward and returned instead of creating
    // another.
    if (!PodeAbrirFormulario(ClasseForm, Existente)) {
        AtivarPagina(Existente);
        return Existente;
    }
    auto* Aba = new TAbaFormulario(FUi->PageControl);
    QWidget* Tela = CriarFormulario(ClasseForm, Aba);
    if (!Tela) {
        delete Aba;
        throw std::runtime_error(
            QStringLiteral("Formulário %1 não registrado").arg(ClasseForm).toStdString());
    }
    Aba->Encaixar(Tela);
    Tela->show();
    {
        const QSignalBlocker Bloqueio(FUi->PageControl);
        // Adding the tab does not fire currentChanged; PageControlChange is called once below
        // instead.
        const int Indice = FUi->PageControl->addTab(Aba, Tela->windowTitle());
        if (IndiceImagem >= 0)
            FUi->PageControl->setTabIcon(Indice, style()->standardIcon(QStyle::SP_FileIcon));
    }
    NumerarAbas(ClasseForm);
    AtivarPagina(Aba);
    PageControlChange();
    Tela->setVisible(true);
    return Aba;
}

bool TFrmPrincipal::PodeAbrirFormulario(const QString& ClasseForm, QWidget*& TabSheet) const
{
    for (int I = 0; I < FUi->PageControl->count(); ++I) {
        TAbaFormulario* Aba = ComoAba(FUi->PageControl->widget(I));
        // Only docked screens count here, so a detached screen lets the same class open again in a
        // new tab.
        if (Aba && Aba->Encaixada() && NomeClasse(Aba->Encaixada()) == ClasseForm) {
            TabSheet = Aba;
            return false;
        }
    }
    TabSheet = nullptr;
    return true;
}

int TFrmPrincipal::ContarAbas(const QString& ClasseForm) const
{
    int Quantidade = 0;
    for (int I = 0; I < FUi->PageControl->count(); ++I) {
        TAbaFormulario* Aba = ComoAba(FUi->PageControl->widget(I));
        if (Aba && Aba->FTela && NomeClasse(Aba->FTela) == ClasseForm)
            ++Quantidade;
    }
    return Quantidade;
}

void TFrmPrincipal::NumerarAbas(const QString& ClasseForm)
{
    // With two Clientes tabs, both become "Clientes (1)" and "Clientes (2)" in tab order. With a
    // single tab nothing is renamed.
    if (ContarAbas(ClasseForm) <= 1)
        return;
    int Numero = 0;
    for (int I = 0; I < FUi->PageControl->count(); ++I) {
        TAbaFormulario* Aba = ComoAba(FUi->PageControl->widget(I));
        if (Aba && Aba->FTela && NomeClasse(Aba->FTela) == ClasseForm)
            FUi->PageControl->setTabText(
                I, QStringLiteral("%1 (%2)").arg(Aba->FTela->windowTitle()).arg(++Numero));
    }
}

void TFrmPrincipal::AtivarPagina(QWidget* Pagina)
{
    // Trocar a aba por código não é uma troca do operador: PageControlChange só quando pedido.
    const QSignalBlocker Bloqueio(FUi->PageControl);
    FUi->PageControl->setCurrentWidget(Pagina);
}

void TFrmPrincipal::FecharAba(QWidget* Aba)
{
    const int Indice = FUi->PageControl->indexOf(Aba);
    // Null pages, the dashboard and pages not in the tab widget are ignored.
    if (!Aba || Aba == FTabDashboard || Indice < 0)
        return;
    // The next page is the tab to the left. If the closing page is the first tab or a hidden one,
    // the dashboard is used instead.
    QWidget* Proxima = Indice <= 0 || !FUi->PageControl->isTabVisible(Indice)
                           ? FTabDashboard
                           : FUi->PageControl->widget(Indice - 1);
    if (TAbaFormulario* Pagina = ComoAba(Aba); Pagina && Pagina->FTela) {
        // The screen can refuse close() in its own close handling, and then the tab stays open.
        if (!Pagina->FTela->close())
            return;
    }
    // The neighbour is activated before the delete, so the tab widget does not pick its own next
    // page. The delete runs with signals blocked, and PageControlChange is called once after it.
    AtivarPagina(Proxima);
    {
        const QSignalBlocker Bloqueio(FUi->PageControl);
        delete Aba;
    }
    PageControlChange();
}

void TFrmPrincipal::FecharAba(QWidget* Aba, bool /*TodasExcetoEssa*/)
{
    // Goes from the last page backwards and closes each page except Aba and the dashboard.
    for (int I = FUi->PageControl->count() - 1; I >= 0; --I) {
        QWidget* Pagina = FUi->PageControl->widget(I);
        if (Pagina && Pagina != Aba && Pagina != FTabDashboard)
            FecharAba(Pagina);
    }
}

void TFrmPrincipal::DesacoplarAba()
{
    QWidget* Pagina = FUi->PageControl->currentWidget();
    TAbaFormulario* Aba = ComoAba(Pagina);
    if (!Aba || Pagina == FTabDashboard || !Aba->FTela)
        return;
    QWidget* Tela = Aba->FTela;
    Tela->hide();
    // An already detached screen is only shown again.
    if (Aba->Encaixada()) {
        // The owning page is stored on the screen as the property Tag.
        Tela->setProperty("Tag", QVariant::fromValue<QObject*>(Aba));
        Aba->layout()->removeWidget(Tela);
        // The screen becomes a top-level window. The page still owns it through FTela and deletes
        // it in its destructor.
        Tela->setParent(nullptr, Qt::Window);
        if (QScreen* Monitor = screen()) {
            QRect Area(QPoint(), Tela->size());
            Area.moveCenter(Monitor->availableGeometry().center());
            Tela->move(Area.topLeft());
        }
        // The tab is hidden but kept, so the page and its FTela stay alive.
        FUi->PageControl->setTabVisible(FUi->PageControl->indexOf(Aba), false);
    }
    Tela->show();
}

void TFrmPrincipal::PageControlChange()
{
    const int Indice = FUi->PageControl->currentIndex();
    // With caption "A" and tab "Produtos" the title becomes "A - Produtos". FTituloAplicacao keeps
    // it for the access log written in FormShow.
    setWindowTitle(FCaptionAplicacao + QStringLiteral(" - ") + FUi->PageControl->tabText(Indice));
    FTituloAplicacao = windowTitle();
    QWidget* Pagina = FUi->PageControl->currentWidget();
    // A screen whose page is current but has no parent is detached, and it is shown again.
    if (TAbaFormulario* Aba = ComoAba(Pagina); Aba && Aba->FTela && !Aba->FTela->parentWidget())
        Aba->FTela->show();
    // The dashboard hook runs on every switch to the dashboard tab.
    if (Pagina && Pagina == FTabDashboard && FDashboard) {
        try {
            if (Ligacoes().AtualizarGrafico)
                Ligacoes().AtualizarGrafico(FDashboard);
        } catch (const std::exception& E) {
            const QString Mensagem = QStringLiteral("Erro ao atualizar dashboard: ");
            MostrarFalha(Mensagem, Mensagem, E);
        }
    }
}

void TFrmPrincipal::AbrirPDV()
{
    TConsulta& Qry = BaseDados->QryNFCe_OFF;
    Qry.Fechar();
    Qry.Abrir();
    if (!Qry.Vazia())
        InformacaoSistema(QStringLiteral("Existem NFC-e OFFline emitidos em data anterior!\r\n"
                                         "Segundo normativa: É necessário transmiti-los\r\nem no "
                                         "máximo 24 horas após emissão."),
                          QStringLiteral("NFC-e OFFline"));
    QPointer<QWidget> FrmPDV = CriarFormulario(QStringLiteral("TFrmPDV"), this);
    if (!FrmPDV)
        throw std::runtime_error("Formulário TFrmPDV não registrado");
    auto Liberar = qScopeGuard([&FrmPDV] { delete FrmPDV.data(); });
    ExibirTelaModal(FrmPDV);
}

void TFrmPrincipal::ConfigurarSpeedButtons(QWidget* AParent)
{
    ::ConfigurarSpeedButtons(AParent);
}

void TFrmPrincipal::SetCaptionAplicacao(const QString& Valor)
{
    if (Valor == FCaptionAplicacao)
        return;
    // Only the first occurrence of the old caption is replaced, so "A - Clientes" with the new
    // caption "B" becomes "B - Clientes". On the first call the title is left as it is.
    if (!FCaptionAplicacao.isEmpty()) {
        QString Titulo = windowTitle();
        const int Posicao = Titulo.indexOf(FCaptionAplicacao);
        if (Posicao >= 0)
            Titulo.replace(Posicao, FCaptionAplicacao.size(), Valor);
        setWindowTitle(Titulo);
    }
    FCaptionAplicacao = Valor;
    FTituloAplicacao = windowTitle();
}

bool TFrmPrincipal::event(QEvent* Evento)
{
    // The custom close-tab event is consumed here, and the close runs through Tratador.
    if (Evento->type() == WM_FECHAR_ABA) {
        QWidget* Aba = static_cast<TEventoFecharAba*>(Evento)->Aba();
        Tratador([this, Aba] { MsgFecharAba(Aba); });
        return true;
    }
    return QMainWindow::event(Evento);
}

void TFrmPrincipal::MsgFecharAba(QWidget* Aba)
{
    if (Aba && Aba != FTabDashboard)
        FecharAba(Aba);
}

// ---------------------------------------------------------------------------------------------
// Fim do processo

void TFrmPrincipal::closeEvent(QCloseEvent* Evento)
{
    // The close is always ignored. The window goes away only through TerminarProcesso, reached
    // from FormCloseQuery.
    Evento->ignore();
    Tratador([this] { FormCloseQuery(); });
}

void TFrmPrincipal::FormCloseQuery()
{
    try {
        TerminarAplicacao();
    } catch (const std::exception& E) {
        // If the normal exit throws, the error is logged and closing is forced.
        ObterLogErrorApp().LogException(QStringLiteral("Erro ao finalizar aplicação"), E,
                                        TLogSeverity::lsError);
        ForcarFechamento();
    }
}

void TFrmPrincipal::TerminarAplicacao()
{
    // While the login form exists, the program closes without asking.
    if (FrmAcesso)
        ForcarFechamento();
    TFrmMsgConfirmacao Confirmacao(this);
    Confirmacao.lbl_Pergunta()->setText(QStringLiteral("Deseja sair do sistema?"));
    Confirmacao.lbl_Texto()->setText(
        QStringLiteral("O sistema será fechado, certifique de salvar suas alterações."));
    ExibirModal(Confirmacao);
    // bResposta is true only when Confirmar was pressed.
    if (Confirmacao.bResposta)
        ForcarFechamento();
}

void TFrmPrincipal::ForcarFechamento()
{
    // Any cleanup exception is logged, and the process still ends below.
    try {
        if (FUsuario)
            FUsuario->UsuarioOnline(QStringLiteral("NAO"));
        if (BaseDados && FConexao && FConexao->Conectado())
            FConexao->Desconectar();
        if (FInfFile)
            FInfFile->GravarINI();
    } catch (const std::exception& E) {
        ObterLogErrorApp().LogException(QStringLiteral("Erro durante limpeza final"), E,
                                        TLogSeverity::lsError);
    }
    TerminarProcesso(0);
}

void TFrmPrincipal::FinalizarAplicacao()
{
    // Does nothing while FrmAcesso exists.
    if (FrmAcesso)
        return;
    TFrmMsgConfirmacao Confirmacao(this);
    Confirmacao.lblCabecalho()->setText(QStringLiteral("Falha na Inicialização"));
    Confirmacao.lbl_Pergunta()->setText(QStringLiteral("O sistema sera finalizado!"));
    Confirmacao.lbl_Texto()->setText(
        QStringLiteral("Não foi possível inicializar o sistema corretamente. \rVerifique as "
                       "configurações e tente novamente."));
    // With Cancelar hidden only Confirmar remains, so the dialog works as a notice.
    Confirmacao.pnl_cancelar()->hide();
    ExibirModal(Confirmacao);
    try {
        if (FUsuario)
            FUsuario->UsuarioOnline(QStringLiteral("NAO"));
    } catch (const std::exception& E) {
        ObterLogErrorApp().LogException(QStringLiteral("Erro durante limpeza final"), E,
                                        TLogSeverity::lsError);
    }
    TerminarProcesso(0);
}
