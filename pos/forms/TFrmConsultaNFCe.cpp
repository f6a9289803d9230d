// Lista das NFC-e e vendas do PDV emitidas.
#include "pos/forms/TFrmConsultaNFCe.h"
#include "ui_TFrmConsultaNFCe.h"

#include "backoffice/fiscal/TdmNFe.h"
#include "core/AppConstantes.h"
#include "core/ObjetosGlobais.h"
#include "core/RotinasGerais.h"
#include "core/TBaseDados.h"
#include "core/TParametros.h"
#include "core/TSistema.h"
#include "core/TUsuario.h"
#include "core/forms/CaixasMensagem.h"
#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TFrmStatus.h"
#include "core/forms/TelasConsulta.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "platform/db/TConversao.h"
#include "platform/db/TModeloConsulta.h"
#include "platform/ui/ExibicaoDialogo.h"
#include "platform/ui/JanelaPrincipal.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/ui/TEventoFecharAba.h"
#include "platform/util/Formatos.h"
#include "pos/ListaNFCe.h"
#include "pos/nfce/TOperacoesNFCe.h"
#include "pos/RotinasAuxiliares.h"
#include "pos/forms/ImpressaoPDV.h"
#include "pos/forms/OperacoesNFCeTela.h"
#include "pos/forms/TFrmBuscaPreco.h"
#include "pos/forms/TFrmInutilizarNFCe.h"
#include "pos/forms/TFrmNFCeCancelar.h"
#include "pos/impressao/ImpressaoTexto.h"
#include "printing/base/TDIDuDFeDANFeReport.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTabBar>

#include <exception>

// Lists the PDV sales and NFC-e for the current company, filtered by situation tab, client, date
// range and a search text. The search applies to the column chosen by clicking its header.
// Changing any filter runs Filtrar, which rebuilds the sales query, sums the totals and refreshes
// the items grid of the current row. The buttons, also reachable by function keys, act on the
// current row: print, email, retransmit, recover, number voiding and cancelation. Most of them
// reread the sale and end by refiltering and relocating it. Without a connection the constructor
// stops early and leaves the queries null, so the methods that use them check for null first.
TFrmConsultaNFCe* FrmConsultaNFCe = nullptr;

namespace {

/// As colunas da lista e a posição de busca que o clique no título escolhe.
struct TColunaLista
{
    // Field name in the sales query that is matched against the model's column names.
    const char* Campo;
    const char* Rotulo;
    // Search position in TitulosPosicaoNFCe that a click on this column selects, compared with Idx
    // to mark the active column.
    int Posicao;
};
// The order of this table is the visual order of the columns in the grid.
const TColunaLista ColunasLista[] = {
    {"NOTAFISCAL", "Número", 0},           {"EMISSAO", "Dt. Emissão", 1},
    {"CLIENTE_NOME", "Cliente", 3},        {"NFE_CHAVE_ACESSO", "Chave", 4},
    {"NFE_PROTOCOLO_USO", "Protocolo", 5}, {"TOTAL_NF", "Total", 6}};
// Widths follow the visual order of the columns actually found. If a listed field is missing from
// the query, the later widths move up one place.
const int LargurasLista[] = {90, 100, 300, 300, 130, 100};

// Pads the number to six digits with zeros, for example 42 becomes "000042".
QString Zeros6(int Numero)
{
    return QStringLiteral("%1").arg(Numero, 6, 10, QLatin1Char('0'));
}

} // namespace

