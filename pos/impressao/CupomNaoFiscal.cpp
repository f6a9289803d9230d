// O comprovante de venda do terminal não fiscal ("COMPROVANTE DE VENDA"), em linhas de texto.
#include "pos/impressao/CupomNaoFiscal.h"

#include "core/ObjetosGlobais.h"
#include "core/RotinasGerais.h"
#include "core/RotinasSQLFinanceiro.h"
#include "core/TParametros.h"
#include "core/TSistema.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "platform/util/Formatos.h"
#include "pos/RotinasAuxiliares.h"

#include <stdexcept>

namespace {

// The receipt is 64 characters wide; these rules frame its sections.
const QString Traco(64, QLatin1Char('-'));
const QString Igual(64, QLatin1Char('='));

/// Rótulo em 54 colunas e o valor numa coluna de 10 (54 + 10 = 64), que se alarga.
QString LinhaTotal(const QString& Rotulo, Currency Valor)
{
    return AlinharEsquerda(Rotulo, 54) + AlinharValor(Valor, 10);
}

// Pads to at least three digits, for example 7 gives "007"; 1234 stays "1234" because the width is
// a minimum.
QString Tres(int Numero)
{
    return QStringLiteral("%1").arg(Numero, 3, 10, QLatin1Char('0'));
}

/// Os títulos a receber da venda de uma espécie, na empresa atual.
void LinhasParcelas(QStringList& L, int Venda, const QString& Especie)
{
    // Lists the installments of this sale for one species, filtered by the current company, in
    // due-date order and then by code.
    TConsulta Parcelas(*FConexao,
                       QStringLiteral("SELECT DOCUMENTO, VENCIMENTO, VALOR FROM FIN_CTARECEBER "
                                      "WHERE EMPRESA = :EMPRESA AND IDVENDA = :VENDA AND ESPECIE "
                                      "= :ESPECIE ORDER BY VENCIMENTO, CODIGO"));
    Parcelas.Param("EMPRESA", FSistema->Empresa());
    Parcelas.Param("VENDA", Venda);
    Parcelas.Param("ESPECIE", Especie);
    Parcelas.Abrir();
    // Each line is a space, the document in 12 columns, 4 spaces, the due date in 10, 6 spaces and
    // the value in 10.
    for (Parcelas.Primeiro(); !Parcelas.Eof(); Parcelas.Proximo())
        L << QStringLiteral(" ") + AlinharEsquerda(Parcelas.Campo("DOCUMENTO").AsString(), 12) +
                 QString(4, QLatin1Char(' ')) +
                 AlinharEsquerda(FormatarData(Parcelas.Campo("VENCIMENTO").AsDate()), 10) +
                 QString(6, QLatin1Char(' ')) +
                 AlinharValor(Parcelas.Campo("VALOR").AsCurrency(), 10);
}

} // namespace

