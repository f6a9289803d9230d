// A tela de venda do PDV: teclas, campo do produto, grades, totais e diálogos da venda.
#include "pos/forms/TFrmPDV.h"
#include "ui_TFrmPDV.h"

#include "core/ObjetosGlobais.h"
#include "core/RotinasSQL.h"
#include "core/TBaseDados.h"
#include "core/TParametros.h"
#include "core/TUsuario.h"
#include "core/forms/RegistroFormularios.h"
#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TFrmStatus.h"
#include "pos/TModuloPDV.h"
#include "pos/TNFCeService.h"
#include "pos/TVendaPDV.h"
#include "pos/impressao/CupomNaoFiscal.h"
#include "pos/forms/ImpressaoPDV.h"
#include "pos/forms/TFrmAbreCaixa.h"
#include "pos/forms/TFrmBuscaPreco.h"
#include "pos/forms/TFrmCPFCNPJ.h"
#include "pos/forms/TFrmConsVendedor.h"
#include "pos/forms/TFrmDescontoVenda.h"
#include "pos/forms/TFrmExcluirItem.h"
#include "pos/forms/TFrmInformarPesoManual.h"
#include "pos/forms/TFrmPesqProdutoAvancado.h"
#include "pos/forms/TFrmPgtoPDV.h"
#include "pos/forms/TFrmRemoveProduto.h"
#include "pos/forms/TFrmRetiradaPDV.h"
#include "pos/forms/TPedidoProcurar.h"
#include "platform/db/TCampo.h"
#include "platform/db/TModeloConsulta.h"
#include "platform/ui/Cores.h"
#include "platform/ui/ExibicaoDialogo.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/ui/TDesenhoCelulaGrid.h"
#include "platform/ui/TFiltroTeclas.h"
#include "platform/util/Formatos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

// Runs the point-of-sale sale screen. The constructor creates the data module, the NFC-e service
// and the sale logic (TVendaPDV), then binds their callbacks to message boxes, the status label
// and the payment, weight and e-mail dialogs. Screen keys go to FormKeyDown. The product field's
// own keys go to EdtProdutoPKeyPress through the event filter, where Enter adds an item and "*",
// "+", "-" and "/" handle quantity, price, clearing and weighing. Almost every action calls into
// TVendaPDV and then Atualizar, which enables the product field, redraws the totals and reselects
// the current item row. Product search, NFC-e folders and printers are prepared on the first show
// only.
TFrmPDV* FrmPDV = nullptr;