TFrmConsultaNFCe::TFrmConsultaNFCe(QWidget* Dono)
    : TFrmBaseHeranca(Dono), vOrdem(QStringLiteral(" ASC")),
      FUi(std::make_unique<Ui::TFrmConsultaNFCe>())
{
    FUi->setupUi(this);
    setWindowTitle(QStringLiteral("NFCe"));
    for (const TSituacaoNFCe& S : SituacoesNFCe)
        FUi->TabSituacao->addTab(QString::fromUtf8(S.Titulo));
    CampoMaiusculas(*FUi->EdtLocalizar);
    const QDate Hoje = QDate::currentDate();
    // The default range runs from the first day of the current month to today; FormShow resets it
    // again on every show.
    FUi->EdtDataInicial->setDate(QDate(Hoje.year(), Hoje.month(), 1));
    FUi->EdtDataFinal->setDate(Hoje);
    FUi->PgcDados->setCurrentIndex(0);

    LigarProtegido(FUi->BtnFiltrar, &QPushButton::clicked, this, &TFrmConsultaNFCe::Filtrar);
    LigarProtegido(FUi->BtnCancelar, &QPushButton::clicked, this,
                   &TFrmConsultaNFCe::BtnCancelarClick);
    LigarProtegido(FUi->BtnInutilizar, &QPushButton::clicked, this,
                   &TFrmConsultaNFCe::BtnInutilizarClick);
    LigarProtegido(FUi->BtnRecuperar, &QPushButton::clicked, this,
                   &TFrmConsultaNFCe::BtnRecuperarClick);
    LigarProtegido(FUi->BtnTransmitir, &QPushButton::clicked, this,
                   &TFrmConsultaNFCe::BtnTransmitirClick);
    LigarProtegido(FUi->BtnImprimir, &QPushButton::clicked, this,
                   &TFrmConsultaNFCe::BtnImprimirClick);
    LigarProtegido(FUi->BtnEmail, &QPushButton::clicked, this, &TFrmConsultaNFCe::BtnEmailClick);
    LigarProtegido(FUi->BtnSair, &QPushButton::clicked, this, &TFrmConsultaNFCe::BtnSairClick);
    // With no connection, the queries are never created and the grids get no models; FQryVenda
    // stays null.
    if (!FConexao)
        return;

    FQryVenda = std::make_unique<TConsulta>(*FConexao);
    FdsVenda = std::make_unique<TModeloConsulta>(FQryVenda.get());
    FQryVenda->DefinirCampo(QStringLiteral("TOTAL_NF"))
        .DefinirFormatoExibicao(QStringLiteral("#,##0.00"));
    ConfigurarGrade(FUi->DBGridVendas, *FQryVenda, FdsVenda.get(), {}, {});
    // The item query depends on the current sale through the CODIGO parameter bound in the
    // callback below.
    FQryItem = std::make_unique<TConsulta>(
        *FConexao,
        QStringLiteral("select VD.codigo, vd.item, vd.id_produto, vd.codigobarra, vd.und, "
                       "vd.vlr_unit, vd.quantidade, vd.vlr_total, vd.balanca,  PRO.descricao  "
                       "FROM vendas_itens VD LEFT JOIN CAD_PRODUTOS PRO ON "
                       "pro.codigo=vd.id_produto WHERE VD.codigo = :CODIGO ORDER BY VD.ITEM"));
    FdsItem = std::make_unique<TModeloConsulta>(FQryItem.get());
    for (const char* Campo : {"VLR_UNIT", "VLR_TOTAL"})
        FQryItem->DefinirCampo(QString::fromLatin1(Campo))
            .DefinirFormatoExibicao(QStringLiteral("#,##0.00"));
    ConfigurarGrade(FUi->DBGridItens, *FQryItem, FdsItem.get(),
                    {{"ITEM", "Item", 50},
                     {"CODIGOBARRA", "Código de Barras", 130},
                     {"DESCRICAO", "Descrição", 350},
                     {"QUANTIDADE", "Qtd", 70},
                     {"UND", "Und", 50},
                     {"VLR_UNIT", "Preço", 90},
                     {"VLR_TOTAL", "Valor Total", 100}},
                    {"CODIGO", "ID_PRODUTO", "BALANCA"});
    // The parameter is rebound before every open, so each Reabrir shows the items of whichever
    // sale is current. With no current sale, Codigo() is 0.
    FQryItem->DefinirAntesAbrir(
        [this](TConsulta& Itens) { Itens.Param(QStringLiteral("CODIGO"), Codigo()); });
    // The union adds an "all clients" row with code 0. Ordering by the first column puts it ahead
    // of any positive code, so index 0 means no client filter.
    FQryCliente = std::make_unique<TConsulta>(
        *FConexao,
        QStringLiteral("SELECT 0 AS CODIGO, CAST('<TODOS OS CLIENTES>' AS VARCHAR(300)) AS NOME "
                       "FROM RDB$DATABASE UNION ALL SELECT CODIGO, TRIM(NOME) || ' | ' || "
                       "COALESCE(NULLIF(TRIM(CPF_CNPJ), ''), 'SEM CPF/CNPJ') FROM CAD_CLIENTES "
                       "WHERE ATIVO = 'SIM' ORDER BY 1"));

    // A lista mostra só as seis colunas, nesta ordem; as outras são lidas para as ações.
    connect(FQryVenda.get(), &TConsulta::Reiniciada, this, [this] {
        // Everything is hidden first because the query returns extra fields, such as TIPO_NF,
        // SERIE and NFE_ARQUIVO, that the actions need but the grid must not show.
        for (TCampo* Campo : FQryVenda->Campos())
            Campo->DefinirVisivel(false);
        QStringList Ordem;
        for (const TColunaLista& C : ColunasLista) {
            if (TCampo* Campo = FQryVenda->ProcurarCampo(QString::fromLatin1(C.Campo))) {
                Campo->DefinirVisivel(true);
                // The active search column gets a ">> " prefix and the title from
                // TitulosPosicaoNFCe in place of its fixed label.
                Campo->DefinirRotulo(C.Posicao == Idx
                                         ? QStringLiteral(">> ") + TitulosPosicaoNFCe().at(Idx)
                                         : QString::fromUtf8(C.Rotulo));
                Ordem << Campo->Nome();
            }
        }
        // The model rebuilds its columns after visibility changes and before any header section is
        // moved.
        FdsVenda->AtualizarColunas();
        QHeaderView* Titulos = FUi->DBGridVendas->horizontalHeader();
        // Each found field is matched to its model column and moved to its place in the table
        // order.
        for (int Visual = 0; Visual < Ordem.size(); ++Visual)
            for (int Coluna = 0; Coluna < FdsVenda->columnCount(); ++Coluna)
                if (FdsVenda->CampoDaColuna(Coluna)->Nome() == Ordem[Visual]) {
                    Titulos->moveSection(Titulos->visualIndex(Coluna), Visual);
                    FUi->DBGridVendas->setColumnWidth(Coluna, LargurasLista[Visual]);
                }
        MostrarLinha();
    });
    // Every cursor move refreshes the access key label and reopens the items of the new row.
    connect(FQryVenda.get(), &TConsulta::PosicaoAlterada, this,
            [this] { ExecutarProtegido([this] { MostrarLinha(); }); });
    connect(FUi->DBGridVendas->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int Coluna) {
                const TCampo* Campo = FdsVenda->CampoDaColuna(Coluna);
                // Clicks on headers that are not in the column table do nothing.
                for (const TColunaLista& C : ColunasLista)
                    if (Campo && Campo->Nome() == QLatin1String(C.Campo))
                        ExecutarProtegido([this, &C] { SelecionarPosicao(C.Posicao); });
            });
    connect(FUi->TabSituacao, &QTabBar::currentChanged, this,
            [this] { ExecutarProtegido([this] { Filtrar(); }); });
    // CarregarClientes blocks this signal while it refills the combo, so reloading the list does
    // not filter once per item.
    connect(FUi->CbxCliente, &QComboBox::currentIndexChanged, this,
            [this] { ExecutarProtegido([this] { Filtrar(); }); });
    connect(FUi->EdtLocalizar, &QLineEdit::textChanged, this,
            [this] { ExecutarProtegido([this] { Filtrar(); }); });
    // Opening the items here gives the items grid its columns before any sale is listed.
    ExecutarProtegido([this] { FQryItem->Abrir(); });
}