// Builds the receipt as a list of text lines. It throws when the sale does not exist. A client
// passed in takes precedence; otherwise the client is read from CAD_CLIENTES using the sale's
// ID_CLIENTE.
QStringList LinhasCupomNaoFiscal(int Venda, int Caixa, const QString& Operador,
                                 const std::optional<TClienteCupom>& Cliente,
                                 const TOpcoesCupom& Opcoes)
{
    TConsulta V(*FConexao, QStringLiteral("SELECT * FROM VENDAS WHERE CODIGO = :CODIGO"));
    V.Param("CODIGO", Venda);
    V.Abrir();
    // A missing sale throws std::runtime_error, so no partial receipt is ever returned.
    if (V.Vazia())
        throw std::runtime_error(
            QStringLiteral("Venda %1 não encontrada.").arg(Venda).toStdString());
    // Valor reads a column of the sale row as Currency and is used for every total and payment
    // below.
    auto Valor = [&V](const char* Coluna) { return V.Campo(QLatin1String(Coluna)).AsCurrency(); };

    TClienteCupom Comprador;
    // A client passed in is used as given, even with ID 0, in which case the document line below
    // is left out.
    if (Cliente) {
        Comprador = *Cliente;
    } else if (V.Campo("ID_CLIENTE").AsInteger() > 0) {
        TConsulta C(*FConexao,
                    QStringLiteral("SELECT CPF_CNPJ, NOME FROM CAD_CLIENTES WHERE CODIGO = :ID"));
        C.Param("ID", V.Campo("ID_CLIENTE").AsInteger());
        C.Abrir();
        // Comprador is filled only when the client row is found; otherwise it keeps its default
        // value.
        if (!C.Vazia())
            Comprador = {V.Campo("ID_CLIENTE").AsInteger(),
                         C.Campo("CPF_CNPJ").AsString().trimmed(),
                         C.Campo("NOME").AsString().trimmed()};
    }

    const TParametrosEmpresa& Empresa = FParametros->Empresa;
    // The printed date and time are taken when the receipt is built, not from the sale.
    const QDateTime Agora = QDateTime::currentDateTime();
    QStringList L;
    L << Traco << Empresa.Nome
      << QStringLiteral("CNPJ: ") + Empresa.CNPJ + QStringLiteral(" - IE: ") + Empresa.IE
      << Empresa.Endereco + QStringLiteral(" - ") + Empresa.Bairro + QStringLiteral(" - ") +
             Empresa.Cidade + QStringLiteral(" - ") + Empresa.UF
      << Traco
      << QStringLiteral("COMPROVANTE DE VENDA: ") +
             (Opcoes.TituloSemZeros ? QString::number(Venda)
                                    : ZerosEsquerda(QString::number(Venda), 6))
      << QStringLiteral(" Data: ") + FormatarData(Agora.date()) + QStringLiteral(" - Hora: ") +
             FormatarHora(Agora.time());
    // The document line is printed only when the customer ID is above zero, with the name appended
    // only when it is not empty.
    if (Comprador.ID > 0) {
        QString Linha = QStringLiteral("CNPJ/CPF: ") + Comprador.Documento;
        if (!Comprador.Nome.isEmpty())
            Linha += QStringLiteral(" - Nome: ") + Comprador.Nome;
        L << Centralizar(Linha, 64);
    }
    L << Igual
      << Centralizar(
             QStringLiteral("ITEM CODIGO        DESCRICAO        UN  QTDE   VL UNIT  VL TOTAL"), 64)
      << Traco;

    TConsulta Itens(*FConexao, QStringLiteral("SELECT ITEM, CODIGOBARRA, DESCRICAO, UND, "
                                              "QUANTIDADE, VLR_UNIT, VLR_TOTAL, BALANCA FROM "
                                              "VENDAS_ITENS WHERE CODIGO = :ID ORDER BY ITEM"));
    Itens.Param("ID", Venda);
    Itens.Abrir();
    for (Itens.Primeiro(); !Itens.Eof(); Itens.Proximo()) {
        // BALANCA equal to "S" or "SIM", after trimming and uppercasing, marks a weighed item. Its
        // quantity prints with 3 decimals, so 1.5 kg shows three decimal places, while 2 units
        // prints "2".
        const QString Balanca = Itens.Campo("BALANCA").AsString().trimmed().toUpper();
        const bool Pesado = Balanca == QLatin1String("S") || Balanca == QLatin1String("SIM");
        const QString Quantidade =
            FormatarNumero(Itens.Campo("QUANTIDADE").AsDouble(), Pesado ? 3 : 0, false);
        // The columns are the item zero-padded to 4 digits, the code in 13, the description in 16,
        // the unit in 2, the quantity in at least 5, the unit price in 9 and the total in 10.
        const QString Linha =
            AlinharEsquerda(
                QStringLiteral("%1").arg(Itens.Campo("ITEM").AsInteger(), 4, 10, QLatin1Char('0')),
                4) +
            QLatin1Char(' ') + AlinharEsquerda(Itens.Campo("CODIGOBARRA").AsString(), 13) +
            QLatin1Char(' ') + AlinharEsquerda(Itens.Campo("DESCRICAO").AsString(), 16) +
            QLatin1Char(' ') + AlinharEsquerda(Itens.Campo("UND").AsString(), 2) +
            QLatin1Char(' ') + AlinharDireita(Quantidade, std::max(5, int(Quantidade.size()))) +
            QLatin1Char(' ') + AlinharValor(Itens.Campo("VLR_UNIT").AsCurrency(), 9) +
            AlinharValor(Itens.Campo("VLR_TOTAL").AsCurrency(), 10) + QLatin1Char(' ');
        // The trimmed line is centred in 64 columns, or in its own length when longer, so a long
        // line is never cut.
        L << Centralizar(Linha.trimmed(), std::max(64, int(Linha.trimmed().size())));
    }

    L << Traco
      << AlinharEsquerda(QStringLiteral(" QTDE. TOTAL DE ITENS:"), 54) +
             AlinharDireita(FormatarNumero(V.Campo("QTDE_PRODUTOS").AsDouble(), 0), 10)
      << LinhaTotal(QStringLiteral(" VALOR TOTAL R$:"), Valor("VALOR_PRODUTOS"));
    // The surcharge and discount lines appear only when their values are above zero; the surcharge
    // label takes the first 40 characters of its description.
    if (Valor("VALORACRESCIMO") > Currency())
        L << LinhaTotal(QStringLiteral(" ACRÉSCIMOS (") +
                            V.Campo("NATUREZAACRESCIMO").AsString().left(40) +
                            QStringLiteral("): "),
                        Valor("VALORACRESCIMO"));
    if (Valor("VLR_DESCONTO") > Currency())
        L << LinhaTotal(QStringLiteral(" DESCONTOS:"), Valor("VLR_DESCONTO"));
    L << LinhaTotal(QStringLiteral(" VALOR A PAGAR R$:"), Valor("TOTAL_NF"));

    // Payment lines print in this fixed order, and change (TROCO) is listed with them.
    const std::pair<const char*, const char*> Pagamentos[] = {
        {" Dinheiro", "VALORDINHEIRO"},
        {" PIX", "VLR_PIX"},
        {" Cartão Débito", "VALORCARTAODEBITO"},
        {" Cartão Crédito", "VALORCARTAOCREDITO"},
        {" Troco R$:", "TROCO"}};
    bool TemPagamento = false;
    auto Mostrar = [&](const char* Coluna) {
        // A method is shown only with a positive value, and PIX also needs Opcoes.LinhaPIX.
        return Valor(Coluna) > Currency() && (Opcoes.LinhaPIX || qstrcmp(Coluna, "VLR_PIX") != 0);
    };
    // The payment header is written only when at least one line below will be shown.
    for (const auto& [Rotulo, Coluna] : Pagamentos)
        TemPagamento = TemPagamento || Mostrar(Coluna);
    if (TemPagamento) {
        L << Traco
          << AlinharEsquerda(QStringLiteral(" FORMA PAGAMENTO:"), 20) +
                 AlinharDireita(QStringLiteral("VALOR PAGO:"), 43);
        for (const auto& [Rotulo, Coluna] : Pagamentos)
            if (Mostrar(Coluna))
                L << LinhaTotal(QString::fromUtf8(Rotulo), Valor(Coluna));
    }

    // The store-credit and cheque totals come from the installments recorded for the sale, not
    // from columns of VENDAS.
    const Currency Crediario = SQLGetValorParcelas(Venda, QStringLiteral("CREDITOLOJA"));
    const Currency Cheques = SQLGetValorParcelas(Venda, QStringLiteral("CHEQUE"));
    if (Crediario > Currency() || Cheques > Currency()) {
        L << Traco
          << AlinharEsquerda(QStringLiteral(" PARCELAMENTO:"), 23) +
                 AlinharDireita(QStringLiteral("VALOR A PAGAR:"), 40);
        // The store-credit line is labelled with the name of the sale's payment form from
        // GetFormaPagamento.
        if (Crediario > Currency())
            L << AlinharEsquerda(GetFormaPagamento(V.Campo("ID_FORMAPAGTO").AsInteger()), 53) +
                     AlinharValor(Crediario, 8) + QStringLiteral("  ");
        if (Cheques > Currency())
            L << AlinharEsquerda(QStringLiteral("Cheque"), 53) + AlinharValor(Cheques, 8) +
                     QStringLiteral("  ");
        // The installment and cheque tables each follow their own header and appear only when
        // their total is positive.
        if (Crediario > Currency()) {
            L << Traco
              << AlinharEsquerda(QStringLiteral(" PARCELA:        VENCIMENTO:          VALOR:"),
                                 64);
            LinhasParcelas(L, Venda, QStringLiteral("CREDITOLOJA"));
        }
        if (Cheques > Currency()) {
            L << QStringLiteral(" ")
              << AlinharEsquerda(QStringLiteral(" Nº Cheque:        VENCIMENTO:          VALOR:"),
                                 64);
            LinhasParcelas(L, Venda, QStringLiteral("CHEQUE"));
        }
        // A signature line closes the installment section and appears only when that section is
        // printed.
        L << QStringLiteral(" ") << QString(50, QLatin1Char('-'))
          << AlinharEsquerda(QStringLiteral(" ASSINATURA DO CLIENTE:"), 50) << QStringLiteral(" ");
    }

    // The footer identifies the store and register, both zero-padded to three digits, and the
    // operator, and ends with blank lines.
    L << Traco
      << QStringLiteral(" LOJA: ") + Tres(FSistema->Empresa()) + QStringLiteral(" - CAIXA: ") +
             Tres(Caixa) + QStringLiteral(" - OPERADOR(A): ") + Operador
      << Igual << QStringLiteral("Orvi") << QStringLiteral("Orvi Tech Soluções") << Igual
      << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ");
    return L;
}