namespace {

// Shared message for the item-changing actions that are blocked once payment has started:
// ExcluirItem, RemoverItemLeitor and PesquisaAvancada.
const QString PagamentoIniciadoItens = QStringLiteral(
    "Exclua todos pagamentos realizados antes de cancelar item.\r\n\r\nDica: pressione F5 para "
    "abrir tela de pagamentos.");

// Scale flag of an item. Only exactly "S" or "SIM" count, and the test is case-sensitive, so "s"
// or "Sim" give false.
bool Balanca(const QString& Valor)
{
    return Valor == QLatin1String("S") || Valor == QLatin1String("SIM");
}

// Formats a currency field with two decimals. The const_cast exists because Campo is called on a
// non-const query.
QString Valor(const TConsulta& Q, const char* Campo)
{
    return FormatarValor(const_cast<TConsulta&>(Q).Campo(QString::fromLatin1(Campo)).AsCurrency(),
                         2);
}

// Field names are plain Latin-1, while the labels are read as UTF-8 because some contain accented
// letters, such as "DESCRIÇÃO".
void DefinirColunas(TConsulta& Consulta,
                    std::initializer_list<std::pair<const char*, const char*>> Colunas)
{
    for (const auto& [Campo, Rotulo] : Colunas)
        Consulta.DefinirCampo(QString::fromLatin1(Campo)).DefinirRotulo(QString::fromUtf8(Rotulo));
}

/// Só as colunas dadas ficam visíveis na grade.
void MostrarSo(TConsulta& Consulta, TModeloConsulta& Modelo, const QStringList& Campos)
{
    // Every field not in the list is hidden. The list therefore has to be applied again after each
    // reset of the query.
    for (TCampo* Campo : Consulta.Campos())
        Campo->DefinirVisivel(Campos.contains(Campo->Nome()));
    Modelo.AtualizarColunas();
}

/// A coluna da descrição ocupa a sobra da largura da grade.
void EsticarDescricao(QTableView& Grade, TModeloConsulta& Modelo)
{
    // Every visible column other than DESCRICAO is sized to its contents. If no DESCRICAO column
    // is visible, no column stretches.
    for (int Coluna = 0; Coluna < Modelo.columnCount(); ++Coluna) {
        const bool Descricao = Modelo.CampoDaColuna(Coluna)->Nome() == QLatin1String("DESCRICAO");
        Grade.horizontalHeader()->setSectionResizeMode(
            Coluna, Descricao ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    }
}

// These names must match the field names passed to DefinirColunas in the constructor. A labelled
// field that is missing here stays hidden.
const QStringList ColunasItens{"ITEM", "CODIGOBARRA", "DESCRICAO", "QUANTIDADE",
                               "UND",  "VLR_UNIT",    "VLR_TOTAL"};
const QStringList ColunasPesquisa{"REFERENCIA", "DESCRICAO", "ESTOQUESALDO", "PRC_VENDA"};

} // namespace

TFrmPDV::TFrmPDV(QWidget* Dono) : QDialog(Dono), FUi(std::make_unique<Ui::TFrmPDV>())
{
    FUi->setupUi(this);
    FrmPDV = this;
    // Frameless top-level window covering the whole primary screen. With no primary screen, the
    // default geometry is kept.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("PDV"));
    if (const QScreen* Tela = QGuiApplication::primaryScreen())
        setGeometry(Tela->geometry());

    // A conexão compartilhada; sem ela (só para ler o título da tela, por exemplo), a do módulo
    // de dados ou uma desligada.
    ModuloPDV = new TModuloPDV(this, FConexao    ? FConexao
                                     : BaseDados ? &BaseDados->DBConexao
                                                 : &ConexaoNenhuma());
    FNFCeService = std::make_unique<TNFCeService>(*ModuloPDV, BaseDados, FUsuario, FParametros);
    // processEvents lets the label repaint during NFC-e steps that run on the GUI thread. It also
    // lets other queued events run while the service is still in the middle of its work.
    FNFCeService->OnStatusChange = [this](const QString& Mensagem, bool Erro) {
        FUi->lbStatus->setText(Erro ? QStringLiteral("ERRO: ") + Mensagem : Mensagem);
        QCoreApplication::processEvents();
    };
    FNFCeService->OnNFCeError = [](const QString& Mensagem) {
        InformacaoSistema(QStringLiteral("Falha ao processar NFC-e: \r") + Mensagem,
                          QStringLiteral("Erro NFC-e"));
    };
    FNFCeService->OnAviso = [](const QString& Mensagem, const QString& Titulo) {
        InformacaoSistema(Mensagem, Titulo);
    };
    ModuloPDV->OnInformar = [](const QString& Mensagem, const QString& Titulo) {
        InformacaoSistema(Mensagem, Titulo);
    };
    // The sale logic receives the service as a raw pointer. The destructor therefore resets FVenda
    // before FNFCeService.
    FVenda = std::make_unique<TVendaPDV>(*ModuloPDV, FNFCeService.get());
    LigarLogica();

    if (FParametros)
        FUi->lblEmpresa->setText(FParametros->Empresa.NomeFantasia);
    PintarFundo(*FUi->pnTopo, CorDeTColor(COR_INFORMACAO));
    PintarFundo(*FUi->pnMenu, CorDeTColor(4276288));
    PintarFundo(*FUi->pnRodape, CorDeTColor(4276288));
    // Every descendant of the three panels gets white text, including deeply nested widgets,
    // because findChildren searches recursively by default.
    for (QWidget* Parte : {static_cast<QWidget*>(FUi->pnTopo), static_cast<QWidget*>(FUi->pnMenu),
                           static_cast<QWidget*>(FUi->pnRodape)}) {
        for (QWidget* Filho : Parte->findChildren<QWidget*>())
            PintarFonte(*Filho, Qt::white);
    }

    // Grades: os itens da venda e a pesquisa, pintadas pelo desenho comum.
    TModuloPDV& M = *ModuloPDV;
    DefinirColunas(M.QryVendaItem, {{"ITEM", "ITEM"},
                                    {"CODIGOBARRA", "CÓDIGO"},
                                    {"DESCRICAO", "DESCRIÇÃO"},
                                    {"QUANTIDADE", "QTD"},
                                    {"UND", "UND"},
                                    {"VLR_UNIT", "VL. UNIT"},
                                    {"VLR_TOTAL", "VL. TOTAL"}});
    DefinirColunas(M.QryPesqProd, {{"REFERENCIA", "Referencia"},
                                   {"DESCRICAO", "DESCRIÇÃO"},
                                   {"ESTOQUESALDO", "Estoque"},
                                   {"PRC_VENDA", "Preço de Venda"}});
    for (TConsulta* Q : {&M.QryVendaItem, &M.QryPesqProd}) {
        for (const char* Campo : {"VLR_UNIT", "VLR_TOTAL", "PRC_VENDA"})
            Q->DefinirCampo(QString::fromLatin1(Campo))
                .DefinirFormatoExibicao(QStringLiteral("#,##0.00"));
    }
    // "#,##0.###" shows up to three decimals and drops trailing zeros: 1.25 shows as 1.25, while 2
    // shows with no decimals.
    M.QryVendaItem.DefinirCampo(QStringLiteral("QUANTIDADE"))
        .DefinirFormatoExibicao(QStringLiteral("#,##0.###"));
    // Both models have the dialog as parent. They must exist before the Reiniciada handlers below
    // can run, because those handlers dereference them.
    FModeloItens = new TModeloConsulta(&M.QryVendaItem, this);
    FModeloPesquisa = new TModeloConsulta(&M.QryPesqProd, this);
    FUi->JvDBGrid1->setModel(FModeloItens);
    FUi->DBGridBuscaP->setModel(FModeloPesquisa);
    for (QTableView* Grade : {FUi->JvDBGrid1, FUi->DBGridBuscaP}) {
        Grade->setItemDelegate(new TDesenhoCelulaGrid(Grade));
        Grade->verticalHeader()->hide();
    }
    // Visibility and column sizing are redone on every reset of the query, because MostrarSo and
    // EsticarDescricao act only on the fields and columns present at the time of the call.
    connect(&M.QryVendaItem, &TConsulta::Reiniciada, this, [this] {
        MostrarSo(ModuloPDV->QryVendaItem, *FModeloItens, ColunasItens);
        EsticarDescricao(*FUi->JvDBGrid1, *FModeloItens);
    });
    connect(&M.QryPesqProd, &TConsulta::Reiniciada, this, [this] {
        MostrarSo(ModuloPDV->QryPesqProd, *FModeloPesquisa, ColunasPesquisa);
        EsticarDescricao(*FUi->DBGridBuscaP, *FModeloPesquisa);
    });
    // The search grid is shown only while the product field holds non-blank text (see
    // EdtProdutoPChange).
    FUi->DBGridBuscaP->hide();

    CampoMaiusculas(*FUi->EdtProdutoP);
    // Sends the field's key presses through eventFilter below before the line edit handles them.
    FUi->EdtProdutoP->installEventFilter(this);
    // The handler is wrapped so that an exception raised during the search is handled by
    // ExecutarProtegido instead of escaping the signal.
    connect(FUi->EdtProdutoP, &QLineEdit::textChanged, this,
            [this] { ExecutarProtegido([this] { EdtProdutoPChange(); }); });
    LigarBotoes();
    OcultarPaineis();

    // The clock label refreshes every second. Its first text appears only after the first timeout.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        FUi->lbDataHora->setText(QStringLiteral("Data/Hora: ") +
                                 FormatarDataHora(QDateTime::currentDateTime()));
    });
    Timer1->start();

    // The product field starts disabled and greyed out. Atualizar enables it only when
    // FVendaIniciada is set.
    HabilitarCampoCodigo(false);
    FUi->EdtProdutoP->clear();

    // Consumida starts true, so a key whose FormKeyDown call throws counts as consumed and goes no
    // further.
    TFiltroTeclas::Registrar(this, [this](QKeyEvent& Tecla) {
        bool Consumida = true;
        ExecutarProtegido([&] { Consumida = FormKeyDown(Tecla); });
        return Consumida;
    });
}