TFrmConsultaNFCe::~TFrmConsultaNFCe()
{
    // Models are detached from the views before being destroyed, and each model is reset before
    // the query it reads from.
    FUi->DBGridVendas->setModel(nullptr);
    FUi->DBGridItens->setModel(nullptr);
    FdsItem.reset();
    FQryItem.reset();
    FdsVenda.reset();
    FQryVenda.reset();
    if (FrmConsultaNFCe == this)
        FrmConsultaNFCe = nullptr;
}

QLineEdit* TFrmConsultaNFCe::EdtEmpresa() const
{
    return FUi->EdtEmpresa;
}
QComboBox* TFrmConsultaNFCe::CbxCliente() const
{
    return FUi->CbxCliente;
}
QDateEdit* TFrmConsultaNFCe::EdtDataInicial() const
{
    return FUi->EdtDataInicial;
}
QDateEdit* TFrmConsultaNFCe::EdtDataFinal() const
{
    return FUi->EdtDataFinal;
}
QPushButton* TFrmConsultaNFCe::BtnFiltrar() const
{
    return FUi->BtnFiltrar;
}
QGroupBox* TFrmConsultaNFCe::GrpLocalizar() const
{
    return FUi->GrpLocalizar;
}
QLineEdit* TFrmConsultaNFCe::EdtLocalizar() const
{
    return FUi->EdtLocalizar;
}
QTabBar* TFrmConsultaNFCe::TabSituacao() const
{
    return FUi->TabSituacao;
}
QTabWidget* TFrmConsultaNFCe::PgcDados() const
{
    return FUi->PgcDados;
}
QTableView* TFrmConsultaNFCe::DBGridVendas() const
{
    return FUi->DBGridVendas;
}
QTableView* TFrmConsultaNFCe::DBGridItens() const
{
    return FUi->DBGridItens;
}
QLabel* TFrmConsultaNFCe::LblChave() const
{
    return FUi->LblChave;
}
QLabel* TFrmConsultaNFCe::LblTotal() const
{
    return FUi->LblTotal;
}
QPushButton* TFrmConsultaNFCe::BtnCancelar() const
{
    return FUi->BtnCancelar;
}
QPushButton* TFrmConsultaNFCe::BtnInutilizar() const
{
    return FUi->BtnInutilizar;
}
QPushButton* TFrmConsultaNFCe::BtnRecuperar() const
{
    return FUi->BtnRecuperar;
}
QPushButton* TFrmConsultaNFCe::BtnTransmitir() const
{
    return FUi->BtnTransmitir;
}
QPushButton* TFrmConsultaNFCe::BtnImprimir() const
{
    return FUi->BtnImprimir;
}
QPushButton* TFrmConsultaNFCe::BtnEmail() const
{
    return FUi->BtnEmail;
}
QPushButton* TFrmConsultaNFCe::BtnSair() const
{
    return FUi->BtnSair;
}

