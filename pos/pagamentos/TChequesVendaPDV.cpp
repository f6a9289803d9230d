// Os cheques que pagam a venda do balcão: títulos em FIN_CTARECEBER (espécie CHEQUE).
#include "pos/pagamentos/TChequesVendaPDV.h"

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

#include <QDate>

namespace {

// The title of every message this dialog sends through Informar.
const QString TituloCheque = QStringLiteral("Recebimento de Cheque");

// A row in either state has changes not yet written. Callers use this to avoid reopening the query
// or cancelling the wrong row.
bool EmEdicao(const TConsulta& Q)
{
    return Q.Estado() == TEstadoConsulta::Editando || Q.Estado() == TEstadoConsulta::Inserindo;
}

} // namespace

// Two queries are set up. QryCtaReceberCheque is the editable grid: the venda's cheque titles that
// are not quitados, in CODIGO order. QryCtaReceberChequeSomar counts and sums the venda's cheque
// titles for one CLIENTE, with no QUITADO filter. Its IS NOT DISTINCT FROM makes a null CLIENTE
// parameter match rows whose CLIENTE is null.
TChequesVendaPDV::TChequesVendaPDV(TModuloPDV& Modulo)
    : QryCtaReceberCheque(Modulo.Conexao(),
                          QStringLiteral("SELECT * FROM FIN_CTARECEBER WHERE EMPRESA = :EMPRESA "
                                         "AND IDVENDA = :IDVENDA AND ESPECIE = 'CHEQUE' AND "
                                         "COALESCE(QUITADO, 'NAO') <> 'SIM' ORDER BY CODIGO")),
      QryCtaReceberChequeSomar(
          Modulo.Conexao(),
          QStringLiteral("SELECT COUNT(*) AS REGISTROS, COALESCE(SUM(VALOR), 0) AS VALORTOTAL "
                         "FROM FIN_CTARECEBER WHERE EMPRESA = :EMPRESA AND CLIENTE IS NOT "
                         "DISTINCT FROM CAST(:CLIENTE AS INTEGER) AND ESPECIE = 'CHEQUE' AND "
                         "IDVENDA = :IDVENDA")),
      FModulo(Modulo)
{
    // With the update table and generated CODIGO set, Gravar and Excluir on the grid write
    // straight to FIN_CTARECEBER.
    QryCtaReceberCheque.DefinirTabelaAtualizacao(QStringLiteral("FIN_CTARECEBER"));
    QryCtaReceberCheque.DefinirAutoIncremento(QStringLiteral("CODIGO"));
    QryCtaReceberCheque.DefinirCampo(QStringLiteral("VALOR"))
        .DefinirFormatoExibicao(QStringLiteral("#,##0.00"));
}

TChequesVendaPDV::~TChequesVendaPDV() = default;

void TChequesVendaPDV::Informar(const QString& Mensagem, const QString& Titulo) const
{
    if (OnInformar)
        OnInformar(Mensagem, Titulo);
}

void TChequesVendaPDV::PrepararExibicao()
{
    // FIDVenda must already be set, because both queries filter by it. mIDCliente is read before
    // the totals, and AtualizarClienteCheque writes it back to the venda afterwards.
    mIDCliente = InteiroVenda(FModulo.QryVenda, "ID_CLIENTE");
    QryCtaReceberCheque.Fechar();
    QryCtaReceberCheque.Param(QStringLiteral("EMPRESA"), EmpresaAtual());
    QryCtaReceberCheque.Param(QStringLiteral("IDVENDA"), FIDVenda);
    QryCtaReceberCheque.Abrir();
    AtualizarTotaisCheques();
    // O que já estava contado no pagamento volta a caber junto com o que falta receber.
    FChequesAnteriores = FValorCheques;
    AtualizarClienteCheque();
}

