// Os lançamentos dos pagamentos da venda no caixa e na conta do PIX, numa transação.
#include "tests/pos/AmbientePDV.h"

#include "pos/TRegistraPgtPDV.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/MensagemDeErro.h"

#include <gtest/gtest.h>

namespace {

// Lists one sale's cash movements as "TIPO|ESPECIE|VALOR|BANDEIRA" rows in CODIGO order, joined by
// ';', with values to two decimals. A sale with no rows gives an empty string, which the
// closed-cashier test relies on.
QString Caixa(TAmbientePDV& A, int Venda)
{
    TConsulta Q(A.Banco.Conexao(),
                QStringLiteral("SELECT TIPO_MOVIMENTO, ESPECIE, VLR_CREDITO, ID_BANDCARTAO FROM "
                               "CAIXA_MOVIMENTO WHERE ID_VENDA = :V ORDER BY CODIGO"));
    Q.Param(QStringLiteral("V"), Venda);
    Q.Abrir();
    QStringList R;
    for (Q.Primeiro(); !Q.Eof(); Q.Proximo())
        R << QStringLiteral("%1|%2|%3|%4")
                 .arg(Q.Campo(0).AsString(), Q.Campo(1).AsString(),
                      Q.Campo(2).AsCurrency().ToString(2), Q.Campo(3).AsString());
    return R.join(QLatin1Char(';'));
}

// Builds a registrar with fixed settings and returns it by value. The PIX bank 3 set here is the
// CTA_CORRENTE that the first test expects on the current-account movement.
TRegistraPgtPDV Registro(bool Fiscal)
{
    TRegistraPgtPDV R;
    R.SetNaturezaFiscal(QStringLiteral("NFCE"));
    R.SetTipoVendaFiscal(Fiscal);
    R.SetUsuarioID(1);
    R.SetPlanoContaPIX(7);
    R.SetIDBancoPIX(3);
    return R;
}

} // namespace

TEST(RegistraPgtPDV, UmaLinhaPorEspecieEOPIXNoBanco)
{
    TAmbientePDV A;
    const int Venda = A.NovaVenda();
    // Debit card 10, credit 15 and PIX 20 are written straight into the sale row with plain SQL,
    // so the sale object is reopened before the registrar reads them.
    A.Executar(QStringLiteral("UPDATE VENDAS SET VALORCARTAODEBITO = 10, VALORPRAZO = 15, "
                              "VLR_PIX = 20 WHERE CODIGO = %1")
                   .arg(Venda));
    A.Venda->ReabrirTabela();
    TRegistraPgtPDV R = Registro(false);
    EXPECT_TRUE(R.RegistrarCaixa());
    EXPECT_TRUE(R.RegistrarPIX());
    // There is one row per species, in the order registered. The card and credit rows carry card
    // codes 1 and 2, and the PIX row has none.
    EXPECT_EQ(Caixa(A, Venda),
              QStringLiteral("CARTÃO DÉBITO|C-DEBITO|10,00|1;A PRAZO|PRAZO|15,00|2;"
                             "PIX|PIX|20,00|"));
    // The query has no filter, so it expects exactly one current-account movement, the PIX one.
    EXPECT_EQ(A.Texto(QStringLiteral("SELECT DOCUMENTO || '|' || HISTORICO || '|' || CTA_CORRENTE "
                                     "FROM CONTA_CORRENTE_MOVIMENTO")),
              QStringLiteral("PDV: %1|RECEBIMENTO PIX ORIGEM: PDV | NOTA FISCAL: %1|3").arg(Venda));
    // Codes 1 and 9 both give 0, so a code with no mapping falls back to 0 instead of failing.
    EXPECT_EQ(TRegistraPgtPDV::CodigoTipoPagamento(1), 0);
    EXPECT_EQ(TRegistraPgtPDV::CodigoTipoPagamento(3), 2);
    EXPECT_EQ(TRegistraPgtPDV::CodigoTipoPagamento(9), 0);
}

TEST(RegistraPgtPDV, CaixaFechadoNaoGravaNenhumaLinha)
{
    TAmbientePDV A;
    const int Venda = A.NovaVenda();
    A.Executar(QStringLiteral("UPDATE VENDAS SET VALORDINHEIRO = 10, VALORCHEQUE = 5 WHERE "
                              "CODIGO = %1;"
                              "UPDATE CAIXA SET STATUS = 'FECHADO'")
                   .arg(Venda));
    A.Venda->ReabrirTabela();
    TRegistraPgtPDV R = Registro(true);
    // RegistrarCaixa reports the closed cashier by raising an error, which MensagemDeErro captures
    // from the lambda, and the check below shows no row was written.
    EXPECT_NE(
        MensagemDeErro([&] { R.RegistrarCaixa(); }).indexOf(QStringLiteral("Caixa está fechado")),
        -1);
    EXPECT_EQ(Caixa(A, Venda), QString());
    // Sem caixa aberto nenhuma venda começa.
    A.Venda->EncerrarVenda();
    // Cleared so that index 0 below is the refusal from NovaVenda, not a message left over from
    // closing the sale.
    A.Mensagens.clear();
    A.Venda->NovaVenda();
    EXPECT_EQ(A.Mensagens.value(0),
              QStringLiteral("Status do Caixa|Caixa está fechado: Abra o Caixa"));
    EXPECT_FALSE(A.Venda->FVendaIniciada);
}