QString TFrmConsultaNFCe::Texto(const char* Coluna) const
{
    // Returns an empty string when there is no query, it is closed, or it has no rows, so the
    // callers get 0 or empty text rather than reading a missing row.
    if (!FQryVenda || !FQryVenda->Ativa() || FQryVenda->Vazia())
        return QString();
    return FQryVenda->Campo(QString::fromLatin1(Coluna)).AsString();
}

int TFrmConsultaNFCe::Codigo() const
{
    return Texto("CODIGO").toInt();
}

void TFrmConsultaNFCe::CarregarClientes()
{
    // The blocker lasts until the function returns, covering the clear, the adds and the final
    // setCurrentIndex.
    const QSignalBlocker Bloqueio(FUi->CbxCliente);
    FQryCliente->Reabrir();
    FUi->CbxCliente->clear();
    for (FQryCliente->Primeiro(); !FQryCliente->Eof(); FQryCliente->Proximo())
        FUi->CbxCliente->addItem(FQryCliente->Campo(QStringLiteral("NOME")).AsString(),
                                 FQryCliente->Campo(QStringLiteral("CODIGO")).AsInteger());
    // Index 0 is the "all clients" row, so each show starts with no client filter.
    FUi->CbxCliente->setCurrentIndex(0);
}

void TFrmConsultaNFCe::FormShow()
{
    TFrmBaseHeranca::FormShow();
    if (!FConexao)
        return;
    FUi->EdtEmpresa->setText(FParametros ? FParametros->Empresa.Nome : QString());
    CarregarClientes();
    {
        // As consultas do módulo de dados, na conexão compartilhada da tela.
        TConsulta Terminal(*FConexao, BaseDados ? BaseDados->QryTerminal.Sql()
                                                : QStringLiteral("SELECT * FROM CONFIG_TERMINAIS"));
        // If the terminal is not found, FTipoVendaFiscal keeps its earlier value and only a notice
        // is shown.
        Terminal.Abrir();
        if (!Terminal.Localizar(QStringLiteral("NOME"), NomeTerminalAtual()))
            InformacaoSistema(QStringLiteral("Terminal não cadastrado!"), QStringLiteral("NFCe"));
        else
            FTipoVendaFiscal = Terminal.Campo(QStringLiteral("PDVTIPOFISCAL")).AsString() ==
                               QLatin1String("FISCAL");
    }
    {
        TConsulta Natureza(*FConexao, QStringLiteral("SELECT SATNFCE FROM CONFIG_EMPRESAS WHERE "
                                                     "EMPRESA = :EMPRESA"));
        Natureza.Param(QStringLiteral("EMPRESA"), EmpresaAtual());
        Natureza.Abrir();
        // An empty result or blank value falls back to "NFCE". This value is passed to the cancel
        // dialog as the document type.
        FNaturezaFiscal = Natureza.Vazia() ? QString() : Natureza.Campo(0).AsString().trimmed();
        if (FNaturezaFiscal.isEmpty())
            FNaturezaFiscal = QStringLiteral("NFCE");
    }
    const QDate Hoje = QDate::currentDate();
    FUi->EdtDataInicial->setDate(QDate(Hoje.year(), Hoje.month(), 1));
    FUi->EdtDataFinal->setDate(Hoje);
    // The filter runs before the tab is chosen and then again through the tab change or the
    // explicit call at the end.
    Filtrar();
    // The cursor moves to the last sale loaded.
    FQryVenda->Ultimo();
    FUi->EdtLocalizar->setFocus();
    CriarPastasNFCe();
    if (dmNFe)
        dmNFe->SetCertificados();
    // The offline tab is chosen whenever the offline query returns rows; otherwise the transmitted
    // tab is used.
    int Aba = AbaTransmitidos;
    if (BaseDados) {
        TConsulta Offline(*FConexao, BaseDados->QryNFCe_OFF.Sql());
        Offline.Abrir();
        if (!Offline.Vazia()) {
            InformacaoSistema(
                QStringLiteral("Existem NFC-e OFFline emitidos em data anterior!\r\nSegundo "
                               "normativa: É necessário transmiti-los\r\nem no máximo 24 horas "
                               "após emissão."),
                QStringLiteral("NFC-e OFFline"));
            Aba = AbaOffLine;
        }
    }
    // setCurrentIndex does not emit currentChanged when the index is unchanged, so the filter is
    // called directly in that case.
    if (FUi->TabSituacao->currentIndex() == Aba)
        Filtrar();
    else
        FUi->TabSituacao->setCurrentIndex(Aba);
}

void TFrmConsultaNFCe::FormClose()
{
    TFrmBaseHeranca::FormClose();
    if (FQryVenda)
        FQryVenda->Fechar();
}