QString TChequesVendaPDV::AtualizarTotaisCheques()
{
    TConsulta& S = QryCtaReceberChequeSomar;
    S.Fechar();
    S.Param(QStringLiteral("EMPRESA"), EmpresaAtual());
    // The sum is tied to the venda's current cliente. Changing the cliente therefore changes which
    // titles count, which is why DefinirCliente ends by summing again.
    S.Param(QStringLiteral("CLIENTE"), ChaveOuNulo(Cliente()));
    S.Param(QStringLiteral("IDVENDA"), FIDVenda);
    S.Abrir();
    // FValorCheques is the figure that Gravar compares with the limit.
    FValorCheques = S.Campo(QStringLiteral("VALORTOTAL")).AsCurrency();
    FTextoTotais = QStringLiteral("Cheques: ") +
                   QString::number(S.Campo(QStringLiteral("REGISTROS")).AsInteger()) +
                   QStringLiteral(" | Valor Total: R$ ") + FormatarValor(FValorCheques, 2);
    S.Fechar();
    // FTextoTotais is set before the callback runs, so the callback can read TextoTotais.
    if (OnTotais)
        OnTotais();
    return FTextoTotais;
}

void TChequesVendaPDV::AtualizarClienteCheque()
{
    // Puts the cliente read in PrepararExibicao back into the venda and saves it.
    DefinirChaveVenda(FModulo.QryVenda, "ID_CLIENTE", mIDCliente);
    GravarVendaEditada(FModulo.QryVenda);
}

int TChequesVendaPDV::Cliente() const
{
    return InteiroVenda(FModulo.QryVenda, "ID_CLIENTE");
}

void TChequesVendaPDV::DefinirCliente(int Cliente)
{
    // The venda is saved first. The row being edited gets the cliente in memory, because the
    // UPDATE cannot reach an unsaved row. The UPDATE then moves every open cheque of the venda to
    // the new cliente.
    DefinirChaveVenda(FModulo.QryVenda, "ID_CLIENTE", Cliente);
    GravarVendaEditada(FModulo.QryVenda);
    // Os cheques da venda são do cliente dela: a soma, a NFC-e e os títulos contam os mesmos.
    if (EmEdicao(QryCtaReceberCheque))
        QryCtaReceberCheque.Campo(QStringLiteral("CLIENTE")).Definir(ChaveOuNulo(Cliente));
    ExecutarPDV(
        FModulo.Conexao(),
        QStringLiteral("UPDATE FIN_CTARECEBER SET CLIENTE = :CLIENTE WHERE EMPRESA = "
                       ":EMPRESA AND IDVENDA = :IDVENDA AND ESPECIE = 'CHEQUE' AND "
                       "COALESCE(QUITADO, 'NAO') <> 'SIM'"),
        {{"CLIENTE", ChaveOuNulo(Cliente)}, {"EMPRESA", EmpresaAtual()}, {"IDVENDA", FIDVenda}});
    // When no row is being edited, the grid is reopened to show the new CLIENTE and returns to the
    // same row position. While a row is being edited, the reopen is skipped so the pending row is
    // kept.
    const int Linha = QryCtaReceberCheque.Linha();
    if (!EmEdicao(QryCtaReceberCheque)) {
        QryCtaReceberCheque.Reabrir();
        QryCtaReceberCheque.IrPara(Linha);
    }
    AtualizarTotaisCheques();
}

QString TChequesVendaPDV::NomeCliente() const
{
    // A non-positive cliente, or a code with no CAD_CLIENTES row, gives the placeholder text.
    if (Cliente() > 0) {
        TConsulta Q(FModulo.Conexao(),
                    QStringLiteral("SELECT NOME FROM CAD_CLIENTES WHERE CODIGO = :CODIGO"));
        Q.Param(QStringLiteral("CODIGO"), Cliente());
        Q.Abrir();
        if (!Q.Vazia())
            return Q.Campo(0).AsString();
    }
    return QStringLiteral("  <informar cliente>");
}

