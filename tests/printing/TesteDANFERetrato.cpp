// DANFE retrato de NF-e no gerador de relatórios: PDFs lidos de volta (pdftotext, pdfinfo,
// pdftoppm e zbarimg), as situações da nota, várias páginas, o lote e os erros.
#include "printing/danfe_report/TDIDuNFeDANFeRL.h"

#include "printing/base/FormatacaoDANFE.h"

#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/services/componente/TDANFEVinculado.h"
#include "fiscal/services/eventos/TCartaCorrecao.h"
#include "fiscal/services/eventos/TEventoNFe.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "fiscal/services/webservices/TNFeInutilizacao.h"
#include "fiscal/services/webservices/TWebServices.h"
#include "fiscal/services/webservices/TinutNFe.h"

#include "platform/report/TSaidaRelatorio.h"
#include "platform/report/forms/TFrmVisualizacaoRelatorio.h"
#include "platform/ui/TRespostasDialogo.h"

#include "tests/fiscal/services/SefazLocal.h"
#include "tests/platform/ui/AplicacaoTeste.h"
#include "tests/printing/NotaImpressao.h"
#include "tests/printing/VinculoDANFETeste.h"
#include "tests/support/Amostras.h"
#include "tests/support/FerramentasPdf.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/MensagemDeErro.h"
#include "tests/support/TPortasTeste.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DANFERetrato : public ::testing::Test
{
protected:
    // Every test reads its PDFs back through poppler-utils and zbarimg, so the fixture skips when
    // they are missing.
    void SetUp() override
    {
        AplicacaoTeste();
        if (!FerramentasPdfDisponiveis())
            GTEST_SKIP() << "sem poppler-utils ou zbar-tools";
        // The note has three items; tests check "PRODUTO DE TESTE 1" and "PRODUTO DE TESTE 3". The
        // preview is turned off so printing writes files or streams without opening a window.
        NotaImpressao::PreencherNFe(Nota, 3);
        D.SetPathPDF(Pasta.path() + "/pdf/");
        D.MostraStatus = false;
        D.MostraPreview = false;
        // These system and user strings are expected in the page footer by the first test.
        D.Sistema = QStringLiteral("ORVI GESTÃO");
        D.Usuario = QStringLiteral("OPERADOR 1");
    }

    /// O PDF no fluxo, gravado como amostra e, com Png, a página 1 em PNG na pasta do teste.
    QByteArray Pdf(const QString& Nome, bool Png = false)
    {
        // Renders into memory, saves the sample, and with Png also writes up to the first two
        // pages at 96 into a "danfe-png" folder under the current working directory. A PNG that
        // cannot be opened for writing is skipped without failing the test.
        QBuffer Fluxo;
        Fluxo.open(QIODevice::WriteOnly);
        D.ImprimirDANFEPDF(Fluxo, &Nota);
        GravarAmostra(Nome + ".pdf", Fluxo.data());
        if (Png) {
            QDir().mkpath("danfe-png");
            // The page count comes from pdfinfo's "Pages" field; a missing field reads as 0 and no
            // PNG is written.
            const int Paginas = InfoDoPdf(Fluxo.data()).value("Pages").toInt();
            for (int P = 1; P <= std::min(Paginas, 2); ++P) {
                QFile Arquivo(QStringLiteral("danfe-png/%1-%2.png").arg(Nome).arg(P));
                if (Arquivo.open(QIODevice::WriteOnly))
                    Arquivo.write(PaginaEmPng(Fluxo.data(), P, 96));
            }
        }
        return Fluxo.data();
    }

    static QString Simples(const QString& Texto) { return Texto.simplified(); }
    // Dropping the first three characters of the ID leaves the 44-character access key. That key
    // is what the Code 128 carries and what names the files.
    QString Chave() const { return Nota.infNFe.ID.mid(3); }

    QTemporaryDir Pasta;
    TNFe Nota;
    TDIDuNFeDANFeRL D;
};

// Splits any digit string into groups of four joined by spaces; a length that is not a multiple of
// four leaves a shorter last group. A 44-digit key gives 11 groups, the 36-digit contingency data
// 9.
QString EmGrupos(const QString& Digitos)
{
    QStringList Grupos;
    for (int I = 0; I < Digitos.size(); I += 4)
        Grupos << Digitos.mid(I, 4);
    return Grupos.join(' ');
}

// Fills every optional block so the first test can find its caption and value in the PDF.
void PreencherBlocos(TNFe& N)
{
    N.Emit.IEST = QStringLiteral("111222333444");
    N.Dest.EnderDest.xCpl = QStringLiteral("SALA 5");
    N.Dest.EnderDest.fone = QStringLiteral("1133334444");
    // Pickup and delivery share their fields through TLocalNFe and differ only in street and name.
    // Number "0" is used to check that a zero number is left out of the address.
    for (TLocalNFe* L :
         {static_cast<TLocalNFe*>(&N.Retirada), static_cast<TLocalNFe*>(&N.Entrega)}) {
        L->CNPJCPF = QStringLiteral("12345678909");
        L->xLgr =
            L == &N.Retirada ? QStringLiteral("RUA DA RETIRADA") : QStringLiteral("RUA DA ENTREGA");
        L->nro = QStringLiteral("0");
        L->xBairro = QStringLiteral("CENTRO");
        L->xMun = QStringLiteral("CAMPINAS");
        L->UF = QStringLiteral("SP");
        L->xNome = L == &N.Retirada ? QStringLiteral("DEPOSITO NORTE") : QStringLiteral("LOJA SUL");
    }
    N.Cobr.Fat.nFat = QStringLiteral("FAT-77");
    N.Cobr.Fat.vOrig = Currency(30);
    N.Cobr.Fat.vLiq = Currency(30);
    // Two instalments due on 05/04 and 10/04/2024 (day 5 × I), 15 each; the test looks for
    // "10/04/2024".
    for (int I = 1; I <= 2; ++I) {
        auto& Dup = N.Cobr.Dup.New();
        Dup.nDup = QStringLiteral("00%1").arg(I);
        Dup.dVenc = QDateTime(QDate(2024, 4, 5 * I), QTime());
        Dup.vDup = Currency(15);
    }
    N.Transp.Transporta.xNome = QStringLiteral("TRANSPORTES RAPIDOS LTDA");
    N.Transp.Transporta.CNPJCPF = QStringLiteral("11444777000161");
    N.Transp.veicTransp.placa = QStringLiteral("ABC1D23");
    // Three volumes whose gross weights are 1.25, 2.50 and 3.75. The last one appears as "3,750"
    // with three decimals.
    for (int I = 1; I <= 3; ++I) {
        auto& V = N.Transp.Vol.New();
        V.qVol = I;
        V.esp = QStringLiteral("CAIXA%1").arg(I);
        V.pesoB = Currency::FromDouble(1.25 * I);
    }
    N.InfAdic.infCpl = QStringLiteral("PEDIDO 123|ENTREGAR PELA MANHA");
    N.procNFe.SetxMsg(QStringLiteral("MENSAGEM DO FISCO"));
    N.Total.ICMSTot.vTotTrib = Currency::FromDouble(4.56);
}