bool TFrmConsultaNFCe::FormKeyDown(QKeyEvent& Tecla)
{
    // Each function key clicks its button only if the button is enabled, but the key is consumed
    // either way.
    const std::pair<int, QPushButton*> Botoes[] = {
        {Qt::Key_F2, FUi->BtnCancelar},  {Qt::Key_F3, FUi->BtnInutilizar},
        {Qt::Key_F4, FUi->BtnRecuperar}, {Qt::Key_F5, FUi->BtnTransmitir},
        {Qt::Key_F6, FUi->BtnImprimir},  {Qt::Key_F7, FUi->BtnEmail},
        {Qt::Key_Escape, FUi->BtnSair}};
    for (const auto& [Codigo, Botao] : Botoes)
        if (Tecla.key() == Codigo) {
            if (Botao->isEnabled())
                Botao->click();
            return true;
        }
    if (Tecla.key() == Qt::Key_F8) {
        FUi->EdtLocalizar->setFocus();
        return true;
    }
    // Keys not handled here go to the base form.
    return TFrmBaseHeranca::FormKeyDown(Tecla);
}

void TFrmConsultaNFCe::Filtrar()
{
    // Does nothing when the constructor returned early for lack of a connection.
    if (!FQryVenda)
        return;
    TFiltroNFCe F;
    F.Empresa = EmpresaAtual();
    F.Cliente = FUi->CbxCliente->currentData().toInt();
    F.Inicio = FUi->EdtDataInicial->date();
    F.Fim = FUi->EdtDataFinal->date();
    F.Idx = Idx;
    F.Texto = FUi->EdtLocalizar->text();
    const int Aba = FUi->TabSituacao->currentIndex();
    // An index outside the situation table leaves F.Situacao at its default.
    if (Aba >= 0 && Aba < int(std::size(SituacoesNFCe)))
        F.Situacao = QString::fromLatin1(SituacoesNFCe[Aba].Codigo);
    // The order comes from vOrdem, which SelecionarPosicao toggles.
    F.Descendente = vOrdem == QLatin1String(" DESC");
    PrepararListaNFCe(*FQryVenda, F);
    FQryVenda->Abrir();
    Currency Total;
    const int Coluna = FQryVenda->Campo(QStringLiteral("TOTAL_NF")).Indice();
    // The total adds up TOTAL_NF over every row loaded, not only the visible ones, and is shown in
    // the total label.
    for (int Linha = 0; Linha < FQryVenda->QuantidadeLinhas(); ++Linha)
        Total += TConversao::ParaCurrency(FQryVenda->Valor(Linha, Coluna), QString());
    FUi->LblTotal->setText(FormatarMoeda(Total));
    MostrarLinha();
}

void TFrmConsultaNFCe::SelecionarPosicao(int Posicao)
{
    const QStringList Titulos = TitulosPosicaoNFCe();
    if (Posicao < 0 || Posicao >= Titulos.size())
        return;
    // Clicking the active column while it is ascending makes it descending. Any other case resets
    // it to ascending: Idx 0 ASC with a click on Número gives DESC, a second click gives ASC, and
    // a click on Cliente gives Idx 3 ASC.
    vOrdem = Posicao == Idx && vOrdem == QLatin1String(" ASC") ? QStringLiteral(" DESC")
                                                               : QStringLiteral(" ASC");
    Idx = Posicao;
    FUi->GrpLocalizar->setTitle(QStringLiteral("F5 | Localizar <<") + Titulos.at(Idx) +
                                QStringLiteral(">> "));
    // The search field is sized to the active column's width plus 50 pixels.
    for (const TColunaLista& C : ColunasLista)
        if (C.Posicao == Idx)
            for (int Coluna = 0; FdsVenda && Coluna < FdsVenda->columnCount(); ++Coluna)
                if (FdsVenda->CampoDaColuna(Coluna)->Nome() == QLatin1String(C.Campo))
                    FUi->EdtLocalizar->setFixedWidth(FUi->DBGridVendas->columnWidth(Coluna) + 50);
    // Positions 1 and 2 move focus to the start date instead of the text field.
    if (Idx == 1 || Idx == 2)
        FUi->EdtDataInicial->setFocus();
    else
        FUi->EdtLocalizar->setFocus();
    Filtrar();
}

void TFrmConsultaNFCe::MostrarLinha()
{
    FUi->LblChave->setText(Texto("NFE_CHAVE_ACESSO"));
    AbrirItens();
}

void TFrmConsultaNFCe::AbrirItens()
{
    if (FQryItem)
        FQryItem->Reabrir();
}

void TFrmConsultaNFCe::AtualizarLista(int Codigo)
{
    Filtrar();
    // If the sale is no longer in the filtered list, for example because it moved to another tab,
    // the cursor goes to the last row.
    if (!FQryVenda->Localizar(QStringLiteral("CODIGO"), Codigo))
        FQryVenda->Ultimo();
}

void TFrmConsultaNFCe::CriarPastasNFCe()
{
    if (!dmNFe)
        return;
    CriarPastasMotorNFCe(dmNFe->DIDuNFe1);
    const QStringList Pastas = PastasNFCe();
    // The sixth folder is used as the PDF path for the DANFCe, and only when at least six folders
    // are returned.
    if (Pastas.size() >= 6)
        dmNFe->DIDuNFeDANFCeBand1.SetPathPDF(Pastas.at(5));
}

