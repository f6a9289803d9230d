/*
 * Posts the payments of the sale on the current row of the PDV module's QryVenda. RegistrarCaixa
 * writes one cash credit for each payment column above zero. RegistrarPIX writes the PIX amount
 * twice: as a bank credit and as a cash credit. Each method wraps its inserts in a TTransacaoPDV,
 * so a caller that already holds a transaction also holds these writes until its own commit.
 */
#include "pos/TRegistraPgtPDV.h"

#include "core/ObjetosGlobais.h"
#include "core/RotinasSQLFinanceiro.h"
#include "platform/db/TCampo.h"
#include "pos/TModuloPDV.h"
#include "pos/TTransacaoPDV.h"

#include <stdexcept>

namespace {

TModuloPDV& Modulo()
{
    if (!ModuloPDV)
        throw std::runtime_error("Tela de venda não está aberta");
    return *ModuloPDV;
}

double Coluna(const char* Nome)
{
    return Modulo().QryVenda.Campo(QLatin1String(Nome)).AsDouble();
}

int Inteiro(const char* Nome)
{
    return Modulo().QryVenda.Campo(QLatin1String(Nome)).AsInteger();
}

} // namespace

// History origin: a fiscal sale uses its natureza, e.g. "NFCE", and a non-fiscal sale uses "PDV".
QString TRegistraPgtPDV::Origem() const
{
    return FTipoVendaFiscal ? FNaturezaFiscal : QStringLiteral("PDV");
}

int TRegistraPgtPDV::CodigoTipoPagamento(int Tipo)
{
    // In the table below debit has type 2, while credit, prazo and cheque have type 3. So debit
    // posts code 1, those three post code 2, and dinheiro posts 0.
    switch (Tipo) {
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return 0;
    }
}

bool TRegistraPgtPDV::RegistrarCaixa()
{
    struct TEspecie
    {
        const char* Coluna;
        const char* TipoMovimento;
        const char* Especie;
        int Tipo;
    };
    // Each row gives the sale column, movement text, species label and type. A column that is zero
    // or negative is skipped, so a sale paid 30 in cash and 70 by credit card writes two rows.
    static const TEspecie Especies[] = {
        {"VALORDINHEIRO", "A VISTA", "DINHEIRO", 1},
        {"VALORCARTAODEBITO", "CARTÃO DÉBITO", "C-DEBITO", 2},
        {"VALORCARTAOCREDITO", "CARTÃO CRÉDITO", "C-CREDITO", 3},
        {"VALORPRAZO", "A PRAZO", "PRAZO", 3},
        {"VALORCHEQUE", "CHEQUE", "CHEQUE", 3},
    };
    TModuloPDV& M = Modulo();
    const int Venda = Inteiro("CODIGO");
    // Opened before the loop so the one Commit confirms every species row together. If an insert
    // throws, all of them are undone.
    TTransacaoPDV Transacao(M.Conexao());
    for (const TEspecie& E : Especies) {
        const double Valor = Coluna(E.Coluna);
        if (Valor <= 0)
            continue;
        const QString Tipo = QString::fromUtf8(E.TipoMovimento);
        // E.g. origin "PDV", sale 42 and "A VISTA" give "ORIGEM: PDV | CÓDIGO DA VENDA: 42 | TIPO
        // DE MOVIMENTAÇÃO: A VISTA".
        const QString Historico = QStringLiteral("ORIGEM: %1 | CÓDIGO DA VENDA: %2 | TIPO DE "
                                                 "MOVIMENTAÇÃO: %3")
                                      .arg(Origem())
                                      .arg(Venda)
                                      .arg(Tipo);
        SQLInserirControleCaixa(Venda, Inteiro("NUMERO_NOTAFISCAL"), Inteiro("ID_CLIENTE"),
                                M.NomeTerminal(), FUsuario.ID, 0, 0, Valor, QString(),
                                QString::fromUtf8(E.Especie), QStringLiteral("SIM"),
                                FParametros.PlanoContas.VendaVistaDinheiro, Tipo,
                                QStringLiteral("CREDITO"), Historico, CodigoTipoPagamento(E.Tipo),
                                Inteiro("ID_CAIXA"), Inteiro("ID_FORMAPAGTO"));
    }
    Transacao.Commit();
    return true;
}

bool TRegistraPgtPDV::RegistrarPIX()
{
    TModuloPDV& M = Modulo();
    const double PIX = Coluna("VLR_PIX");
    if (PIX <= 0)
        return true;
    const int Venda = Inteiro("CODIGO");
    const QString Historico = QStringLiteral("RECEBIMENTO PIX ORIGEM: %1 | NOTA FISCAL: %2")
                                  .arg(Origem())
                                  .arg(Inteiro("NUMERO_NOTAFISCAL"));
    TTransacaoPDV Transacao(M.Conexao());
    SQLInserirValorBanco(QStringLiteral("SIM"), FParametros.PlanoContas.VendaPIX,
                         QStringLiteral("CREDITO"), 0, 0, PIX, Historico,
                         Origem() + QStringLiteral(": ") + QString::number(Venda), M.NomeTerminal(),
                         FParametros.Empresa.IDBancoPIX, FUsuario.ID);
    SQLInserirControleCaixa(
        Venda, Inteiro("NUMERO_NOTAFISCAL"), Inteiro("ID_CLIENTE"), M.NomeTerminal(), FUsuario.ID,
        0, 0, PIX, QString(), QStringLiteral("PIX"), QStringLiteral("SIM"),
        FParametros.PlanoContas.VendaPIX, QStringLiteral("PIX"), QStringLiteral("CREDITO"),
        Historico, 0, Inteiro("ID_CAIXA"), Inteiro("ID_FORMAPAGTO"));
    Transacao.Commit();
    return true;
}