/// O dígito da chave de contingência: módulo 11 com pesos 4,3,2,9,8,7,6,5 da esquerda.
int DigitoContingencia(const QString& Base)
{
    // Weights cycle every eight digits from the left. Remainders 0 and 1 give digit 0, any other
    // remainder r gives 11 − r. Example: "12" sums 1×4 + 2×3 = 10; 10 % 11 = 10; the digit is 11 −
    // 10 = 1.
    const int Pesos[] = {4, 3, 2, 9, 8, 7, 6, 5};
    int Soma = 0;
    for (int I = 0; I < Base.size(); ++I)
        Soma += Base[I].digitValue() * Pesos[I % 8];
    const int Resto = Soma % 11;
    return Resto < 2 ? 0 : 11 - Resto;
}

} // namespace

TEST_F(DANFERetrato, BlocosDaPaginaComLegendasEValores)
{
    PreencherBlocos(Nota);
    // The payment block is drawn as its own frame, and the receipt stub moves to the foot of the
    // page, which the checks after the text list rely on.
    D.ExibeCampoDePagamento = TpcnInformacoesDePagamento::eipQuadro;
    D.PosCanhoto = TPosRecibo::prRodape;
    const QByteArray Bytes = Pdf("danfe-retrato-blocos", true);
    const auto Info = InfoDoPdf(Bytes);
    // A width of 595 points is the A4 width, so the portrait DANFE is A4.
    EXPECT_TRUE(Info.value("Page size").startsWith("595")) << Info.value("Page size").toStdString();
    EXPECT_EQ(Info.value("Title"), "DANFE - Nota fiscal nº 000.004.567");
    // Keywords list the formatted number, issue date, recipient name, CNPJ and total. The total is
    // built with two decimals and a comma, the same way the PDF writes it.
    EXPECT_EQ(Info.value("Keywords"),
              "Número:000.004.567; Data de emissão: " + Nota.Ide.dEmi.toString("dd/MM/yyyy") +
                  "; Destinatário: CLIENTE TESTE SA; CNPJ: " + Nota.Dest.CNPJCPF +
                  "; Valor total: " +
                  QString::number(Nota.Total.ICMSTot.vNF.ToDouble(), 'f', 2).replace('.', ','));
    const QString T = Simples(TextoDoPdf(Bytes));
    for (const char* Esperado :
         {"RECEBEMOS DE",
          "OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO",
          "DATA DE RECEBIMENTO",
          "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR",
          "NF-e",
          "DANFE",
          "DOCUMENTO AUXILIAR DA",
          "NOTA FISCAL ELETRÔNICA",
          "0 - ENTRADA",
          "1 - SAÍDA",
          "Nº 000.004.567",
          "SÉRIE 001",
          "FOLHA 1/",
          "CHAVE DE ACESSO",
          "Consulta de autenticidade no portal nacional da NF-e",
          "NATUREZA DA OPERAÇÃO",
          "PROTOCOLO DE AUTORIZAÇÃO DE USO",
          "135240000000001 05/03/2024 14:07:30",
          "INSCRIÇÃO ESTADUAL",
          "INSC.ESTADUAL DO SUBST. TRIBUTÁRIO",
          "111222333444",
          "DESTINATÁRIO / REMETENTE",
          "CLIENTE TESTE SA",
          "11.444.777/0001-61",
          "AVENIDA PAULISTA, 1000 SALA 5",
          "(11)3333-4444",
          "INFORMAÇÕES DO LOCAL DE RETIRADA",
          "DEPOSITO NORTE",
          "RUA DA RETIRADA",
          "INFORMAÇÕES DO LOCAL DE ENTREGA",
          "LOJA SUL",
          "FATURA",
          "DADOS DA FATURA",
          "FAT-77",
          "VALOR ORIGINAL",
          "DUPLICATAS",
          "Nº DUPLICATA",
          "10/04/2024",
          "PAGAMENTO",
          "DESCRIÇÃO",
          "CÁLCULO DO IMPOSTO",
          "VALOR APROX. DOS TRIBUTOS",
          "4,56",
          "VALOR TOTAL DA NOTA",
          "TRANSPORTADOR / VOLUMES TRANSPORTADOS",
          "TRANSPORTES RAPIDOS LTDA",
          "ABC1D23",
          "CAIXA1",
          "CAIXA2",
          "CAIXA3",
          "3,750",
          "DADOS DO PRODUTO / SERVIÇOS",
          "PRODUTO DE TESTE 1",
          "PRODUTO DE TESTE 3",
          "22021000",
          "5102",
          "DADOS ADICIONAIS",
          "INFORMAÇÕES COMPLEMENTARES",
          "PEDIDO 123",
          "ENTREGAR PELA MANHA",
          "RESERVADO AO FISCO",
          "MENSAGEM DO FISCO",
          "ORVI GESTÃO",
          "OPERADOR 1",
          "DATA / HORA DA IMPRESSÃO:"})
        EXPECT_TRUE(T.contains(QString::fromUtf8(Esperado))) << Esperado;
    // The key is printed in groups of four, while the Code 128 on page 1 carries the key without
    // spaces.
    EXPECT_TRUE(T.contains(EmGrupos(Chave()))) << "a chave em grupos de quatro";
    EXPECT_FALSE(T.contains("RUA DA RETIRADA, 0")) << "número 0 fica de fora";
    EXPECT_FALSE(T.contains("CÁLCULO DO ISSQN"));
    // O canhoto no rodapé fica abaixo dos dados adicionais.
    const QString P1 = Simples(TextoDoPdf(Bytes, 1));
    // The stub at the foot comes after "DADOS ADICIONAIS" in page 1's text, and it is printed once
    // in the whole document.
    EXPECT_GT(P1.indexOf("RECEBEMOS DE"), P1.indexOf("DADOS ADICIONAIS"));
    EXPECT_EQ(T.count("RECEBEMOS DE"), 1) << "só na página 1";
    const QStringList Codigos = CodigosDoPdf(Bytes, 1);
    EXPECT_TRUE(Codigos.contains("CODE-128:" + Chave())) << Codigos.join(';').toStdString();

    // Sem tributos aproximados a célula some; sem fatura nem duplicatas, os quadros também.
    Nota.Total.ICMSTot.vTotTrib = Currency();
    Nota.Cobr.Fat.nFat.clear();
    Nota.Cobr.Dup.Clear();
    const QString Sem = Simples(TextoDoPdf(Pdf("danfe-retrato-sem-tributos-e-fatura")));
    EXPECT_FALSE(Sem.contains("VALOR APROX. DOS TRIBUTOS"));
    EXPECT_TRUE(Sem.contains("VALOR TOTAL DOS PRODUTOS"));
    EXPECT_FALSE(Sem.contains("DUPLICATAS"));
    EXPECT_FALSE(Sem.contains("DADOS DA FATURA"));
}