bool TFrmConsultaNFCe::VerificarArquivoXML()
{
    // Besides checking the file, this also stores the current note number in inNotaFiscal.
    inNotaFiscal = Texto("NOTAFISCAL").toInt();
    QString Arquivo = Texto("NFE_ARQUIVO").trimmed();
    // A blank path is replaced by a marker text so that the file check fails and the message shows
    // something readable.
    if (Arquivo.isEmpty())
        Arquivo = QStringLiteral("<não encontrado>");
    if (QFileInfo(Arquivo).isFile())
        return true;
    MensagemSistema(QStringLiteral("ATENÇÃO"), QStringLiteral("Documento Fiscal"),
                    QStringLiteral("Arquivo XML não foi encontrado.\r\nArquivo: \r\n") + Arquivo,
                    QStringLiteral("ATENÇÃO"), QStringLiteral("OK"));
    return false;
}

std::optional<TVendaNFCe> TFrmConsultaNFCe::VendaAtual() const
{
    return TVendaNFCe::Ler(*FConexao, Codigo());
}

void TFrmConsultaNFCe::BtnImprimirClick()
{
    // Every action below needs a current sale; an empty list returns without any message.
    if (!FQryVenda || FQryVenda->Vazia())
        return;
    // On a non-fiscal terminal, a text receipt is printed and no XML is needed.
    if (!FTipoVendaFiscal) {
        ImprimirComprovanteTexto();
        return;
    }
    if (!VerificarArquivoXML())
        return;
    const auto Venda = VendaAtual();
    if (!Venda)
        return;
    const auto Op = CriarOperacoesNFCe();
    const QString Logo =
        FParametros ? FParametros->Configuracao.LogoRelatorios.trimmed() : QString();
    // The logo is used only if the configured path points to an existing file; otherwise none is
    // set.
    Op->DANFCe->Logo = !Logo.isEmpty() && QFileInfo(Logo).isFile() ? Logo : QString();
    // A reimpressão grava o registro de uso com o número da nota.
    Op->ReimprimirNFCe(*Venda, FUi->TabSituacao->currentIndex() == AbaCancelados, true);
    mLogRegistro =
        QStringLiteral("Imprimiu DANFE da Nota Fiscal Eletrônica ") + Texto("NOTAFISCAL");
}

void TFrmConsultaNFCe::ImprimirComprovanteTexto()
{
    ImprimirTexto(LinhasComprovanteLista(Codigo(), FUsuario ? FUsuario->Nome() : QString()));
}

void TFrmConsultaNFCe::BtnEmailClick()
{
    if (!FQryVenda || FQryVenda->Vazia())
        return;
    if (!dmNFe)
        return;
    // Certificates are loaded before the XML check and the sending.
    dmNFe->SetCertificados();
    if (!VerificarArquivoXML())
        return;
    EnviarXMLCliente(Codigo(), dmNFe->DIDuNFe1, false, AvisosEmailTela());
}

void TFrmConsultaNFCe::BtnTransmitirClick()
{
    // The checks run in order: a row, the XML file, internet, a readable sale, and then the
    // refusal reasons.
    if (!FQryVenda || FQryVenda->Vazia() || !VerificarArquivoXML())
        return;
    const QString Titulo = QStringLiteral("Documento Fiscal");
    if (!ChecarConexaoInternet()) {
        InformacaoSistema(QStringLiteral("Não a conexão de internet"), Titulo);
        return;
    }
    const auto Venda = VendaAtual();
    if (!Venda)
        return;
    switch (TOperacoesNFCe::RecusaReenvio(*Venda)) {
    case TRecusaNFCe::JaTransmitido:
        InformacaoSistema(QStringLiteral("Documento já foi enviado para a SEFAZ."), Titulo);
        return;
    case TRecusaNFCe::JaCancelado:
        InformacaoSistema(
            QStringLiteral("Documento fiscal já foi cancelado e não pode ser reenviado."), Titulo);
        return;
    default:
        break;
    }
    // On a non-fiscal terminal, all the checks above run but nothing is sent, and no message is
    // shown.
    if (!FTipoVendaFiscal)
        return;
    CriarOperacoesNFCe()->ReenviarNFCe(*Venda);
    AtualizarLista(Venda->Codigo);
}

void TFrmConsultaNFCe::BtnRecuperarClick()
{
    if (!FQryVenda || FQryVenda->Vazia())
        return;
    // The current code is kept so that the list can return to this sale after the recovery.
    const int Atual = Codigo();
    FUi->BtnRecuperar->setEnabled(false);
    // The destructor runs on every exit, including exceptions, so the button is enabled again and
    // the list refreshed whatever happens.
    struct TFim
    {
        TFrmConsultaNFCe& Tela;
        int Codigo;
        ~TFim()
        {
            Tela.FUi->BtnRecuperar->setEnabled(true);
            ExecutarProtegido([this] { Tela.AtualizarLista(Codigo); });
        }
    } Fim{*this, Atual};
    QList<int> Codigos;
    // "Yes" recovers every sale loaded in the list, in list order; "No" recovers only the current
    // one.
    if (PerguntarSimNao(QStringLiteral("Confirmação"), QStringLiteral("Deseja recuperar todas?"))) {
        const int Coluna = FQryVenda->Campo(QStringLiteral("CODIGO")).Indice();
        for (int Linha = 0; Linha < FQryVenda->QuantidadeLinhas(); ++Linha)
            Codigos << FQryVenda->Valor(Linha, Coluna).toInt();
    } else {
        Codigos << Atual;
    }
    const auto Op = CriarOperacoesNFCe();
    for (int Venda : Codigos)
        RecuperarNFCe(*Op, Venda);
}

