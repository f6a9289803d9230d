// O crediário da venda do balcão: parcelas a receber em FIN_CTARECEBER (espécie CREDITOLOJA).
#include "pos/pagamentos/TParcelasCrediarioPDV.h"

#include "core/ObjetosGlobais.h"
#include "core/RotinasSQL.h"
#include "core/RotinasSQLFinanceiro.h"
#include "core/TSistema.h"
#include "core/TUsuario.h"
#include "platform/db/TCampo.h"
#include "platform/util/Formatos.h"
#include "pos/RotinasAuxiliares.h"
#include "pos/RotinasPDV.h"
#include "pos/TModuloPDV.h"
#include "pos/TTransacaoPDV.h"
#include "pos/pagamentos/CalculoParcelas.h"

#include <QDateTime>

namespace {

// Title for the messages about form, client, prazos, refusals and confirmation; the other messages
// go out with an empty title.
const QString TituloReceber = QStringLiteral("Contas a Receber");

// Runs the one-parameter lookup and returns its first column. A code of zero or less skips the
// query and, like a code with no row, gives Vazio, so the dialog shows a placeholder instead of a
// blank.
QString Nome(TConexao& Conexao, const QString& Sql, int Codigo, const QString& Vazio)
{
    if (Codigo > 0) {
        TConsulta Q(Conexao, Sql);
        Q.Param(QStringLiteral("CODIGO"), Codigo);
        Q.Abrir();
        if (!Q.Vazia())
            return Q.Campo(0).AsString();
    }
    return Vazio;
}

} // namespace

// QryCtaReceber shows only the CREDITOLOJA titles of this sale and company, so cheques of the same
// sale stay out of the grid and its sums. db_FormaPagto yields one row per prazo day of the chosen
// form, and no row for a form of another payment type.
TParcelasCrediarioPDV::TParcelasCrediarioPDV(TModuloPDV& Modulo)
    : QryCtaReceber(Modulo.Conexao(),
                    QStringLiteral("SELECT * FROM FIN_CTARECEBER WHERE EMPRESA = :EMPRESA AND "
                                   "IDVENDA = :IDVENDA AND ESPECIE = 'CREDITOLOJA' ORDER BY "
                                   "PARCELA, CODIGO")),
      db_FormaPagto(Modulo.Conexao(),
                    QStringLiteral("SELECT F.CODIGO, F.NOME, F.TIPO_PAGAMENTO, F.ACRESCIMO, "
                                   "F.DESCONTO, F.PARCELAMINIMA, F.VENCIMENTO_DIA, D.DIAS FROM "
                                   "CAD_FORMAPAGTO F JOIN CAD_FORMAPAGTODIAS D ON D.CODIGO = "
                                   "F.CODIGO WHERE F.CODIGO = :FORMAPAGTO AND F.TIPO_PAGAMENTO IN "
                                   "('FPCREDITOLOJA', 'FBOLETO') ORDER BY F.CODIGO, D.DIAS")),
      FModulo(Modulo)
{
    // Edits made in the grid are written back to FIN_CTARECEBER, with CODIGO filled by the
    // database.
    QryCtaReceber.DefinirTabelaAtualizacao(QStringLiteral("FIN_CTARECEBER"));
    QryCtaReceber.DefinirAutoIncremento(QStringLiteral("CODIGO"));
    QryCtaReceber.DefinirDepoisAbrir([](TConsulta& Q) { FormatarCamposDataSet(&Q); });
}

TParcelasCrediarioPDV::~TParcelasCrediarioPDV() = default;

// Without an OnInformar handler the message is dropped, and the caller still returns as if it had
// been shown.
void TParcelasCrediarioPDV::Informar(const QString& Mensagem, const QString& Titulo) const
{
    if (OnInformar)
        OnInformar(Mensagem, Titulo);
}

// Closing first lets the new parameters take effect. FIDVenda must be set before the first call,
// or the grid opens on sale 0.
void TParcelasCrediarioPDV::ReabrirParcelas()
{
    QryCtaReceber.Fechar();
    QryCtaReceber.Param(QStringLiteral("EMPRESA"), EmpresaAtual());
    QryCtaReceber.Param(QStringLiteral("IDVENDA"), FIDVenda);
    QryCtaReceber.Abrir();
}