// The order here matters. The payment dialog is deleted first. FVenda is reset before the service
// it was given. ModuloPDV is deleted last, because both of those were built on it.
TFrmPDV::~TFrmPDV()
{
    delete FrmPgtoPDV;
    FVenda.reset();
    FNFCeService.reset();
    delete ModuloPDV;
    ModuloPDV = nullptr;
    if (FrmPDV == this)
        FrmPDV = nullptr;
}

QLineEdit* TFrmPDV::EdtProdutoP() const
{
    return FUi->EdtProdutoP;
}
QTableView* TFrmPDV::DBGridBuscaP() const
{
    return FUi->DBGridBuscaP;
}
QTableView* TFrmPDV::JvDBGrid1() const
{
    return FUi->JvDBGrid1;
}
QLabel* TFrmPDV::lblQtde() const
{
    return FUi->lblQtde;
}
QLabel* TFrmPDV::lblPrecoUnit() const
{
    return FUi->lblPrecoUnit;
}
QLabel* TFrmPDV::lblTotalItem() const
{
    return FUi->lblTotalItem;
}
QLabel* TFrmPDV::lblValorTotal() const
{
    return FUi->lblValorTotal;
}
QLabel* TFrmPDV::lbStatus() const
{
    return FUi->lbStatus;
}
QLabel* TFrmPDV::lbVendedor() const
{
    return FUi->lbVendedor;
}
QLabel* TFrmPDV::lblTipoDFe() const
{
    return FUi->lblTipoDFe;
}

void TFrmPDV::LigarLogica()
{
    TVendaPDV& V = *FVenda;
    V.OnInformar = [](const QString& Mensagem, const QString& Titulo) {
        InformacaoSistema(Mensagem, Titulo);
    };
    V.OnPerguntar = [](const QString& Janela, const QString& Titulo, const QString& Mensagem) {
        return PerguntaSistema(Janela, Titulo, Mensagem, QStringLiteral("PERGUNTA"),
                               QStringLiteral("PERGUNTA"));
    };
    V.OnStatus = [this](const QString& Texto) { FUi->lbStatus->setText(Texto); };
    V.OnExibirStatus = [](const QString& Titulo, const QString& Mensagem, bool Mostrar) {
        ExibirStatus(Titulo, Mensagem, Mostrar);
    };
    // Always reports success to the sale logic, because CupomNaoFiscal gives back no result.
    V.OnCupomNaoFiscal = [this](int Venda) {
        CupomNaoFiscal(Venda);
        return true;
    };
    // The customer gets the XML only when the current sale row has a non-blank CLIENTE_CPFCNPJ.
    // The accountant is sent the XML for every sale. The DANFCe report is selected again before
    // each send.
    V.OnEnviarEmails = [](int Venda) {
        // O XML vai com o DANFCe em relatório: ao cliente com documento e, se quiser, ao contador.
        TModuloPDV& M = *ModuloPDV;
        const TAvisosEmail Avisos = AvisosEmailTela();
        TConsulta& Q = M.QryVenda;
        if (Q.Ativa() && !Q.Vazia() &&
            !Q.Campo(QStringLiteral("CLIENTE_CPFCNPJ")).AsString().trimmed().isEmpty()) {
            M.DefinirDANFE(&M.DIDuNFeDANFCeBand1);
            EnviarXMLCliente(Venda, M.DIDuNFe1, true, Avisos);
        }
        M.DefinirDANFE(&M.DIDuNFeDANFCeBand1);
        EnviarXMLContador(Venda, M.DIDuNFe1, 1, Avisos);
    };
    // Cancelling returns false and leaves Peso as it was. Only an accepted dialog writes the
    // weight.
    V.OnPesoManual = [this](double& Peso) {
        TFrmInformarPesoManual Dialogo(this);
        if (ExibirModal(Dialogo) != QDialog::Accepted)
            return false;
        Peso = Dialogo.Peso();
        return true;
    };
    // Any earlier payment dialog is deleted before a new one is made. Guarda owns the new dialog
    // and frees it on every return, including when an exception is thrown.
    V.OnPagamento = [this](TPagamentoPDV& P) {
        delete FrmPgtoPDV;
        auto* Tela = new TFrmPgtoPDV(this);
        const std::unique_ptr<TFrmPgtoPDV> Guarda(Tela);
        Tela->FIDVenda = FVenda->CodigoVenda();
        Tela->FValorProdutos = P.ValorProdutos;
        Tela->FValorVenda = P.ValorVenda;
        Tela->FRecebido = P.Recebido;
        Tela->FDinheiro = P.Dinheiro;
        Tela->FTroco = P.Troco;
        Tela->FDebito = P.Debito;
        Tela->FCredito = P.Credito;
        Tela->FParcelas = P.Parcelas;
        Tela->FCheque = P.Cheque;
        Tela->FValDesconto = P.ValDesconto;
        Tela->FPIX = P.PIX;
        Tela->NumeroNotaFiscal = P.NumeroNotaFiscal;
        // These callbacks run while the dialog is modal, so the dialog can clear payments or
        // reopen the sale through the sale logic.
        Tela->OnLimparPagamentos = [this] { FVenda->LimparPagamentos(); };
        Tela->OnReabrirVenda = [this] { FVenda->ReabrirTabela(); };
        if (ExibirModal(*Tela) != QDialog::Accepted)
            return false;
        // Only the amounts received are copied back. ValorProdutos, ValorVenda, ValDesconto and
        // NumeroNotaFiscal are inputs only. A cancelled dialog returns false and leaves P
        // untouched.
        P.Recebido = Tela->FRecebido;
        P.Dinheiro = Tela->FDinheiro;
        P.Troco = Tela->FTroco;
        P.Debito = Tela->FDebito;
        P.Credito = Tela->FCredito;
        P.Parcelas = Tela->FParcelas;
        P.Cheque = Tela->FCheque;
        P.PIX = Tela->FPIX;
        return true;
    };
}

