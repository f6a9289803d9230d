// As NFC-e e vendas emitidas pelo operador no caixa aberto.
#include "pos/forms/TFrmManutencaoNFCePDV.h"
#include "ui_TFrmManutencaoNFCePDV.h"

#include "backoffice/fiscal/TdmNFe.h"
#include "core/ObjetosGlobais.h"
#include "core/RotinasSQL.h"
#include "core/TParametros.h"
#include "core/TUsuario.h"
#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TFrmFrameBarraTop.h"
#include "core/forms/TFrmStatus.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "platform/db/TModeloConsulta.h"
#include "platform/ui/ExibicaoDialogo.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/ui/TDesenhoCelulaGrid.h"
#include "pos/TModuloPDV.h"
#include "pos/TVendaPDV.h"
#include "pos/forms/OperacoesNFCeTela.h"
#include "pos/forms/TFrmInformacaoNFCe.h"
#include "pos/forms/TFrmNFCeCancelar.h"
#include "pos/forms/TFrmPDV.h"

#include <QHeaderView>
#include <QKeyEvent>

// Global handle, cleared by the destructor only while it still points to this instance.
TFrmManutencaoNFCePDV* FrmManutencaoNFCePDV = nullptr;

namespace {

const QString DocumentoFiscal = QStringLiteral("Documento Fiscal");
const QString Cancelamento = QStringLiteral("Cancelamento");

// Zero-pads to six digits; for example, 42 becomes "000042".
QString Numero6(int Numero)
{
    return QStringLiteral("%1").arg(Numero, 6, 10, QLatin1Char('0'));
}

} // namespace