TEST_F(DANFERetrato, SituacoesDaNota)
{
    // Each row sets cStat, the Cancelada flag and the emission type. Barras says whether the Code
    // 128 with the key must be on page 1, and Protocolo whether the protocol number must appear.
    // Situacao is the big text expected, or null when none is.
    const struct
    {
        const char* Nome;
        int cStat;
        bool Cancelada;
        TpcnTipoEmissao tpEmis;
        const char* Situacao; // texto grande (e da faixa, quando CANCELADA/DENEGADA)
        bool Barras;
        bool Protocolo;
    } Casos[] = {
        {"autorizada-100", 100, false, TpcnTipoEmissao::teNormal, nullptr, true, true},
        {"fora-do-prazo-150", 150, false, TpcnTipoEmissao::teNormal, nullptr, true, true},
        {"cancelada-propriedade", 100, true, TpcnTipoEmissao::teNormal, "NF-e CANCELADA", false,
         true},
        {"cancelada-101", 101, false, TpcnTipoEmissao::teNormal, "NF-e CANCELADA", false, true},
        {"cancelada-135", 135, false, TpcnTipoEmissao::teNormal, "NF-e CANCELADA", false, true},
        {"cancelada-151", 151, false, TpcnTipoEmissao::teNormal, "NF-e CANCELADA", false, true},
        {"cancelada-155", 155, false, TpcnTipoEmissao::teNormal, "NF-e CANCELADA", false, true},
        {"denegada-110", 110, false, TpcnTipoEmissao::teNormal, "NF-e DENEGADA", false, true},
        {"denegada-205", 205, false, TpcnTipoEmissao::teNormal, "NF-e DENEGADA", false, true},
        {"denegada-301", 301, false, TpcnTipoEmissao::teNormal, "NF-e DENEGADA", false, true},
        {"denegada-302", 302, false, TpcnTipoEmissao::teNormal, "NF-e DENEGADA", false, true},
        {"nao-enviada", 0, false, TpcnTipoEmissao::teNormal, "NF-E NÃO ENVIADA PARA SEFAZ", false,
         false},
        {"rejeitada-539", 539, false, TpcnTipoEmissao::teNormal, "Rejeicao: Duplicidade de NF-e",
         false, false},
        {"contingencia-svcan", 0, false, TpcnTipoEmissao::teSVCAN, nullptr, true, true},
    };
    for (const auto& C : Casos) {
        SCOPED_TRACE(C.Nome);
        Nota.procNFe.SetcStat(C.cStat);
        // Only the 539 rejection prints its motive as the big text, so it gets a recognisable
        // xMotivo; every other row uses "Motivo".
        Nota.procNFe.SetxMotivo(C.cStat == 539 ? QStringLiteral("Rejeicao: Duplicidade de NF-e")
                                               : QStringLiteral("Motivo"));
        Nota.Ide.tpEmis = C.tpEmis;
        D.Cancelada = C.Cancelada;
        const QByteArray Bytes = Pdf(QStringLiteral("danfe-situacao-") + C.Nome, true);
        const QString T = Simples(TextoDoPdf(Bytes));
        const QStringList Codigos = CodigosDoPdf(Bytes, 1);
        EXPECT_EQ(Codigos.contains("CODE-128:" + Chave()), C.Barras)
            << Codigos.join(';').toStdString();
        const QString Situacao = C.Situacao ? QString::fromUtf8(C.Situacao) : QString();
        if (!Situacao.isEmpty()) {
            EXPECT_TRUE(T.contains(Situacao)) << T.left(600).toStdString();
        }
        // Apart from the expected situation, none of the other three status texts may appear, so a
        // row cannot pass by printing several of them.
        for (const char* Outra :
             {"NF-e CANCELADA", "NF-e DENEGADA", "NF-E NÃO ENVIADA PARA SEFAZ"}) {
            if (QString::fromUtf8(Outra) != Situacao) {
                EXPECT_FALSE(T.contains(QString::fromUtf8(Outra))) << Outra;
            }
        }
        // The prefix match is case-sensitive, so "NF-E NÃO ENVIADA" is excluded. Cancelled and
        // denied notes must show their text exactly twice: once large and once in the grey band.
        if (Situacao.startsWith("NF-e ")) {
            EXPECT_EQ(T.count(Situacao), 2) << "texto grande e faixa cinza";
        }
        EXPECT_EQ(T.contains("135240000000001"), C.Protocolo);
        // The "not protocolled" notice is tied to cStat 0 with normal emission. The SVC-AN row
        // also has cStat 0 but is a contingency, so it must not carry the notice.
        EXPECT_EQ(T.contains("NF-e NÃO PROTOCOLADA NA SEFAZ - SEM VALOR FISCAL"),
                  C.cStat == 0 && C.tpEmis == TpcnTipoEmissao::teNormal);
    }
    // Cancelada persists on the component, so it is cleared after the loop.
    D.Cancelada = false;
}

TEST_F(DANFERetrato, HomologacaoMarcaDaguaEContingenciaFSDA)
{
    // Homologação prints its warning text. A watermark that exists and a logo file that does not
    // exist must both still produce a PDF.
    Nota.Ide.tpAmb = TpcnTipoAmbiente::taHomologacao;
    // Marca d'água que existe e uma que não existe (o DANFE sai sem ela).
    QImage Marca(200, 100, QImage::Format_RGB32);
    Marca.fill(Qt::lightGray);
    const QString ArquivoMarca = Pasta.filePath("marca.png");
    ASSERT_TRUE(Marca.save(ArquivoMarca));
    D.MarcadAgua = ArquivoMarca;
    D.Logo = Pasta.filePath("nao-existe.png");
    QString T = Simples(TextoDoPdf(Pdf("danfe-homologacao-marca", true)));
    EXPECT_TRUE(T.contains("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL"));
    // A missing watermark file is also accepted, and the PDF is still produced.
    D.MarcadAgua = Pasta.filePath("tambem-nao-existe.png");
    EXPECT_FALSE(Pdf("danfe-sem-marca").isEmpty());

    Nota.Ide.tpAmb = TpcnTipoAmbiente::taProducao;
    Nota.Ide.tpEmis = TpcnTipoEmissao::teFSDA;
    Nota.Ide.dhCont = QDateTime(QDate(2024, 3, 5), QTime(9, 0, 0));
    Nota.Ide.xJust = QStringLiteral("SEFAZ FORA DO AR POR MANUTENCAO");
    const QByteArray Bytes = Pdf("danfe-fsda", true);
    T = Simples(TextoDoPdf(Bytes));
    EXPECT_TRUE(T.contains("DADOS DA NF-E"));
    EXPECT_TRUE(
        T.contains("DANFE em Contingência - Impresso em decorrência de problemas técnicos"));
    EXPECT_TRUE(T.contains("Data / Hora da entrada em contingência: 05/03/2024 09:00:00 Motivo "
                           "contingência: SEFAZ FORA DO AR POR MANUTENCAO"));
    // Looks for a Code 128 whose data is exactly 36 characters: "CODE-128:" is 9 characters plus
    // 36. The last match wins if several exist.
    QString Dados;
    for (const QString& C : CodigosDoPdf(Bytes, 1))
        if (C.startsWith("CODE-128:") && C.size() == 9 + 36)
            Dados = C.mid(9);
    ASSERT_EQ(Dados.size(), 36);
    // The 36th digit must be the check digit of the first 35, computed by DigitoContingencia, and
    // the 36 digits are also printed in groups of four.
    EXPECT_EQ(Dados.right(1).toInt(), DigitoContingencia(Dados.left(35)));
    EXPECT_TRUE(T.contains(EmGrupos(Dados)));
}