void TFrmPDV::LigarBotoes()
{
    // Buttons that open another screen by class name through AbrirTela, the same screens as
    // Shift+C, Shift+R and Shift+I.
    const std::pair<QPushButton*, const char*> Telas[] = {
        {FUi->btnCadClientes, "TFrmClientes"},
        {FUi->btnReceberConta, "TFrmContaReceber"},
        {FUi->btnReimprimir, "TFrmManutencaoNFCePDV"}};
    for (const auto& [Botao, Classe] : Telas)
        connect(Botao, &QPushButton::clicked, this, [this, Classe = QString::fromLatin1(Classe)] {
            ExecutarProtegido([this, &Classe] { AbrirTela(Classe); });
        });
    const std::pair<QPushButton*, void (TFrmPDV::*)()> Botoes[] = {
        {FUi->btnNovaVenda, &TFrmPDV::NovaVenda},
        {FUi->btnImportar, &TFrmPDV::ImportarPedidoVenda},
        {FUi->btnVendedor, &TFrmPDV::SelecionarVendedor},
        {FUi->btnBuscaAvancada, &TFrmPDV::PesquisaAvancada},
        {FUi->btnCancelarVenda, &TFrmPDV::PerguntarCancelarVenda},
        {FUi->btnConcluirVenda, &TFrmPDV::ConcluirVenda},
        {FUi->btnSair, &TFrmPDV::SairPDV},
        {FUi->btnFechar, &TFrmPDV::SairPDV},
        {FUi->btnDeletaItem, &TFrmPDV::ExcluirItem},
        {FUi->btnDeletaLeitor, &TFrmPDV::RemoverItemLeitor},
        {FUi->btnDescItem, &TFrmPDV::DescontoItem},
        {FUi->btnBuscaPreco, &TFrmPDV::BuscaPreco},
        {FUi->btnInformarCPF, &TFrmPDV::InformarCPF},
        {FUi->btnAbrirCaixa, &TFrmPDV::AbrirCaixa},
        {FUi->btnResumoCaixa, &TFrmPDV::ResumoCaixa},
    };
    for (const auto& [Botao, Acao] : Botoes)
        LigarProtegido(Botao, &QPushButton::clicked, this, Acao);
    // OcultarPaineis runs outside the protected call, so the panels close even when opening the
    // drawer fails.
    connect(FUi->btnAbrirGaveta, &QPushButton::clicked, this, [this] {
        OcultarPaineis();
        ExecutarProtegido([this] { FVenda->AbrirGaveta(); });
    });
    // Withdrawal and supply share one handler. Reforco is true only for btnSuprimento, and it
    // selects the supply dialog in RetiradaCaixa.
    for (QPushButton* Botao : {FUi->btnSangria, FUi->btnSuprimento})
        connect(Botao, &QPushButton::clicked, this, [this, Reforco = Botao == FUi->btnSuprimento] {
            ExecutarProtegido([this, Reforco] { RetiradaCaixa(Reforco); });
        });
    connect(FUi->btnMinimizar, &QPushButton::clicked, this, &QWidget::showMinimized);
    connect(FUi->btnCaixa, &QPushButton::clicked, this, [this] { AlternarPainel(FUi->pnCaixa); });
    connect(FUi->btnProdutos, &QPushButton::clicked, this,
            [this] { AlternarPainel(FUi->pnProdutos); });
    connect(FUi->btnClientes, &QPushButton::clicked, this,
            [this] { AlternarPainel(FUi->pnClientes); });
}

void TFrmPDV::OcultarPaineis()
{
    FUi->pnCaixa->hide();
    FUi->pnProdutos->hide();
    FUi->pnClientes->hide();
}

void TFrmPDV::AlternarPainel(QWidget* Painel)
{
    // Visibility is read before everything is hidden, so a second click on the same button closes
    // its panel, while a click on another button switches panels.
    const bool Mostrar = !Painel->isVisible();
    OcultarPaineis();
    Painel->setVisible(Mostrar);
}

void TFrmPDV::showEvent(QShowEvent* Evento)
{
    QDialog::showEvent(Evento);
    // FMostrada limits FormShow to the first show, because showEvent fires again, for example
    // after the window is restored from minimized.
    if (FMostrada)
        return;
    FMostrada = true;
    ExecutarProtegido([this] { FormShow(); });
}

void TFrmPDV::FormShow()
{
    // A pesquisa de produtos abre aqui, não na criação: criar a tela (para ler o título, por
    // exemplo) não exige o banco.
    FVenda->PrepararPesquisaProduto();
    ModuloPDV->CriarPastasNFCe();
    FVenda->CheckTblMovimento();
    FVenda->ConfigurarBalanca();
    // Read after the movement and scale checks. The result is used both as the type label and as
    // the window title. Cashier and user labels are filled only when the type is anything other
    // than "VENDA".
    const QString Tipo = FVenda->GetInformacoes();
    FUi->lblTipoDFe->setText(Tipo);
    if (Tipo != QLatin1String("VENDA")) {
        FUi->lbCaixa->setText(QStringLiteral("Caixa: ") + FVenda->DadosCaixa());
        FUi->lbUsuario->setText(QStringLiteral("Usuário: ") +
                                (FUsuario ? FUsuario->Nome() : QString()));
    }
    setWindowTitle(Tipo);
    // A impressora do terminal abre a gaveta; a do serviço imprime o DANFCe.
    FVenda->NFCePreparaImpressora();
    FNFCeService->ConfigurarImpressora();
    // The certificate is chosen from FTipoVendaFiscal as it stands after the steps above.
    ModuloPDV->SetCertificado(FVenda->FTipoVendaFiscal);
}

void TFrmPDV::keyPressEvent(QKeyEvent* Evento)
{
    // O Enter e o Esc do QDialog não valem aqui: as teclas são as da tela.
    switch (Evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Ignored, so QDialog neither accepts nor rejects on these keys. Esc still reaches
        // FormKeyDown, which calls SairPDV.
        Evento->ignore();
        return;
    default:
        QDialog::keyPressEvent(Evento);
    }
}