// The query is created over FConexao, or over ConexaoNenhuma when there is no connection, so
// FQryNFe always exists.
TFrmManutencaoNFCePDV::TFrmManutencaoNFCePDV(QWidget* Dono)
    : TDialogoPDV(Dono), FUi(std::make_unique<Ui::TFrmManutencaoNFCePDV>()),
      FQryNFe(std::make_unique<TConsulta>(FConexao ? *FConexao : ConexaoNenhuma()))
{
    FUi->setupUi(this);
    FrmManutencaoNFCePDV = this;
    setWindowFlag(Qt::FramelessWindowHint);
    FUi->FrmFrameBarraTop1->LblBarraTitulo()->setText(windowTitle());
    const std::pair<const char*, const char*> Colunas[] = {{"EMISSAO", "Data"},
                                                           {"NUMERO_NOTAFISCAL", "Nota Fiscal"},
                                                           {"CODIGO", "Venda"},
                                                           {"MODELO", "Modelo"},
                                                           {"TIPO_NF", "Tipo"},
                                                           {"QTDE_PRODUTOS", "Qtd Produtos"},
                                                           {"TOTAL_NF", "Valor Total"},
                                                           {"NFE_TRANSMITIDO", "Enviado"},
                                                           {"NFE_CHAVEACESSO", "Chave de Acesso"},
                                                           {"STATUS", "Situação"}};
    // Labels and the display format are set on the fields before any SQL exists, so the grid shows
    // them once the query opens.
    for (const auto& [Nome, Rotulo] : Colunas)
        FQryNFe->DefinirCampo(QString::fromLatin1(Nome)).DefinirRotulo(QString::fromUtf8(Rotulo));
    FQryNFe->DefinirCampo(QStringLiteral("TOTAL_NF"))
        .DefinirFormatoExibicao(QStringLiteral("#,##0.00"));
    FModelo = new TModeloConsulta(FQryNFe.get(), this);
    FUi->DBGrid1->setModel(FModelo);
    FUi->DBGrid1->setItemDelegate(new TDesenhoCelulaGrid(FUi->DBGrid1));
    FUi->DBGrid1->verticalHeader()->hide();
    PintarBarraBotoes(*FUi->pnBotoes);
    // The four action buttons are wired through a table of member pointers, each call going
    // through LigarProtegido.
    const std::pair<QPushButton*, void (TFrmManutencaoNFCePDV::*)()> Botoes[] = {
        {FUi->btnReimprimir, &TFrmManutencaoNFCePDV::btnReimprimirClick},
        {FUi->btnSituacao, &TFrmManutencaoNFCePDV::btnSituacaoClick},
        {FUi->btnCancelar, &TFrmManutencaoNFCePDV::btnCancelarClick},
        {FUi->btnReenviar, &TFrmManutencaoNFCePDV::btnReenviarClick}};
    for (const auto& [Botao, Acao] : Botoes)
        LigarProtegido(Botao, &QPushButton::clicked, this, Acao);
    LigarProtegido(FUi->btnSair, &QPushButton::clicked, this, &QDialog::reject);
    FFocoInicial = FUi->DBGrid1;
    RegistrarTeclas([this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmManutencaoNFCePDV::~TFrmManutencaoNFCePDV()
{
    if (FrmManutencaoNFCePDV == this)
        FrmManutencaoNFCePDV = nullptr;
}

QTableView* TFrmManutencaoNFCePDV::DBGrid1() const
{
    return FUi->DBGrid1;
}

QPushButton* TFrmManutencaoNFCePDV::btnSituacao() const
{
    return FUi->btnSituacao;
}

QPushButton* TFrmManutencaoNFCePDV::btnReenviar() const
{
    return FUi->btnReenviar;
}

void TFrmManutencaoNFCePDV::showEvent(QShowEvent* Evento)
{
    TDialogoPDV::showEvent(Evento);
    // FormShow runs only on the first show; later shows keep the query, the current row and the
    // title.
    if (FMostrada)
        return;
    FMostrada = true;
    ExecutarProtegido([this] { FormShow(); });
}

bool TFrmManutencaoNFCePDV::TerminalFiscal() const
{
    // Without a bound sale object the terminal is treated as non-fiscal.
    return FVendaPDV && FVendaPDV->FTipoVendaFiscal;
}

TOperacoesNFCe& TFrmManutencaoNFCePDV::Operacoes()
{
    // The operations object is created on first use and kept for the dialog's lifetime.
    if (!FOperacoes)
        FOperacoes = CriarOperacoesNFCe();
    return *FOperacoes;
}

void TFrmManutencaoNFCePDV::FormShow()
{
    // When the caller gave no sale, the main POS window's sale is used, and non-fiscal reprints
    // are routed to it.
    if (!FVendaPDV && FrmPDV) {
        FVendaPDV = &FrmPDV->Venda();
        OnCupomNaoFiscal = [](int Venda) { FrmPDV->CupomNaoFiscal(Venda); };
    }
    // 1. Sem certificado ou com SSL errado a lista ainda abre: a reimpressão não precisa dele.
    if (dmNFe)
        ExecutarProtegido([] { dmNFe->SetCertificados(); });
    // 2 e 3.
    const bool Fiscal = TerminalFiscal();
    FUi->btnSituacao->setVisible(Fiscal);
    FUi->btnReenviar->setVisible(Fiscal);
    // In a fiscal terminal the type is the sale's fiscal nature; otherwise it is "PDV". This type
    // chooses the SQL filter below. Fiscal types other than "NFCE" keep the designed title.
    FTipoNF = Fiscal ? FVendaPDV->FNaturezaFiscal : QStringLiteral("PDV");
    if (Fiscal && FTipoNF == QLatin1String("NFCE"))
        setWindowTitle(QStringLiteral("Vendas Emitidas (NFC-e)"));
    else if (!Fiscal)
        setWindowTitle(QStringLiteral("Vendas Emitidas (PDV)"));
    FUi->FrmFrameBarraTop1->LblBarraTitulo()->setText(windowTitle());
    // Fiscal columns are shown only on a fiscal terminal, and the sale code only on a non-fiscal
    // one.
    for (const char* Nome :
         {"MODELO", "NFE_TRANSMITIDO", "NFE_CHAVEACESSO", "STATUS", "NUMERO_NOTAFISCAL"})
        FQryNFe->DefinirCampo(QString::fromLatin1(Nome)).DefinirVisivel(Fiscal);
    FQryNFe->DefinirCampo(QStringLiteral("CODIGO")).DefinirVisivel(!Fiscal);
    // With no user, or no active non-empty movement, the IDs fall back to 0, and the query then
    // filters by 0.
    FIDOperador = FUsuario ? FUsuario->ID() : 0;
    TConsulta* Caixa = ModuloPDV ? &ModuloPDV->QryMovimento : nullptr;
    FIDTerminal = Caixa && Caixa->Ativa() && !Caixa->Vazia()
                      ? Caixa->Campo(QStringLiteral("ID")).AsInteger()
                      : 0;
    // 4.
    if (FVendaPDV && Fiscal)
        FVendaPDV->NFCePreparaImpressora();
    // Any type other than "PDV" lists both NFCE and SAT. The TIPO parameter is bound only in the
    // PDV branch, because only that branch has it. Sales with an empty transmission flag or with
    // STATUS "ABERTO" are excluded, and the newest come first.
    FQryNFe->DefinirSql(
        QStringLiteral("SELECT EMISSAO, NUMERO_NOTAFISCAL, CODIGO, MODELO, TIPO_NF, "
                       "QTDE_PRODUTOS, TOTAL_NF, NFE_TRANSMITIDO, NFE_CHAVEACESSO, STATUS "
                       "FROM VENDAS WHERE ") +
        (FTipoNF != QLatin1String("PDV") ? QStringLiteral("TIPO_NF IN ('NFCE', 'SAT') ")
                                         : QStringLiteral("TIPO_NF = :TIPO ")) +
        QStringLiteral("AND NFE_TRANSMITIDO <> :VAZIO AND STATUS <> :STATUS "
                       "AND ID_CAIXA = :IDTERMINAL AND ID_USUARIO = :IDOPERADOR "
                       "ORDER BY CODIGO DESC, EMISSAO DESC, NUMERO_NOTAFISCAL DESC"));
    if (FTipoNF == QLatin1String("PDV"))
        FQryNFe->Param(QStringLiteral("TIPO"), FTipoNF);
    FQryNFe->Param(QStringLiteral("VAZIO"), QString());
    FQryNFe->Param(QStringLiteral("STATUS"), QStringLiteral("ABERTO"));
    FQryNFe->Param(QStringLiteral("IDTERMINAL"), FIDTerminal);
    FQryNFe->Param(QStringLiteral("IDOPERADOR"), FIDOperador);
    Atualizar();
}

void TFrmManutencaoNFCePDV::Atualizar()
{
    // Keeps the position across a reopen. The old row (a negative row counts as 0) is clamped to
    // the new last row; for example, row 7 with 5 rows now goes to row 4.
    const int Linha = std::max(FQryNFe->Linha(), 0);
    FQryNFe->Reabrir();
    FModelo->AtualizarColunas();
    FUi->DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    if (!FQryNFe->Vazia()) {
        FQryNFe->IrPara(std::min(Linha, FQryNFe->QuantidadeLinhas() - 1));
        FUi->DBGrid1->setCurrentIndex(FModelo->index(FQryNFe->Linha(), 0));
    }
}

// Moves the query to the grid's current row, then loads the full sale by CODIGO. Returns nullopt
// when the query is closed or empty.
std::optional<TVendaNFCe> TFrmManutencaoNFCePDV::VendaAtual() const
{
    if (!FQryNFe->Ativa() || FQryNFe->Vazia())
        return std::nullopt;
    const QModelIndex Atual = FUi->DBGrid1->currentIndex();
    if (Atual.isValid())
        FQryNFe->IrPara(Atual.row());
    return TVendaNFCe::Ler(*FConexao, FQryNFe->Campo(QStringLiteral("CODIGO")).AsInteger());
}

bool TFrmManutencaoNFCePDV::FormKeyDown(QKeyEvent& Tecla)
{
    if (Tecla.key() != Qt::Key_Escape)
        return false;
    reject();
    return true;
}

// Reprint, status, resend and cancel of a fiscal note all require the XML file; when it is
// missing, its path is shown.
bool TFrmManutencaoNFCePDV::VerificarArquivoXML(const TVendaNFCe& Venda)
{
    if (Venda.ArquivoXMLExiste())
        return true;
    InformacaoSistema(QStringLiteral("Arquivo XML não foi encontrado.\r\n") + Venda.Arquivo,
                      DocumentoFiscal);
    return false;
}

void TFrmManutencaoNFCePDV::btnReimprimirClick()
{
    const auto Venda = VendaAtual();
    if (!Venda)
        return;
    // A fiscal NFCE reprints the DANFE, and a non-fiscal terminal reprints the coupon. A fiscal
    // terminal with any other type does nothing.
    if (TerminalFiscal() && FTipoNF == QLatin1String("NFCE"))
        ReimprimirNFCe(*Venda);
    else if (!TerminalFiscal())
        ReimprimirCupom(*Venda);
}

void TFrmManutencaoNFCePDV::ReimprimirNFCe(const TVendaNFCe& Venda)
{
    if (!VerificarArquivoXML(Venda))
        return;
    // The cancelled flag passed to the reprint comes from the sale's Status.
    Operacoes().ReimprimirNFCe(Venda, Venda.Status == QLatin1String("CANCELADO"));
    mLogRegistro = QStringLiteral("Imprimiu DANFE da Nota Fiscal Eletrônica ") +
                   QString::number(Venda.NumeroNotaFiscal);
}

void TFrmManutencaoNFCePDV::ReimprimirCupom(const TVendaNFCe& Venda)
{
    if (OnCupomNaoFiscal)
        OnCupomNaoFiscal(Venda.Codigo);
}

void TFrmManutencaoNFCePDV::btnSituacaoClick()
{
    const auto Venda = VendaAtual();
    if (!Venda || !VerificarArquivoXML(*Venda))
        return;
    ExibirInformacao(QStringLiteral("STATUSNF"), Venda->Arquivo);
}

void TFrmManutencaoNFCePDV::ExibirInformacao(const QString& Tipo, const QString& Arquivo)
{
    ExibirInformacaoNFCe(this, Tipo, Arquivo);
}

void TFrmManutencaoNFCePDV::btnReenviarClick()
{
    const auto Venda = VendaAtual();
    if (!Venda || !VerificarArquivoXML(*Venda))
        return;
    // Refusals are checked before the type test below, so even a non-NFCE sale gets these
    // messages.
    switch (TOperacoesNFCe::RecusaReenvio(*Venda)) {
    case TRecusaNFCe::JaTransmitido:
        InformacaoSistema(QStringLiteral("Documento já foi enviado para a SEFAZ."),
                          DocumentoFiscal);
        return;
    case TRecusaNFCe::JaCancelado:
        InformacaoSistema(
            QStringLiteral("Documento fiscal já foi cancelado e não pode ser reenviado."),
            DocumentoFiscal);
        return;
    default:
        break;
    }
    if (TerminalFiscal() && FTipoNF == QLatin1String("NFCE"))
        ReenviarNFCe(*Venda);
}

void TFrmManutencaoNFCePDV::ReenviarNFCe(const TVendaNFCe& Venda)
{
    // This guard refreshes the grid on every exit, including when ReenviarNFCe throws.
    struct TAtualizar
    {
        TFrmManutencaoNFCePDV& Tela;
        ~TAtualizar() { Tela.Atualizar(); }
    } Depois{*this};
    Operacoes().ReenviarNFCe(Venda);
}

void TFrmManutencaoNFCePDV::btnCancelarClick()
{
    const auto Venda = VendaAtual();
    if (!Venda)
        return;
    bool Cancelada = false;
    // Types other than NFCE and PDV leave Cancelada false.
    if (Venda->TipoNF == QLatin1String("NFCE"))
        Cancelada = CancelarNFCe(*Venda);
    else if (Venda->TipoNF == QLatin1String("PDV"))
        Cancelada = CancelarVendaPDV(*Venda);
    // The grid is refreshed whatever the outcome, before the result is checked.
    Atualizar();
    if (!Cancelada)
        return;
    TOperacoesNFCe::ConcluirCancelamento(Venda->Codigo);
    InformacaoSistema(QStringLiteral("Venda cancelada com sucesso."), Cancelamento);
}

bool TFrmManutencaoNFCePDV::CancelarNFCe(const TVendaNFCe& Venda)
{
    if (!VerificarArquivoXML(Venda))
        return false;
    switch (TOperacoesNFCe::RecusaCancelamento(Venda)) {
    case TRecusaNFCe::NaoTransmitido:
        InformacaoSistema(QStringLiteral("Documento fiscal ainda não foi transmitido."),
                          DocumentoFiscal);
        return false;
    case TRecusaNFCe::JaCancelado:
        InformacaoSistema(QStringLiteral("Documento fiscal já foi cancelado."), Cancelamento);
        return false;
    case TRecusaNFCe::NaoConcluida:
        InformacaoSistema(QStringLiteral("Venda ainda não foi concluída."), Cancelamento);
        return false;
    default:
        break;
    }
    // The justification dialog is modal and lives on the stack; unless the operator accepts it,
    // the method returns false.
    TFrmNFCeCancelar Justificativa(this);
    Justificativa.FIDVenda = QString::number(Venda.Codigo);
    Justificativa.FIDNF = QString::number(Venda.NumeroNotaFiscal);
    Justificativa.FTipoNF = FVendaPDV ? FVendaPDV->FNaturezaFiscal : QStringLiteral("NFCE");
    if (ExibirModal(Justificativa) != QDialog::Accepted)
        return false;
    const TRespostaCancelamento Resposta =
        Operacoes().CancelarNFCe(Venda, Justificativa.FJustificativa);
    // 135 e também 155 (fora do prazo): o cancelamento está registrado na autoridade.
    if (!Resposta.Registrado()) {
        InformacaoSistema(QStringLiteral("Ocorreu o seguinte erro ao cancelar NFC-e:\r\nCódigo:%1"
                                         "\r\nMotivo: %2")
                              .arg(Resposta.cStat)
                              .arg(Resposta.xMotivo),
                          Cancelamento);
        return false;
    }
    // A database failure here is reported and returns false, even though the authority has already
    // registered the cancellation.
    try {
        Operacoes().GravarCancelamento(Venda.Codigo, Resposta,
                                       FParametros ? FParametros->PlanoContas.VendasCancelada : 0);
    } catch (const std::exception& Falha) {
        InformacaoSistema(QStringLiteral("Ocorreram erros ao gravar o evento no banco de "
                                         "dados\r\r\n") +
                              QString::fromUtf8(Falha.what()),
                          Cancelamento);
        return false;
    }
    // After success, the note's status at the authority is shown.
    ExibirInformacao(QStringLiteral("STATUSNF"), Venda.Arquivo);
    return true;
}

bool TFrmManutencaoNFCePDV::CancelarVendaPDV(const TVendaNFCe& Venda)
{
    // A PDV sale is checked by its Operacao field, not by Status.
    if (Venda.Operacao == QLatin1String("CANCELADO")) {
        InformacaoSistema(QStringLiteral("Venda já foi cancelada."), Cancelamento);
        return false;
    }
    const QString Numero = Numero6(Venda.NumeroNotaFiscal);
    if (!PerguntaSistema(QStringLiteral("PDV"), QStringLiteral("Cancelar"),
                         QStringLiteral("Deseja cancelar a venda ") + Numero + QStringLiteral(" ?"),
                         QStringLiteral("PERGUNTA"), QStringLiteral("PERGUNTA")))
        return false;
    // The guard's destructor calls ExibirStatus with the same title and false, undoing the call
    // with true below, on every exit including an exception.
    struct TJanela
    {
        QString Titulo;
        ~TJanela() { ExibirStatus(Titulo, QString(), false); }
    } Janela{QStringLiteral("Cancelar Venda: ") + Numero};
    ExibirStatus(Janela.Titulo, QStringLiteral("Aguarde... cancelando Venda."), true);
    // The method's result is whatever GravarCancelamentoPDV returns.
    return Operacoes().GravarCancelamentoPDV(Venda.Codigo, std::nullopt);
}