TEST_F(DANFERetrato, VariasPaginasRepetemCabecalhos)
{
    // Clearing the items and then assigning from an 80-item note gives a document long enough for
    // more than one page. The municipal registration together with ExibeDadosISSQN brings the
    // ISSQN block onto page 1.
    Nota.Det.Clear();
    TNFe Grande;
    NotaImpressao::PreencherNFe(Grande, 80);
    Nota.Assign(Grande);
    Nota.Emit.IM = QStringLiteral("1234567");
    D.ExibeDadosISSQN = true;
    const QByteArray Bytes = Pdf("danfe-80-itens", true);
    const int Paginas = InfoDoPdf(Bytes).value("Pages").toInt();
    ASSERT_GE(Paginas, 2);
    const QString P1 = Simples(TextoDoPdf(Bytes, 1));
    const QString P2 = Simples(TextoDoPdf(Bytes, 2));
    EXPECT_TRUE(P1.contains("CÁLCULO DO ISSQN"));
    EXPECT_TRUE(P1.contains("INFORMAÇÕES COMPLEMENTARES"));
    EXPECT_TRUE(P1.contains("RECEBEMOS DE"));
    EXPECT_TRUE(P2.contains("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS"));
    // Later pages repeat the header with "FOLHA n/total" and the key, but not the stub, the
    // recipient, the ISSQN block or the additional data.
    EXPECT_TRUE(P2.contains(QStringLiteral("FOLHA 2/%1").arg(Paginas)));
    EXPECT_TRUE(P2.contains("CHAVE DE ACESSO"));
    EXPECT_FALSE(P2.contains("CÁLCULO DO ISSQN"));
    EXPECT_FALSE(P2.contains("INFORMAÇÕES COMPLEMENTARES"));
    EXPECT_FALSE(P2.contains("RECEBEMOS DE"));
    EXPECT_FALSE(P2.contains("DESTINATÁRIO / REMETENTE"));
    const QString Tudo = Simples(TextoDoPdf(Bytes));
    // The trailing space keeps "PRODUTO DE TESTE 1 " from matching items 10 to 19.
    for (int I : {1, 40, 80})
        EXPECT_TRUE(Tudo.contains(QStringLiteral("PRODUTO DE TESTE %1 ").arg(I))) << I;
    // Cancelada: a faixa cinza em todas as páginas.
    Nota.procNFe.SetcStat(135);
    const QByteArray Cancelada = Pdf("danfe-80-itens-cancelada");
    for (int P = 1; P <= Paginas; ++P)
        EXPECT_TRUE(TextoDoPdf(Cancelada, P).contains("NF-e CANCELADA")) << P;
}

TEST_F(DANFERetrato, DadosAdicionaisLongosContinuam)
{
    QStringList Linhas;
    for (int I = 1; I <= 25; ++I)
        Linhas << QStringLiteral("OBSERVACAO NUMERO %1 DA NOTA").arg(I);
    Nota.InfAdic.infCpl = Linhas.join('|');
    QByteArray Bytes = Pdf("danfe-continuacao", true);
    ASSERT_EQ(InfoDoPdf(Bytes).value("Pages"), "2");
    QString P1 = Simples(TextoDoPdf(Bytes, 1));
    QString P2 = Simples(TextoDoPdf(Bytes, 2));
    EXPECT_TRUE(P1.contains("OBSERVACAO NUMERO 1 DA NOTA"));
    EXPECT_FALSE(P1.contains("OBSERVACAO NUMERO 25 DA NOTA"));
    EXPECT_TRUE(P2.contains("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"));
    EXPECT_TRUE(P2.contains("OBSERVACAO NUMERO 25 DA NOTA"));

    // With ImprimeContinuacaoDadosAdicionaisPrimeiraPagina the continuation is placed on page 1
    // itself, so the document stays at one page.
    D.ImprimeContinuacaoDadosAdicionaisPrimeiraPagina = true;
    Bytes = Pdf("danfe-continuacao-pagina-1", true);
    EXPECT_EQ(InfoDoPdf(Bytes).value("Pages"), "1");
    EXPECT_TRUE(
        Simples(TextoDoPdf(Bytes, 1)).contains("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"));
    EXPECT_TRUE(Simples(TextoDoPdf(Bytes, 1)).contains("OBSERVACAO NUMERO 25 DA NOTA"));

    // Automatic expansion grows the frame instead, so no continuation heading is printed and all
    // the text still appears.
    D.ExpandirDadosAdicionaisAuto = true;
    Bytes = Pdf("danfe-dados-expandidos", true);
    const QString T = Simples(TextoDoPdf(Bytes));
    EXPECT_FALSE(T.contains("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"));
    EXPECT_TRUE(T.contains("OBSERVACAO NUMERO 25 DA NOTA"));

    // Um texto sem branco nem quebra é cortado no último caractere que cabe.
    D.ExpandirDadosAdicionaisAuto = false;
    // Mais que uma página de continuação: ela segue nas páginas seguintes, sem nada cortado.
    Nota.InfAdic.infCpl = QString(8000, 'X');
    Bytes = Pdf("danfe-dados-sem-brancos", true);
    EXPECT_GE(InfoDoPdf(Bytes).value("Pages").toInt(), 3);
    int Xs = 0;
    for (const QString& Palavra : Simples(TextoDoPdf(Bytes)).split(' '))
        if (Palavra.size() >= 5 && Palavra.count('X') == Palavra.size())
            Xs += int(Palavra.size());
    EXPECT_EQ(Xs, 8000) << "todo o texto sai, dividido nas linhas";
}

TEST_F(DANFERetrato, DuplicatasPagamentosEColunaDesconto)
{
    // 61 instalments numbered D001 to D061 and 17 payments FORMA01 to FORMA17. The frames show the
    // first 60 instalments and the first 16 payments.
    for (int I = 1; I <= 61; ++I) {
        auto& Dup = Nota.Cobr.Dup.New();
        Dup.nDup = QStringLiteral("D%1").arg(I, 3, 10, QChar('0'));
        Dup.dVenc = QDateTime(QDate(2024, 1, 1).addDays(I), QTime());
        Dup.vDup = Currency(1);
    }
    Nota.pag.Clear();
    for (int I = 1; I <= 17; ++I) {
        auto& P = Nota.pag.New();
        P.tPag = TpcnFormaPagamento::fpOutro;
        P.xPag = QStringLiteral("FORMA%1").arg(I, 2, 10, QChar('0'));
        P.vPag = Currency(1);
    }
    D.ExibeCampoDePagamento = TpcnInformacoesDePagamento::eipQuadro;
    // With idaiComValor and no discount on the note, the discount column is dropped and the
    // quantity header gets its full "QUANTIDADE" label.
    D.ImprimeDescAcrescItem = TpcnImprimeDescAcrescItem::idaiComValor;
    QString T = Simples(TextoDoPdf(Pdf("danfe-61-duplicatas-17-pagamentos", true)));
    EXPECT_TRUE(T.contains("D060"));
    EXPECT_FALSE(T.contains("D061"));
    EXPECT_TRUE(T.contains("FORMA16"));
    EXPECT_FALSE(T.contains("FORMA17"));
    EXPECT_FALSE(T.contains("DESCONTO VALOR TOTAL")) << "sem desconto na nota";
    EXPECT_TRUE(T.contains("QUANTIDADE")) << "a quantidade ganha a largura";
    // A note discount of 1 brings the discount column back and the quantity header shrinks to
    // "QUANT.".
    Nota.Total.ICMSTot.vDesc = Currency(1);
    T = Simples(TextoDoPdf(Pdf("danfe-com-desconto")));
    EXPECT_TRUE(T.contains("QUANT.")) << T.toStdString();
    EXPECT_TRUE(T.contains("DESCONTO"));
}

