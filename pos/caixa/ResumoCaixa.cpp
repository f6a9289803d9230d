// O resumo financeiro do caixa (F7 da tela de venda): vendas, ICMS, sangrias, reforços e gaveta.
#include "pos/caixa/ResumoCaixa.h"

#include "core/ObjetosGlobais.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "platform/util/Currency.h"
#include "platform/util/Formatos.h"
#include "pos/RotinasAuxiliares.h"

namespace {

/// Totais das NFC-e numa operação ("SAIDA" só das concluídas, ou "CANCELADO").
struct TTotaisVendas
{
    // Each field receives one sum from the query, and the brace list in LerVendas fills the fields
    // by position, so this order must stay matched with it (Troco comes last).
    Currency Total, Desconto, Dinheiro, Credito, Debito, Recebido, Troco;
};

// Usuario or Caixa of zero or less drops that filter, so the totals then cover every user or every
// register. Each optional parameter is bound under the same condition that appended its clause, so
// a named parameter is never left unbound.
TTotaisVendas LerVendas(const QString& Operacao, int Usuario, int Caixa)
{
    QString Sql = QStringLiteral(
        "SELECT COUNT(VENDAS.CODIGO) AS QTDEVENDA, COALESCE(SUM(VENDAS.TROCO),0) AS VVALORTROCO, "
        "COALESCE(SUM(VENDAS.TOTAL_NF),0) AS VVALORTOTAL, COALESCE(SUM(VENDAS.VLR_DESCONTO),0) "
        "AS VVALORDESCONTO, COALESCE(SUM(VENDAS.VALORDINHEIRO),0) AS VVALORDINHEIRO, "
        "COALESCE(SUM(VENDAS.VALORCARTAOCREDITO),0) AS VVALORCARTAOCREDITO, "
        "COALESCE(SUM(VENDAS.VALORCARTAODEBITO),0) AS VVALORCARTAODEBITO, "
        "COALESCE(SUM(VENDAS.VALORRECEBIDO),0) AS VVALORRECEBIDO FROM VENDAS WHERE "
        "VENDAS.OPERACAO = :VSTATUS AND VENDAS.CUPOM = :CUPOM AND VENDAS.TIPO_NF = :TIPO_NF");
    // Only SAIDA is limited to transmitted or contingency notes; CANCELADO takes every row with
    // that operation, whatever its status.
    if (Operacao == QLatin1String("SAIDA"))
        Sql += QStringLiteral(" AND VENDAS.STATUS IN ('TRANSMITIDO', 'CONTIGENCIA')");
    if (Usuario > 0)
        Sql += QStringLiteral(" AND VENDAS.ID_USUARIO = :USUARIO");
    if (Caixa > 0)
        Sql += QStringLiteral(" AND VENDAS.ID_CAIXA = :CAIXA");
    TConsulta Consulta(*FConexao, Sql);
    Consulta.Param("VSTATUS", Operacao);
    Consulta.Param("CUPOM", QStringLiteral("SIM"));
    Consulta.Param("TIPO_NF", QStringLiteral("NFCE"));
    if (Usuario > 0)
        Consulta.Param("USUARIO", Usuario);
    if (Caixa > 0)
        Consulta.Param("CAIXA", Caixa);
    Consulta.Abrir();
    // QTDEVENDA is selected but not read here. COALESCE makes each sum zero when no row matches,
    // instead of null.
    return {Consulta.Campo("VVALORTOTAL").AsCurrency(),
            Consulta.Campo("VVALORDESCONTO").AsCurrency(),
            Consulta.Campo("VVALORDINHEIRO").AsCurrency(),
            Consulta.Campo("VVALORCARTAOCREDITO").AsCurrency(),
            Consulta.Campo("VVALORCARTAODEBITO").AsCurrency(),
            Consulta.Campo("VVALORRECEBIDO").AsCurrency(),
            Consulta.Campo("VVALORTROCO").AsCurrency()};
}

/// Quantidade e soma dos movimentos do caixa de um tipo ("REFOCO": créditos menos débitos;
/// "SANGRIA": débitos).
std::pair<int, Currency> LerMovimentos(const QString& Tipo, int Usuario, int Caixa)
{
    // Unlike the sales queries, ID_CAIXA is always bound here, so Caixa 0 selects only movements
    // stored with register 0 rather than all registers.
    QString Sql =
        Tipo == QLatin1String("REFOCO")
            ? QStringLiteral("SELECT COUNT(ID_CAIXA) AS QTDE, COALESCE(SUM(VLR_CREDITO - "
                             "VLR_DEBITO), 0) AS VALOR FROM CAIXA_MOVIMENTO WHERE ID_CAIXA = "
                             ":CAIXA AND TIPO_MOVIMENTO = :TIPO")
            : QStringLiteral("SELECT COUNT(ID_CAIXA) AS QTDE, COALESCE(SUM(VLR_DEBITO), 0) AS "
                             "VALOR FROM CAIXA_MOVIMENTO WHERE ID_CAIXA = :CAIXA AND "
                             "TIPO_MOVIMENTO = :TIPO");
    if (Usuario > 0)
        Sql += QStringLiteral(" AND ID_USUARIO = :USUARIO");
    TConsulta Consulta(*FConexao, Sql);
    Consulta.Param("CAIXA", Caixa);
    Consulta.Param("TIPO", Tipo);
    if (Usuario > 0)
        Consulta.Param("USUARIO", Usuario);
    Consulta.Abrir();
    // The pair is unpacked by structured bindings in GerarResumoCaixa as count first, value
    // second.
    return {Consulta.Campo("QTDE").AsInteger(), Consulta.Campo("VALOR").AsCurrency()};
}

// Label in 50 columns, a space, and the value in 10 columns, giving 61 columns. The 61-column
// dashed rules and the 51-column TOTAL label of the movements block line up with this.
QString Linha(const QString& Rotulo, Currency Valor)
{
    return AlinharEsquerda(Rotulo, 50) + QLatin1Char(' ') + AlinharValor(Valor, 10);
}

QString Brancos(int N)
{
    return QString(N, QLatin1Char(' '));
}

} // namespace

