/*
 * Runs one PDV sale on this terminal through the module's shared queries. GetInformacoes reads the
 * fiscal mode. IniciarVenda inserts an open VENDAS row, or first restores or discards a pending
 * one. The item methods move stock and insert or cancel item rows inside a TTransacaoPDV, and
 * CalcularTotais writes the recomputed totals back. ConcluirVenda records the payment, takes a
 * fiscal number, hands fiscal sales to TNFCeService, and EtapasFinais then posts cash and PIX.
 * FCodigoVenda, FVendaIniciada and FPagamentoIniciado gate the calls. QryVenda and QryVendaItem
 * are reopened after writes so the screen shows the stored rows.
 */
#include "pos/TVendaPDV.h"

#include "core/ConexaoHelpers.h"
#include "devices/portas/TDIDuDevice.h"
#include "core/ObjetosGlobais.h"
#include "core/RotinasSQL.h"
#include "core/RotinasSQLFinanceiro.h"
#include "core/TEstoqueController.h"
#include "core/TParametros.h"
#include "core/TSistema.h"
#include "core/TUsuario.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConexao.h"
#include "platform/db/TConsulta.h"
#include "platform/util/Caminhos.h"
#include "pos/RotinasAuxiliares.h"
#include "pos/RotinasPDV.h"
#include "pos/TModuloPDV.h"
#include "pos/TNFCeService.h"
#include "pos/TRegistraPgtPDV.h"
#include "pos/TTransacaoPDV.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <cmath>

#include <stdexcept>