TEST_F(DANFERetrato, CanhotoEmBarraFonteCourierEChaveQueEncolhe)
{
    // The stub in a bar layout, together with Courier at size 11, checks that the key still fits
    // its frame in full.
    D.PosCanhotoLayout = TPosReciboLayout::prlBarra;
    D.Fonte.Nome = TNomeFonte::nfCourierNew;
    D.Fonte.TamanhoFonteDemaisCampos = 11;
    const QByteArray Bytes = Pdf("danfe-canhoto-barra-courier", true);
    // O zbarimg junta códigos iguais da mesma figura: o do canhoto é lido só na faixa do alto.
    const QImage Pagina = QImage::fromData(PaginaEmPng(Bytes, 1, 200));
    ASSERT_FALSE(Pagina.isNull());
    const QString Topo = Pasta.filePath("topo.png");
    // Only the top 300 pixel rows of the page rendered at 200 are kept, so the stub's barcode is
    // decoded on its own, apart from the identical one lower down.
    ASSERT_TRUE(Pagina.copy(0, 0, Pagina.width(), 300).save(Topo));
    QProcess Zbar;
    Zbar.start("zbarimg", {"-q", Topo});
    // zbarimg gets 30 seconds; -q leaves only the "type:data" lines on standard output.
    ASSERT_TRUE(Zbar.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(Zbar.readAllStandardOutput()).trimmed(), "CODE-128:" + Chave());
    EXPECT_TRUE(CodigosDoPdf(Bytes, 1).contains("CODE-128:" + Chave()));
    const QString T = Simples(TextoDoPdf(Bytes));
    EXPECT_TRUE(T.contains(EmGrupos(Chave()))) << "a chave inteira cabe no quadro";
    // With the stub at the top, its text comes before "DANFE" in the extracted text.
    EXPECT_TRUE(T.indexOf("RECEBEMOS DE") < T.indexOf("DANFE")) << "canhoto no alto";
}

TEST_F(DANFERetrato, ComponenteLoteFluxoNomesEErros)
{
    // Three notes numbered 100, 101 and 102; in a batch the document name is not used.
    TVinculoDANFETeste Vinculo;
    for (int I = 0; I < 3; ++I)
        NotaImpressao::PreencherNFe(Vinculo.NovaNota(), 1, true, 100 + I);
    D.SetDIDuNFe(&Vinculo);
    D.SetNomeDocumento("ignorado-no-lote");
    D.ImprimirDANFEPDF(nullptr);
    QStringList Esperados;
    for (const auto& N : Vinculo.Notas)
        Esperados << D.PathPDF() + N->infNFe.ID.mid(3) + "-nfe.pdf";
    // This component's ArquivoPDF lists every file of the batch joined by CR LF, in note order.
    EXPECT_EQ(D.ArquivoPDF(), Esperados.join("\r\n"));
    for (const QString& A : Esperados)
        EXPECT_TRUE(QFile::exists(A)) << A.toStdString();
    EXPECT_EQ(D.IndexImpressaoIndividual, 0);

    D.SetNomeDocumento("copia");
    // A single note printed after SetNomeDocumento goes to PathPDF plus that name and ".pdf".
    D.ImprimirDANFEPDF(&Nota);
    EXPECT_EQ(D.ArquivoPDF(), D.PathPDF() + "copia.pdf");
    EXPECT_TRUE(QFile::exists(D.PathPDF() + "copia.pdf"));

    // Fluxo sem nota: cada nota esvazia o fluxo; fica o PDF da última.
    QBuffer Fluxo;
    Fluxo.open(QIODevice::WriteOnly);
    // A null note prints every linked note into the stream. The Title of the remaining PDF is the
    // last note's, number 102.
    D.ImprimirDANFEPDF(Fluxo, nullptr);
    EXPECT_EQ(InfoDoPdf(Fluxo.data()).value("Title"), "DANFE - Nota fiscal nº 000.000.102");
    // The cast selects the pointer overload; a null stream fails with a message instead of
    // writing.
    EXPECT_EQ(MensagemDeErro([&] { D.ImprimirDANFEPDF(static_cast<QIODevice*>(nullptr), &Nota); }),
              QStringLiteral("AStream precisa estar definido"));

    // With FormatarNumeroDocumento off the title shows the bare number 4567 instead of the dotted
    // 000.004.567.
    D.FormatarNumeroDocumento = false;
    QBuffer Simples;
    Simples.open(QIODevice::WriteOnly);
    D.ImprimirDANFEPDF(Simples, &Nota);
    EXPECT_EQ(InfoDoPdf(Simples.data()).value("Title"), "DANFE - Nota fiscal nº 4567");

    // SetExibeEAN has no effect in portrait: ExibeEAN stays false until the layout is landscape,
    // and it reads false again once portrait is restored.
    D.SetExibeEAN(true);
    EXPECT_FALSE(D.ExibeEAN());
    D.SetTipoDANFE(TpcnTipoImpressao::tiPaisagem);
    D.SetExibeEAN(true);
    EXPECT_TRUE(D.ExibeEAN());
    // Landscape and label layouts are not implemented in this component; printing either fails
    // with a message naming the missing form.
    EXPECT_EQ(MensagemDeErro([&] { D.ImprimirDANFEPDF(&Nota); }),
              QStringLiteral("TfrlDANFeRLPaisagem não implementado em: TDIDuNFeDANFeRL"));
    D.SetTipoDANFE(TpcnTipoImpressao::tiRetrato);
    EXPECT_FALSE(D.ExibeEAN());
    D.Etiqueta = true;
    EXPECT_EQ(MensagemDeErro([&] { D.ImprimirDANFEPDF(&Nota); }),
              QStringLiteral("TfrlDANFeRLEtiqueta não implementado em: TDIDuNFeDANFeRL"));
    // Etiqueta is cleared so the export error below comes from the folder, not from the layout.
    D.Etiqueta = false;

    // Pasta que não pode ser criada: a mensagem da exportação.
    QFile Arquivo(Pasta.filePath("arquivo"));
    ASSERT_TRUE(Arquivo.open(QIODevice::WriteOnly));
    Arquivo.close();
    // An ordinary file named "arquivo" blocks creating "arquivo/sub/", so the export fails with
    // the folder error.
    D.SetPathPDF(Pasta.filePath("arquivo") + "/sub/");
    D.SetNomeDocumento("x");
    EXPECT_TRUE(MensagemDeErro([&] {
                    D.ImprimirDANFEPDF(&Nota);
                }).startsWith("Erro ao gerar PDF. Diretório:"));
}