void TChequesVendaPDV::NovoCheque()
{
    TConsulta& Q = QryCtaReceberCheque;
    // Only the fixed fields are filled. VALOR stays null until the operator types it, so
    // GravarCheque can drop a row left blank. NOTAFISCAL and IDVENDA hold FIDVenda, while
    // HISTORICO uses the venda's CODIGO.
    Q.Inserir();
    const int Codigo = InteiroVenda(FModulo.QryVenda, "CODIGO");
    Q.Campo(QStringLiteral("EMPRESA")).Definir(EmpresaAtual());
    Q.Campo(QStringLiteral("DATA")).Definir(QDate::currentDate());
    Q.Campo(QStringLiteral("ESPECIE")).Definir(QStringLiteral("CHEQUE"));
    Q.Campo(QStringLiteral("TIPO")).Definir(QStringLiteral("RECEBER"));
    Q.Campo(QStringLiteral("QUITADO")).Definir(QStringLiteral("NAO"));
    Q.Campo(QStringLiteral("NOTAFISCAL")).Definir(QString::number(FIDVenda));
    Q.Campo(QStringLiteral("IDVENDA")).Definir(FIDVenda);
    Q.Campo(QStringLiteral("IDOPERADOR")).Definir(ChaveOuNulo(FUsuario ? FUsuario->ID() : 0));
    Q.Campo(QStringLiteral("HISTORICO")).Definir(HistoricoPagamentoVenda(Codigo));
}

void TChequesVendaPDV::GravarCheque()
{
    TConsulta& Q = QryCtaReceberCheque;
    if (!EmEdicao(Q))
        return;
    // A new row with a null VALOR is discarded instead of saved.
    if (Q.Estado() == TEstadoConsulta::Inserindo && Q.Campo(QStringLiteral("VALOR")).IsNull()) {
        Q.Cancelar(); // a linha nova que ficou em branco
        return;
    }
    // The cliente is set again at save time, so the row always carries the venda's current
    // cliente.
    Q.Campo(QStringLiteral("CLIENTE")).Definir(ChaveOuNulo(Cliente()));
    // VALOR_SALDO is copied from VALOR only when an existing row is edited. A new row is saved
    // without it being set here.
    if (Q.Estado() == TEstadoConsulta::Editando)
        Q.Campo(QStringLiteral("VALOR_SALDO"))
            .Definir(Q.Campo(QStringLiteral("VALOR")).AsCurrency());
    Q.Gravar();
    AtualizarTotaisCheques();
}

void TChequesVendaPDV::ExcluirCheque()
{
    TConsulta& Q = QryCtaReceberCheque;
    if (Q.Estado() == TEstadoConsulta::Inserindo) {
        Q.Cancelar();
    } else if (Q.Ativa() && !Q.Vazia()) {
        if (Q.Estado() == TEstadoConsulta::Editando)
            Q.Cancelar();
        Q.Excluir();
    }
    AtualizarTotaisCheques();
}

bool TChequesVendaPDV::Gravar()
{
    // Any pending row is saved first so it is counted. Then the dialog needs at least one open
    // cheque row.
    GravarCheque();
    if (!QryCtaReceberCheque.Ativa() || QryCtaReceberCheque.Vazia()) {
        Informar(QStringLiteral("Não há cheques geradas."), TituloCheque);
        return false;
    }
    // The limit is what is still owed plus the cheques already counted when the dialog opened.
    // Example: 50 to receive and 30 already in cheques allow up to 80.
    if (FValorCheques > FValorReceber + FChequesAnteriores) {
        Informar(QStringLiteral("Valor total dos Cheque a maio, corrija."), TituloCheque);
        return false;
    }
    TConsulta& Venda = FModulo.QryVenda;
    // The venda is saved, and its cliente and the trimmed CPF_CNPJ of that cliente are written by
    // the venda's CODIGO.
    GravarVendaEditada(Venda);
    SQLUpdateVendaIDCliente(InteiroVenda(Venda, "CODIGO"), Cliente(),
                            GetClienteCampo(Cliente(), QStringLiteral("CPF_CNPJ")).trimmed());
    return true;
}

void TChequesVendaPDV::Fechar()
{
    // Both queries are closed when the dialog closes.
    QryCtaReceberCheque.Fechar();
    QryCtaReceberChequeSomar.Fechar();
}
