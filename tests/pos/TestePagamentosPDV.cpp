// Cartões, crediário e cheques da venda do balcão num banco embutido: as parcelas gravadas, as
// recusas sem nada gravado, as faturas por NSU e os cheques contra o que falta receber.
#include "tests/pos/AmbientePDV.h"
#include "tests/pos/PagamentosPDV.h"

#include "pos/pagamentos/TChequesVendaPDV.h"
#include "pos/pagamentos/TParcelasCartaoPDV.h"
#include "pos/pagamentos/TParcelasCrediarioPDV.h"

#include <gtest/gtest.h>

namespace {

Currency Valor(const char* Texto)
{
    return Currency::FromString(QString::fromLatin1(Texto));
}

/// Uma venda aberta no terminal com as formas a prazo cadastradas e a emissão dada.
struct VendaAPrazo
{
    explicit VendaAPrazo(const char* Emissao = "2027-01-25")
    {
        CadastrarFormasPagamento(A);
        Codigo = A.NovaVenda();
        A.Executar(QStringLiteral("UPDATE VENDAS SET EMISSAO = '%1' WHERE CODIGO = %2")
                       .arg(QLatin1String(Emissao))
                       .arg(Codigo));
        A.Venda->ReabrirTabela();
    }
    /// As linhas de uma tabela de títulos da venda: "PARCELA|VALOR|VENCIMENTO|DOCUMENTO".
    QStringList Linhas(const char* Tabela, const char* Especie)
    {
        return A
            .Texto(QStringLiteral("SELECT LIST(L, '#') FROM (SELECT PARCELA || '|' || "
                                  "CAST(VALOR AS NUMERIC(18,2)) || '|' || VENCIMENTO || '|' "
                                  "|| DOCUMENTO AS L FROM %1 WHERE IDVENDA = %2 AND ESPECIE "
                                  "= '%3' ORDER BY CODIGO)")
                       .arg(QLatin1String(Tabela))
                       .arg(Codigo)
                       .arg(QLatin1String(Especie)))
            .split(u'#', Qt::SkipEmptyParts);
    }
    QString Doc(int Parcela) const
    {
        return QStringLiteral("%1/%2").arg(Codigo).arg(Parcela, 3, 10, QLatin1Char('0'));
    }
    TAmbientePDV A;
    int Codigo = 0;
};

/// A lógica do cartão de crédito da venda, com os avisos guardados.
struct Cartao
{
    Cartao(VendaAPrazo& V, const char* Receber, bool Debito = false) : P(*V.A.Modulo)
    {
        P.FIDVenda = V.Codigo;
        P.FValorReceber = Valor(Receber);
        P.FTipo = Debito ? QStringLiteral("DEBITO") : QStringLiteral("CREDITO");
        P.dsFormaPagto = Debito ? &P.QryPesqFormaDebito : &P.QryPesqFormaCredito;
        P.OnInformar = [this](const QString& M, const QString& T) { Avisos << T + '|' + M; };
        P.OnPerguntar = [this](const QString&, const QString&, const QString& M, const QString&,
                               const QString&) {
            Perguntas << M;
            return true;
        };
        P.PrepararExibicao();
    }
    TParcelasCartaoPDV P;
    QStringList Avisos;
    QStringList Perguntas;
};

TEST(PagamentosPDV, ParcelasDoCartaoPelosPrazosDaForma)
{
    struct TCaso
    {
        int Forma;
        const char* Emissao;
        QStringList Esperado; // "PARCELA|VALOR|VENCIMENTO"
    };
    const TCaso Casos[] = {
        {11, "2027-01-25", {"1|33.33|2027-01-25", "2|33.33|2027-02-24", "3|33.34|2027-03-26"}},
        {12, "2027-01-25", {"1|55.00|2027-02-24", "2|55.00|2027-03-26"}},
        {13, "2027-01-25", {"1|31.67|2027-01-25", "2|31.67|2027-02-24", "3|31.66|2027-03-26"}},
        // Dia fixo 10: fevereiro e março; dia 31 em abril cai no último dia do mês.
        {15, "2027-01-25", {"1|50.00|2027-02-10", "2|50.00|2027-03-10"}},
        {16, "2027-03-05", {"1|100.00|2027-04-30"}},
    };
    for (const TCaso& Caso : Casos) {
        VendaAPrazo V(Caso.Emissao);
        Cartao C(V, "100,00");
        ASSERT_TRUE(C.P.Parcelar(Caso.Forma, QStringLiteral("123456"))) << Caso.Forma;
        QStringList Esperado;
        for (int I = 0; I < Caso.Esperado.size(); ++I)
            Esperado << Caso.Esperado.at(I) + '|' + V.Doc(I + 1);
        EXPECT_EQ(V.Linhas("FIN_CARTAO", "CARTAO CREDITO"), Esperado) << Caso.Forma;
        EXPECT_TRUE(C.Avisos.isEmpty()) << C.Avisos.join('\n').toStdString();
        EXPECT_TRUE(C.P.FGerouParcelas);
        EXPECT_EQ(C.P.QryCartao.QuantidadeLinhas(), Caso.Esperado.size());
    }
}

TEST(PagamentosPDV, LinhaDoCartaoGravadaComBandeiraNSUEVenda)
{
    VendaAPrazo V;
    V.A.Executar(QStringLiteral("UPDATE VENDAS SET ID_VENDEDOR = 1, ID_CLIENTE = 2, "
                                "NUMERO_NOTAFISCAL = 55 WHERE CODIGO = %1")
                     .arg(V.Codigo));
    V.A.Venda->ReabrirTabela();
    Cartao C(V, "40,00", true);
    ASSERT_TRUE(C.P.QryBandeira.Localizar(QStringLiteral("IDDIDU"), 5)); // Elo
    ASSERT_TRUE(C.P.Parcelar(10, QStringLiteral("NSU-77")));
    EXPECT_EQ(
        V.A.Texto(
            QStringLiteral(
                "SELECT EMPRESA || '|' || IDOPERADOR || '|' || FORMA_PAGTO || '|' || TIPO || "
                "'|' || TIPO_CARTAO || '|' || QUITADO || '|' || ESPECIE || '|' || CARTAO_NSU || "
                "'|' || CARTAO_BANDEIRA || '|' || VENDEDOR || '|' || CLIENTE || '|' || "
                "NOTAFISCAL || '|' || DATA || '|' || HISTORICO || '|' || COALESCE(CARTAO_CNPJ, "
                "'-') FROM FIN_CARTAO WHERE IDVENDA = %1")
                .arg(V.Codigo)),
        QStringLiteral("1|1|10|RECEBER|DEBITO|NAO|CARTAO DEBITO|NSU-77|5|1|2|55|2027-01-25|"
                       "ORIGEM: NFC-e | CÓDIGO DA VENDA: %1|-")
            .arg(V.Codigo));
    // Gravar: a venda guarda forma, bandeira e NSU; o débito volta pela soma das linhas.
    ASSERT_TRUE(C.P.Gravar());
    EXPECT_EQ(C.P.FValorDebito, Currency(40));
    EXPECT_EQ(C.P.FValorCredito, Currency());
    EXPECT_EQ(C.P.FBandeiraNome, QStringLiteral("Elo"));
    EXPECT_EQ(C.P.FNumeroNSU, QStringLiteral("NSU-77"));
    EXPECT_EQ(V.A.Texto(QStringLiteral("SELECT ID_FORMAPAGTO || '|' || CARTAO_TPBANDEIRA || '|' "
                                       "|| CARTAO_NUMERO_AUTORIZACAO FROM VENDAS WHERE CODIGO = %1")
                            .arg(V.Codigo)),
              QStringLiteral("10|5|NSU-77"));
}

TEST(PagamentosPDV, CartaoRecusadoNaoGravaNada)
{
    struct TCaso
    {
        int Forma;
        const char* Receber;
        const char* Aviso;
    };
    const TCaso Casos[] = {
        {0, "100,00", "Cartão de Credito ou Debito|É necessário informar a forma de pagamento"},
        {17, "100,00", "Cartão de Credito ou Debito|É necessário informar a forma de pagamento"},
        {11, "0,00", "|Não há saldo disponivel para gerar faturas."},
        {14, "100,00",
         "Cartão de Credito ou Debito|Não atingiu parcela minima exigida pelo sistema. \r\n\r\n"
         "Parcela minima exigida...: R$ 50,00\r\nParcela do cliente.......: R$ 33,33"},
        {20, "100,00", "Cartão de Credito ou Debito|É necessário informar a forma de pagamento"},
    };
    for (const TCaso& Caso : Casos) {
        VendaAPrazo V;
        Cartao C(V, Caso.Receber);
        EXPECT_FALSE(C.P.Parcelar(Caso.Forma, QStringLiteral("1")));
        EXPECT_EQ(C.Avisos, QStringList{QString::fromUtf8(Caso.Aviso)}) << Caso.Forma;
        EXPECT_EQ(V.A.Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CARTAO")), 0);
        EXPECT_FALSE(C.P.FGerouParcelas);
        // Sem parcelas a saída é livre e tira a forma da venda.
        EXPECT_TRUE(C.P.Sair());
        EXPECT_TRUE(V.A.Coluna(QStringLiteral("ID_FORMAPAGTO"), V.Codigo).isNull());
    }
}

TEST(PagamentosPDV, DuasFaturasPorNSUESaidaSoDepoisDeGravar)
{
    VendaAPrazo V;
    {
        Cartao C(V, "60,00");
        ASSERT_TRUE(C.P.Parcelar(11, QStringLiteral("AAA")));
        // Parcelar de novo e sair sem gravar são recusados.
        EXPECT_FALSE(C.P.Parcelar(11, QStringLiteral("AAA")));
        EXPECT_FALSE(C.P.Sair());
        EXPECT_EQ(C.Avisos,
                  (QStringList{"Cartão de Credito ou Debito|Já foi gerado a parcela para esse "
                               "cartão\rClique em Gravar para Sair (F5).",
                               "Cartão de Credito ou Debito|Clique em Gravar para Sair (F5)."}));
        ASSERT_TRUE(C.P.Gravar());
        EXPECT_EQ(C.P.FValorCredito, Currency(60));
    }
    Cartao C(V, "40,00");
    ASSERT_TRUE(C.P.Parcelar(12, QStringLiteral("BBB")));
    ASSERT_TRUE(C.P.Gravar());
    EXPECT_EQ(C.P.FValorCredito, Currency(104)); // 60,00 + 40,00 com 10%
    C.P.ReabrirFaturas();
    ASSERT_EQ(C.P.QryFatura.QuantidadeLinhas(), 2);
    EXPECT_EQ(C.P.QryFatura.Campo(QStringLiteral("CARTAO_NSU")).AsString(), "AAA");
    EXPECT_EQ(C.P.QryFatura.Campo(QStringLiteral("QTD_TRANSACOES")).AsInteger(), 3);
    EXPECT_EQ(C.P.QryFatura.Campo(QStringLiteral("NOME_BANDEIRA")).AsString(), "Visa");
    EXPECT_EQ(C.P.QryFatura.Campo(QStringLiteral("NOME_FORMA_PAGTO")).AsString(), "CREDITO 3X");
    // F11 na fatura AAA apaga só as parcelas dela.
    C.P.ExcluirParcelas();
    EXPECT_EQ(C.Perguntas, QStringList{"Tem certeza de que deseja excluir parcelas?"});
    ASSERT_EQ(C.P.QryFatura.QuantidadeLinhas(), 1);
    EXPECT_EQ(C.P.QryFatura.Campo(QStringLiteral("CARTAO_NSU")).AsString(), "BBB");
    EXPECT_EQ(V.A.Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CARTAO")), 2);
    // Sair sem gerar nada de novo informa o que ficou.
    EXPECT_TRUE(C.P.Sair());
    EXPECT_EQ(C.P.FValorCredito, Valor("44,00"));
}

/// A lógica do crediário da venda, com os avisos guardados.
struct Crediario
{
    Crediario(VendaAPrazo& V, const char* Receber) : P(*V.A.Modulo)
    {
        P.FIDVenda = V.Codigo;
        P.FValorReceber = Valor(Receber);
        P.OnInformar = [this](const QString& M, const QString& T) { Avisos << T + '|' + M; };
        P.OnPerguntar = [](const QString&, const QString&, const QString&, const QString&,
                           const QString&) { return true; };
        P.PrepararExibicao();
    }
    TParcelasCrediarioPDV P;
    QStringList Avisos;
};

TEST(PagamentosPDV, CrediarioEmTresVezesComDocumentoDoClienteNaVenda)
{
    VendaAPrazo V;
    Crediario C(V, "300,00");
    EXPECT_EQ(C.P.NomeCliente(), "<informar cliente>");
    C.P.DefinirCliente(2);
    C.P.DefinirFormaPagto(20);
    EXPECT_EQ(C.P.NomeCliente(), "JOAO DA SILVA");
    EXPECT_EQ(C.P.NomeFormaPagto(), "CREDIARIO 3X");
    C.P.GerarParcelasVenda();
    EXPECT_TRUE(C.Avisos.isEmpty()) << C.Avisos.join('\n').toStdString();
    EXPECT_EQ(V.Linhas("FIN_CTARECEBER", "CREDITOLOJA"),
              (QStringList{"1|100.00|2027-02-24|" + V.Doc(1), "2|100.00|2027-03-26|" + V.Doc(2),
                           "3|100.00|2027-04-25|" + V.Doc(3)}));
    EXPECT_EQ(V.A.Texto(QStringLiteral("SELECT LIST(DISTINCT NOTAFISCAL || '|' || QUITADO || '|' "
                                       "|| TIPO || '|' || CLIENTE || '|' || FORMA_PAGTO || '|' || "
                                       "DATA || '|' || CAST(VALOR_SALDO AS NUMERIC(18,2))) FROM "
                                       "FIN_CTARECEBER")),
              QStringLiteral("%1|NAO|RECEBER|2|20|2027-01-25|100.00").arg(V.Codigo));
    // Uma segunda geração é recusada; sair sem gravar também.
    C.P.GerarParcelasVenda();
    EXPECT_FALSE(C.P.Sair());
    EXPECT_EQ(C.Avisos,
              (QStringList{"|Fatura já existe", "Contas a Receber|Clique em Gravar e Sair (F5)."}));
    // Um vencimento e um valor mudados na grade ficam gravados (com o saldo).
    C.P.QryCtaReceber.Ultimo();
    C.P.QryCtaReceber.Editar();
    C.P.QryCtaReceber.Campo(QStringLiteral("VALOR")).Definir(Valor("110,00"));
    ASSERT_TRUE(C.P.Gravar());
    C.P.Fechar();
    EXPECT_EQ(C.P.FValorParcelas, Currency(310));
    EXPECT_EQ(V.A.Texto(QStringLiteral("SELECT CAST(VALOR_SALDO AS NUMERIC(18,2)) FROM "
                                       "FIN_CTARECEBER WHERE PARCELA = 3")),
              QStringLiteral("110"));
    EXPECT_EQ(V.A.Coluna(QStringLiteral("CLIENTE_CPFCNPJ"), V.Codigo).toString(), "12345678909");
    EXPECT_EQ(V.A.Coluna(QStringLiteral("ID_CLIENTE"), V.Codigo).toInt(), 2);
}

TEST(PagamentosPDV, CrediarioComAcrescimoERecusas)
{
    VendaAPrazo V;
    {
        Crediario C(V, "100,00");
        C.P.DefinirCliente(2);
        C.P.DefinirFormaPagto(21);
        C.P.GerarParcelasVenda();
        EXPECT_EQ(V.Linhas("FIN_CTARECEBER", "CREDITOLOJA"),
                  (QStringList{"1|34.33|2027-02-24|" + V.Doc(1), "2|34.33|2027-03-26|" + V.Doc(2),
                               "3|34.34|2027-04-25|" + V.Doc(3)}));
        // F11 apaga as parcelas do crediário, e só elas.
        V.A.Executar(QStringLiteral("INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, ESPECIE, VALOR) "
                                    "VALUES (1, %1, 'CHEQUE', 10)")
                         .arg(V.Codigo));
        EXPECT_TRUE(C.P.ExcluirParcelas());
        EXPECT_EQ(V.A.Texto(QStringLiteral("SELECT LIST(ESPECIE) FROM FIN_CTARECEBER")), "CHEQUE");
        EXPECT_FALSE(C.P.FGerouParcelas);
    }
    struct TCaso
    {
        int Cliente, Forma;
        const char* Receber;
        const char* Aviso;
    };
    const TCaso Casos[] = {
        {0, 20, "100,00", "Contas a Receber|É necessário informar um cliente"},
        {2, 0, "100,00", "Contas a Receber|É necessário informar a forma de pagamento"},
        {2, 11, "100,00", "Contas a Receber|É necessário informar a forma de pagamento"},
        {2, 22, "100,00", "Contas a Receber|É necessário informar a forma de pagamento"},
        {2, 20, "-5,00", "|Não há saldo disponivel para gerar faturas."},
    };
    for (const TCaso& Caso : Casos) {
        Crediario C(V, Caso.Receber);
        C.P.DefinirCliente(Caso.Cliente);
        C.P.DefinirFormaPagto(Caso.Forma);
        C.P.GerarParcelasVenda();
        EXPECT_EQ(C.Avisos, QStringList{QString::fromUtf8(Caso.Aviso)}) << Caso.Forma;
        EXPECT_EQ(V.Linhas("FIN_CTARECEBER", "CREDITOLOJA"), QStringList());
        EXPECT_FALSE(C.P.Gravar()); // "Não há parcelas geradas."
        EXPECT_TRUE(C.Avisos.last().endsWith("Não há parcelas geradas."));
    }
}

/// A lógica dos cheques da venda, com os avisos guardados.
struct Cheques
{
    Cheques(VendaAPrazo& V, const char* Receber) : P(*V.A.Modulo)
    {
        P.FIDVenda = V.Codigo;
        P.FValorReceber = Valor(Receber);
        P.OnInformar = [this](const QString& M, const QString& T) { Avisos << T + '|' + M; };
        P.PrepararExibicao();
    }
    void Cheque(const char* Numero, const char* Quanto)
    {
        P.NovoCheque();
        TConsulta& Q = P.QryCtaReceberCheque;
        Q.Campo(QStringLiteral("CHQ_BANCO")).Definir("001");
        Q.Campo(QStringLiteral("CHQ_AGENCIA")).Definir("1234");
        Q.Campo(QStringLiteral("CHQ_CONTA_CORRENTE")).Definir("98765-0");
        Q.Campo(QStringLiteral("DOCUMENTO")).Definir(Numero);
        Q.Campo(QStringLiteral("CHQ_EMITENTE")).Definir("JOAO DA SILVA");
        Q.Campo(QStringLiteral("VENCIMENTO")).Definir(QDate(2027, 2, 10));
        Q.Campo(QStringLiteral("VALOR")).Definir(Valor(Quanto));
        P.GravarCheque();
    }
    TChequesVendaPDV P;
    QStringList Avisos;
};

TEST(PagamentosPDV, ChequesSomadosContraOQueFaltaReceber)
{
    VendaAPrazo V;
    {
        Cheques C(V, "100,00");
        EXPECT_FALSE(C.P.Gravar());
        C.P.DefinirCliente(2);
        C.Cheque("000101", "50,00");
        C.Cheque("000102", "30,00");
        EXPECT_EQ(C.P.TextoTotais(), "Cheques: 2 | Valor Total: R$ 80,00");
        EXPECT_TRUE(C.P.Gravar());
        EXPECT_EQ(C.P.FValorCheques, Currency(80));
        C.Cheque("000103", "40,00");
        EXPECT_FALSE(C.P.Gravar());
        EXPECT_EQ(C.Avisos, (QStringList{"Recebimento de Cheque|Não há cheques geradas.",
                                         "Recebimento de Cheque|Valor total dos Cheque a maio, "
                                         "corrija."}));
        // Apagar o cheque atual refaz o total na hora.
        C.P.ExcluirCheque();
        EXPECT_EQ(C.P.TextoTotais(), "Cheques: 2 | Valor Total: R$ 80,00");
        EXPECT_EQ(V.A.Texto(QStringLiteral(
                      "SELECT LIST(DOCUMENTO || ':' || CHQ_BANCO || ':' || CHQ_AGENCIA || ':' || "
                      "CHQ_CONTA_CORRENTE || ':' || CHQ_EMITENTE || ':' || VENCIMENTO || ':' || "
                      "CLIENTE || ':' || NOTAFISCAL || ':' || QUITADO || ':' || TIPO, '#') FROM "
                      "(SELECT * FROM FIN_CTARECEBER ORDER BY CODIGO)")),
                  QStringLiteral("000101:001:1234:98765-0:JOAO DA SILVA:2027-02-10:2:%1:NAO:"
                                 "RECEBER#000102:001:1234:98765-0:JOAO DA SILVA:2027-02-10:2:%1:"
                                 "NAO:RECEBER")
                      .arg(V.Codigo));
        EXPECT_EQ(V.A.Coluna(QStringLiteral("CLIENTE_CPFCNPJ"), V.Codigo).toString(),
                  "12345678909");
    }
    // Segunda visita: faltam 20,00 e os 80,00 já contados voltam a caber.
    Cheques C(V, "20,00");
    EXPECT_EQ(C.P.FValorCheques, Currency(80));
    C.Cheque("000104", "20,00");
    EXPECT_TRUE(C.P.Gravar()) << C.Avisos.join('\n').toStdString();
    EXPECT_EQ(C.P.FValorCheques, Currency(100));
    // Trocar o cliente leva os cheques da venda junto.
    C.P.DefinirCliente(1);
    EXPECT_EQ(C.P.TextoTotais(), "Cheques: 3 | Valor Total: R$ 100,00");
}

} // namespace

#include "tests/pos/BalcaoFiscal.h"

#include "fiscal/nfe/modelo/TNFe.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "pos/TRegistraPgtPDV.h"
#include "tests/support/Amostras.h"

namespace {

TEST(PagamentosPDV, CartoesCrediarioEChequeNaNFCeENoCaixa)
{
    TBalcaoFiscal B;
    CadastrarFormasPagamento(B.A);
    const int Venda = B.Vender(); // 87,35
    const auto CartaoPago = [&B, Venda](bool Debito, int Forma, const char* NSU,
                                        const char* Quanto) {
        TParcelasCartaoPDV P(*B.A.Modulo);
        P.FIDVenda = Venda;
        P.FValorReceber = Valor(Quanto);
        P.FTipo = Debito ? QStringLiteral("DEBITO") : QStringLiteral("CREDITO");
        P.dsFormaPagto = Debito ? &P.QryPesqFormaDebito : &P.QryPesqFormaCredito;
        P.PrepararExibicao();
        EXPECT_TRUE(P.Parcelar(Forma, QString::fromLatin1(NSU)));
        EXPECT_TRUE(P.Gravar());
        return P.FValorDebito + P.FValorCredito;
    };
    EXPECT_EQ(CartaoPago(true, 10, "111", "20,00"), Currency(20));
    EXPECT_EQ(CartaoPago(false, 11, "222", "30,00"), Currency(50));
    TParcelasCrediarioPDV Crediario(*B.A.Modulo);
    Crediario.FIDVenda = Venda;
    Crediario.FValorReceber = Currency(20);
    Crediario.PrepararExibicao();
    Crediario.DefinirCliente(2);
    Crediario.DefinirFormaPagto(23);
    Crediario.GerarParcelasVenda();
    ASSERT_TRUE(Crediario.Gravar());
    TChequesVendaPDV Cheque(*B.A.Modulo);
    Cheque.FIDVenda = Venda;
    Cheque.FValorReceber = Valor("17,35");
    Cheque.PrepararExibicao();
    Cheque.NovoCheque();
    Cheque.QryCtaReceberCheque.Campo(QStringLiteral("DOCUMENTO")).Definir("000900");
    Cheque.QryCtaReceberCheque.Campo(QStringLiteral("VALOR")).Definir(Valor("17,35"));
    Cheque.GravarCheque();
    ASSERT_TRUE(Cheque.Gravar());

    B.A.Pagamento = [](TPagamentoPDV& P) {
        P.Debito = Currency(20);
        P.Credito = Currency(30);
        P.Dinheiro = P.Troco = Currency();
        P.Recebido = P.Debito + P.Credito + P.Parcelas + P.Cheque;
        return true;
    };
    ASSERT_TRUE(B.A.Venda->ConcluirVenda()) << B.A.Mensagens.join("\n").toStdString();
    EXPECT_EQ(B.A.Coluna(QStringLiteral("STATUS"), Venda).toString(), "TRANSMITIDO");
    NotaFiscal& Nota = B.Nota();
    ASSERT_NO_THROW(B.A.Modulo->DIDuNFe1.NotasFiscais().Validar());
    const QByteArray Xml = Nota.XMLAssinado();
    GravarAmostra(QStringLiteral("nfce-cartoes-crediario-cheque.xml"), Xml);
    EXPECT_TRUE(Xml.contains("<CPF>12345678909</CPF>")) << Xml.toStdString();
    QStringList Pagamentos;
    for (int I = 0; I < Nota.NFe().pag.Count(); ++I) {
        const auto& Pag = Nota.NFe().pag[I];
        Pagamentos
            << QStringLiteral("%1|%2|%3").arg(int(Pag.tPag)).arg(Pag.vPag.ToString(2), Pag.cAut);
    }
    EXPECT_EQ(Pagamentos.size(), 4) << Pagamentos.join('\n').toStdString();
    for (const char* Codigo :
         {"<tPag>05</tPag>", "<tPag>02</tPag>", "<tPag>03</tPag>", "<tPag>04</tPag>",
          "<cAut>111</cAut>", "<cAut>222</cAut>", "<vPag>17.35</vPag>", "<vPag>30.00</vPag>"})
        EXPECT_TRUE(Xml.contains(Codigo)) << Codigo;
    EXPECT_EQ(
        B.A.Texto(
            QStringLiteral(
                "SELECT LIST(TIPO_MOVIMENTO || ':' || CAST(VLR_CREDITO AS NUMERIC(18,2)), '#') "
                "FROM (SELECT * FROM CAIXA_MOVIMENTO WHERE ID_VENDA = %1 ORDER BY CODIGO)")
                .arg(Venda)),
        QStringLiteral("CARTÃO DÉBITO:20.00#CARTÃO CRÉDITO:30.00#A PRAZO:20.00#"
                       "CHEQUE:17.35"));
}

} // namespace