bool TFrmPDV::FormKeyDown(QKeyEvent& Tecla)
{
    const int Chave = Tecla.key();
    const Qt::KeyboardModifiers Mod = Tecla.modifiers();
    // With Shift, only six letters are shortcuts. Any other Shift+letter returns false, so that,
    // for example, Shift+P can type a capital P in the product field.
    if ((Mod & Qt::ShiftModifier) && Chave >= Qt::Key_A && Chave <= Qt::Key_Z) {
        switch (Chave) {
        case Qt::Key_A:
            AbrirCaixa();
            return true;
        case Qt::Key_D:
            DescontoItem();
            return true;
        case Qt::Key_L:
            BuscaPreco();
            return true;
        case Qt::Key_C:
            AbrirTela(QStringLiteral("TFrmClientes"));
            return true;
        case Qt::Key_I:
            AbrirTela(QStringLiteral("TFrmManutencaoNFCePDV"));
            return true;
        case Qt::Key_R:
            AbrirTela(QStringLiteral("TFrmContaReceber"));
            return true;
        default:
            return false; // outras letras vão ao campo do produto
        }
    }
    switch (Chave) {
    case Qt::Key_Escape:
        SairPDV();
        return true;
    case Qt::Key_Delete:
        LimparCampos();
        return true;
    case Qt::Key_F2:
        SelecionarVendedor();
        return true;
    case Qt::Key_F3:
        NovaVenda();
        return true;
    case Qt::Key_F4:
        // Alt+F4 is consumed here without any action. Only plain F4 deletes an item.
        if (!(Mod & Qt::AltModifier))
            ExcluirItem();
        return true;
    case Qt::Key_F5:
        ConcluirVenda();
        return true;
    case Qt::Key_F6:
        PerguntarCancelarVenda();
        return true;
    case Qt::Key_F7:
        ResumoCaixa();
        return true;
    case Qt::Key_F8:
        PesquisaAvancada();
        return true;
    case Qt::Key_F9:
        InformarCPF();
        return true;
    case Qt::Key_F10:
        // F10 always opens the supply dialog. The withdrawal dialog is reached only through
        // btnSangria.
        RetiradaCaixa(true);
        return true;
    case Qt::Key_F11:
        RemoverItemLeitor();
        return true;
    case Qt::Key_F12:
        ImportarPedidoVenda();
        return true;
    default:
        return false;
    }
}

bool TFrmPDV::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // As teclas do campo do produto, depois das da tela.
    if (Objeto == FUi->EdtProdutoP && Evento->type() == QEvent::KeyPress) {
        // If the handler throws, Consumida stays true and the key is dropped instead of reaching
        // the line edit.
        bool Consumida = true;
        ExecutarProtegido(
            [&] { Consumida = EdtProdutoPKeyPress(*static_cast<QKeyEvent*>(Evento)); });
        if (Consumida)
            return true;
    }
    return QDialog::eventFilter(Objeto, Evento);
}

bool TFrmPDV::EdtProdutoPKeyPress(QKeyEvent& Tecla)
{
    TVendaPDV& V = *FVenda;
    // Every key press in the field clears FLeituraPeso before the key is handled.
    V.FLeituraPeso = false;
    const QString Texto = FUi->EdtProdutoP->text();
    switch (Tecla.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on an empty field is consumed and does nothing.
        if (!Texto.isEmpty()) {
            V.AdicionarItem(Texto);
            FUi->EdtProdutoP->clear();
            Atualizar();
        }
        return true;
    case Qt::Key_Up:
        // The arrow keys move through the search list while it is visible, and otherwise through
        // the sale items.
        FUi->DBGridBuscaP->isVisible() ? MoverPesquisa(-1) : MoverItens(-1);
        return true;
    case Qt::Key_Down:
        FUi->DBGridBuscaP->isVisible() ? MoverPesquisa(1) : MoverItens(1);
        return true;
    default:
        break;
    }
    const QString Caractere = Tecla.text();
    // The typed text becomes the quantity. The field is cleared only when InformarQuantidade
    // accepts it, and the label shows EditQtde either way. The check is on the character, so both
    // the keypad "*" and the main-row "*" match.
    if (Caractere == QLatin1String("*")) {
        if (V.InformarQuantidade(Texto))
            FUi->EdtProdutoP->clear();
        FUi->lblQtde->setText(V.EditQtde);
        return true;
    }
    if (Caractere == QLatin1String("+")) {
        // The typed text becomes the price, and the field is cleared whether or not the price was
        // accepted.
        V.InformarPrecoDigitado(Texto);
        FUi->EdtProdutoP->clear();
        return true;
    }
    if (Caractere == QLatin1String("-")) {
        LimparCampos();
        return true;
    }
    if (Caractere == QLatin1String("/")) {
        V.PesarItem();
        FUi->EdtProdutoP->clear();
        Atualizar();
        return true;
    }
    // Any other key returns false, so the line edit inserts the character itself.
    return false;
}

void TFrmPDV::EdtProdutoPChange()
{
    TVendaPDV& V = *FVenda;
    const QString Texto = FUi->EdtProdutoP->text();
    // A text of exactly 13 characters resets the pending quantity to "1".
    if (Texto.size() == 13)
        V.EditQtde = QStringLiteral("1");
    if (!Texto.contains(QLatin1Char('*')))
        FUi->lblQtde->setText(QStringLiteral("1"));
    FUi->DBGridBuscaP->hide();
    const int Asterisco = Texto.indexOf(QLatin1Char('*'));
    // The search term is whatever follows the first "*". Example: "3*COCA" searches for "COCA".
    // Without a "*", the whole text is used, trimmed.
    V.vPesquisa = (Asterisco >= 0 ? Texto.mid(Asterisco + 1) : Texto).trimmed();
    // For empty or blank text the grid stays hidden and no search runs. Otherwise the row the
    // query is on after the search, if any, is selected.
    if (!Texto.trimmed().isEmpty()) {
        FUi->DBGridBuscaP->show();
        V.PesquisarProduto(V.vPesquisa);
        if (ModuloPDV->QryPesqProd.Linha() >= 0)
            FUi->DBGridBuscaP->setCurrentIndex(
                FModeloPesquisa->index(ModuloPDV->QryPesqProd.Linha(), 0));
    }
}

void TFrmPDV::MoverPesquisa(int Passo)
{
    TConsulta& Q = ModuloPDV->QryPesqProd;
    if (!Q.Ativa() || Q.Vazia())
        return;
    // qBound clamps the move: Up on row 0 stays at 0, and Down on the last row stays there. An
    // empty query has already returned, so the upper bound is never below 0.
    Q.IrPara(qBound(0, Q.Linha() + Passo, Q.QuantidadeLinhas() - 1));
    FUi->DBGridBuscaP->setCurrentIndex(FModeloPesquisa->index(Q.Linha(), 0));
}

