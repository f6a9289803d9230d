// Comprovante de venda do terminal não fiscal: itens pesados e comuns, totais com valores
// grandes inteiros, pagamentos, crediário, e a impressão pela pré-visualização.
#include "core/ObjetosGlobais.h"
#include "core/TParametros.h"
#include "platform/ui/TRespostasDialogo.h"
#include "pos/forms/ImpressaoPDV.h"
#include "pos/impressao/CupomNaoFiscal.h"
#include "tests/platform/ui/AplicacaoTeste.h"
#include "tests/pos/AmbienteCaixa.h"
#include "tests/support/Amostras.h"
#include "tests/support/TDecodificadorEscPos.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CupomNaoFiscal : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { AplicacaoTeste(); }

    void SetUp() override
    {
        // The company name is set on the global parameters in each SetUp, before the sale rows are
        // seeded.
        FParametros->Empresa.Nome = "LOJA UM LTDA";
        // Seeds sale 123 with client 7, payment form 9 of type 'fpcreditoloja', two items and two
        // receivables of 400 each. Item values add up as 24691.34 + 19.5 = 24710.84, and minus the
        // 0.5 discount that gives 24710.34. VALORDINHEIRO and TROCO are stored as given, and the
        // receipt only reads them. The second item is flagged BALANCA 'SIM' so it prints as a
        // weighed item.
        A.Executar(
            "INSERT INTO CAD_CLIENTES (CODIGO, NOME, CPF_CNPJ) VALUES (7, 'ANA', "
            "'123.456.789-09');"
            "INSERT INTO CAD_FORMAPAGTO (CODIGO, NOME, TIPO_PAGAMENTO) VALUES (9, 'CREDIARIO', "
            "'fpcreditoloja');"
            "INSERT INTO VENDAS (CODIGO, EMPRESA, TIPO_NF, CUPOM, STATUS, ID_CLIENTE, "
            "ID_FORMAPAGTO, QTDE_PRODUTOS, VALOR_PRODUTOS, VLR_DESCONTO, TOTAL_NF, "
            "VALORDINHEIRO, TROCO) VALUES (123, 1, 'PDV', 'NAO', 'ABERTO', 7, 9, 3.5, "
            "24710.84, 0.5, 24710.34, 24000, 89.66);"
            "INSERT INTO VENDAS_ITENS (CODIGO, ITEM, EMPRESA, CODIGOBARRA, DESCRICAO, UND, "
            "QUANTIDADE, VLR_UNIT, VLR_TOTAL, BALANCA) VALUES (123, 1, 1, '7891000100103', "
            "'TELEVISAO 50 POLEGADAS', 'UN', 2, 12345.67, 24691.34, 'N');"
            "INSERT INTO VENDAS_ITENS (CODIGO, ITEM, EMPRESA, CODIGOBARRA, DESCRICAO, UND, "
            "QUANTIDADE, VLR_UNIT, VLR_TOTAL, BALANCA) VALUES (123, 2, 1, '2000001', "
            "'QUEIJO', 'KG', 1.5, 13, 19.5, 'SIM');"
            "INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, ESPECIE, DOCUMENTO, VENCIMENTO, "
            "VALOR) VALUES (1, 123, 'CREDITOLOJA', '123-1', '2027-01-12', 400);"
            "INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, ESPECIE, DOCUMENTO, VENCIMENTO, "
            "VALOR) VALUES (1, 123, 'CREDITOLOJA', '123-2', '2027-02-12', 400)");
    }

    // Database environment that SetUp seeds and the tests query back; it is built anew for each
    // test.
    TAmbienteCaixa A;
};

} // namespace