TEST_F(DANFERetrato, VisualizacaoEncadeadaRecomecaNumeracaoECancelada)
{
    // The first linked note has 80 items and spans several pages; the second has one item and fits
    // one page.
    TVinculoDANFETeste Vinculo;
    NotaImpressao::PreencherNFe(Vinculo.NovaNota(), 80, true, 1);
    NotaImpressao::PreencherNFe(Vinculo.NovaNota(), 1, true, 2);
    D.SetDIDuNFe(&Vinculo);
    D.MostraPreview = true;
    QList<int> Numeros;
    QStringList Folhas;
    bool CanceladaNaTela = false;
    // The preview hook replaces the window. It records each page's number, every "FOLHA" text, and
    // whether Cancelada was set while the document was shown.
    TSaidaRelatorio::DefinirVisualizacao([&](TDocumentoRelatorio& Documento) {
        CanceladaNaTela = D.Cancelada;
        for (const auto& P : Documento.Paginas) {
            Numeros << P.Numero;
            for (const auto& Item : P.Itens)
                if (Item.Conteudo.startsWith("FOLHA "))
                    Folhas << Item.Conteudo;
        }
    });
    D.ImprimirDANFE(nullptr);
    ASSERT_GE(Numeros.size(), 3);
    // Numbering restarts for each note: the last page recorded, the second note's only page, is
    // number 1 again. The first note's first page says "FOLHA 1/N" with N equal to all pages minus
    // that one. For example, 4 pages recorded give "FOLHA 1/3".
    EXPECT_EQ(Numeros.first(), 1);
    EXPECT_EQ(Numeros.last(), 1) << "a segunda nota recomeça em 1";
    EXPECT_EQ(Folhas.last(), "FOLHA 1/1");
    EXPECT_EQ(Folhas.first(), QStringLiteral("FOLHA 1/%1").arg(Numeros.size() - 1));

    // ImprimirDANFECancelado sets Cancelada only for the print: it is true inside the preview and
    // false after the call returns.
    D.ImprimirDANFECancelado(Vinculo.Notas[1].get());
    EXPECT_TRUE(CanceladaNaTela);
    EXPECT_FALSE(D.Cancelada);
    // Falhando a impressão, Cancelada também volta a falso.
    TSaidaRelatorio::DefinirVisualizacao({});
    // MensagemDeErro catches the failure so the test can go on to check the flag; the message
    // itself is not checked.
    MensagemDeErro([&] { D.ImprimirDANFECancelado(Vinculo.Notas[1].get()); });
    EXPECT_FALSE(D.Cancelada);
}

TEST_F(DANFERetrato, ImpressaoNaFilaCups)
{
    // Runs against a CUPS server started for the test, and skips with its reason when that server
    // is not available.
    TCupsTeste Cups;
    if (!Cups.Disponivel())
        GTEST_SKIP() << "sem CUPS para o teste: " << Cups.Motivo().toStdString();
    // A local TCP listener stands in for the printer; the queue "Danfe" sends its job to that port
    // through a socket URI.
    TEscutaTCP Impressora;
    ASSERT_EQ(Cups.AdicionarFila("Danfe",
                                 QStringLiteral("socket://127.0.0.1:%1").arg(Impressora.Porta())),
              QString());
    // CUPS_SERVER points printing at the test server, so the component finds the "Danfe" queue
    // there.
    qputenv("CUPS_SERVER", Cups.Servidor().toLocal8Bit());
    D.Impressora = "Danfe";
    D.ImprimirDANFE(&Nota);
    const QByteArray Recebido = Impressora.LerAteFechar(30000);
    // The bytes the listener receives within 30 seconds must start like a PDF or a PostScript job.
    EXPECT_TRUE(Recebido.startsWith("%PDF") || Recebido.startsWith("%!PS"))
        << Recebido.left(40).toStdString();
}

TEST_F(DANFERetrato, EntradasRuinsNaoDerrubam)
{
    // No items, no volumes, no payments, and names and a street far longer than their cells must
    // still give a one-page PDF without the products block.
    Nota.Det.Clear();
    Nota.Dest.xNome = QString(300, 'N');
    Nota.Emit.xNome = QString(200, 'E');
    Nota.Dest.EnderDest.xLgr = QString(400, 'R');
    Nota.Transp.Vol.Clear();
    Nota.pag.Clear();
    const QByteArray Bytes = Pdf("danfe-sem-itens-nomes-longos");
    EXPECT_EQ(InfoDoPdf(Bytes).value("Pages"), "1");
    EXPECT_FALSE(Simples(TextoDoPdf(Bytes)).contains("DADOS DO PRODUTO / SERVIÇOS"));
}

TEST_F(DANFERetrato, NotasAutorizadasPelaSefazLocalPeloComponente)
{
    // The local SEFAZ authorises two notes numbered 501 and 502, and the DANFE is attached to the
    // NF-e component before sending.
    TSefazLocal Sefaz(TpcnModeloDF::moNFe);
    NotaFiscal& Primeira = Sefaz.NovaNota(501);
    Sefaz.NovaNota(502);
    Sefaz.NFe.SetDANFE(&D);
    ASSERT_TRUE(Sefaz.NFe.Enviar(QStringLiteral("41"), false, true));
    // The local authoriser collects its complaints; an empty list means every request it received
    // was accepted.
    ASSERT_TRUE(Sefaz.Autorizador.Falhas().isEmpty())
        << Sefaz.Autorizador.Falhas().join(u'\n').toStdString();
    ASSERT_TRUE(Primeira.Confirmada());
    const TNFe& N = Primeira.NFe();
    const QString Protocolo = N.procNFe.nProt();
    ASSERT_FALSE(Protocolo.isEmpty());

    QBuffer Fluxo;
    Fluxo.open(QIODevice::WriteOnly);
    ASSERT_TRUE(Primeira.ImprimirPDF(Fluxo));
    GravarAmostra("danfe-nota-autorizada-sefaz-local.pdf", Fluxo.data());
    const QString T = Simples(TextoDoPdf(Fluxo.data()));
    // The printed protocol is followed by the receipt time in DataHoraDANFE format, as returned by
    // the local SEFAZ.
    EXPECT_TRUE(T.contains(Protocolo + ' ' + DataHoraDANFE(N.procNFe.dhRecbto())))
        << T.toStdString();
    EXPECT_TRUE(T.contains("Nº 000.000.501"));
    EXPECT_TRUE(CodigosDoPdf(Fluxo.data(), 1).contains("CODE-128:" + N.infNFe.ID.mid(3)));

    // A lista de notas em PDF: um arquivo por nota, os nomes juntados por CR LF.
    Sefaz.NFe.NotasFiscais().ImprimirPDF();
    const QStringList Arquivos = D.ArquivoPDF().split("\r\n");
    ASSERT_EQ(Arquivos.size(), 2) << D.ArquivoPDF().toStdString();
    for (const QString& A : Arquivos)
        EXPECT_TRUE(QFile::exists(A)) << A.toStdString();
}