void TFrmPDV::MoverItens(int Passo)
{
    TConsulta& Q = ModuloPDV->QryVendaItem;
    if (!Q.Ativa() || Q.Vazia())
        return;
    Q.IrPara(qBound(0, Q.Linha() + Passo, Q.QuantidadeLinhas() - 1));
    // The totals labels follow the selected item, so they are recomputed after every move.
    ExibirTotais();
    FUi->JvDBGrid1->setCurrentIndex(FModeloItens->index(Q.Linha(), 0));
}

void TFrmPDV::Atualizar()
{
    // Called after almost every action. It ties the field's enabled state to FVendaIniciada and
    // clears the vendor label once no sale is open.
    HabilitarCampoCodigo(FVenda->FVendaIniciada);
    ExibirTotais();
    TConsulta& Itens = ModuloPDV->QryVendaItem;
    if (Itens.Ativa() && Itens.Linha() >= 0)
        FUi->JvDBGrid1->setCurrentIndex(FModeloItens->index(Itens.Linha(), 0));
    if (!FVenda->FVendaIniciada)
        FUi->lbVendedor->clear();
}

void TFrmPDV::ExibirTotais()
{
    // Every label is reset to zero first, so each early return below leaves zeros on screen.
    FUi->lblQtde->setText(QStringLiteral("0"));
    FUi->lblPrecoUnit->setText(FormatarValor(Currency(), 2));
    FUi->lblTotalItem->setText(FormatarValor(Currency(), 2));
    FUi->lblValorTotal->setText(FormatarValor(Currency(), 2));
    TConsulta& Venda = ModuloPDV->QryVenda;
    TConsulta& Itens = ModuloPDV->QryVendaItem;
    if (!FVenda->FVendaIniciada || !Venda.Ativa() || Venda.Vazia() || !Itens.Ativa() ||
        Itens.Vazia() || Itens.Linha() < 0)
        return;
    // The item labels are filled only when the sale has a product value above zero and the current
    // item's STATUS is not "C". The sale total is shown whenever the guards above pass.
    if (Venda.Campo(QStringLiteral("VALOR_PRODUTOS")).AsDouble() > 0 &&
        Itens.Campo(QStringLiteral("STATUS")).AsString() != QLatin1String("C")) {
        const double Quantidade = Itens.Campo(QStringLiteral("QUANTIDADE")).AsDouble();
        // Scale items show the quantity with three decimals; other items show it with none.
        FUi->lblQtde->setText(Balanca(Itens.Campo(QStringLiteral("BALANCA")).AsString())
                                  ? FormatarNumero(Quantidade, 3, false)
                                  : FormatarNumero(Quantidade, 0, false));
        FUi->lblPrecoUnit->setText(Valor(Itens, "VLR_UNIT"));
        FUi->lblTotalItem->setText(Valor(Itens, "VLR_TOTAL"));
    }
    FUi->lblValorTotal->setText(QStringLiteral("R$ ") + Valor(Venda, "TOTAL_NF"));
}

void TFrmPDV::HabilitarCampoCodigo(bool aValue)
{
    FUi->EdtProdutoP->setEnabled(aValue);
    QPalette Paleta = FUi->EdtProdutoP->palette();
    // A disabled field gets a grey base colour. Focus moves to the field only when it is enabled.
    Paleta.setColor(QPalette::Base, aValue ? QColor(Qt::white) : CorDeTColor(8421504));
    FUi->EdtProdutoP->setPalette(Paleta);
    if (aValue)
        FUi->EdtProdutoP->setFocus();
}

void TFrmPDV::LimparCampos()
{
    // Resets only the typed input: the field, EditValorVenda and the pending quantity of 1. The
    // sale itself is not touched.
    FUi->EdtProdutoP->clear();
    FVenda->EditValorVenda.clear();
    FVenda->EditQtde = QStringLiteral("1");
}

void TFrmPDV::NovaVenda()
{
    FVenda->NovaVenda();
    LimparCampos();
    Atualizar();
}

void TFrmPDV::ImportarPedidoVenda()
{
    TVendaPDV& V = *FVenda;
    // The certificate check always runs first and its result is not tested. Only the cash register
    // and operator checks can stop the import.
    V.CheckCertificado();
    if (!V.CheckCaixaFechado() || !V.CheckOperador())
        return;
    const QString Titulo = QStringLiteral("Importação de Pedido");
    if (V.FVendaIniciada) {
        InformacaoSistema(QStringLiteral("Venda já foi iniciada. Conclua ou cancele a venda atual "
                                         "antes de\rimportar um novo Pedido de Venda."),
                          Titulo);
        return;
    }
    if (V.FPagamentoIniciado) {
        InformacaoSistema(QStringLiteral("Pagamento já foi iniciado. Conclua ou cancele a venda "
                                         "atual antes\rde importar um novo Pedido de Venda."),
                          Titulo);
        return;
    }
    TPedidoProcurar Procura(this);
    // A cancelled search, or a code of 0, ends the import without any change.
    if (ExibirModal(Procura) != QDialog::Accepted || Procura.Codigo == 0)
        return;
    TConsulta& P = Procura.QryPedidos;
    const QString Codigo = QString::number(Procura.Codigo);
    // The summary is read from the current row of the dialog's QryPedidos.
    const QString Mensagem =
        QStringLiteral("PEDIDO.......: ") + Codigo + QStringLiteral("\r\n") +
        QStringLiteral("DATA.........: ") + FormatarData(P.Campo(QStringLiteral("DATA")).AsDate()) +
        QStringLiteral("\r\n") + QStringLiteral("DATA ENTREGA.: ") +
        FormatarData(P.Campo(QStringLiteral("DATA_ENTREGA")).AsDate()) + QStringLiteral("\r\n") +
        QStringLiteral("CLIENTE......: ") + P.Campo(QStringLiteral("CLIENTE_NOME")).AsString() +
        QStringLiteral("\r\n") + QStringLiteral("VALOR TOTAL..: ") +
        FormatarValor(P.Campo(QStringLiteral("VLR_TOTAL")).AsCurrency(), 2);
    // Items are imported only after the user answers yes. AplicarDadosPedido runs only when
    // ImportarItensPedido succeeds, and then the last item is selected.
    if (PerguntaSistema(QStringLiteral("PDV"), QStringLiteral("Importar Pedido de Venda"), Mensagem,
                        QStringLiteral("PERGUNTA"), QStringLiteral("PERGUNTA")) &&
        V.ImportarItensPedido(Procura.Codigo)) {
        V.AplicarDadosPedido(Procura.Codigo);
        ModuloPDV->QryVendaItem.Ultimo();
        Atualizar();
        InformacaoSistema(QStringLiteral("Pedido importado com sucesso. \r\nConclua o pagamento da "
                                         "venda."),
                          Titulo + QStringLiteral(" [") + Codigo + QStringLiteral("]"));
    }
    // Runs on every path that gets past the search dialog, including a refusal or a failed import.
    Atualizar();
}