TEST_F(CupomNaoFiscal, LinhasComValoresInteirosEParcelas)
{
    // Arguments are the sale code, the terminal number (printed as "CAIXA: 005") and the operator
    // name. The call only builds lines and writes nothing.
    const QStringList L = LinhasCupomNaoFiscal(123, 5, "OPERADOR");
    const QString Texto = L.join('\n');
    EXPECT_TRUE(L.contains("COMPROVANTE DE VENDA: 000123"));
    // Client line: the text is right-justified to 50 columns, then padded to the full 64.
    EXPECT_TRUE(L.contains(
        QString("CNPJ/CPF: 123.456.789-09 - Nome: ANA").rightJustified(50).leftJustified(64)))
        << Texto.toStdString();
    // Item comum com quantidade inteira; o total de 24.691,34 cabe em 10.
    const QString Comum = "0001 7891000100103 TELEVISAO 50 POL UN     2 12.345,67 24.691,34";
    // Common item: unit and total each take 10 columns, so 24.691,34 fits whole.
    EXPECT_TRUE(L.contains(Comum)) << Texto.toStdString();
    // Item pesado: três casas na quantidade.
    EXPECT_TRUE(Texto.contains("0002 2000001       QUEIJO           KG 1,500     13,00     19,50"))
        << Texto.toStdString();
    // Os totais ficam em 54 + 10: 24.710,84 inteiro (não 4.710,84).
    EXPECT_TRUE(L.contains(QString(" VALOR TOTAL R$:").leftJustified(54) + " 24.710,84"));
    EXPECT_TRUE(L.contains(QString(" DESCONTOS:").leftJustified(54) + "      0,50"));
    EXPECT_TRUE(L.contains(QString(" VALOR A PAGAR R$:").leftJustified(54) + " 24.710,34"));
    EXPECT_TRUE(L.contains(QString(" Dinheiro").leftJustified(54) + " 24.000,00"));
    EXPECT_TRUE(L.contains(QString(" Troco R$:").leftJustified(54) + "     89,66"));
    // Credit-store total is the sum of the two receivables, 400 + 400 = 800,00. It is placed after
    // a 53-column label.
    EXPECT_TRUE(L.contains(QString("CREDIARIO").leftJustified(53) + "  800,00  "));
    // One line per receivable: document, then the due date turned from '2027-01-12' into
    // 12/01/2027, then 400,00 right-aligned in 10 columns.
    EXPECT_TRUE(L.contains(" 123-1       " + QString(4, ' ') + "12/01/2027" + QString(6, ' ') +
                           "    400,00"))
        << Texto.toStdString();
    EXPECT_TRUE(L.contains(QString(" ASSINATURA DO CLIENTE:").leftJustified(50)));
    EXPECT_TRUE(L.contains(" LOJA: 001 - CAIXA: 005 - OPERADOR(A): OPERADOR"));
    // Every line must fit the 64-column width that the totals layout (54 + 10) fills.
    for (const QString& Linha : L)
        EXPECT_LE(Linha.size(), 64) << Linha.toStdString();
    // Só lê: a venda fica como estava.
    EXPECT_EQ(A.Texto("SELECT STATUS FROM VENDAS WHERE CODIGO = 123"), "ABERTO");
}

TEST_F(CupomNaoFiscal, ImpressoPelaPreVisualizacao)
{
    QTemporaryDir Pasta;
    // Points the printer of type "ppEscPosEpson" at a file in the temporary folder, so the printed
    // bytes can be read back.
    A.DefinirImpressora("ppEscPosEpson", Pasta.filePath("cupom.prn"));
    TRespostasDialogo Respostas;
    // The click must be queued before ImprimirCupomNaoFiscal runs, because the preview dialog it
    // opens consumes the answer.
    Respostas.Clicar("btnImprimir");
    ImprimirCupomNaoFiscal(123, 5, "OPERADOR");
    QFile F(Pasta.filePath("cupom.prn"));
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray Bytes = F.readAll();
    // Keeps the raw ESC/POS bytes as a named sample file.
    GravarAmostra("comprovante_venda_nao_fiscal.escpos", Bytes);
    // Decodes the ESC/POS bytes back to plain text, so the same receipt lines can be searched.
    const QString Texto = TDecodificadorEscPos(Bytes).Texto();
    EXPECT_TRUE(Texto.contains("COMPROVANTE DE VENDA: 000123"));
    EXPECT_TRUE(Texto.contains(QString(" VALOR A PAGAR R$:").leftJustified(54) + " 24.710,34"))
        << Texto.toStdString();
}