TEST_F(DANFERetrato, CancelamentoEInutilizacaoDaSefazLocalEmFolhasA4)
{
    TSefazLocal Sefaz(TpcnModeloDF::moNFe);
    NotaFiscal& Nota = Sefaz.NovaNota(601);
    Sefaz.NFe.SetDANFE(&D);
    // Before any event has been sent, printing events fails with a message.
    EXPECT_EQ(MensagemDeErro([&] { Sefaz.NFe.ImprimirEventoPDF(); }),
              QStringLiteral("Arquivo de Evento não informado!"));
    ASSERT_TRUE(Sefaz.NFe.Enviar(QStringLiteral("61"), false, true));
    ASSERT_TRUE(Nota.Confirmada());
    const QString Justificativa = QStringLiteral("Cliente desistiu da compra do produto");
    ASSERT_TRUE(Sefaz.NFe.Cancelamento(Justificativa, 62));
    const TInfEventoCollectionItem& Item = Sefaz.NFe.EventoNFe().Evento().Items(0);
    // The cancellation event must come back with cStat 135 before it is printed.
    ASSERT_EQ(Item.RetInfEvento.cStat, 135);

    // O cancelamento em PDF pelo componente: uma página A4 com o emitente, a nota da mesma
    // chave, o quadro do evento, a justificativa e o protocolo.
    Sefaz.NFe.ImprimirEventoPDF();
    const QString Arquivo = D.ArquivoPDF();
    // The event file is named after the event ID without its first two characters, plus
    // "-procEventoNFe.pdf". It must be one A4 page.
    EXPECT_EQ(Arquivo, D.PathPDF() + Item.InfEvento.id.mid(2) + "-procEventoNFe.pdf");
    QFile Pdf(Arquivo);
    ASSERT_TRUE(Pdf.open(QIODevice::ReadOnly)) << Arquivo.toStdString();
    const QByteArray Bytes = Pdf.readAll();
    GravarAmostra("danfe-evento-cancelamento.pdf", Bytes);
    EXPECT_EQ(InfoDoPdf(Bytes).value("Pages"), "1");
    EXPECT_TRUE(InfoDoPdf(Bytes).value("Page size").endsWith("(A4)"))
        << InfoDoPdf(Bytes).value("Page size").toStdString();
    const QString T = Simples(TextoDoPdf(Bytes));
    for (const QString& Esperado :
         {QStringLiteral("EMPRESA TESTE LTDA"), QStringLiteral("Número: 000.000.601 Série: 001"),
          QStringLiteral("CHAVE ACESSO ") + FormatarChaveEmGrupos(Nota.NumID()),
          QStringLiteral("Evento: 110111"), QStringLiteral("Descrição: Cancelamento"),
          QStringLiteral("Sequencia: 1"), QStringLiteral("Protocolo: ") + Item.RetInfEvento.nProt,
          QStringLiteral("Status: ") + Item.RetInfEvento.xMotivo,
          QStringLiteral("JUSTIFICATIVA ") + Justificativa})
        EXPECT_TRUE(T.contains(Esperado)) << Esperado.toStdString() << "\n" << T.toStdString();
    // A cancellation must not show the correction heading used by correction letters.
    EXPECT_FALSE(T.contains(QStringLiteral("CORREÇÃO")));

    // Sem nota da mesma chave carregada, o evento sai sozinho com a chave do evento.
    Sefaz.NFe.NotasFiscais().Clear();
    QBuffer Fluxo;
    Fluxo.open(QIODevice::WriteOnly);
    Sefaz.NFe.DANFE()->ImprimirEVENTOPDF(Fluxo, nullptr);
    const QString SemNota = Simples(TextoDoPdf(Fluxo.data()));
    EXPECT_TRUE(SemNota.contains(FormatarChaveEmGrupos(Item.InfEvento.chNFe)));
    EXPECT_TRUE(SemNota.contains(Justificativa));
    EXPECT_FALSE(SemNota.contains(QStringLiteral("Número:")));

    // A inutilização registrada, numa página A4 própria nomeada pelo Id do pedido.
    EXPECT_EQ(MensagemDeErro([&] {
                  // Detaching the link makes the inutilização print fail with the link message.
                  // SetDANFE on the next lines attaches the component again.
                  D.SetDIDuNFe(static_cast<TVinculoDANFE*>(nullptr));
                  D.ImprimirINUTILIZACAOPDF(nullptr);
              }),
              QStringLiteral("Componente DIDuNFe não atribuído"));
    Sefaz.NFe.SetDANFE(&D);
    const QString Motivo = QStringLiteral("Numeração pulada pelo sistema");
    // The numbers 10 to 12 passed here are the range expected in the PDF as "NUM. INUTILIZADA: 10
    // a 12".
    ASSERT_TRUE(Sefaz.NFe.Inutilizar(QStringLiteral("11222333000181"), Motivo, 2024, 1, 10, 12));
    TNFeInutilizacao& Servico = Sefaz.NFe.WebServices().Inutilizacao();
    // The service's returned XML is loaded into InutNFe before printing, because the PDF and its
    // file name come from there.
    ASSERT_TRUE(Sefaz.NFe.InutNFe().LerXMLFromString(Servico.XML_ProcInutNFe()));
    Sefaz.NFe.ImprimirInutilizacaoPDF();
    // The file is named after the request ID without its first two characters, plus
    // "-procInutNFe.pdf".
    EXPECT_EQ(D.ArquivoPDF(), D.PathPDF() + Sefaz.NFe.InutNFe().ID.mid(2) + "-procInutNFe.pdf");
    QFile Inut(D.ArquivoPDF());
    ASSERT_TRUE(Inut.open(QIODevice::ReadOnly)) << D.ArquivoPDF().toStdString();
    const QByteArray BytesInut = Inut.readAll();
    GravarAmostra("danfe-inutilizacao.pdf", BytesInut);
    EXPECT_EQ(InfoDoPdf(BytesInut).value("Pages"), "1");
    const QString I = Simples(TextoDoPdf(BytesInut));
    for (const QString& Esperado :
         {QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E"),
          QStringLiteral("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA"),
          QStringLiteral("NUM. INUTILIZADA: 10 a 12"), QStringLiteral("STATUS: 102 - "),
          QStringLiteral("NÚM. PROTOCOLO: ") + Servico.Protocolo(),
          QStringLiteral("JUSTIFICATIVA ") + Motivo})
        EXPECT_TRUE(I.contains(Esperado)) << Esperado.toStdString() << "\n" << I.toStdString();
    // Sem nota carregada, sem o emitente.
    EXPECT_FALSE(I.contains(QStringLiteral("EMPRESA TESTE LTDA")));
}

// Two authorised notes each get a correction letter, sent in one batch.
TEST_F(DANFERetrato, CartasDeDuasNotasCadaUmaComASuaNota)
{
    TSefazLocal Sefaz(TpcnModeloDF::moNFe);
    NotaFiscal& Primeira = Sefaz.NovaNota(701);
    NotaFiscal& Segunda = Sefaz.NovaNota(702);
    Sefaz.NFe.SetDANFE(&D);
    ASSERT_TRUE(Sefaz.NFe.Enviar(QStringLiteral("71"), false, true));
    ASSERT_TRUE(Primeira.Confirmada() && Segunda.Confirmada());
    // As cartas na ordem inversa das notas.
    for (NotaFiscal* N : {&Segunda, &Primeira}) {
        TInfEvento& E = Sefaz.NFe.CartaCorrecao().CCe().Evento().New().InfEvento;
        E.chNFe = N->NumID();
        E.nSeqEvento = 1;
        // The event time is set four hours (14400 s) before the current time.
        E.dhEvento = QDateTime::currentDateTime().addSecs(-3600 * 4);
        E.detEvento.xCorrecao =
            QStringLiteral("Correção do endereço da nota %1").arg(N->NFe().Ide.nNF);
    }
    ASSERT_TRUE(Sefaz.NFe.EnviarCartaCorrecao(72));
    const TInfEventoCollection& Eventos = Sefaz.NFe.EventoNFe().Evento();

    Sefaz.NFe.ImprimirEventoPDF();
    // One file per event, in event order and joined by CR LF. File 0 therefore holds note 702's
    // letter, as Numero expects.
    const QStringList Arquivos = D.ArquivoPDF().split("\r\n");
    ASSERT_EQ(Arquivos.size(), 2) << D.ArquivoPDF().toStdString();
    for (int I = 0; I < 2; ++I) {
        SCOPED_TRACE(I);
        EXPECT_EQ(Arquivos[I],
                  D.PathPDF() + Eventos.Items(I).InfEvento.id.mid(2) + "-procEventoNFe.pdf");
        QFile Pdf(Arquivos[I]);
        ASSERT_TRUE(Pdf.open(QIODevice::ReadOnly));
        const QByteArray Bytes = Pdf.readAll();
        GravarAmostra(QStringLiteral("danfe-evento-cce-%1.pdf").arg(I + 1), Bytes);
        const QString T = Simples(TextoDoPdf(Bytes));
        const int Numero = I == 0 ? 702 : 701;
        EXPECT_TRUE(T.contains(QStringLiteral("Número: 000.000.%1").arg(Numero)))
            << T.toStdString();
        EXPECT_TRUE(
            T.contains(QStringLiteral("CORREÇÃO Correção do endereço da nota %1").arg(Numero)))
            << T.toStdString();
        EXPECT_TRUE(T.contains(QStringLiteral("Evento: 110110")));
        EXPECT_TRUE(T.contains(Eventos.Items(I).RetInfEvento.nProt));
    }

    // No fluxo com a nota: só a carta dela.
    QBuffer Fluxo;
    Fluxo.open(QIODevice::WriteOnly);
    // Printing into a stream with a given note prints only the letters for that note's key.
    D.ImprimirEVENTOPDF(Fluxo, &Primeira.NFe());
    const QString T = Simples(TextoDoPdf(Fluxo.data()));
    EXPECT_TRUE(T.contains(QStringLiteral("Correção do endereço da nota 701"))) << T.toStdString();
    EXPECT_TRUE(T.contains(QStringLiteral("Número: 000.000.701")));
    EXPECT_FALSE(T.contains(QStringLiteral("nota 702")));
}