void TFrmPDV::ConcluirVenda()
{
    FVenda->ConcluirVenda();
    Atualizar();
}

void TFrmPDV::PerguntarCancelarVenda()
{
    // With no sale open, nothing happens, not even a refresh.
    if (!FVenda->FVendaIniciada)
        return;
    if (PerguntaSistema(QStringLiteral("PDV"), QStringLiteral("Cancelar Venda"),
                        QStringLiteral("Deseja cancelar venda atual?"), QStringLiteral("PERGUNTA"),
                        QStringLiteral("PERGUNTA")))
        FVenda->CancelarVenda();
    Atualizar();
}

void TFrmPDV::ExcluirItem()
{
    OcultarPaineis();
    TConsulta& Itens = ModuloPDV->QryVendaItem;
    if (!FVenda->FVendaIniciada || !Itens.Ativa() || Itens.Vazia())
        return;
    if (FVenda->FPagamentoIniciado) {
        InformacaoSistema(PagamentoIniciadoItens, QStringLiteral("Pagamento já foi iniciado"));
        return;
    }
    // The typed item number goes through toInt, so non-numeric text reaches ExcluirItem as 0.
    TFrmExcluirItem Dialogo(this);
    if (ExibirModal(Dialogo) == QDialog::Accepted)
        FVenda->ExcluirItem(Dialogo.EditNumItem()->text().toInt());
    Atualizar();
}

void TFrmPDV::RemoverItemLeitor()
{
    OcultarPaineis();
    TConsulta& Itens = ModuloPDV->QryVendaItem;
    if (!FVenda->FVendaIniciada || !Itens.Ativa() || Itens.Vazia())
        return;
    if (FVenda->FPagamentoIniciado) {
        InformacaoSistema(PagamentoIniciadoItens, QStringLiteral("Pagamento já foi iniciado"));
        return;
    }
    TFrmRemoveProduto Dialogo(this);
    Dialogo.FQueryItem = &Itens;
    // The dialog works on the items query through FQueryItem, and the barcode is read from that
    // query's current row after the dialog closes. A cancel yields an empty code, and nothing is
    // removed.
    const QString Codigo = [&] {
        if (ExibirModal(Dialogo) != QDialog::Accepted)
            return QString();
        return Itens.Campo(QStringLiteral("CODIGOBARRA")).AsString();
    }();
    if (!Codigo.isEmpty())
        FVenda->RemoverItemCodigoBarras(Codigo);
    Atualizar();
}

void TFrmPDV::DescontoItem()
{
    OcultarPaineis();
    TConsulta& Itens = ModuloPDV->QryVendaItem;
    if (!FVenda->FVendaIniciada || !Itens.Ativa() || Itens.Vazia())
        return;
    if (FVenda->FPagamentoIniciado) {
        InformacaoSistema(QStringLiteral("Pagamento já foi iniciado. Desconto não é mais pertido."),
                          QString());
        return;
    }
    TFrmDescontoVenda Dialogo(this);
    // The dialog is preloaded with the current item's discount and total. An accepted percentage
    // is applied through DescontoItem.
    Dialogo.DefinirPercentual(Itens.Campo(QStringLiteral("DESCONTO")).AsCurrency());
    Dialogo.FReceber = Itens.Campo(QStringLiteral("VLR_TOTAL")).AsCurrency();
    if (ExibirModal(Dialogo) == QDialog::Accepted)
        FVenda->DescontoItem(Dialogo.Percentual().ToDouble());
    Atualizar();
}

void TFrmPDV::InformarCPF()
{
    OcultarPaineis();
    if (!FVenda->FVendaIniciada)
        return;
    TFrmCPFCNPJ Dialogo(this);
    // A cancelled dialog still calls InformarCPF, with an empty document.
    const QString Documento =
        ExibirModal(Dialogo) == QDialog::Accepted ? Dialogo.EditDocumento()->text() : QString();
    FVenda->InformarCPF(Documento);
    Atualizar();
}

void TFrmPDV::SelecionarVendedor()
{
    if (!FVenda->CheckCaixaFechado() || !FVenda->FVendaIniciada)
        return;
    TFrmConsVendedor Lista(this);
    TConsulta& Venda = ModuloPDV->QryVenda;
    if (Venda.Ativa() && !Venda.Vazia())
        Lista.idVendedor = Venda.Campo(QStringLiteral("ID_VENDEDOR")).AsInteger();
    // The dialog result is ignored: GravarVendedor always receives Lista.idVendedor, which is the
    // preloaded vendor when nothing was chosen.
    ExibirModal(Lista);
    FVenda->GravarVendedor(Lista.idVendedor);
    FUi->lbVendedor->setText(QStringLiteral("Vendedor:") + Lista.vNome);
    Atualizar();
}

void TFrmPDV::PesquisaAvancada()
{
    if (!FVenda->FVendaIniciada)
        return;
    if (FVenda->FPagamentoIniciado) {
        InformacaoSistema(PagamentoIniciadoItens, QStringLiteral("Pagamento já foi iniciado"));
        return;
    }
    TFrmPesqProdutoAvancado Pesquisa(this);
    ExibirModal(Pesquisa);
    if (!Pesquisa.vDescricao.trimmed().isEmpty())
        FUi->EdtProdutoP->setText(Pesquisa.vDescricao);
    // Focus returns to the product field only while TabPDV is enabled.
    if (FUi->TabPDV->isEnabled())
        FUi->EdtProdutoP->setFocus();
}