// Builds the summary as fixed-width text lines in five blocks: totalizers, ICMS by rate,
// non-fiscal registers, payment registers and a signature area.
QStringList GerarResumoCaixa(const QString& Tipo, const QDateTime& Dia, int Usuario, int Caixa)
{
    Q_UNUSED(Tipo);
    // An invalid Dia falls back to today. The date is used only by the ICMS query.
    const QDate Data = Dia.isValid() ? Dia.date() : QDate::currentDate();
    const TTotaisVendas Vendas = LerVendas(QStringLiteral("SAIDA"), Usuario, Caixa);
    const Currency Cancelamentos = LerVendas(QStringLiteral("CANCELADO"), Usuario, Caixa).Total;
    const Currency Liquida = Vendas.Total;
    // Gross is rebuilt from net by adding back cancellations and discounts, e.g. net 900.00,
    // cancelled 50.00 and discount 30.00 give gross 980.00.
    const Currency Bruta = Liquida + Cancelamentos + Vendas.Desconto;

    QStringList L;
    L << QStringLiteral("RESUMO FINANCEIRO")
      << QStringLiteral("MOVIMENTO DO DIA: ") + FormatarDataHora(QDateTime::currentDateTime())
      << QString();
    L << Centralizar(QStringLiteral(" TOTALIZADORES "), 64, QLatin1Char('-'))
      << Linha(QStringLiteral("=Venda Bruta"), Bruta)
      << Linha(QStringLiteral("-Descontos"), Vendas.Desconto)
      << Linha(QStringLiteral("-Cancelamentos"), Cancelamentos)
      << Linha(QStringLiteral("=Venda Liquida"), Liquida) << QStringLiteral(" ");

    L << Centralizar(QStringLiteral(" I C M S "), 64, QLatin1Char('-'))
      << AlinharEsquerda(QStringLiteral("TOTALIZADOR"), 30) +
             AlinharEsquerda(QStringLiteral("   Imposto"), 15) + Brancos(5) +
             AlinharEsquerda(QStringLiteral("Base Calculo"), 12);
    // Item totals and ICMS are summed per ICMS rate for notes issued on Data, with the same
    // status, coupon and NFC-e filters as the completed sales.
    QString SqlIcms = QStringLiteral(
        "SELECT SUM(VENDAS_ITENS.VLR_TOTAL) AS VLR_TOTAL, SUM(VENDAS_ITENS.VLR_ICMS) AS VICMS, "
        "VENDAS_ITENS.ICMS FROM VENDAS_ITENS INNER JOIN VENDAS ON VENDAS.CODIGO = "
        "VENDAS_ITENS.CODIGO WHERE CAST(VENDAS.EMISSAO AS DATE) = :DTHOJE AND VENDAS.STATUS IN "
        "('TRANSMITIDO', 'CONTIGENCIA') AND VENDAS.CUPOM = 'SIM' AND VENDAS.TIPO_NF = 'NFCE'");
    if (Usuario > 0)
        SqlIcms += QStringLiteral(" AND VENDAS.ID_USUARIO = :USUARIO");
    if (Caixa > 0)
        SqlIcms += QStringLiteral(" AND VENDAS.ID_CAIXA = :CAIXA");
    SqlIcms += QStringLiteral(" GROUP BY VENDAS_ITENS.ICMS");
    TConsulta Icms(*FConexao, SqlIcms);
    Icms.Param("DTHOJE", Data);
    if (Usuario > 0)
        Icms.Param("USUARIO", Usuario);
    if (Caixa > 0)
        Icms.Param("CAIXA", Caixa);
    Icms.Abrir();
    Currency Imposto, Base;
    // One line per rate group. Imposto and Base accumulate across all groups for the TOTAL line
    // that follows.
    for (Icms.Primeiro(); !Icms.Eof(); Icms.Proximo()) {
        const Currency Valor = Icms.Campo("VICMS").AsCurrency();
        const Currency Total = Icms.Campo("VLR_TOTAL").AsCurrency();
        // The rate is formatted as money and padded to 6 columns, and that text is then padded to
        // the 30-column TOTALIZADOR heading.
        L << AlinharEsquerda(AlinharEsquerda(FormatarMoeda(Icms.Campo("ICMS").AsCurrency()), 6),
                             30) +
                 AlinharValor(Valor, 10) + Brancos(9) + AlinharValor(Total, 12);
        Imposto += Valor;
        Base += Total;
    }
    // Dashes sit under the tax and base columns: 30 + 10 + 9 + 12 matches the widths of the rows
    // above.
    L << AlinharEsquerda(QStringLiteral(" "), 30) + QString(10, QLatin1Char('-')) + Brancos(9) +
             AlinharEsquerda(QString(15, QLatin1Char('-')), 12)
      << AlinharEsquerda(QStringLiteral("TOTAL"), 30) + AlinharValor(Imposto, 10) + Brancos(9) +
             AlinharValor(Base, 12)
      << QStringLiteral(" ");

    // REFOCO yields credits minus debits and SANGRIA yields debits only, so both values are
    // positive amounts for the subtraction in the TOTAL line.
    const auto [QtdeReforco, Reforcos] = LerMovimentos(QStringLiteral("REFOCO"), Usuario, Caixa);
    const auto [QtdeSangria, Sangrias] = LerMovimentos(QStringLiteral("SANGRIA"), Usuario, Caixa);
    // The count is zero-padded to four digits and right-aligned in 11 columns, e.g. 7 becomes
    // "0007".
    auto LinhaMovimento = [](const QString& Rotulo, int Quantidade, Currency Valor) {
        return AlinharEsquerda(Rotulo, 25) +
               AlinharDireita(QStringLiteral("%1").arg(Quantidade, 4, 10, QLatin1Char('0')), 11) +
               Brancos(15) + AlinharValor(Valor, 10);
    };
    // The TOTAL line shows the net effect of movements on the drawer: reinforcements minus
    // withdrawals, e.g. 200.00 - 150.00 = 50.00.
    L << Centralizar(QStringLiteral(" REGISTRADORES NAO FISCAIS "), 64, QLatin1Char('-'))
      << LinhaMovimento(QStringLiteral("REFORCO"), QtdeReforco, Reforcos)
      << LinhaMovimento(QStringLiteral("SANGRIA"), QtdeSangria, Sangrias)
      << AlinharDireita(QString(12, QLatin1Char('-')), 61)
      << AlinharEsquerda(QStringLiteral("TOTAL"), 51) + AlinharValor(Reforcos - Sangrias, 10)
      << QStringLiteral(" ");

    // O dinheiro da gaveta: o das vendas (já sem o troco), mais reforços, menos sangrias.
    const Currency Dinheiro = Vendas.Dinheiro + Reforcos - Sangrias;
    // The drawer total adds the computed cash to the credit and debit card sums of the completed
    // sales.
    L << Centralizar(QStringLiteral(" REGISTRADORES DE PAGAMENTO "), 64, QLatin1Char('-'))
      << Linha(QStringLiteral("Dinheiro"), Dinheiro)
      << Linha(QStringLiteral("TEFPos-Credito"), Vendas.Credito)
      << Linha(QStringLiteral("TEFPos-Debito"), Vendas.Debito)
      << AlinharDireita(QString(12, QLatin1Char('-')), 61)
      << Linha(QStringLiteral("TOTAL DA GAVETA"), Dinheiro + Vendas.Credito + Vendas.Debito)
      << QStringLiteral(" ");
    // Blank lines leave room above the signature line and pad the end of the printout.
    L << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ")
      << QStringLiteral("_________________________________________") << QStringLiteral("Assinatura")
      << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ");
    return L;
}