TEST_F(DANFERetrato, CelulasDosItensUnidadesServicoESombra)
{
    TProd& P = Nota.Det.Items(0).Prod;
    // Item 1 gets different commercial and taxable units, and item 2 gets a service code.
    P.uCom = QStringLiteral("CX");
    P.uTrib = QStringLiteral("UN");
    P.qTrib = Currency(12);
    P.vUnTrib = 0.8333;
    Nota.Det.Items(1).Imposto.ISSQN.cListServ = QStringLiteral("14.01");
    // With commercial and taxable units both shown, item 1's cells hold two values separated by CR
    // LF. Alternating colours shade every second item.
    D.ImprimeValor = TImprimirUnidQtdeValor::iuComercialETributavel;
    D.AlternaCoresProdutos = true;
    D.MostraPreview = true;
    QList<TPaginaRelatorio> Paginas;
    // The preview hook keeps a copy of the laid-out pages so the drawn items can be inspected
    // directly.
    TSaidaRelatorio::DefinirVisualizacao(
        [&](TDocumentoRelatorio& Documento) { Paginas = Documento.Paginas; });
    D.ImprimirDANFE(&Nota);
    TSaidaRelatorio::DefinirVisualizacao({});
    ASSERT_EQ(Paginas.size(), 1);
    QStringList Textos;
    QList<QRectF> Sombras;
    for (const TItemDesenho& Item : Paginas[0].Itens) {
        Textos << Item.Conteudo;
        // A shade is a borderless rectangle filled with 0xE5E5E5; bordered cells are not counted.
        if (Item.Tipo == TItemDesenho::Retangulo && Item.Fundo == QColor(0xE5, 0xE5, 0xE5) &&
            !Item.Borda)
            Sombras << Item.Area;
    }
    EXPECT_TRUE(Textos.contains("CX\r\nUN"));
    EXPECT_TRUE(Textos.contains("1,00\r\n12,00"));
    // Items with equal units print a single "UN", so the two other items give exactly two such
    // cells.
    EXPECT_EQ(Textos.count("UN"), 2) << "os itens de unidades iguais têm uma linha só";
    // CST: "0" + "00" nos itens 1 e 3; o item de serviço fica sem.
    EXPECT_EQ(Textos.count("000"), 2);
    // Sombra só no segundo item.
    auto Sombreado = [&](const QString& Inicio) {
        for (const TItemDesenho& Item : Paginas[0].Itens)
            if (Item.Conteudo.startsWith(Inicio))
                for (const QRectF& S : Sombras)
                    if (S.top() <= Item.Area.top() + 1 && S.bottom() >= Item.Area.top() + 1)
                        return true;
        return false;
    };
    EXPECT_FALSE(Sombreado("PRODUTO DE TESTE 1"));
    EXPECT_TRUE(Sombreado("PRODUTO DE TESTE 2"));
    EXPECT_FALSE(Sombreado("PRODUTO DE TESTE 3"));
}

// The real preview opens once for both linked notes and is closed by the scripted click.
TEST_F(DANFERetrato, VisualizacaoDeVerdadeDeDuasNotas)
{
    TVinculoDANFETeste Vinculo;
    NotaImpressao::PreencherNFe(Vinculo.NovaNota(), 1, true, 11);
    NotaImpressao::PreencherNFe(Vinculo.NovaNota(), 1, true, 12);
    D.SetDIDuNFe(&Vinculo);
    D.MostraPreview = true;
    RegistrarVisualizacaoRelatorio();
    TRespostasDialogo Respostas;
    Respostas.Clicar("btnFechar");
    D.ImprimirDANFE(nullptr);
    const auto Registros = Respostas.Registros("TFrmVisualizacaoRelatorio");
    ASSERT_EQ(Registros.size(), 1);
    // The window title is the first note's key alone, without the "-nfe.xml" suffix the NFC-e
    // preview uses.
    EXPECT_EQ(Registros[0].Titulo, Vinculo.Notas[0]->infNFe.ID.mid(3));
    TSaidaRelatorio::DefinirVisualizacao({});
    TSaidaRelatorio::DefinirDialogoImpressora({});
}

TEST_F(DANFERetrato, FormularioPreImpressoSoComValores)
{
    // FormularioContinuo prints only the values, for pre-printed forms. The page size must match a
    // normal A4 print.
    D.FormularioContinuo = true;
    const QByteArray Bytes = Pdf("danfe-formulario-pre-impresso", true);
    EXPECT_EQ(InfoDoPdf(Bytes).value("Page size"), InfoDoPdf(Pdf("danfe-a4")).value("Page size"));
    const QString T = Simples(TextoDoPdf(Bytes));
    for (const char* Fixo :
         {"RECEBEMOS DE", "DATA DE RECEBIMENTO", "DOCUMENTO AUXILIAR DA", "NOTA FISCAL ELETRÔNICA",
          "0 - ENTRADA", "IDENTIFICAÇAO DO EMITENTE", "CHAVE DE ACESSO", "EMPRESA TESTE LTDA"})
        EXPECT_FALSE(T.contains(QString::fromUtf8(Fixo))) << Fixo;
    // The formatted number is printed twice, in the stub and in the header frame, even though the
    // fixed captions are gone.
    EXPECT_EQ(T.count("Nº 000.004.567"), 2) << "no canhoto e no quadro";
    EXPECT_TRUE(T.contains(EmGrupos(Chave())));
    EXPECT_TRUE(T.contains("135240000000001"));
    EXPECT_TRUE(CodigosDoPdf(Bytes, 1).contains("CODE-128:" + Chave()));
}