void TFrmConsultaNFCe::RecuperarNFCe(TOperacoesNFCe& Op, int Venda)
{
    const auto Linha = TVendaNFCe::Ler(*FConexao, Venda);
    if (!Linha)
        return;
    const TResultadoRecuperacao R = Op.RecuperarNFCe(*Linha);
    // Status 100 is treated as success and shows no message; any other result shows the returned
    // message in a modal box, one per sale.
    if (R.cStat == 100)
        return;
    QMessageBox Caixa(QMessageBox::NoIcon, QCoreApplication::applicationName(), R.Mensagem,
                      QMessageBox::Ok, this);
    ExibirModal(Caixa);
}

void TFrmConsultaNFCe::BtnInutilizarClick()
{
    TFrmInutilizarNFCe Inutilizar(this);
    // The dialog is filled with model 65, the current row's series, the current year and a default
    // reason. With no row, the series is empty.
    Inutilizar.edtModelo()->setText(QStringLiteral("65"));
    Inutilizar.edtSerie()->setText(Texto("SERIE").trimmed());
    Inutilizar.edtAno()->setText(QString::number(QDate::currentDate().year()));
    Inutilizar.edtJustificativa()->setText(QStringLiteral("QUEBRA DE SEQUÊNCIA DE NUMERAÇÃO"));
    ExibirModal(Inutilizar);
    // The list is refreshed whether the dialog was confirmed or not.
    AtualizarLista(Codigo());
}

void TFrmConsultaNFCe::BtnCancelarClick()
{
    const int Venda = Codigo();
    // Codigo() is 0 when no row is current, so this also catches an empty list.
    if (Venda <= 0) {
        InformacaoSistema(QStringLiteral("Selecione uma venda válida"),
                          QStringLiteral("Cancelamento"));
        return;
    }
    const QString Tipo = Texto("TIPO_NF");
    bool Cancelou = false;
    // The sale type decides the path: NFCE goes through the tax authority, PDV only updates the
    // database, and any other type is refused.
    if (Tipo == QLatin1String("NFCE"))
        Cancelou = CancelarNFCe();
    else if (Tipo == QLatin1String("PDV"))
        Cancelou = CancelarVendaPDV();
    else {
        InformacaoSistema(QStringLiteral("Tipo de documento não suportado para cancelamento"),
                          QStringLiteral("Cancelamento"));
        return;
    }
    if (Cancelou) {
        try {
            // Failures after the cancelation succeeded are reported as a warning; the cancelation
            // itself is not undone.
            TOperacoesNFCe::ConcluirCancelamento(Venda);
            if (Tipo == QLatin1String("NFCE") && dmNFe)
                EnviarXMLContador(Venda, dmNFe->DIDuNFe1, 0, AvisosEmailTela());
            InformacaoSistema(QStringLiteral("Venda cancelada com sucesso."),
                              QStringLiteral("Cancelamento"));
        } catch (const std::exception& E) {
            InformacaoSistema(QStringLiteral("Venda cancelada, mas ocorreu erro nas operações "
                                             "complementares: ") +
                                  QString::fromUtf8(E.what()),
                              QStringLiteral("Atenção"));
        }
    }
    // The list is refreshed on every path that gets here, including a cancelation that was refused
    // or dropped.
    AtualizarLista(Venda);
}