void TParcelasCrediarioPDV::PrepararExibicao()
{
    TConsulta& Venda = FModulo.QryVenda;
    // The IDs are read here and written back by AtualizarClienteFormaPagto, which turns a zero key
    // into null on the sale row.
    mIDCliente = InteiroVenda(Venda, "ID_CLIENTE");
    mIDFPagto = InteiroVenda(Venda, "ID_FORMAPAGTO");
    ReabrirParcelas();
    db_FormaPagto.Fechar();
    db_FormaPagto.Param(QStringLiteral("FORMAPAGTO"), mIDFPagto);
    db_FormaPagto.Abrir();
    AtualizarClienteFormaPagto();
}

QString TParcelasCrediarioPDV::Titulo() const
{
    return QStringLiteral("Gerar Parcelas (R$ ") + FormatarValor(FValorReceber, 2) +
           QLatin1Char(')');
}

void TParcelasCrediarioPDV::AtualizarClienteFormaPagto()
{
    AtualizarClienteFormaPagtoVenda(FModulo.QryVenda, mIDCliente, mIDFPagto);
}

// Writes and saves at once, so Cliente() and the name lookups see the change immediately; zero or
// less is stored as null.
void TParcelasCrediarioPDV::DefinirCliente(int Cliente)
{
    DefinirChaveVenda(FModulo.QryVenda, "ID_CLIENTE", Cliente);
    GravarVendaEditada(FModulo.QryVenda);
}

void TParcelasCrediarioPDV::DefinirFormaPagto(int FormaPagto)
{
    DefinirChaveVenda(FModulo.QryVenda, "ID_FORMAPAGTO", FormaPagto);
    GravarVendaEditada(FModulo.QryVenda);
}

// Reads the sale row each time rather than mIDCliente, so it follows later DefinirCliente calls.
int TParcelasCrediarioPDV::Cliente() const
{
    return InteiroVenda(FModulo.QryVenda, "ID_CLIENTE");
}

int TParcelasCrediarioPDV::FormaPagto() const
{
    return InteiroVenda(FModulo.QryVenda, "ID_FORMAPAGTO");
}

QString TParcelasCrediarioPDV::NomeCliente() const
{
    return Nome(FModulo.Conexao(),
                QStringLiteral("SELECT NOME FROM CAD_CLIENTES WHERE CODIGO = :CODIGO"), Cliente(),
                QStringLiteral("<informar cliente>"));
}

QString TParcelasCrediarioPDV::NomeFormaPagto() const
{
    return Nome(FModulo.Conexao(),
                QStringLiteral("SELECT NOME FROM CAD_FORMAPAGTO WHERE CODIGO = :CODIGO AND "
                               "TIPO_PAGAMENTO IN ('FPCREDITOLOJA', 'FBOLETO')"),
                FormaPagto(), QStringLiteral("<informar pagamento>"));
}

// Reopens the form with the sale's current form, which may differ from the one read in
// PrepararExibicao. The checks run in the order form, balance, existing parcels, client, and each
// stops with a message before anything is written.
void TParcelasCrediarioPDV::GerarParcelasVenda()
{
    db_FormaPagto.Fechar();
    db_FormaPagto.Param(QStringLiteral("FORMAPAGTO"), FormaPagto());
    db_FormaPagto.Abrir();
    if (db_FormaPagto.Vazia()) {
        Informar(QStringLiteral("É necessário informar a forma de pagamento"), TituloReceber);
        return;
    }
    // A negative balance is clamped to zero, so both zero and negative balances end in the
    // no-balance message.
    tt_nota = FValorReceber < Currency() ? Currency() : FValorReceber;
    if (tt_nota <= Currency()) {
        Informar(QStringLiteral("Não há saldo disponivel para gerar faturas."));
        return;
    }
    ReabrirParcelas();
    // Any existing CREDITOLOJA title blocks generation, so F11 must remove the current set before
    // a new one can be made.
    if (!QryCtaReceber.Vazia()) {
        Informar(QStringLiteral("Fatura já existe"));
        return;
    }
    if (Cliente() <= 0) {
        Informar(QStringLiteral("É necessário informar um cliente"), TituloReceber);
        return;
    }
    // The guard reopens the grid on every exit, including when GerarParcelas throws. The explicit
    // reopen below is still needed so that SomarParcelas reads the newly inserted rows.
    struct TReabrir
    {
        TParcelasCrediarioPDV& P;
        ~TReabrir() { P.ReabrirParcelas(); }
    } Reabrir{*this};
    GerarParcelas();
    ReabrirParcelas();
    SomarParcelas();
}