namespace {

// Returns 0 when no global user object exists; CheckOperador treats 0 as "no operator".
int Operador()
{
    return FUsuario ? FUsuario->ID() : 0;
}

bool Sim(const QString& Texto)
{
    // Trimming and upper-casing first make " sim " and "s" count as yes. Empty text and "NAO" are
    // no.
    const QString T = Texto.trimmed().toUpper();
    return T == QLatin1String("S") || T == QLatin1String("SIM");
}

/// Número com vírgula ou ponto decimal; 0 quando não é número.
double Numero(const QString& Texto)
{
    bool Ok = false;
    // A comma becomes a point before parsing, so "1,5" gives 1.5, while "abc" or "" gives 0.
    const double N = QString(Texto).trimmed().replace(u',', u'.').toDouble(&Ok);
    return Ok ? N : 0;
}

Currency Duas(Currency Valor)
{
    // Money values that are compared or stored at conclusion all pass through here, so they share
    // the same two-decimal rounding.
    return ArredondarMeioPar(Valor, 2);
}

QString Dinheiro(Currency Valor)
{
    // "###,##0.00"
    const qint64 Centavos = Duas(Valor).Raw() / 100;
    // The sign is split off so the grouping and the remainder below work on a non-negative count.
    const bool Negativo = Centavos < 0;
    const qint64 Abs = Negativo ? -Centavos : Centavos;
    QString Inteiro = QString::number(Abs / 100);
    // Inserts a dot every three digits from the right, e.g. "1234567" becomes "1.234.567". The
    // loop stops before index 0, so no dot ever leads.
    for (int I = Inteiro.size() - 3; I > 0; I -= 3)
        Inteiro.insert(I, u'.');
    // Joins sign, grouped whole part, comma and a zero-padded remainder. E.g. 123456 gives
    // "1.234,56" and -5 gives "-0,05".
    return (Negativo ? QStringLiteral("-") : QString()) + Inteiro + u',' +
           QStringLiteral("%1").arg(Abs % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

TVendaPDV::TVendaPDV(TModuloPDV& Modulo, TNFCeService* NFCeService)
    : FModulo(Modulo), FNFCeService(NFCeService)
{
    // The service's reopen hook is pointed at this object, so the service reopens the sale and
    // items the same way the screen does. The lambda captures this, so the service must not fire
    // it after this object is destroyed.
    if (FNFCeService)
        FNFCeService->OnReabrirTabela = [this] { ReabrirTabela(); };
}

TVendaPDV::~TVendaPDV() = default;

void TVendaPDV::Informar(const QString& Mensagem, const QString& Titulo) const
{
    // Every screen hook is optional; an unset one makes the wrapper do nothing.
    if (OnInformar)
        OnInformar(Mensagem, Titulo);
}

bool TVendaPDV::Perguntar(const QString& Janela, const QString& Titulo,
                          const QString& Mensagem) const
{
    // An unset hook answers "no". A pending sale found by IniciarVenda is then discarded, not
    // restored.
    return OnPerguntar && OnPerguntar(Janela, Titulo, Mensagem);
}

void TVendaPDV::Status(const QString& Texto) const
{
    if (OnStatus)
        OnStatus(Texto);
}

// ---------------------------------------------------------------- terminal e caixa

QString TVendaPDV::GetInformacoes()
{
    // Re-reads the terminal row. The terminal is fiscal only when PDVTIPOFISCAL is "FISCAL". The
    // company's SATNFCE gives the natureza, and "NFCE" is used when there is no row or the value
    // is blank.
    FModulo.LerTerminal();
    FTipoVendaFiscal = FModulo.CampoTerminal(QStringLiteral("PDVTIPOFISCAL")).toString() ==
                       QLatin1String("FISCAL");
    TConsulta Q(FModulo.Conexao(),
                QStringLiteral("SELECT SATNFCE FROM CONFIG_EMPRESAS WHERE EMPRESA = :EMPRESA"));
    Q.Param(QStringLiteral("EMPRESA"), EmpresaAtual());
    Q.Abrir();
    FNaturezaFiscal = Q.Vazia() ? QString() : Q.Campo(0).AsString().trimmed();
    if (FNaturezaFiscal.isEmpty())
        FNaturezaFiscal = QStringLiteral("NFCE");
    // Refreshes QryMovimento so the later cash-box checks and IniciarVenda read the current
    // movement.
    CheckTblMovimento();
    // Fiscal with NFCE gives "NFC-e"; non-fiscal gives "PDV" whatever the natureza; fiscal with
    // any other natureza gives "VENDA".
    if (FNaturezaFiscal == QLatin1String("NFCE") && FTipoVendaFiscal)
        return QStringLiteral("NFC-e");
    if (!FTipoVendaFiscal)
        return QStringLiteral("PDV");
    return QStringLiteral("VENDA");
}

void TVendaPDV::CheckTblMovimento()
{
    TConsulta& Q = FModulo.QryMovimento;
    // QryMovimento is reopened with the current operator, company and terminal. Callers then read
    // its current row.
    Q.Fechar();
    Q.Param(QStringLiteral("ID"), Operador());
    Q.Param(QStringLiteral("EMPRESA"), EmpresaAtual());
    Q.Param(QStringLiteral("NOME_TERMINAL"), FModulo.NomeTerminal());
    Q.Abrir();
}

QString TVendaPDV::DadosCaixa() const
{
    TConsulta& Q = FModulo.QryMovimento;
    // Empty when the query is closed or has no movement row.
    return Q.Ativa() && !Q.Vazia() ? Q.Campo(QStringLiteral("DADOS")).AsString() : QString();
}

bool TVendaPDV::CheckCaixaFechado()
{
    CheckTblMovimento();
    TConsulta& Q = FModulo.QryMovimento;
    // Passes only when a movement row exists and its STATUS is exactly "ABERTO". FSituacaoCaixa
    // changes only on failure.
    if (Q.Vazia() || Q.Campo(QStringLiteral("STATUS")).AsString() != QLatin1String("ABERTO")) {
        Informar(QStringLiteral("Caixa está fechado: Abra o Caixa"),
                 QStringLiteral("Status do Caixa"));
        FSituacaoCaixa = QStringLiteral("FECHADO");
        return false;
    }
    return true;
}

bool TVendaPDV::CheckOperador()
{
    if (Operador() == 0) {
        Informar(QStringLiteral("Caixa sem operador(a)... Informe operador(a) de caixa."),
                 QStringLiteral("Status do Caixa"));
        return false;
    }
    return true;
}

bool TVendaPDV::CheckCaixaAberto()
{
    CheckTblMovimento();
    TConsulta& Q = FModulo.QryMovimento;
    // True here means a cash box may be opened, which requires that no movement row exists. Any
    // row blocks, whatever its status, and the message shows its open time and status.
    if (!Q.Vazia()) {
        Informar(QStringLiteral("Ultimo movimento: ") +
                     Q.Campo(QStringLiteral("DATA_ABRE_CAIXA"))
                         .AsDateTime()
                         .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) +
                     QStringLiteral("\r\nStatus: ") + Q.Campo(QStringLiteral("STATUS")).AsString() +
                     QStringLiteral("\r\nCaixa já está Aberto."),
                 QStringLiteral("Caixa"));
        FSituacaoCaixa = QStringLiteral("ABERTO");
        return false;
    }
    FSituacaoCaixa = QStringLiteral("FECHADO");
    return true;
}

bool TVendaPDV::CheckCertificado()
{
    // Blocks only a fiscal NFCE terminal where both the certificate file and the serial are blank;
    // one of them is enough. With no parameters object it passes.
    if (FTipoVendaFiscal && FNaturezaFiscal == QLatin1String("NFCE") && FParametros &&
        FParametros->NFE.CertArquivo.trimmed().isEmpty() &&
        FParametros->NFE.CertSerie.trimmed().isEmpty()) {
        Informar(QStringLiteral("Não há Certificado Digital configurado no Orvi (retaguarda).\r"
                                "Não será possivel concluir a NFC-e. "),
                 QStringLiteral("Certificado Digital"));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- ciclo da venda

void TVendaPDV::NovaVenda()
{
    // The result is not checked, so a missing certificate only shows its message. Whether the sale
    // starts depends on the cash-box and operator checks that follow.
    CheckCertificado();
    if (!CheckCaixaFechado() || !CheckOperador())
        return;
    // A sale already in progress is kept as it is. A started payment blocks a new sale until that
    // one is concluded.
    if (FVendaIniciada)
        return;
    if (FPagamentoIniciado) {
        Informar(QStringLiteral("Pagamento já foi iniciado.\rConclua essa venda primeiro e depois "
                                "faça outra."));
        return;
    }
    IniciarVenda(false);
}

bool TVendaPDV::ExisteVendaPendente(int& Codigo)
{
    // Finds an ABERTO sale of this operator on this terminal. With several, the lowest CODIGO is
    // used. Codigo is 0 when there is none.
    TConsulta Q(FModulo.Conexao(),
                QStringLiteral("SELECT CODIGO FROM VENDAS WHERE STATUS = 'ABERTO' AND "
                               "ID_USUARIO = :USUARIO AND NOME_TERMINAL = :TERMINAL "
                               "ORDER BY CODIGO"));
    Q.Param(QStringLiteral("USUARIO"), Operador());
    Q.Param(QStringLiteral("TERMINAL"), FModulo.NomeTerminal());
    Q.Abrir();
    Codigo = Q.Vazia() ? 0 : Q.Campo(0).AsInteger();
    return !Q.Vazia();
}

void TVendaPDV::IniciarVenda(bool aPedidoVenda)
{
    if (FVendaIniciada)
        return;
    // On every exit, including an exception, the quantity field goes back to "1" and the typed
    // price is cleared.
    struct TFim
    {
        TVendaPDV& V;
        ~TFim()
        {
            V.EditQtde = QStringLiteral("1");
            V.EditValorVenda.clear();
        }
    } Fim{*this};
    FItemID = 0;
    int Pendente = 0;
    // A normal start asks whether to restore. A start for an order never restores, so any pending
    // sale is discarded before the order items come in.
    if (ExisteVendaPendente(Pendente)) {
        if (!aPedidoVenda && Perguntar(QStringLiteral("PDV"), QStringLiteral("Venda Pendente"),
                                       QStringLiteral("Há uma venda pendente... Deseja "
                                                      "restaurar?"))) {
            FVendaIniciada = true;
            RestaurarVenda(Pendente);
            CalcularTotais();
            VerificarPesoItem();
            return;
        }
        // Descartada: o estoque volta, e cartões, títulos, itens e a venda saem juntos.
        if (!ExcluirVenda(Pendente, QStringLiteral("Venda cancelada")))
            return;
        EncerrarVenda();
    }
    // A new sale begins with client 1 until a CPF or an order sets another.
    mCliente.GetByID(1);

    // Non-fiscal sales store "PDV" in all three columns. Fiscal NFCE sales store "NFCE", "65" and
    // the configured NFC-e series. Other fiscal sales store empty text.
    const bool NFCe = FTipoVendaFiscal && FNaturezaFiscal == QLatin1String("NFCE");
    const QString TipoNF =
        FTipoVendaFiscal ? (NFCe ? QStringLiteral("NFCE") : QString()) : QStringLiteral("PDV");
    const QString Modelo =
        FTipoVendaFiscal ? (NFCe ? QStringLiteral("65") : QString()) : QStringLiteral("PDV");
    const QString Serie = FTipoVendaFiscal
                              ? (NFCe && FParametros ? FParametros->NFE.NFCeSerie : QString())
                              : QStringLiteral("PDV");
    CheckTblMovimento();
    // ID_CAIXA is the ID of the current cash movement, or 0 when none exists.
    const int Caixa = FModulo.QryMovimento.Vazia()
                          ? 0
                          : FModulo.QryMovimento.Campo(QStringLiteral("ID")).AsInteger();
    const int Cfop = FParametros ? FParametros->CFOP.VendaUFInterno : 0;
    // The insert and the numbering of a non-fiscal sale are confirmed together.
    TTransacaoPDV Transacao(FModulo.Conexao());
    TConsulta Q(FModulo.Conexao(),
                QStringLiteral(
                    "INSERT INTO VENDAS (EMPRESA, CFOP, EMISSAO, DATA_ENTRADASAIDA, HORA, "
                    "NOME_TERMINAL, ID_USUARIO, HDDSERIE, OPERACAO, CUPOM, STATUS, ID_CAIXA, "
                    "NUMERO_NOTAFISCAL, ID_PLANO_CONTAS, NFE_SITUACAOCODIGO, DATA_CRIACAO, "
                    "DATA_ATUALIZACAO, TIPO_NF, MODELO, SERIE) VALUES (:EMPRESA, :CFOP, :HOJE, "
                    ":HOJE, :HORA, :TERMINAL, :USUARIO, :HDD, 'SAIDA', 'SIM', 'ABERTO', :CAIXA, 0, "
                    ":PLANO, 'A', :AGORA, :AGORA, :TIPO_NF, :MODELO, :SERIE) RETURNING CODIGO"));
    Q.Param(QStringLiteral("EMPRESA"), EmpresaAtual());
    // A CFOP of 0 or less is stored as NULL.
    Q.Param(QStringLiteral("CFOP"), Cfop > 0 ? QVariant(Cfop) : QVariant());
    Q.Param(QStringLiteral("HOJE"), QDate::currentDate());
    Q.Param(QStringLiteral("HORA"), QTime::currentTime());
    Q.Param(QStringLiteral("TERMINAL"), FModulo.NomeTerminal());
    Q.Param(QStringLiteral("USUARIO"), Operador());
    Q.Param(QStringLiteral("HDD"), SerialVolume(DriveOrvi()));
    Q.Param(QStringLiteral("CAIXA"), Caixa);
    Q.Param(QStringLiteral("PLANO"), FParametros ? FParametros->PlanoContas.VendasPadrao : 0);
    Q.Param(QStringLiteral("AGORA"), QDateTime::currentDateTime());
    Q.Param(QStringLiteral("TIPO_NF"), TipoNF);
    Q.Param(QStringLiteral("MODELO"), Modelo);
    Q.Param(QStringLiteral("SERIE"), Serie);
    // Abrir runs the INSERT so its RETURNING clause can be read as a one-row result holding the
    // new CODIGO.
    Q.Abrir();
    const int Codigo = Q.Campo(QStringLiteral("CODIGO")).AsInteger();
    Q.Fechar();
    // A non-fiscal sale uses its own CODIGO as its number, so sale 512 gets NUMERO_NOTAFISCAL 512.
    // A fiscal sale keeps 0 until ObterNumeroNFCe runs at conclusion.
    if (!FTipoVendaFiscal) {
        mNumeroNFCe = Codigo;
        ExecutarPDV(FModulo.Conexao(),
                    QStringLiteral("UPDATE VENDAS SET NUMERO_NOTAFISCAL = :N WHERE CODIGO = :C"),
                    {{"N", Codigo}, {"C", Codigo}});
    }
    Transacao.Commit();
    // The sale and its empty item list are opened only after the commit. The flags then mark a
    // sale in progress with no payment.
    AbrirVenda(Codigo);
    AbrirItensVenda();
    FVendaIniciada = true;
    FPagamentoIniciado = false;
}

void TVendaPDV::AbrirVenda(int Codigo)
{
    // FCodigoVenda is set before opening. The query also filters by terminal, so a code from
    // another terminal opens empty.
    FCodigoVenda = Codigo;
    TConsulta& Q = FModulo.QryVenda;
    Q.Fechar();
    Q.Param(QStringLiteral("CODIGO"), Codigo);
    Q.Param(QStringLiteral("NOME_TERMINAL"), FModulo.NomeTerminal());
    Q.Abrir();
}

void TVendaPDV::RestaurarVenda(int Codigo)
{
    AbrirVenda(Codigo);
    AbrirItensVenda();
    // Uses the client stored on the sale, or client 1 when there is none.
    const int Cliente = FModulo.QryVenda.Vazia()
                            ? 0
                            : FModulo.QryVenda.Campo(QStringLiteral("ID_CLIENTE")).AsInteger();
    if (Cliente > 0)
        mCliente.GetByID(Cliente);
    else
        mCliente.GetByID(1);
    FModulo.QryVendaItem.Ultimo();
    // Payments are wiped, so a restored sale always starts payment from zero. The wipe also
    // reopens the tables.
    LimparPagamentos();
}

bool TVendaPDV::ExcluirVenda(int Codigo, const QString& Motivo)
{
    // Returns stock only when items exist, then deletes cards, receivables, items and the sale.
    // Any exception leaves the transaction unconfirmed, so its destructor rolls everything back
    // before the error is shown and false is returned.
    try {
        TTransacaoPDV Transacao(FModulo.Conexao());
        TConsulta Itens(FModulo.Conexao(),
                        QStringLiteral("SELECT COUNT(*) FROM VENDAS_ITENS WHERE CODIGO = :C"));
        Itens.Param(QStringLiteral("C"), Codigo);
        Itens.Abrir();
        // A failed stock return becomes an exception so it takes the same rollback-and-report
        // path.
        if (Itens.Campo(0).AsInteger() > 0 &&
            !EstornarEstoqueVenda(Codigo, QStringLiteral("PDV"), Motivo))
            throw std::runtime_error("Erro ao devolver produto ao estoque para a venda");
        SQLExcluirCtaCartao(Codigo);
        SQLExcluirCtaReceber(Codigo);
        ExecutarPDV(FModulo.Conexao(), QStringLiteral("DELETE FROM VENDAS_ITENS WHERE CODIGO = :C"),
                    {{"C", Codigo}});
        ExecutarPDV(FModulo.Conexao(), QStringLiteral("DELETE FROM VENDAS WHERE CODIGO = :C"),
                    {{"C", Codigo}});
        Transacao.Commit();
        return true;
    } catch (const std::exception& E) {
        Informar(QStringLiteral("Erro ao cancelar venda: ") + QString::fromUtf8(E.what()),
                 QStringLiteral("Erro"));
        return false;
    }
}

void TVendaPDV::LimparPagamentos()
{
    // Without a sale code there is nothing to clear and the tables are not reopened.
    if (FCodigoVenda <= 0)
        return;
    struct TFim
    {
        TVendaPDV& V;
        // The tables are reopened even when a delete throws, so the screen never shows payment
        // values that were rolled back.
        ~TFim() { V.ReabrirTabela(); }
    } Fim{*this};
    // Todas as espécies juntas: cartões velhos nunca chegam à NFC-e nem aos títulos.
    TTransacaoPDV Transacao(FModulo.Conexao());
    SQLExcluirCtaReceber(FCodigoVenda);
    SQLExcluirCtaCartao(FCodigoVenda);
    ExecutarPDV(FModulo.Conexao(),
                QStringLiteral("UPDATE VENDAS SET VALORRECEBIDO = 0, VALORDINHEIRO = 0, TROCO = 0, "
                               "VALORCARTAODEBITO = 0, VALORCARTAOCREDITO = 0, VALORPRAZO = 0, "
                               "VALORCHEQUE = 0, VLR_PIX = 0 WHERE CODIGO = :C"),
                {{"C", FCodigoVenda}});
    Transacao.Commit();
    FPagamentoIniciado = false;
}

bool TVendaPDV::ReabrirTabela()
{
    // With no sale code, the sale query is closed and false tells the caller nothing was reopened.
    if (FCodigoVenda <= 0) {
        FModulo.QryVenda.Fechar();
        return false;
    }
    AbrirVenda(FCodigoVenda);
    if (FModulo.QryVenda.Vazia()) {
        Informar(QStringLiteral("Venda não encontrada após reabrir tabela"),
                 QStringLiteral("Erro"));
        return false;
    }
    // The item cursor's row index is kept across the reopen and restored if it is still in range.
    // E.g. row 3 of 5 stays on row 3. After a delete leaves 2 rows, the cursor stays where the
    // reopen leaves it.
    const int Linha = FModulo.QryVendaItem.Linha();
    TConsulta& I = FModulo.QryVendaItem;
    I.Fechar();
    I.Param(QStringLiteral("ID"), FCodigoVenda);
    I.Abrir();
    if (Linha >= 0 && Linha < I.QuantidadeLinhas())
        I.IrPara(Linha);
    return true;
}

void TVendaPDV::AbrirItensVenda()
{
    TConsulta& I = FModulo.QryVendaItem;
    I.Fechar();
    I.Param(QStringLiteral("ID"), FCodigoVenda);
    I.Abrir();
    // FItemID comes from the last row returned. InserirItem numbers the next line FItemID + 1,
    // e.g. last ITEM 4 gives 5.
    I.Ultimo();
    FItemID = I.Vazia() ? 0 : I.Campo(QStringLiteral("ITEM")).AsInteger();
}

bool TVendaPDV::TemItens() const
{
    return FModulo.QryVendaItem.Ativa() && !FModulo.QryVendaItem.Vazia();
}

void TVendaPDV::CalcularTotais()
{
    // Does nothing before a sale is started, since there is no row to update.
    if (!FVendaIniciada || FCodigoVenda <= 0)
        return;
    // On every exit the calculation query is closed and the sale is reread, so the screen shows
    // the totals just written.
    struct TFim
    {
        TVendaPDV& V;
        ~TFim()
        {
            V.FModulo.QryCalcularVenda.Fechar();
            // Os itens já foram reabertos por quem mudou as linhas; a venda relê os totais.
            V.AbrirVenda(V.FCodigoVenda);
        }
    } Fim{*this};
    TConsulta& C = FModulo.QryCalcularVenda;
    C.Fechar();
    C.Param(QStringLiteral("ID"), FCodigoVenda);
    C.Abrir();
    // The UPDATE is prepared once and reused for every later recalculation.
    if (!FGravarTotais)
        FGravarTotais = std::make_unique<TConsulta>(
            FModulo.Conexao(),
            QStringLiteral(
                "UPDATE VENDAS SET QTDE_PRODUTOS = :QTDE, VALOR_PRODUTOS = :PRODUTOS, "
                "QTDITENSCANCELADOS = :CANCELADOS, QTDITENSBALANCA = :BALANCA, "
                "VLR_DESCONTO = :DESCONTO, ALIQ_DESCONTO = CASE WHEN :DESCONTO > 0 THEN "
                "ALIQ_DESCONTO ELSE 0 END, TOTAL_NF = :PRODUTOS + COALESCE(VALORACRESCIMO, 0) - "
                ":DESCONTO, VLR_CUSTO_PRODUTO = :CUSTO, VLR_PIS = :PIS, VLR_COFINS = :COFINS, "
                "ICMS_VALOR = :ICMS WHERE CODIGO = :CODIGO"));
    // AsCurrency keeps the money columns as Currency when they are bound to the UPDATE.
    auto Valor = [&C](const char* Nome) {
        return QVariant::fromValue(C.Campo(QLatin1String(Nome)).AsCurrency());
    };
    FGravarTotais->Param(QStringLiteral("QTDE"), C.Campo(QStringLiteral("QTDITENS")).AsInteger());
    FGravarTotais->Param(QStringLiteral("PRODUTOS"), Valor("VALORPRODUTOS"));
    FGravarTotais->Param(QStringLiteral("CANCELADOS"),
                         C.Campo(QStringLiteral("QTDITENSCANCELADOS")).AsInteger());
    FGravarTotais->Param(QStringLiteral("BALANCA"),
                         C.Campo(QStringLiteral("QTDITENSBALANCA")).AsInteger());
    // A negative computed discount is stored as 0. ALIQ_DESCONTO is kept only while a discount
    // remains. TOTAL_NF is products plus any addition minus the discount, e.g. 100 + 5 - 10 = 95.
    const Currency Desconto = C.Campo(QStringLiteral("VLRDESCONTO")).AsCurrency();
    FGravarTotais->Param(QStringLiteral("DESCONTO"),
                         QVariant::fromValue(Desconto > Currency() ? Desconto : Currency()));
    FGravarTotais->Param(QStringLiteral("CUSTO"), Valor("VLR_CUSTO"));
    FGravarTotais->Param(QStringLiteral("PIS"), Valor("VALORPIS"));
    FGravarTotais->Param(QStringLiteral("COFINS"), Valor("VALORCOFINS"));
    FGravarTotais->Param(QStringLiteral("ICMS"), Valor("VALORICMS"));
    FGravarTotais->Param(QStringLiteral("CODIGO"), FCodigoVenda);
    FGravarTotais->Executar();
}

void TVendaPDV::EncerrarVenda()
{
    // Clears only in-memory state and closes the queries. Database rows are left as they are.
    FModulo.QryVenda.Fechar();
    FModulo.QryVendaItem.Fechar();
    mCliente.Limpar();
    Status(QString());
    FVendaIniciada = false;
    FPagamentoIniciado = false;
    FItemID = 0;
    FCodigoVenda = 0;
}

bool TVendaPDV::CancelarVenda()
{
    // Without a sale in progress there is nothing to cancel. If the delete fails, the sale stays
    // on screen.
    if (!FVendaIniciada)
        return false;
    if (!ExcluirVenda(FCodigoVenda, QStringLiteral("Venda cancelada")))
        return false;
    EncerrarVenda();
    return true;
}

bool TVendaPDV::VendaPendenteNaTela() const
{
    return FModulo.QryVenda.Ativa() && !FModulo.QryVenda.Vazia();
}

// ---------------------------------------------------------------- itens

void TVendaPDV::PrepararPesquisaProduto()
{
    const bool SemNegativo =
        FParametros && FParametros->Alerta.EstoqueNegativo == QLatin1String("NAO");
    vSql = QStringLiteral(
               " SELECT PRO.CODIGO, PRO.DESCRICAO,PRO.CFOP_DENTRO_ESTADO, CB.COD_BARRAS, "
               "PRO.ID_NCM, PRO.REFERENCIA, PRO.PRC_VENDA, PRO.ESTOQUESALDO, PRO.UNIDADE, "
               "PRO.LOCAL_ESTOQUE FROM CAD_PRODUTOS PRO LEFT JOIN CAD_PRODUTOS_CODBARRAS CB ON "
               "CB.ID_PRODUTO = PRO.CODIGO WHERE (PRO.EMPRESA=:EMP)") +
           (SemNegativo ? QStringLiteral(" and (PRO.ESTOQUESALDO>0)") : QString()) +
           QStringLiteral(" /*where*/");
    TConsulta& Q = FModulo.QryPesqProd;
    Q.DefinirSql(vSql);
    Q.Param(QStringLiteral("EMP"), EmpresaAtual());
    Q.Abrir();
}

void TVendaPDV::PesquisarProduto(const QString& Termo)
{
    // The base SQL is built on first use.
    if (vSql.isEmpty())
        PrepararPesquisaProduto();
    vPesquisa = Termo;
    TConsulta& Q = FModulo.QryPesqProd;
    // The description matches anywhere in the text. Reference and barcode match as a prefix of at
    // most 19 characters, e.g. "7891" becomes "7891%".
    const QString Sql = QString(vSql).replace(
        QStringLiteral("/*where*/"),
        QStringLiteral(" AND ((PRO.DESCRICAO LIKE :DESCRICAO) or (PRO.REFERENCIA LIKE :REF) or "
                       "(CB.COD_BARRAS LIKE :REF)) ORDER BY DESCRICAO"));
    // The SQL is reassigned only when it differs, so repeated searches reuse it.
    if (Q.Sql() != Sql)
        Q.DefinirSql(Sql);
    Q.Fechar();
    Q.Param(QStringLiteral("EMP"), EmpresaAtual());
    Q.Param(QStringLiteral("DESCRICAO"), QStringLiteral("%") + Termo + QStringLiteral("%"));
    Q.Param(QStringLiteral("REF"), Termo.left(19) + QStringLiteral("%"));
    Q.Abrir();
}

QString TVendaPDV::LocalizarProduto(const QString& Texto, double& Peso)
{
    // Peso stays 0 unless a weight label supplies it; AdicionarItem uses that 0 to fall back to
    // the typed quantity.
    Peso = 0;
    const QString T = Texto.trimmed();
    if (T.isEmpty())
        return {};
    // O produto cuja referência ou código de barras é o texto digitado.
    if (!FProdutoExato)
        FProdutoExato = std::make_unique<TConsulta>(
            FModulo.Conexao(),
            QStringLiteral("SELECT FIRST 1 PRO.REFERENCIA FROM CAD_PRODUTOS PRO LEFT JOIN "
                           "CAD_PRODUTOS_CODBARRAS CB ON CB.ID_PRODUTO = PRO.CODIGO WHERE "
                           "PRO.EMPRESA = :EMP AND (PRO.REFERENCIA = :T OR CB.COD_BARRAS = :T)"));
    TConsulta& Exato = *FProdutoExato;
    Exato.Fechar();
    Exato.Param(QStringLiteral("EMP"), EmpresaAtual());
    Exato.Param(QStringLiteral("T"), T);
    Exato.Abrir();
    // Resolution order: an exact reference or barcode match, then a weight label, then the current
    // or first row of the text search.
    if (!Exato.Vazia())
        return Exato.Campo(0).AsString();
    // Etiqueta de peso: 13 dígitos, o prefixo da máscara e o dígito conferido.
    TDIDuInStore& Etiqueta = FModulo.DIDuInStore1;
    static const QRegularExpression Treze(QStringLiteral("^\\d{13}$"));
    // A weight label has 13 digits, starts with the non-empty mask prefix, and its last digit
    // equals the EAN-13 check digit of the first 12.
    if (Treze.match(T).hasMatch() && !Etiqueta.Prefixo().isEmpty() &&
        T.startsWith(Etiqueta.Prefixo()) &&
        TDIDuInStore::DigitoEAN13(T.left(12)) == T.right(1).toInt()) {
        try {
            Etiqueta.Desmembrar(T);
        } catch (const std::exception&) {
            // A label that cannot be split gives no product rather than an error.
            return {};
        }
        const QString Codigo = Etiqueta.Codigo();
        TConsulta P(FModulo.Conexao(),
                    QStringLiteral("SELECT FIRST 1 REFERENCIA, PRC_VENDA FROM CAD_PRODUTOS "
                                   "WHERE EMPRESA = :EMP AND (REFERENCIA = :C OR REFERENCIA = "
                                   ":SEMZEROS OR CODIGO = :NUMERO) ORDER BY CODIGO"));
        P.Param(QStringLiteral("EMP"), EmpresaAtual());
        P.Param(QStringLiteral("C"), Codigo);
        QString SemZeros = Codigo;
        // The code is also tried without leading zeros, e.g. "00123" becomes "123". At least one
        // character remains, so "000" becomes "0". It is also tried as a numeric CODIGO.
        while (SemZeros.size() > 1 && SemZeros.startsWith(u'0'))
            SemZeros.remove(0, 1);
        P.Param(QStringLiteral("SEMZEROS"), SemZeros);
        P.Param(QStringLiteral("NUMERO"), Codigo.toInt());
        P.Abrir();
        if (P.Vazia())
            return {};
        const double Preco = P.Campo(QStringLiteral("PRC_VENDA")).AsDouble();
        // The weight comes from the label. Otherwise it is derived as total / price rounded to
        // three decimals, e.g. total 7.5 and price 25 give 0.3. With no price it is 0.
        Peso = Etiqueta.Peso() > 0
                   ? Etiqueta.Peso()
                   : (Preco > 0 ? std::round(Etiqueta.Total() / Preco * 1000) / 1000 : 0);
        return P.Campo(QStringLiteral("REFERENCIA")).AsString();
    }
    // A pesquisa: a linha em que o operador está, ou a primeira.
    TConsulta& Q = FModulo.QryPesqProd;
    // The search runs again when the query is closed, the term changed, or the result has no
    // REFERENCIA field. Otherwise the operator's chosen row is kept.
    if (!Q.Ativa() || vPesquisa != T || !Q.ProcurarCampo(QStringLiteral("REFERENCIA")))
        PesquisarProduto(T);
    if (Q.Vazia())
        return {};
    if (Q.Linha() < 0)
        Q.Primeiro();
    return Q.Campo(QStringLiteral("REFERENCIA")).AsString();
}

bool TVendaPDV::AdicionarItem(const QString& Texto)
{
    if (!FVendaIniciada) {
        Informar(QStringLiteral("Inicie uma nova venda, pressionando F3"),
                 QStringLiteral("ATENÇÃO"));
        return false;
    }
    // On every exit the product query closes, the quantity and price fields reset, and the item
    // cursor goes to the last row.
    struct TFim
    {
        TVendaPDV& V;
        ~TFim()
        {
            V.FModulo.QryFBProduto.Fechar();
            V.EditQtde = QStringLiteral("1");
            V.EditValorVenda.clear();
            V.FModulo.QryVendaItem.Ultimo();
        }
    } Fim{*this};
    if (!PodeAlterarItens())
        return false;
    double PesoEtiqueta = 0;
    const QString Referencia = LocalizarProduto(Texto, PesoEtiqueta);
    if (Referencia.isEmpty())
        return false;
    // No new item may be added while any scale line still lacks a weight.
    if (!VerificarPesoItem())
        return false;
    // The label weight wins, then the typed quantity. Zero or unparsable input becomes 1, e.g.
    // "abc" gives 0 and then 1.
    double Quantidade = PesoEtiqueta > 0 ? PesoEtiqueta : Numero(EditQtde);
    EditQtde = QStringLiteral("1");
    if (Quantidade <= 0)
        Quantidade = 1;
    TConsulta& P = FModulo.QryFBProduto;
    P.Fechar();
    P.Param(QStringLiteral("CBARRA"), Referencia);
    P.Abrir();
    if (P.Vazia()) {
        Informar(QStringLiteral("Produto \"") + Referencia +
                 QStringLiteral("\" informado não existe."));
        return false;
    }
    // A scale product without a label weight asks for a manual weight, except inside PesarItem,
    // which sets FLeituraPeso. If the manual entry gives 0, the line is inserted with quantity 0.
    // It moves no stock and blocks conclusion until it is weighed.
    if (Sim(P.Campo(QStringLiteral("BALANCA")).AsString()) && !FLeituraPeso && PesoEtiqueta <= 0) {
        Status(QStringLiteral("Aguardando leitura da balança..."));
        Status(QStringLiteral("Coloque produto na balança. E pressione / "));
        Quantidade = InformarPesoManual();
    }
    // A true result means the product's NCM is invalid, so the item is refused.
    if (ChecarNCMProduto(P.Campo(QStringLiteral("REFERENCIA")).AsString())) {
        Informar(QStringLiteral("Produto: \"") + P.Campo(QStringLiteral("DESCRICAO")).AsString() +
                     QStringLiteral("\"\rCorrija no cadastro do produto."),
                 QStringLiteral("Código NCM do produto Inválido!"));
        return false;
    }
    // The balance is checked only when negative stock is disallowed. E.g. 2.000 available against
    // 3.000 requested is refused.
    if (FParametros && FParametros->Alerta.EstoqueNegativo == QLatin1String("NAO")) {
        // Só a consulta do saldo: a regra de estoque negativo já foi decidida acima.
        TEstoqueController Estoque(FModulo.Conexao(), false, true);
        const double Disponivel =
            Estoque.ConsultarEstoqueDisponivel(P.Campo(QStringLiteral("CODIGO")).AsInteger());
        if (Disponivel < Quantidade) {
            Informar(QStringLiteral("Estoque insuficiente para o produto \"%1\".\rDisponível: %2, "
                                    "Solicitado: %3")
                         .arg(Referencia)
                         .arg(Disponivel, 0, 'f', 3)
                         .arg(Quantidade, 0, 'f', 3),
                     QStringLiteral("ESTOQUE INSUFICIENTE"));
            return false;
        }
    }
    bool Ok = false;
    // A typed price is used only when it parses and is above zero; otherwise the product's
    // PRC_VENDA is used.
    const Currency Digitado = Currency::FromString(EditValorVenda.trimmed(), &Ok);
    const Currency Preco =
        Ok && Digitado > Currency() ? Digitado : P.Campo(QStringLiteral("PRC_VENDA")).AsCurrency();
    if (!InserirItem(Quantidade, Preco, Currency()))
        return false;
    // Items are reread before the totals so CalcularTotais sees the new line.
    AbrirItensVenda();
    CalcularTotais();
    return true;
}

bool TVendaPDV::InserirItem(double Quantidade, Currency Preco, Currency Desconto)
{
    TConsulta& P = FModulo.QryFBProduto;
    const int Produto = P.Campo(QStringLiteral("CODIGO")).AsInteger();
    // Stock and the line share one transaction. Every return before Commit leaves it unconfirmed,
    // so the stock movement is rolled back, which is what the failure message tells the operator.
    TTransacaoPDV Transacao(FModulo.Conexao());
    // Linha sem peso (quantidade 0) não mexe no estoque: ele sai quando for pesada.
    if (Quantidade > 0 &&
        !MovimentarEstoqueVenda(Produto, QString::number(FCodigoVenda), Operador(), Quantidade,
                                Preco.ToDouble(), QStringLiteral("PDV"))) {
        Informar(QStringLiteral("Erro ao atualizar estoque. Tente novamente."),
                 QStringLiteral("PDV"));
        return false;
    }
    QString Motivo;
    // Taken one second before the insert so the log entry the routine writes is inside the time
    // window.
    const QDateTime Antes = QDateTime::currentDateTime().addSecs(-1);
    const int Inserido =
        SQLInserirItemVenda(EmpresaAtual(), FCodigoVenda, FItemID + 1,
                            Currency::FromDouble(Quantidade), P, false, Preco, Desconto);
    if (Inserido == 0) {
        // O motivo da falha está no registro que a rotina acabou de gravar em USUARIOLOG.
        TConsulta Erro(FModulo.Conexao(),
                       QStringLiteral("SELECT FIRST 1 ACAO FROM USUARIOLOG WHERE MODULO = "
                                      "'SQL_ERRO' AND ID_USUARIO = :U AND DATA = :DATA AND "
                                      "HORAS >= :HORA ORDER BY ID DESC"));
        Erro.Param(QStringLiteral("U"), Operador());
        Erro.Param(QStringLiteral("DATA"), Antes.date());
        Erro.Param(QStringLiteral("HORA"), Antes.time());
        Erro.Abrir();
        // The log is read inside the still-open transaction, before the rollback.
        if (!Erro.Vazia())
            Motivo = Erro.Campo(0).AsString();
    }
    if (Inserido == 0) {
        // Sem a linha, o estoque que saiu volta (desfeito junto).
        Informar(QStringLiteral("Erro ao inserir o item na venda. O estoque do produto não foi "
                                "alterado.") +
                     (Motivo.isEmpty() ? QString() : QStringLiteral("\r\n") + Motivo),
                 QStringLiteral("PDV"));
        return false;
    }
    Transacao.Commit();
    // The line counter advances only after a committed insert, so a failure reuses the same item
    // number.
    ++FItemID;
    return true;
}

bool TVendaPDV::InformarQuantidade(const QString& Texto)
{
    // Accepts up to six characters after trimming, e.g. "12,500". "1234,567" is refused. The text
    // is not parsed here; Numero does it when the item is added.
    if (Texto.trimmed().size() < 7) {
        EditQtde = Texto.trimmed();
        return true;
    }
    Informar(QStringLiteral("Quantidade inválida."), QStringLiteral("ATENÇÃO"));
    return false;
}

void TVendaPDV::InformarPrecoDigitado(const QString& Texto)
{
    EditValorVenda = Texto.trimmed();
}

bool TVendaPDV::LinhaBalanca() const
{
    TConsulta& I = FModulo.QryVendaItem;
    // Only a positioned row of a non-empty item list can be a scale line.
    return TemItens() && I.Linha() >= 0 && Sim(I.Campo(QStringLiteral("BALANCA")).AsString());
}

bool TVendaPDV::VerificarPesoItem()
{
    if (!TemItens())
        return true;
    TConsulta& I = FModulo.QryVendaItem;
    // Qualquer linha de balança sem peso segura a venda, não só a atual.
    const int Atual = I.Linha();
    // On failure the cursor stays on the unweighed line, so PesarItem, which acts on the current
    // row, can weigh it. The cursor is restored only when every line passes.
    for (I.Primeiro(); !I.Eof(); I.Proximo()) {
        if (Sim(I.Campo(QStringLiteral("BALANCA")).AsString()) &&
            I.Campo(QStringLiteral("QUANTIDADE")).AsDouble() <= 0) {
            Status(QStringLiteral("Aguardando leitura da balança..."));
            Status(QStringLiteral("Coloque produto na balança. E pressione / "));
            Informar(QStringLiteral("Produto [") + I.Campo(QStringLiteral("DESCRICAO")).AsString() +
                         QStringLiteral("] ainda não foi pesado na balança"),
                     QStringLiteral("Balança"));
            return false;
        }
    }
    if (Atual >= 0)
        I.IrPara(Atual);
    return true;
}

void TVendaPDV::ConfigurarBalanca()
{
    // Reloads the scale settings when both global objects exist; without parameters nothing else
    // is configured.
    if (FParametros && FSistema)
        CarregarConfigBalanca(*FParametros, *FSistema);
    if (!FParametros)
        return;
    const TParametrosBalanca& B = FParametros->Balanca;
    TDIDuBALModelo Modelo = TDIDuBALModelo::balNenhum;
    ModeloPorNome(B.BalancaModelo, Modelo);
    TDIDuBAL& Bal = FModulo.DIDuBAL1;
    // The scale is deactivated before its model and port change.
    if (Bal.Ativo())
        Bal.Desativar();
    Bal.SetModelo(Modelo);
    if (Bal.PosIni() == 0 && Bal.PosFim() == 0) {
        // O quadro genérico: STX e o peso em seis dígitos.
        Bal.SetPosIni(2);
        Bal.SetPosFim(6);
    }
    Bal.SetPorta(B.BalancaPorta);
    Bal.Device().SetPorta(B.BalancaPorta);
    Bal.Device().SetBaud(B.BalancaVelocidade);
    // O TimeOut da seção BALANCA é em milissegundos.
    Bal.Device().SetTimeOutMilissegundos(B.BalancaTimeOut);
    // The label mask is applied even with no scale model, since weight labels do not need a
    // connected scale.
    FModulo.DIDuInStore1.SetCodificacao(B.BalancaMascara);
    // With no model, weights come from manual entry, so port and speed are not required. With a
    // model, a blank port or a speed of 0 or less throws.
    if (Modelo == TDIDuBALModelo::balNenhum)
        return;
    if (B.BalancaPorta.trimmed().isEmpty())
        throw std::runtime_error("Porta de conexão a balança não foi configurada!");
    if (B.BalancaVelocidade <= 0)
        throw std::runtime_error("Velocidade de conexão a balança não foi configurada!");
}

double TVendaPDV::InformarPesoManual()
{
    if (!FVendaIniciada)
        return 0;
    double Peso = 0;
    // Returns 0 when the hook is missing, declines, or gives a negative weight.
    if (OnPesoManual && OnPesoManual(Peso) && Peso >= 0)
        return Peso;
    return 0;
}

bool TVendaPDV::PesarItem()
{
    // Only a started sale with items can be weighed, and not after payment began.
    if (!FVendaIniciada || !TemItens())
        return false;
    if (!PodeAlterarItens())
        return false;
    if (!LinhaBalanca()) {
        Informar(QStringLiteral("Peso não se aplica a esse produto."), QStringLiteral("Balança"));
        return false;
    }
    double Peso = 0;
    try {
        ConfigurarBalanca();
        TDIDuBAL& Bal = FModulo.DIDuBAL1;
        if (Bal.Modelo() != TDIDuBALModelo::balNenhum) {
            // The scale is deactivated and monitoring stopped on every exit, including a read that
            // throws. A deactivation error is ignored so it cannot hide the read's result.
            struct TFim
            {
                TDIDuBAL& B;
                ~TFim()
                {
                    try {
                        B.Desativar();
                    } catch (...) {
                    }
                    B.SetMonitorarBalanca(false);
                }
            } Fim{Bal};
            Bal.SetMonitorarBalanca(true);
            Bal.Ativar();
            Status(QStringLiteral("Aguardando leitura da balança..."));
            Peso = Bal.LePeso(10000);
        } else {
            Peso = InformarPesoManual();
        }
    } catch (const std::exception& E) {
        Status(QString());
        Informar(QString::fromUtf8(E.what()), QStringLiteral("Balança"));
        return false;
    }
    // With manual entry, 0 means the operator cancelled, so nothing is shown. With a scale, the
    // value is matched against the codes below and any other value fails silently.
    if (Peso <= 0) {
        if (FModulo.DIDuBAL1.Modelo() == TDIDuBALModelo::balNenhum)
            return false;
        Status(QString());
        switch (int(Peso)) {
        case 0:
            Informar(QStringLiteral("TimeOut (coloque o produto sobre a Balança)\r\nTente nova "
                                    "leitura do peso."),
                     QStringLiteral("Balança"));
            break;
        case -10:
            Informar(QStringLiteral("Sobrecarga de Peso."), QStringLiteral("Balança"));
            break;
        case -9:
            Informar(QStringLiteral("Peso não foi recebido."), QStringLiteral("Balança"));
            break;
        case -2:
            Informar(QStringLiteral("Peso Negativo."), QStringLiteral("Balança"));
            break;
        case -1:
            Informar(QStringLiteral("Peso Instável.\r\nTente nova leitura do peso."),
                     QStringLiteral("Balança"));
            break;
        default:
            break;
        }
        return false;
    }
    // A linha sai (com o estoque dela de volta) e o produto entra de novo com o peso, tudo junto.
    TConsulta& I = FModulo.QryVendaItem;
    // The reference is read before the line is removed, since removal reopens the items.
    const QString Referencia = I.Campo(QStringLiteral("CODIGOBARRA")).AsString();
    bool Ok = false;
    {
        // RetirarLinhaAtual has no transaction of its own, and the one in InserirItem joins this
        // one. So the removal, its stock return and the reinsert are confirmed together, or all
        // rolled back if adding fails.
        TTransacaoPDV Transacao(FModulo.Conexao());
        if (RetirarLinhaAtual()) {
            FLeituraPeso = true;
            // The weight goes through the quantity field with a point decimal, which Numero
            // parses. FLeituraPeso stops AdicionarItem from asking for a manual weight again.
            EditQtde = QString::number(Peso, 'f', 3);
            // Clearing the remembered term makes LocalizarProduto search again if the reference
            // has no exact match.
            vPesquisa.clear();
            Ok = AdicionarItem(Referencia);
            FLeituraPeso = false;
        }
        if (Ok)
            Transacao.Commit();
    }
    // After a rollback, the lists the removal had reopened would show a deleted line, so items and
    // totals are reread.
    if (!Ok) {
        AbrirItensVenda();
        CalcularTotais();
    }
    Status(QString());
    return Ok;
}

bool TVendaPDV::PodeAlterarItens()
{
    if (FPagamentoIniciado) {
        Informar(QStringLiteral("Exclua todos pagamentos realizados antes de cancelar item.\r\n\r\n"
                                "Dica: pressione F5 para abrir tela de pagamentos."),
                 QStringLiteral("Pagamento já foi iniciado"));
        return false;
    }
    return true;
}

bool TVendaPDV::RetirarLinhaAtual()
{
    // Acts on the current item row, so the caller must position the cursor and hold the
    // transaction.
    TConsulta& I = FModulo.QryVendaItem;
    const int Item = I.Campo(QStringLiteral("ITEM")).AsInteger();
    const double Quantidade = I.Campo(QStringLiteral("QUANTIDADE")).AsDouble();
    // Stock is returned only for a positive quantity, matching InserirItem, which takes none for a
    // line of quantity 0.
    if (Quantidade > 0 &&
        !EstornarEstoqueItem(I.Campo(QStringLiteral("ID_PRODUTO")).AsInteger(),
                             QString::number(FCodigoVenda), Item, Quantidade,
                             I.Campo(QStringLiteral("VLR_UNIT")).AsDouble(), Operador())) {
        Informar(QStringLiteral("Erro ao estornar estoque do item cancelado."),
                 QStringLiteral("Cancelamento de Item"));
        return false;
    }
    CancelarItemVenda(FCodigoVenda, Item, I.Campo(QStringLiteral("DESCRICAO")).AsString(),
                      I.Campo(QStringLiteral("CODIGOBARRA")).AsString());
    return true;
}

bool TVendaPDV::ExcluirItem(int Item)
{
    // Item 0 is never a real line.
    if (!FVendaIniciada || !TemItens() || !PodeAlterarItens() || Item == 0)
        return false;
    TConsulta& I = FModulo.QryVendaItem;
    // Localizar moves the cursor to the line that RetirarLinhaAtual then removes.
    if (!I.Localizar(QStringLiteral("ITEM"), Item))
        return false;
    TTransacaoPDV Transacao(FModulo.Conexao());
    if (!RetirarLinhaAtual())
        return false;
    Transacao.Commit();
    return true;
}

bool TVendaPDV::RemoverItemCodigoBarras(const QString& CodigoBarra)
{
    if (!FVendaIniciada || !TemItens() || !PodeAlterarItens())
        return false;
    TConsulta& I = FModulo.QryVendaItem;
    // A blank barcode is refused instead of matching an arbitrary row.
    if (CodigoBarra.trimmed().isEmpty() ||
        !I.Localizar(QStringLiteral("CODIGOBARRA"), CodigoBarra.trimmed()))
        return false;
    TTransacaoPDV Transacao(FModulo.Conexao());
    if (!RetirarLinhaAtual())
        return false;
    Transacao.Commit();
    return true;
}

void TVendaPDV::CancelarItemVenda(int Venda, int Item, const QString& Descricao,
                                  const QString& CodigoBarra)
{
    // After the SQL routines, items and totals are reread and the cursor goes to the last row.
    SQLCancelarItemVenda(Venda, Item, CodigoBarra, Descricao);
    SQLUpdateNumItem(Venda);
    AbrirItensVenda();
    CalcularTotais();
    Status(QString());
    FModulo.QryVendaItem.Ultimo();
}

bool TVendaPDV::DescontoItem(double Percentual)
{
    if (!FVendaIniciada || !TemItens())
        return false;
    if (FPagamentoIniciado) {
        Informar(QStringLiteral("Pagamento já foi iniciado. Desconto não é mais pertido."));
        return false;
    }
    TConsulta& I = FModulo.QryVendaItem;
    // A line with no positive total takes no discount.
    if (I.Campo(QStringLiteral("VLR_TOTAL")).AsCurrency() <= Currency())
        return false; // sem total não há desconto
    const Currency P = ArredondarMeioPar(Percentual, 2);
    // The cursor's row index is saved and restored after the reread, if still in range, so the
    // discounted line stays selected.
    const int Linha = I.Linha();
    SQLUpdateDescontoItem(FCodigoVenda, I.Campo(QStringLiteral("ITEM")).AsInteger(),
                          I.Campo(QStringLiteral("CODIGOBARRA")).AsString(), P);
    AbrirItensVenda();
    CalcularTotais();
    if (Linha >= 0 && Linha < I.QuantidadeLinhas())
        I.IrPara(Linha);
    return true;
}

void TVendaPDV::InformarCPF(const QString& Documento)
{
    // A CPF can be given only during a sale.
    if (!FVendaIniciada)
        return;
    // FCPF keeps the typed document even when no client is found. The sale stores the ID and
    // document that GetCliente filled in.
    FCPF = Documento;
    mCliente.GetCliente(Documento);
    Status(QString());
    if (!mCliente.Documento.isEmpty())
        Status(QStringLiteral("[CPF foi informado pelo Cliente]"));
    if (!mCliente.Documento.isEmpty() && !mCliente.Nome.isEmpty())
        Status(QStringLiteral("CLIENTE: ") + mCliente.Nome);
    SQLUpdateVendaIDCliente(FCodigoVenda, mCliente.IDCliente, mCliente.Documento);
    ReabrirTabela();
}

void TVendaPDV::GravarVendedor(int Vendedor)
{
    if (FCodigoVenda <= 0)
        return;
    // A vendor of 0 or less clears the column to NULL.
    ExecutarPDV(FModulo.Conexao(),
                QStringLiteral("UPDATE VENDAS SET ID_VENDEDOR = :V WHERE CODIGO = :C"),
                {{"V", Vendedor > 0 ? QVariant(Vendedor) : QVariant()}, {"C", FCodigoVenda}});
    ReabrirTabela();
}

// ---------------------------------------------------------------- pedido de venda

bool TVendaPDV::ImportarItensPedido(int Pedido)
{
    // An order with no items stops before any sale is started or any pending sale is discarded.
    const QString Titulo = QStringLiteral("Importação de Pedido [%1]").arg(Pedido);
    TConsulta& L = FModulo.QryPedidoVendaItens;
    L.Fechar();
    L.Param(QStringLiteral("CODIGO"), Pedido);
    L.Abrir();
    if (L.Vazia()) {
        Informar(QStringLiteral("Não há itens no pedido de venda."), Titulo);
        return false;
    }
    // Starting for an order discards any pending sale without asking.
    IniciarVenda(true);
    if (!FVendaIniciada)
        return false;
    FItemID = 0;
    bool Ok = true;
    // Each line commits on its own, so lines inserted before a missing product or a failed insert
    // stay in the sale, followed by a reread.
    for (L.Primeiro(); !L.Eof(); L.Proximo()) {
        const QString Referencia = L.Campo(QStringLiteral("REFERENCIA")).AsString();
        TConsulta& P = FModulo.QryFBProduto;
        P.Fechar();
        P.Param(QStringLiteral("CBARRA"), Referencia);
        P.Abrir();
        if (P.Vazia()) {
            Informar(QStringLiteral("Produto \"") + Referencia +
                         QStringLiteral("\" informado não existe."),
                     Titulo);
            Ok = false;
            break;
        }
        // A linha tira o estoque como um item digitado, para o cancelamento devolver só o que saiu.
        if (!InserirItem(L.Campo(QStringLiteral("QUANTIDADE")).AsDouble(),
                         L.Campo(QStringLiteral("VALOR_UNIT")).AsCurrency(),
                         L.Campo(QStringLiteral("DESCONTO")).AsCurrency())) {
            Ok = false;
            break;
        }
    }
    FModulo.QryFBProduto.Fechar();
    AbrirItensVenda();
    CalcularTotais();
    return Ok;
}

void TVendaPDV::AplicarDadosPedido(int Pedido)
{
    // Needs both an order and an open sale.
    if (Pedido <= 0 || FCodigoVenda <= 0)
        return;
    struct TFim
    {
        TVendaPDV& V;
        // The sale is reread on every exit so the screen shows the fields copied from the order.
        ~TFim() { V.ReabrirTabela(); }
    } Fim{*this};
    TConsulta& Q = FModulo.QryPedidoVenda;
    Q.Fechar();
    Q.Param(QStringLiteral("CODIGO"), Pedido);
    Q.Abrir();
    QString Sql = QStringLiteral("UPDATE VENDAS SET ID_PEDIDO = :PEDIDO");
    const int Cliente = Q.Vazia() ? 0 : Q.Campo(QStringLiteral("CLIENTE")).AsInteger();
    const int Vendedor = Q.Vazia() ? 0 : Q.Campo(QStringLiteral("VENDEDOR")).AsInteger();
    const int Forma = Q.Vazia() ? 0 : Q.Campo(QStringLiteral("FORMA_PAGTO")).AsInteger();
    // Only positive order fields are copied. E.g. client 7, no vendor and form 3 set ID_PEDIDO,
    // ID_CLIENTE, CLIENTE_CPFCNPJ and ID_FORMAPAGTO. An order row that is not found sets only
    // ID_PEDIDO.
    if (Cliente > 0)
        Sql += QStringLiteral(", ID_CLIENTE = :CLIENTE, CLIENTE_CPFCNPJ = :CNPJ");
    if (Vendedor > 0)
        Sql += QStringLiteral(", ID_VENDEDOR = :VENDEDOR");
    if (Forma > 0)
        Sql += QStringLiteral(", ID_FORMAPAGTO = :FORMA");
    TConsulta U(FModulo.Conexao(), Sql + QStringLiteral(" WHERE CODIGO = :C"));
    U.Param(QStringLiteral("PEDIDO"), Pedido);
    if (Cliente > 0) {
        U.Param(QStringLiteral("CLIENTE"), Cliente);
        U.Param(QStringLiteral("CNPJ"), Q.Campo(QStringLiteral("CNPJ")).AsString());
    }
    if (Vendedor > 0)
        U.Param(QStringLiteral("VENDEDOR"), Vendedor);
    if (Forma > 0)
        U.Param(QStringLiteral("FORMA"), Forma);
    U.Param(QStringLiteral("C"), FCodigoVenda);
    U.Executar();
    Q.Fechar();
}

// ---------------------------------------------------------------- conclusão

TPagamentoPDV TVendaPDV::PagamentoAtual() const
{
    TPagamentoPDV P;
    TConsulta& V = FModulo.QryVenda;
    // Without an open sale all amounts stay at their defaults.
    if (!V.Ativa() || V.Vazia())
        return P;
    auto Valor = [&V](const char* Nome) { return Duas(V.Campo(QLatin1String(Nome)).AsCurrency()); };
    P.ValorProdutos = Valor("VALOR_PRODUTOS");
    P.ValorVenda = Valor("TOTAL_NF");
    P.Recebido = Valor("VALORRECEBIDO");
    P.Dinheiro = Valor("VALORDINHEIRO");
    P.Troco = Valor("TROCO");
    P.Debito = Valor("VALORCARTAODEBITO");
    P.Credito = Valor("VALORCARTAOCREDITO");
    P.ValDesconto = Valor("VLR_DESCONTO");
    P.PIX = Valor("VLR_PIX");
    // Instalments and cheques come from the receivable rows of the sale, not from VENDAS columns.
    P.Parcelas = SQLGetValorParcelas(FCodigoVenda, QStringLiteral("CREDITOLOJA"));
    P.Cheque = SQLGetValorParcelas(FCodigoVenda, QStringLiteral("CHEQUE"));
    P.NumeroNotaFiscal = V.Campo(QStringLiteral("NUMERO_NOTAFISCAL")).AsInteger();
    return P;
}

bool TVendaPDV::GravarPagamento(const TPagamentoPDV& Pagamento)
{
    const Currency Recebido = Duas(Pagamento.Recebido);
    const Currency Troco = Duas(Pagamento.Troco);
    TConsulta U(FModulo.Conexao(),
                QStringLiteral("UPDATE VENDAS SET VALORRECEBIDO = :RECEBIDO, VALORDINHEIRO = "
                               ":DINHEIRO, TROCO = :TROCO, VALORCARTAODEBITO = :DEBITO, "
                               "VALORCARTAOCREDITO = :CREDITO, VALORPRAZO = :PRAZO, VALORCHEQUE = "
                               ":CHEQUE, VLR_PIX = :PIX, TOTAL_NF = :TOTAL WHERE CODIGO = :C"));
    U.Param(QStringLiteral("RECEBIDO"), Recebido);
    // Cash is stored net of change, e.g. 50 given with 8.50 change stores 41.50.
    U.Param(QStringLiteral("DINHEIRO"), Duas(Pagamento.Dinheiro) - Troco);
    U.Param(QStringLiteral("TROCO"), Troco);
    U.Param(QStringLiteral("DEBITO"), Duas(Pagamento.Debito));
    U.Param(QStringLiteral("CREDITO"), Duas(Pagamento.Credito));
    U.Param(QStringLiteral("PRAZO"), Duas(Pagamento.Parcelas));
    U.Param(QStringLiteral("CHEQUE"), Duas(Pagamento.Cheque));
    U.Param(QStringLiteral("PIX"), Duas(Pagamento.PIX));
    // TOTAL_NF is written back rounded to two decimals, so the comparison below uses the same
    // value that is stored.
    const Currency Total = Duas(FModulo.QryVenda.Campo(QStringLiteral("TOTAL_NF")).AsCurrency());
    U.Param(QStringLiteral("TOTAL"), Total);
    U.Param(QStringLiteral("C"), FCodigoVenda);
    U.Executar();
    ReabrirTabela();
    // The amounts are already written when this check runs. E.g. total 95 and received 90 gives
    // false and the payment must be adjusted.
    if (Total > Recebido) {
        Informar(QStringLiteral("O valor total recebido (") + Dinheiro(Recebido) +
                     QStringLiteral(") é menor que o valor total da venda (") + Dinheiro(Total) +
                     QStringLiteral(").\r\nPor favor, ajuste o pagamento."),
                 QStringLiteral("Pendência no Pagamento"));
        return false;
    }
    return true;
}

bool TVendaPDV::ObterNumeroNFCe()
{
    const int Atual = FModulo.QryVenda.Campo(QStringLiteral("NUMERO_NOTAFISCAL")).AsInteger();
    // A number from an earlier attempt is reused, so a retried conclusion never takes a second
    // fiscal number for the same sale.
    if (Atual != 0) {
        mNumeroNFCe = Atual; // o número de uma tentativa anterior
        return true;
    }
    try {
        mNumeroNFCe = GerarNumeroNFCe(EmpresaAtual());
        ExecutarPDV(FModulo.Conexao(),
                    QStringLiteral("UPDATE VENDAS SET NUMERO_NOTAFISCAL = :N WHERE CODIGO = :C"),
                    {{"N", mNumeroNFCe}, {"C", FCodigoVenda}});
        ReabrirTabela();
        if (FUsuario && FUsuario->ID() > 0)
            FUsuario->LogUsuario(
                QStringLiteral("PDV"),
                QStringLiteral("Número NFCe %1 alocado para venda %2 na conclusão.")
                    .arg(mNumeroNFCe)
                    .arg(FCodigoVenda));
        return true;
    } catch (const std::exception& E) {
        Informar(QStringLiteral("Erro crítico ao obter numeração NFCe: \r\n") +
                     QString::fromUtf8(E.what()) +
                     QStringLiteral("\r\nA venda não pode ser concluída sem um número fiscal."),
                 QStringLiteral("Erro de Numeração Fiscal"));
        return false;
    }
}

bool TVendaPDV::ConcluirVenda()
{
    if (!FVendaIniciada)
        return false;
    // Reread first so the checks below use the stored totals.
    ReabrirTabela();
    TConsulta& V = FModulo.QryVenda;
    // A zero or negative total cannot be concluded.
    if (V.Vazia() || V.Campo(QStringLiteral("TOTAL_NF")).AsCurrency() <= Currency()) {
        Informar(QStringLiteral("Não há valor a receber na venda."),
                 QStringLiteral("Erro na Venda"));
        return false;
    }
    if (!VerificarPesoItem())
        return false;
    TPagamentoPDV Pagamento = PagamentoAtual();
    // The payment screen fills Pagamento. A confirmed screen with nothing received counts as
    // cancelled.
    FPagamentoIniciado = OnPagamento && OnPagamento(Pagamento);
    if (FPagamentoIniciado && Duas(Pagamento.Recebido) <= Currency()) {
        FPagamentoIniciado = false;
        Informar(QStringLiteral("Nenhum valor de pagamento foi informado na tela de recebimento."),
                 QStringLiteral("Venda não concluída."));
    }
    if (!FPagamentoIniciado) {
        // A cancelled payment clears every payment value and card or receivable row of the sale.
        LimparPagamentos();
        return false;
    }
    if (!GravarPagamento(Pagamento))
        return false;
    // Only fiscal sales take a number here; non-fiscal sales got theirs in IniciarVenda.
    if (FTipoVendaFiscal && !ObterNumeroNFCe())
        return false;

    if (OnExibirStatus)
        OnExibirStatus(QStringLiteral("Finalizando Venda"),
                       QStringLiteral("Processando venda. Por favor, aguarde..."), true);
    bool Ok = false;
    try {
        if (FTipoVendaFiscal) {
            TVendaFiscalInfo Info;
            Info.IDVenda = FCodigoVenda;
            // The number is read from the reopened sale row that ObterNumeroNFCe just updated.
            Info.NumeroNotaFiscal = V.Campo(QStringLiteral("NUMERO_NOTAFISCAL")).AsInteger();
            Info.TipoVendaFiscal = FTipoVendaFiscal;
            Info.NaturezaFiscal = FNaturezaFiscal;
            Info.IDCliente = V.Campo(QStringLiteral("ID_CLIENTE")).AsInteger();
            Info.CPFCNPJCliente = V.Campo(QStringLiteral("CLIENTE_CPFCNPJ")).AsString();
            Info.ValorTotalNF = V.Campo(QStringLiteral("TOTAL_NF")).AsDouble();
            Info.ValorTotalProdutos = V.Campo(QStringLiteral("VALOR_PRODUTOS")).AsDouble();
            Info.ValorTotalDesconto = V.Campo(QStringLiteral("VLR_DESCONTO")).AsDouble();
            if (!FNFCeService)
                throw std::runtime_error("Serviço de NFC-e não está disponível");
            Ok = FNFCeService->NFCeEnviar(Info);
        } else {
            // Without a coupon hook the sale counts as printed and is marked FATURADO.
            Ok = OnCupomNaoFiscal ? OnCupomNaoFiscal(FCodigoVenda) : true;
            if (Ok)
                ExecutarPDV(
                    FModulo.Conexao(),
                    QStringLiteral("UPDATE VENDAS SET STATUS = 'FATURADO', NFE_TRANSMITIDO = "
                                   "'NAO' WHERE CODIGO = :C"),
                    {{"C", FCodigoVenda}});
        }
    } catch (const std::exception& E) {
        if (OnExibirStatus)
            OnExibirStatus(QString(), QString(), false);
        // O serviço já avisou das falhas de envio; as outras vêm aqui.
        if (!FTipoVendaFiscal || !FNFCeService || !FNFCeService->FalhaInformada())
            Informar(QString::fromUtf8(E.what()), QStringLiteral("Venda Não Concluída"));
        // The sale is reread so the screen matches whatever the service or update stored before
        // failing.
        ReabrirTabela();
        return false;
    }
    if (OnExibirStatus)
        OnExibirStatus(QString(), QString(), false);
    if (!Ok) {
        Informar(QStringLiteral("[Venda Pendente] A transmissão do documento fiscal ou a impressão "
                                "do cupom falhou.\r\nA venda não foi concluída. Verifique a "
                                "conexão ou os logs de erro."),
                 QStringLiteral("Venda Não Concluída"));
        return false;
    }
    // Posting and closing happen only after the document succeeded.
    EtapasFinais();
    return true;
}

void TVendaPDV::EtapasFinais()
{
    try {
        // Errors past this point are logged and shown but do not undo the issued sale.
        ReabrirTabela();
        TConsulta& V = FModulo.QryVenda;
        {
            TRegistraPgtPDV Registro;
            Registro.SetNaturezaFiscal(FNaturezaFiscal);
            Registro.SetTipoVendaFiscal(FTipoVendaFiscal);
            Registro.SetUsuarioID(Operador());
            if (FParametros) {
                Registro.SetPlanoContaVistaDinheiro(FParametros->PlanoContas.VendaVistaDinheiro);
                Registro.SetPlanoContaCartaoDebito(FParametros->PlanoContas.VendaCartaoDebito);
                Registro.SetPlanoContaPIX(FParametros->PlanoContas.VendaPIX);
                Registro.SetIDBancoPIX(FParametros->Empresa.IDBancoPIX);
            }
            // Os lançamentos da venda numa só transação: todos ou nenhum.
            TTransacaoPDV Transacao(FModulo.Conexao());
            if (!Registro.RegistrarCaixa())
                Informar(QStringLiteral("Falha ao registrar movimentação de caixa. Verifique os "
                                        "logs."),
                         QStringLiteral("Erro de Registro"));
            if (!Registro.RegistrarPIX())
                Informar(QStringLiteral("Falha ao registrar pagamento via PIX. Verifique os logs."),
                         QStringLiteral("Erro de Registro"));
            Transacao.Commit();
        }
        if (mCliente.IDCliente > 0 && !mCliente.Documento.isEmpty())
            SQLUpdateVendaIDCliente(FCodigoVenda, mCliente.IDCliente, mCliente.Documento);
        // A mail failure is only logged, so it never stops the sale from closing.
        if (OnEnviarEmails) {
            try {
                OnEnviarEmails(FCodigoVenda);
            } catch (const std::exception& E) {
                if (FUsuario)
                    FUsuario->LogUsuario(QStringLiteral("EMAIL"),
                                         QStringLiteral("Erro ao enviar e-mail da NFC-e: ") +
                                             QString::fromUtf8(E.what()));
            }
        }
        // ID_PEDIDO must be read before EncerrarVenda closes the sale query.
        SQLUpdatePedidoStatus(V.Campo(QStringLiteral("ID_PEDIDO")).AsInteger(),
                              QStringLiteral("FATURADO"));
        EncerrarVenda();
        AbrirGaveta();
    } catch (const std::exception& E) {
        try {
            if (FUsuario)
                FUsuario->LogUsuario(QStringLiteral("PDV_FINAL_STEP"),
                                     QStringLiteral("Erro durante as etapas finais de conclusão "
                                                    "da venda: ") +
                                         QString::fromUtf8(E.what()));
        } catch (...) {
        }
        Informar(QStringLiteral("Ocorreu um erro nas etapas finais da venda.\r Verifique os logs "
                                "para detalhes."),
                 QStringLiteral("Erro Crítico"));
    }
}

void TVendaPDV::NFCePreparaImpressora()
{
    // Uses the module's printer, the same one AbrirGaveta drives.
    TNFCeService::PrepararImpressora(FModulo, FModulo.DIDuPosPrinter1);
}

void TVendaPDV::AbrirGaveta()
{
    // Only fiscal terminals open the drawer, and only when ABRIRGAVETA is not "NAO".
    if (!FTipoVendaFiscal ||
        FModulo.CampoTerminal(QStringLiteral("ABRIRGAVETA")).toString() == QLatin1String("NAO"))
        return;
    TDIDuPosPrinter& Impressora = FModulo.DIDuPosPrinter1;
    // The printer is deactivated on every exit with errors ignored. An exception from activating
    // or opening still reaches the catch in EtapasFinais.
    struct TFim
    {
        TDIDuPosPrinter& I;
        ~TFim()
        {
            try {
                I.Desativar();
            } catch (...) {
            }
        }
    } Fim{Impressora};
    Impressora.Ativar();
    Impressora.AbrirGaveta(1);
}