bool TFrmConsultaNFCe::CancelarNFCe()
{
    // The checks run in order: the XML file, a readable sale, the refusal reasons, and then a
    // justification; any failure returns false with nothing cancelled.
    if (!VerificarArquivoXML())
        return false;
    const auto Venda = VendaAtual();
    if (!Venda)
        return false;
    switch (TOperacoesNFCe::RecusaCancelamento(*Venda)) {
    case TRecusaNFCe::NaoTransmitido:
        InformacaoSistema(QStringLiteral("Documento fiscal ainda não foi transmitido ."),
                          QStringLiteral("Documento Fiscal"));
        return false;
    case TRecusaNFCe::JaCancelado:
        InformacaoSistema(QStringLiteral("Documento fiscal já foi cancelado."),
                          QStringLiteral("Cancelamento"));
        return false;
    case TRecusaNFCe::NaoConcluida:
        InformacaoSistema(QStringLiteral("Venda ainda não foi concluída."),
                          QStringLiteral("Cancelamento"));
        return false;
    default:
        break;
    }
    const std::optional<QString> Justificativa = PedirJustificativa(*Venda);
    if (!Justificativa)
        return false;
    const auto Op = CriarOperacoesNFCe();
    const TRespostaCancelamento Resposta = Op->CancelarNFCe(*Venda, *Justificativa);
    // When the authority has not registered the cancelation, its status code and reason are shown
    // and nothing is written to the database.
    if (!Resposta.Registrado()) {
        InformacaoSistema(QStringLiteral("Ocorreu o seguinte erro ao cancelar NFC-e:\r\nCódigo:%1"
                                         "\r\nMotivo: %2")
                              .arg(Resposta.cStat)
                              .arg(Resposta.xMotivo),
                          QStringLiteral("Cancelamento"));
        return false;
    }
    // 135 e 155: o cancelamento está registrado na autoridade e é gravado na venda.
    try {
        // The cancelled-sales account from the parameters is passed along, or 0 when there are no
        // parameters. False means the sale row was not found.
        if (!Op->GravarCancelamento(Venda->Codigo, Resposta,
                                    FParametros ? FParametros->PlanoContas.VendasCancelada : 0)) {
            InformacaoSistema(QStringLiteral("Venda não encontrada para cancelamento"),
                              QStringLiteral("Cancelamento"));
            return false;
        }
    } catch (const std::exception& E) {
        InformacaoSistema(QStringLiteral("Ocorreram erros ao gravar o evento no banco de "
                                         "dados\r\n") +
                              QString::fromUtf8(E.what()),
                          QStringLiteral("Cancelamento"));
        return false;
    }
    // The stored file name of the sale is used here, not NFE_ARQUIVO from the list row.
    ExibirInformacao(QStringLiteral("STATUSNF"), Venda->Arquivo);
    return true;
}

std::optional<QString> TFrmConsultaNFCe::PedirJustificativa(const TVendaNFCe& Venda)
{
    TFrmNFCeCancelar Justificativa(this);
    Justificativa.FIDVenda = QString::number(Venda.Codigo);
    Justificativa.FIDNF = QString::number(Venda.NumeroNotaFiscal);
    Justificativa.FTipoNF = FNaturezaFiscal;
    // Closing the dialog in any way other than accepting it cancels the whole cancelation.
    if (ExibirModal(Justificativa) != QDialog::Accepted)
        return std::nullopt;
    return Justificativa.FJustificativa.trimmed();
}

void TFrmConsultaNFCe::ExibirInformacao(const QString& Tipo)
{
    // The information is shown only when the row's XML file exists; otherwise VerificarArquivoXML
    // shows its message.
    if (VerificarArquivoXML())
        ExibirInformacao(Tipo, Texto("NFE_ARQUIVO"));
}

void TFrmConsultaNFCe::ExibirInformacao(const QString& Tipo, const QString& Arquivo)
{
    ExibirInformacaoNFCe(this, Tipo, Arquivo);
}

bool TFrmConsultaNFCe::CancelarVendaPDV()
{
    // The status is read from the loaded row, so it reflects the state at the time of the last
    // filter.
    if (Texto("OPERACAO") == QLatin1String("CANCELADO")) {
        InformacaoSistema(QStringLiteral("Venda já foi cancelada."),
                          QStringLiteral("Cancelamento"));
        return false;
    }
    const QString Numero = Zeros6(Texto("NOTAFISCAL").toInt());
    if (!PerguntaSistema(QStringLiteral("Cancelar Venda"), QStringLiteral("Cancelar Venda"),
                         QStringLiteral("Deseja cancelar a venda ") + Numero + QStringLiteral(" ?"),
                         QStringLiteral("PERGUNTA"), QStringLiteral("PERGUNTA")))
        return false;
    ExibirStatus(QStringLiteral("Cancelar Venda: ") + Numero,
                 QStringLiteral("Aguarde... cancelando Venda."), true);
    // The status window is hidden when the function returns, so any error message below is shown
    // while the status is still visible.
    struct TFecharStatus
    {
        ~TFecharStatus() { ExibirStatus(QString(), QString(), false); }
    } Fechar;
    try {
        if (!CriarOperacoesNFCe()->GravarCancelamentoPDV(
                Codigo(), FParametros ? FParametros->PlanoContas.VendasCancelada : 0)) {
            InformacaoSistema(QStringLiteral("Venda não encontrada para cancelamento"),
                              QStringLiteral("Cancelamento"));
            return false;
        }
    } catch (const std::exception& E) {
        InformacaoSistema(QStringLiteral("Erro ao cancelar venda: ") + QString::fromUtf8(E.what()),
                          QStringLiteral("Cancelamento"));
        return false;
    }
    return true;
}

void TFrmConsultaNFCe::BtnSairClick()
{
    // When the form sits in a tab of the main window, closing is posted as an event to that
    // window; otherwise the form closes itself.
    QWidget* Aba = AbaHospedeira(this);
    if (Aba && JanelaPrincipal())
        PostarFecharAba(JanelaPrincipal(), Aba);
    else
        close();
}