void TParcelasCrediarioPDV::GerarParcelas()
{
    // A pending grid edit is saved first so it is not lost when the grid is reopened.
    GravarParcela();
    const TFormaParcelamento Forma = TFormaParcelamento::Ler(db_FormaPagto);
    // There is one db_FormaPagto row per prazo day, so a form with days 30, 60 and 90 gives
    // qt_parc 3.
    qt_parc = int(Forma.Dias.size());
    if (qt_parc < 1) {
        Informar(MensagemSemPrazos(), TituloReceber);
        return;
    }
    nvAcrescimo = Forma.Acrescimo;
    nvDesconto = Forma.Desconto;
    xx_prazos = Currency();
    TConsulta& Venda = FModulo.QryVenda;
    // tt_nota, vlr_parc and vlr_cent take the computed figures even when the calculation refuses,
    // so they can change while nothing is inserted.
    const TParcelamento R = CalcularParcelas(tt_nota, Forma, EmissaoVenda(Venda));
    tt_nota = R.Total;
    vlr_parc = R.ValorParcela;
    vlr_cent = R.Centavos;
    if (!R.Recusa.isEmpty()) {
        Informar(R.Recusa, TituloReceber);
        return;
    }
    const int Codigo = InteiroVenda(Venda, "CODIGO");
    // One timestamp is used for all rows, so every parcel of a run has the same creation and
    // update time.
    const QDateTime Agora = QDateTime::currentDateTime();
    // Todas as parcelas ou nenhuma; uma parcela nova nunca nasce quitada.
    TTransacaoPDV Transacao(FModulo.Conexao());
    TConsulta Inserir(
        FModulo.Conexao(),
        QStringLiteral(
            "INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, IDOPERADOR, NOTAFISCAL, VALOR, "
            "PARCELA, VENCIMENTO, DATA_CRIACAO, DATA_ATUALIZACAO, QUITADO, TIPO, ESPECIE, "
            "DOCUMENTO, FORMA_PAGTO, VENDEDOR, CLIENTE, DATA, HISTORICO) VALUES (:EMPRESA, "
            ":IDVENDA, :IDOPERADOR, :NOTAFISCAL, :VALOR, :PARCELA, :VENCIMENTO, :CRIACAO, "
            ":ATUALIZACAO, 'NAO', 'RECEBER', 'CREDITOLOJA', :DOCUMENTO, :FORMA_PAGTO, :VENDEDOR, "
            ":CLIENTE, :DATA, :HISTORICO)"));
    for (const TParcelaCalculada& P : R.Parcelas) {
        Inserir.Param(QStringLiteral("EMPRESA"), EmpresaAtual());
        Inserir.Param(QStringLiteral("IDVENDA"), FIDVenda);
        // With no logged-in user the operator column is null.
        Inserir.Param(QStringLiteral("IDOPERADOR"), ChaveOuNulo(FUsuario ? FUsuario->ID() : 0));
        // NOTAFISCAL holds FIDVenda as text, while DOCUMENTO uses the CODIGO read from the sale
        // row.
        Inserir.Param(QStringLiteral("NOTAFISCAL"), QString::number(FIDVenda));
        Inserir.Param(QStringLiteral("VALOR"), P.Valor);
        Inserir.Param(QStringLiteral("PARCELA"), P.Numero);
        Inserir.Param(QStringLiteral("VENCIMENTO"), P.Vencimento);
        Inserir.Param(QStringLiteral("CRIACAO"), Agora);
        Inserir.Param(QStringLiteral("ATUALIZACAO"), Agora);
        // For sale code 57, parcel 2, the document is "57/002".
        Inserir.Param(QStringLiteral("DOCUMENTO"), DocumentoParcelaVenda(Codigo, P.Numero));
        Inserir.Param(QStringLiteral("FORMA_PAGTO"), ChaveOuNulo(FormaPagto()));
        Inserir.Param(QStringLiteral("VENDEDOR"), ChaveOuNulo(InteiroVenda(Venda, "ID_VENDEDOR")));
        Inserir.Param(QStringLiteral("CLIENTE"), ChaveOuNulo(Cliente()));
        Inserir.Param(QStringLiteral("DATA"), EmissaoVenda(Venda));
        Inserir.Param(QStringLiteral("HISTORICO"), HistoricoPagamentoVenda(Codigo));
        Inserir.Executar();
    }
    Transacao.Commit();
}