void TFrmPDV::BuscaPreco()
{
    OcultarPaineis();
    TFrmBuscaPreco Busca(this);
    ExibirModal(Busca);
}

void TFrmPDV::AbrirTela(const QString& Classe)
{
    OcultarPaineis();
    // The screen is created without a parent and owned by the unique_ptr. If no screen is created,
    // the method ends silently.
    std::unique_ptr<QWidget> Tela(CriarFormulario(Classe, nullptr));
    if (!Tela)
        return;
    // A dialog runs modally as it is and is deleted on return.
    if (auto* Dialogo = qobject_cast<QDialog*>(Tela.get())) {
        ExibirModal(*Dialogo);
        return;
    }
    // Uma tela que não é diálogo vai dentro de um, como janela de diálogo normal.
    QDialog Hospedeira(this);
    Hospedeira.setWindowTitle(Tela->windowTitle());
    auto* Layout = new QVBoxLayout(&Hospedeira);
    Layout->setContentsMargins(0, 0, 0, 0);
    // The size is read before reparenting, so the host window opens at the screen's own size.
    const QSize Tamanho = Tela->size();
    QWidget* Conteudo = Tela.release();
    // From here the host owns the widget and destroys it when it goes out of scope.
    Conteudo->setParent(&Hospedeira, Qt::Widget);
    Layout->addWidget(Conteudo);
    Hospedeira.resize(Tamanho);
    ExibirModal(Hospedeira);
}

int TFrmPDV::CaixaAberto() const
{
    // The ID of the open movement row, or 0 when QryMovimento is inactive or empty. Callers treat
    // 0 as no cash register open.
    TConsulta& Q = ModuloPDV->QryMovimento;
    return Q.Ativa() && !Q.Vazia() ? Q.Campo(QStringLiteral("ID")).AsInteger() : 0;
}

void TFrmPDV::AbrirCaixa()
{
    OcultarPaineis();
    TVendaPDV& V = *FVenda;
    // The situation is cleared before the checks. After the dialog, it is set to "ABERTO" whatever
    // the dialog returned, and the movement is then read again.
    V.FSituacaoCaixa.clear();
    if (!V.CheckOperador())
        return;
    V.CheckTblMovimento();
    if (!V.CheckCaixaAberto())
        return;
    TFrmAbreCaixa Dialogo(this);
    Dialogo.EditID()->setText(QString::number(FUsuario ? FUsuario->ID() : 0));
    Dialogo.EditNome()->setText(FUsuario ? FUsuario->Nome() : QString());
    ExibirModal(Dialogo);
    V.FSituacaoCaixa = QStringLiteral("ABERTO");
    V.CheckTblMovimento();
}

void TFrmPDV::ResumoCaixa()
{
    OcultarPaineis();
    FVenda->CheckTblMovimento();
    // Prints for the current user's ID (0 without a user) and the open movement ID (0 when none is
    // open).
    ImprimirResumoCaixa(FUsuario ? FUsuario->ID() : 0, CaixaAberto());
}

void TFrmPDV::RetiradaCaixa(bool Reforco)
{
    OcultarPaineis();
    FVenda->CheckTblMovimento();
    // Without an open cash register, the method returns silently.
    if (CaixaAberto() == 0)
        return;
    // Reforco selects the supply dialog, which is used through the withdrawal dialog's interface.
    std::unique_ptr<TFrmRetiradaPDV> Dialogo(Reforco ? new TFrmReforcoCaixaPDV(this)
                                                     : new TFrmRetiradaPDV(this));
    Dialogo->EditID()->setText(QString::number(FUsuario ? FUsuario->ID() : 0));
    Dialogo->EditNome()->setText(FUsuario ? FUsuario->Nome() : QString());
    // O caixa é relido também quando o diálogo falha.
    try {
        ExibirModal(*Dialogo);
    } catch (...) {
        FVenda->CheckTblMovimento();
        throw;
    }
    FVenda->CheckTblMovimento();
}

void TFrmPDV::CupomNaoFiscal(int aNumeroNota)
{
    FVenda->CheckTblMovimento();
    const TClienteRecord& C = FVenda->mCliente;
    std::optional<TClienteCupom> Cliente;
    // The customer block is printed only when IDCliente is above 0.
    if (C.IDCliente > 0)
        Cliente = TClienteCupom{C.IDCliente, C.Documento, C.Nome};
    ImprimirTexto(LinhasCupomNaoFiscal(aNumeroNota, CaixaAberto(),
                                       FUsuario ? FUsuario->Nome() : QString(), Cliente));
}

void TFrmPDV::SairPDV()
{
    // With a pending sale, refusing keeps the PDV open. Accepting cancels the sale before the
    // window closes.
    if (FVenda->VendaPendenteNaTela()) {
        if (!PerguntaSistema(QStringLiteral("PDV - Venda pendente"), QString(),
                             QStringLiteral("Existe uma Venda pendente tem certeza que deseja SAIR "
                                            "DO PDV?\rSua venda atual sera CANCELADA"),
                             QStringLiteral("PERGUNTA"), QStringLiteral("PERGUNTA")))
            return;
        FVenda->CancelarVenda();
    }
    close();
}

void TFrmPDV::closeEvent(QCloseEvent* Evento)
{
    ExecutarProtegido([this] {
        // Uma venda sem itens fica gravada, para a próxima F3 oferecer restaurá-la.
        TConsulta& Venda = ModuloPDV->QryVenda;
        TConsulta& Itens = ModuloPDV->QryVendaItem;
        // Closing only keeps a sale that has no items. All three queries are then closed, whatever
        // their state.
        if (Venda.Ativa() && !Venda.Vazia() && (!Itens.Ativa() || Itens.Vazia()))
            FVenda->EncerrarVenda();
        Venda.Fechar();
        Itens.Fechar();
        ModuloPDV->QryPesqProd.Fechar();
    });
    QDialog::closeEvent(Evento);
    // Once the close has hidden the window, done(Rejected) ends any modal loop that is running
    // with a rejected result.
    if (!isVisible())
        done(QDialog::Rejected);
}
