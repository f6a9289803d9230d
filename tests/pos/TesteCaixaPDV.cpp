// Caixa do balcão: abertura, sangria, reforço e fechamento gravam tudo ou nada e dão o comprovante.
#include "core/ObjetosGlobais.h"
#include "core/TUsuario.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "pos/RotinasAuxiliares.h"
#include "pos/caixa/TCaixaPDV.h"
#include "tests/pos/AmbienteCaixa.h"
#include "tests/support/MensagemDeErro.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// Fills an operation for operator 1, who is also the logged-in user, on the test terminal; the
// value passes through FromDouble, so 12345.67 is stored as 12345,67.
TOperacaoCaixa Operacao(double Valor, TOrigemCaixa Origem, int Conta)
{
    TOperacaoCaixa O;
    O.Operador = 1;
    O.NomeOperador = QStringLiteral("OPERADOR");
    O.UsuarioLogado = 1;
    O.NomeUsuarioLogado = QStringLiteral("OPERADOR");
    O.Valor = Currency::FromDouble(Valor);
    O.Origem = Origem;
    O.Conta = Conta;
    O.Terminal = TAmbienteCaixa::Terminal();
    return O;
}

// Histories and receipts carry the current date, so the expected texts are built at run time in
// dd/MM/yyyy.
QString Hoje()
{
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TEST(CaixaPDV, ListasSenhaEOperador)
{
    TAmbienteCaixa A;
    // The fixture holds one bank account (ID 3) and one safe (ID 4); the list text is what the
    // selection screen shows.
    const auto Bancos = CaixaPDV::ListarBancos();
    ASSERT_EQ(Bancos.size(), 1);
    EXPECT_EQ(Bancos[0].ID, 3);
    EXPECT_EQ(Bancos[0].Dados, "BANCO: 237 - BANCO BRADESCO / AGENCIA: 0123 / CONTA CORRENTE: "
                               "45678-9 / CORRENTISTA: LOJA UM");
    const auto Cofres = CaixaPDV::ListarContas(TOrigemCaixa::Cofre);
    ASSERT_EQ(Cofres.size(), 1);
    EXPECT_EQ(Cofres[0].ID, 4);
    EXPECT_EQ(Cofres[0].Dados, "COFRE Nº: 4 - DATA: 01/12/2026");

    const auto Operador = CaixaPDV::LerOperador(1);
    ASSERT_TRUE(Operador);
    EXPECT_EQ(Operador->UserName, "operador");
    // An unknown operator code yields an empty result rather than an error.
    EXPECT_FALSE(CaixaPDV::LerOperador(99));
    // A senha é comparada em maiúsculas: digitada em minúsculas também confere.
    EXPECT_TRUE(CaixaPDV::SenhaConfere(" abc1 ", Operador->Senha));
    EXPECT_TRUE(CaixaPDV::SenhaConfere("ABC1", Operador->Senha));
    // Case and surrounding spaces are ignored, but any other character still makes the comparison
    // fail.
    EXPECT_FALSE(CaixaPDV::SenhaConfere("abc2", Operador->Senha));
}

TEST(CaixaPDV, AberturaDoCofreDoBancoESemValor)
{
    TAmbienteCaixa A;
    // Opening from the safe writes three things: the CAIXA row, a credit in CAIXA_MOVIMENTO and a
    // mirror debit in COFRE_MOVIMENTO whose history carries the caixa number and date.
    const QString Comprovante = CaixaPDV::AbrirCaixa(Operacao(150, TOrigemCaixa::Cofre, 4));
    const auto Caixa = CaixaPDV::LerCaixaAberto(1, TAmbienteCaixa::Terminal());
    ASSERT_TRUE(Caixa);
    EXPECT_EQ(A.Texto("SELECT STATUS || '|' || VLR_ABRE_CAIXA || '|' || ID_USUARIO FROM CAIXA"),
              "ABERTO|150.0000|1");
    EXPECT_EQ(A.MovimentosCaixa(), QStringLiteral("SALDO INICIAL:CREDITO:150.0000:0.0000:SALDO "
                                                  "INICIAL - OPERADOR:%1")
                                       .arg(Caixa->ID));
    EXPECT_EQ(A.MovimentosCofre(),
              QStringLiteral("4:DEBITO:0.0000:150.0000:REFORÇO DE CAIXA Nº: %1 | %2 | "
                             "OPERADOR:0:SIM")
                  .arg(Caixa->ID)
                  .arg(Hoje()));
    const QStringList Linhas = Comprovante.split("\r\n");
    ASSERT_EQ(Linhas.size(), 9);
    EXPECT_TRUE(Linhas[0].startsWith("Movimento do dia: " + Hoje() + " "))
        << Linhas[0].toStdString();
    EXPECT_EQ(Linhas[2], "Operador(a)1 OPERADOR");
    EXPECT_EQ(Linhas[3], "Valor da Abertura de Caixa: R$ 150,00 ");
    // With the default printer the signature line is 64 underscores; with DanfeNaImpressora it
    // shrinks to 40.
    EXPECT_EQ(Linhas[6], QString(64, '_'));

    // Do banco, por outro operador do mesmo terminal, com o DANFCe na impressora de cupom.
    A.Executar("INSERT INTO CAD_USUARIO (CODIGO, NOME) VALUES (2, 'BIA')");
    TOperacaoCaixa Banco = Operacao(12345.67, TOrigemCaixa::Banco, 3);
    Banco.Operador = 2;
    Banco.NomeOperador = "BIA";
    Banco.DanfeNaImpressora = true;
    const QStringList DoBanco = CaixaPDV::AbrirCaixa(Banco).split("\r\n");
    // Values are formatted with a thousands separator and two decimals, so 12345.67 prints as
    // 12.345,67.
    EXPECT_EQ(DoBanco[3], "Valor da Abertura de Caixa: R$ 12.345,67 ");
    EXPECT_EQ(DoBanco[6], QString(40, '_'));
    const auto CaixaBia = CaixaPDV::LerCaixaAberto(2, TAmbienteCaixa::Terminal());
    ASSERT_TRUE(CaixaBia);
    EXPECT_EQ(A.MovimentosBanco(),
              QStringLiteral("3:DEBITO:0.0000:12345.6700:REFORÇO DE CAIXA Nº: %1 | %2 | BIA")
                  .arg(CaixaBia->ID)
                  .arg(Hoje()));

    // Sem valor: só o caixa, sem banco ou cofre escolhido.
    A.Executar("INSERT INTO CAD_USUARIO (CODIGO, NOME) VALUES (3, 'CAIO')");
    // A zero value with account 0 writes only the caixa row; after three openings there are 3
    // caixas but still 2 caixa movements and 2 mirror movements in total.
    TOperacaoCaixa Zero = Operacao(0, TOrigemCaixa::Banco, 0);
    Zero.Operador = 3;
    CaixaPDV::AbrirCaixa(Zero);
    EXPECT_EQ(A.Contar("SELECT COUNT(*) FROM CAIXA"), 3);
    EXPECT_EQ(A.Contar("SELECT COUNT(*) FROM CAIXA_MOVIMENTO"), 2);
    EXPECT_EQ(A.Contar("SELECT COUNT(*) FROM COFRE_MOVIMENTO") +
                  A.Contar("SELECT COUNT(*) FROM CONTA_CORRENTE_MOVIMENTO"),
              2);
}

TEST(CaixaPDV, FalhaNoLancamentoEspelhoNaoDeixaNadaGravado)
{
    TAmbienteCaixa A;
    // A trigger makes every insert into COFRE_MOVIMENTO raise an exception, forcing the mirror
    // entry to fail.
    A.Executar("CREATE EXCEPTION E_TESTE_COFRE 'cofre bloqueado';\n"
               "SET TERM ^ ;\n"
               "CREATE TRIGGER TESTE_COFRE FOR COFRE_MOVIMENTO BEFORE INSERT AS BEGIN "
               "EXCEPTION E_TESTE_COFRE; END^\n"
               "SET TERM ; ^");
    EXPECT_NE(MensagemDeErro([] {
                  CaixaPDV::AbrirCaixa(Operacao(150, TOrigemCaixa::Cofre, 4));
              }).indexOf("cofre bloqueado"),
              -1);
    // The exception reaches the caller, and neither the caixa row nor its movement was kept, so
    // the opening is written all or nothing.
    EXPECT_EQ(A.Contar("SELECT COUNT(*) FROM CAIXA"), 0);
    EXPECT_EQ(A.Contar("SELECT COUNT(*) FROM CAIXA_MOVIMENTO"), 0);

    // A zero-value opening touches no safe, so it still succeeds with the trigger in place.
    CaixaPDV::AbrirCaixa(Operacao(0, TOrigemCaixa::Banco, 0));
    const auto Caixa = CaixaPDV::LerCaixaAberto(1, TAmbienteCaixa::Terminal());
    ASSERT_TRUE(Caixa);
    // A withdrawal to safe 4 hits the same trigger; the caixa movement is discarded together with
    // the failed mirror entry.
    EXPECT_THROW(CaixaPDV::LancarMovimento(TTipoMovimentoCaixa::Sangria,
                                           Operacao(200, TOrigemCaixa::Cofre, 4), *Caixa),
                 std::exception);
    EXPECT_EQ(A.Contar("SELECT COUNT(*) FROM CAIXA_MOVIMENTO"), 0);
}

TEST(CaixaPDV, SangriaEReforco)
{
    TAmbienteCaixa A;
    CaixaPDV::AbrirCaixa(Operacao(0, TOrigemCaixa::Banco, 0));
    const auto Caixa = CaixaPDV::LerCaixaAberto(1, TAmbienteCaixa::Terminal());
    ASSERT_TRUE(Caixa);
    // Every mirror history shares this tail of caixa number, date and operator name.
    const QString Historico = QStringLiteral("%1 | %2 | OPERADOR").arg(Caixa->ID).arg(Hoje());

    TOperacaoCaixa Sangria = Operacao(200, TOrigemCaixa::Cofre, 4);
    const QStringList S =
        CaixaPDV::LancarMovimento(TTipoMovimentoCaixa::Sangria, Sangria, *Caixa).split("\r\n");
    EXPECT_EQ(S[3], "Valor da Retirada do Caixa: R$ 200,00 ");
    EXPECT_EQ(S[6], QString(64, '_'));
    TOperacaoCaixa Reforco = Operacao(50, TOrigemCaixa::Banco, 3);
    Reforco.DanfeNaImpressora = true;
    const QStringList R =
        CaixaPDV::LancarMovimento(TTipoMovimentoCaixa::Reforco, Reforco, *Caixa).split("\r\n");
    EXPECT_EQ(R[3], "Valor do Reforco de Caixa: R$ 50,00 ");
    EXPECT_EQ(R[6], " " + QString(40, '_'));
    Sangria.DanfeNaImpressora = true;
    EXPECT_EQ(
        CaixaPDV::LancarMovimento(TTipoMovimentoCaixa::Sangria, Sangria, *Caixa).split("\r\n")[6],
        "  " + QString(40, '_'));

    // Movements are joined by '#': a withdrawal is a debit in the caixa and a credit in the safe,
    // and a deposit a credit in the caixa and a debit in the bank.
    EXPECT_EQ(A.MovimentosCaixa(),
              QStringLiteral("SANGRIA:DEBITO:0.0000:200.0000:SANGRIA DE CAIXA - OPERADOR:%1#"
                             "REFOCO:CREDITO:50.0000:0.0000:REFOÇO DE CAIXA - OPERADOR:%1#"
                             "SANGRIA:DEBITO:0.0000:200.0000:SANGRIA DE CAIXA - OPERADOR:%1")
                  .arg(Caixa->ID));
    EXPECT_EQ(A.MovimentosCofre(),
              "4:CREDITO:200.0000:0.0000:SANGRIA DE CAIXA Nº: " + Historico + ":0:SIM#" +
                  "4:CREDITO:200.0000:0.0000:SANGRIA DE CAIXA Nº: " + Historico + ":0:SIM");
    EXPECT_EQ(A.MovimentosBanco(), "3:DEBITO:0.0000:50.0000:REFORÇO DE CAIXA Nº: " + Historico);
    EXPECT_EQ(CaixaPDV::TituloMovimento(TTipoMovimentoCaixa::Sangria), "RETIRADA DO CAIXA");
    EXPECT_EQ(CaixaPDV::TituloMovimento(TTipoMovimentoCaixa::Reforco), "REFORÇO DE CAIXA");
}

TEST(CaixaPDV, FechamentoGravaOsValoresENuncaCortaUmValor)
{
    TAmbienteCaixa A;
    CaixaPDV::AbrirCaixa(Operacao(150, TOrigemCaixa::Cofre, 4));
    // The fixture starts with no caixa, so the highest ID is the one just opened.
    const int Caixa = A.Contar("SELECT MAX(ID) FROM CAIXA");
    TFechamentoCaixa F;
    F.Caixa = Caixa;
    F.UsuarioLogado = 1;
    F.NomeUsuarioLogado = "OPERADOR";
    F.Dinheiro = Currency(1000);
    F.Cartao = Currency::FromDouble(12345.67);
    // Closing with 1000 in cash and 12345,67 by card stores a gross sale of 13345,67, the sum of
    // both.
    const QStringList L = CaixaPDV::FecharCaixa(F).split("\r\n");
    EXPECT_EQ(A.Texto("SELECT STATUS || '|' || VLR_CAIXA_DINHEIRO || '|' || VLR_CAIXA_CARTAO || "
                      "'|' || VLR_VENDA_BRUTA || '|' || DATA_FECHA_CAIXA FROM CAIXA"),
              "FECHADO|1000.0000|12345.6700|13345.6700|" +
                  QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(L[0], "Movimento do dia: " + Hoje());
    EXPECT_EQ(L[2], "Operador(a) ID: 1");
    EXPECT_EQ(L[4], "Valor da Abertura do Caixa: R$ 150,00 ");
    // The header columns are 20 and 43 characters wide; value lines pad the label to 54 and append
    // the value, so 1.000,00 ends at column 62.
    EXPECT_EQ(L[6], QString(" TIPO RECEBIMENTO:").leftJustified(20) +
                        QString("VALORES RECEBIDOS:").rightJustified(43));
    EXPECT_EQ(L[7], QString(" Dinheiro").leftJustified(54) + "1.000,00");
    // 12.345,67 não cabe em 8: a coluna se alarga em vez de cortar o valor.
    EXPECT_EQ(L[8], QString(" Cartão").leftJustified(54) + "12.345,67");
    EXPECT_EQ(L[12], QString(" Total R$:").leftJustified(54) + "13.345,67");

    // A second close of the same caixa, an ID with no row and ID 0 each raise their own message.
    EXPECT_EQ(MensagemDeErro([&] { CaixaPDV::FecharCaixa(F); }), "Este caixa já está fechado.");
    F.Caixa = 999;
    EXPECT_EQ(MensagemDeErro([&] { CaixaPDV::FecharCaixa(F); }), "Caixa não encontrado.");
    F.Caixa = 0;
    EXPECT_EQ(MensagemDeErro([&] { CaixaPDV::FecharCaixa(F); }), "Número do caixa inválido.");
}

TEST(RotinasAuxiliaresBanco, FormatosDosCamposPeloTipo)
{
    TAmbienteCaixa A;
    A.Executar("INSERT INTO CAIXA (ID, VLR_ABRE_CAIXA, DATA_ABRE_CAIXA, DATA_FECHA_CAIXA) VALUES "
               "(1234, 1234.5, '2026-12-12 08:05:09', '2026-12-13')");
    std::unique_ptr<TConsulta> Consulta;
    NovaQuery(Consulta);
    Consulta->DefinirSql("SELECT ID, CAST(ID AS BIGINT) AS GRANDE, VLR_ABRE_CAIXA, "
                         "DATA_ABRE_CAIXA, DATA_FECHA_CAIXA, STATUS FROM CAIXA");
    // Formatting is called before and after opening and with a null pointer; none of these calls
    // throws.
    FormatarCamposDataSet(Consulta.get());
    Consulta->Abrir();
    FormatarCamposDataSet(Consulta.get());
    FormatarCamposDataSet(nullptr);
    // Integers get a thousands separator, numerics two decimals, timestamps and dates the
    // Brazilian order with an edit mask for dates; BIGINT and text fields get no display format.
    EXPECT_EQ(Consulta->Campo("ID").TextoExibicao(), "1.234");
    EXPECT_EQ(Consulta->Campo("GRANDE").FormatoExibicao(), "");
    EXPECT_EQ(Consulta->Campo("VLR_ABRE_CAIXA").TextoExibicao(), "1.234,50");
    EXPECT_EQ(Consulta->Campo("DATA_ABRE_CAIXA").TextoExibicao(), "12/12/2026 08:05:09");
    EXPECT_EQ(Consulta->Campo("DATA_FECHA_CAIXA").TextoExibicao(), "13/12/2026");
    EXPECT_EQ(Consulta->Campo("DATA_FECHA_CAIXA").MascaraEdicao(), "!99/99/0000;1;_");
    EXPECT_EQ(Consulta->Campo("STATUS").FormatoExibicao(), "");

    // A path that does not exist yields eight zeros; a real path still yields eight characters.
    EXPECT_EQ(SerialVolume("/caminho/que/nao/existe"), "00000000");
    EXPECT_EQ(SerialVolume(A.Banco.Pasta().Arquivo("")).size(), 8);
}