// Sums the rows loaded in the grid, not the table. FGerouParcelas becomes true only for a positive
// total, and that flag is what stops Sair.
void TParcelasCrediarioPDV::SomarParcelas()
{
    FValorParcelas = SomarColuna(QryCtaReceber, QStringLiteral("VALOR"));
    FGerouParcelas = FValorParcelas > Currency();
}

void TParcelasCrediarioPDV::GravarParcela()
{
    // Only an existing row in edit is saved; a row being inserted is left as it is.
    if (QryCtaReceber.Estado() != TEstadoConsulta::Editando)
        return;
    // O título em aberto tem o saldo igual ao valor (o gatilho só o preenche na inclusão).
    if (QryCtaReceber.Campo(QStringLiteral("QUITADO")).AsString() != QLatin1String("SIM"))
        QryCtaReceber.Campo(QStringLiteral("VALOR_SALDO"))
            .Definir(QryCtaReceber.Campo(QStringLiteral("VALOR")).AsCurrency());
    QryCtaReceber.Gravar();
}

// When the client has a CPF/CNPJ, the sale is saved and its client and document are updated by
// SQL. The sale is saved again in every case, which does nothing if it is no longer in edit. The
// result comes from ConfirmarParcelas, so the sale is stored even when there are no parcels and
// the dialog stays open.
bool TParcelasCrediarioPDV::Gravar()
{
    TConsulta& Venda = FModulo.QryVenda;
    const int Codigo = InteiroVenda(Venda, "CODIGO");
    const QString Documento = GetClienteCampo(Cliente(), QStringLiteral("CPF_CNPJ")).trimmed();
    if (!Documento.isEmpty()) {
        GravarVendaEditada(Venda);
        SQLUpdateVendaIDCliente(Codigo, Cliente(), Documento);
    }
    GravarVendaEditada(Venda);
    return ConfirmarParcelas();
}

bool TParcelasCrediarioPDV::ConfirmarParcelas()
{
    // Saves a pending edit before checking, so a grid change made just before F5 is kept.
    GravarParcela();
    if (QryCtaReceber.Ativa() && !QryCtaReceber.Vazia())
        return true;
    Informar(QStringLiteral("Não há parcelas geradas."), TituloReceber);
    return false;
}

bool TParcelasCrediarioPDV::Sair()
{
    // Once positive parcels exist, the operator must confirm with F5 or delete with F11; Esc alone
    // is refused.
    if (FGerouParcelas) {
        Informar(QStringLiteral("Clique em Gravar e Sair (F5)."), TituloReceber);
        return false;
    }
    return true;
}

bool TParcelasCrediarioPDV::ExcluirParcelas()
{
    if (!QryCtaReceber.Ativa() || QryCtaReceber.Vazia()) {
        Informar(QStringLiteral("não há dados para excluir"));
        return false;
    }
    // Without an OnPerguntar handler, the deletion is treated as declined.
    if (!OnPerguntar || !OnPerguntar(QStringLiteral("Conta a Receber"), QString(),
                                     QStringLiteral("Excluir faturas?"), QStringLiteral("PERGUNTA"),
                                     QStringLiteral("EXCLUIR")))
        return false;
    // The grid is closed before the delete. The guard reopens it on every path out, including when
    // the delete throws, so afterwards the grid shows the set left in the table.
    QryCtaReceber.Fechar();
    struct TReabrir
    {
        TParcelasCrediarioPDV& P;
        ~TReabrir() { P.ReabrirParcelas(); }
    } Reabrir{*this};
    // Só o crediário: os cheques da mesma venda ficam.
    ExecutarPDV(FModulo.Conexao(),
                QStringLiteral("DELETE FROM FIN_CTARECEBER WHERE EMPRESA = :EMPRESA AND IDVENDA "
                               "= :IDVENDA AND ESPECIE = 'CREDITOLOJA'"),
                {{"EMPRESA", EmpresaAtual()}, {"IDVENDA", FIDVenda}});
    // Cleared so that Sair lets the dialog close after the deletion.
    FGerouParcelas = false;
    return true;
}

void TParcelasCrediarioPDV::Fechar()
{
    // Summing before closing leaves FValorParcelas and FGerouParcelas with the final grid totals;
    // a grid that is already closed keeps the previous values.
    if (QryCtaReceber.Ativa())
        SomarParcelas();
    QryCtaReceber.Fechar();
    db_FormaPagto.Fechar();
}
