// Status e identificação da impressora de cupom, lidos de uma impressora falsa em TCP.
#include "tests/devices/ImpressoraEmArquivo.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/MensagemDeErro.h"
#include "tests/support/TImpressoraFalsaTCP.h"

#include "devices/impressora/TDIDuPosPrinter.h"
#include "devices/portas/TDIDuDevice.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

// H turns a hex literal into raw bytes, so the script keys and replies below can be written as hex
// text.
QByteArray H(const char* Hex)
{
    return QByteArray::fromHex(Hex);
}

using TRoteiro = QMap<QByteArray, QByteArray>;

/// O roteiro de uma impressora Epson sem problemas, com guilhotina e sem cheque.
TRoteiro RoteiroNormal()
{
    // Each key is a query the fake printer can receive, and each value is the reply it sends back.
    // The identification replies are built with an explicit length so that the trailing NUL byte
    // stays in the reply; a plain C string would stop before it.
    return {
        {H("100401"), H("16")},
        {H("100402"), H("12")},
        {H("100404"), H("12")},
        {H("1d4942"), QByteArray("_EPSON\0", 7)},
        {H("1d4941"), QByteArray("_1.05 ESC/POS\0", 14)},
        {H("1d4943"), QByteArray("_TM-T20X\0", 9)},
        {H("1d4944"), QByteArray("_X5E1234567\0", 12)},
        {H("1d4932"), H("02")},
    };
}

// Roteiro is taken by value, so the caller's script is untouched. Each entry of Trocas overwrites
// or adds one reply, so a case that changes one query keeps every other reply from RoteiroNormal.
TRoteiro Com(TRoteiro Roteiro, const TRoteiro& Trocas)
{
    for (auto Item = Trocas.cbegin(); Item != Trocas.cend(); ++Item)
        Roteiro[Item.key()] = Item.value();
    return Roteiro;
}

// Every TCP test uses the same model and takes the device port text from the fake, so the printer
// connects to that fake's listener.
void PrepararTCP(TDIDuPosPrinter& Impressora, const TImpressoraFalsaTCP& Falsa)
{
    Impressora.SetModelo(TDIDuPosPrinterModelo::ppEscPosEpson);
    Impressora.SetPorta(Falsa.PortaDispositivo());
}

} // namespace

// Each case changes a few replies of the normal script. It then checks both the decoded status set
// and the message that Imprimir raises once VerificarImpressora is on.
TEST(StatusImpressora, BitsDasRespostasEVerificarImpressora)
{
    using enum TDIDuPosTipoStatus;
    // Mensagem holds the text that MensagemDeErro returns. "(nenhuma exceção)" marks a print that
    // went through, and the loop uses it to decide whether the text should reach the fake.
    const struct
    {
        const char* Nome;
        TRoteiro Trocas;
        TDIDuPosPrinterStatus Esperado;
        QString Mensagem;
    } Casos[] = {
        {"sem problemas", {}, {}, "(nenhuma exceção)"},
        {"tampa aberta", {{H("100402"), H("16")}}, {stTampaAberta}, "Impressora com Tampa Aberta"},
        {"gaveta aberta e papel",
         {{H("100401"), H("12")}, {H("100402"), H("32")}, {H("100404"), H("7e")}},
         {stGavetaAberta, stSemPapel, stPoucoPapel},
         "Impressora Sem Papel"},
        {"desligada e em erro",
         {{H("100401"), H("3e")}, {H("100402"), H("52")}},
         {stOffLine, stErro},
         "Impressora Desligada"},
        {"em erro", {{H("100401"), H("36")}}, {stErro}, "Impressora em Erro"},
        // Desligada ou solta: a porta aceita a consulta e nada volta.
        {"sem resposta", {{H("100401"), QByteArray()}}, {stErroLeitura}, "Impressora Sem Resposta"},
        {"imprimindo",
         {{H("100401"), H("56")}, {H("100402"), H("1a")}},
         {stImprimindo},
         "(nenhuma exceção)"},
        {"cheque consultado quando existe",
         {{H("1d4932"), H("08")}, {H("100405"), H("12")}, {H("10040801"), H("6e")}},
         {stSlip, stTOF, stBOF, stAguardandoSlip},
         "(nenhuma exceção)"},
    };
    // A fresh fake and printer are built for each case, so no reply or printer state carries over
    // between cases.
    for (const auto& Caso : Casos) {
        TImpressoraFalsaTCP Falsa(Com(RoteiroNormal(), Caso.Trocas));
        TDIDuPosPrinter Impressora;
        PrepararTCP(Impressora, Falsa);
        Impressora.Ativar();
        // Both sides pass through NomesStatus, so the sets are compared in the same form.
        EXPECT_EQ(NomesStatus(Impressora.LerStatusImpressora()), NomesStatus(Caso.Esperado))
            << Caso.Nome;

        Impressora.SetVerificarImpressora(true);
        // One line is queued so there is something to send. The buffer must be empty after
        // Imprimir whether the print was refused or sent.
        Impressora.Buffer().Add("CUPOM-DE-TESTE");
        EXPECT_EQ(MensagemDeErro([&] { Impressora.Imprimir(); }), Caso.Mensagem) << Caso.Nome;
        EXPECT_EQ(Impressora.Buffer().Count(), 0);
        // O que é recusado não chega à impressora; o resto chega depois das consultas.
        const bool Recusado = Caso.Mensagem != "(nenhuma exceção)";
        // Refused cases are checked straight away. Accepted ones wait up to 20000 ms for the text
        // to show up in what the fake received.
        Impressora.Desativar();
        if (Recusado)
            EXPECT_FALSE(Falsa.Recebido().contains("CUPOM-DE-TESTE")) << Caso.Nome;
        else
            EXPECT_TRUE(Falsa.AguardarRecebido("CUPOM-DE-TESTE", 20000)) << Caso.Nome;
    }
}

// The normal script reports no open drawer, as the "sem problemas" case above shows. With
// SinalInvertido set, the same reply must read as an open drawer and nothing else.
TEST(StatusImpressora, GavetaComSinalInvertido)
{
    TImpressoraFalsaTCP Falsa(RoteiroNormal());
    TDIDuPosPrinter Impressora;
    PrepararTCP(Impressora, Falsa);
    Impressora.ConfigGaveta().SinalInvertido = true;
    // Inativa: a leitura ativa, lê e volta a desativar.
    EXPECT_EQ(Impressora.LerStatusImpressora(),
              TDIDuPosPrinterStatus{TDIDuPosTipoStatus::stGavetaAberta});
    EXPECT_FALSE(Impressora.Ativo());
    EXPECT_FALSE(Impressora.Device().Ativo());
}

// The capability reply is replaced so that every optional feature is reported. The identification
// replies come back without their leading underscore and trailing NUL, as the expected text shows.
TEST(StatusImpressora, IdentificacaoECapacidades)
{
    TImpressoraFalsaTCP Falsa(Com(RoteiroNormal(), {{H("1d4932"), H("4a")}}));
    TDIDuPosPrinter Impressora;
    PrepararTCP(Impressora, Falsa);
    // With SetControlePorta on, the printer is still not left active after LerInfoImpressora, as
    // the checks below require.
    Impressora.SetControlePorta(true);
    EXPECT_EQ(Impressora.LerInfoImpressora(), "Fabricante=EPSON\nFirmware=1.05 ESC/POS\n"
                                              "Modelo=TM-T20X\nSerial=X5E1234567\nGuilhotina=1\n"
                                              "Cheque=1\n MICR=1\nAutenticacao=1");
    EXPECT_FALSE(Impressora.Ativo());
    // After the info read, each Tem* getter returns 1. The write-only test shows -1 when nothing
    // could be read.
    EXPECT_EQ(Impressora.TemGuilhotina(), 1);
    EXPECT_EQ(Impressora.TemCheque(), 1);
    EXPECT_EQ(Impressora.TemMICR(), 1);
    EXPECT_EQ(Impressora.TemAutenticacao(), 1);
    EXPECT_FALSE(Impressora.Device().Ativo());
}

// Built without a script, the fake gives no reply here, so each status attempt runs until it times
// out.
TEST(StatusImpressora, ImpressoraMudaDaErroDeLeitura)
{
    TImpressoraFalsaTCP Falsa;
    TDIDuPosPrinter Impressora;
    PrepararTCP(Impressora, Falsa);
    Impressora.Ativar();
    QElapsedTimer Tempo;
    Tempo.start();
    // The argument 2 is the number of attempts, which the count of queries checked below confirms.
    EXPECT_EQ(Impressora.LerStatusImpressora(2),
              TDIDuPosPrinterStatus{TDIDuPosTipoStatus::stErroLeitura});
    // Duas tentativas, cada uma esgotando o mínimo de 1,5 s das consultas em TCP.
    EXPECT_GE(Tempo.elapsed(), 2900);
    EXPECT_LT(Tempo.elapsed(), 60000);
    // Each attempt sends the first status query once, so two attempts put it twice in what the
    // fake received.
    EXPECT_EQ(Falsa.Recebido().count(H("100401")), 2);
}

// File ports and RAW queue ports can only be written. Status comes back as stApenasEscrita, the
// info read throws with the port type in its message, and every capability getter reads -1.
TEST(StatusImpressora, PortasQueSoEscrevem)
{
    TImpressoraEmArquivo Arquivo;
    TDIDuPosPrinter Cups;
    Cups.SetModelo(TDIDuPosPrinterModelo::ppEscPosEpson);
    // The RAW: prefix gives the dtRawPrinter type named in the expected message. The queue name
    // does not need to exist for these checks.
    Cups.SetPorta("RAW:Fila Que Nao Existe");
    const struct
    {
        // A reference lets both cases drive existing printers, including the one held inside
        // TImpressoraEmArquivo.
        TDIDuPosPrinter& Impressora;
        const char* Tipo;
    } Casos[] = {{Arquivo.Impressora, "dtFile"}, {Cups, "dtRawPrinter"}};
    for (const auto& Caso : Casos) {
        EXPECT_EQ(Caso.Impressora.LerStatusImpressora(),
                  TDIDuPosPrinterStatus{TDIDuPosTipoStatus::stApenasEscrita});
        EXPECT_EQ(MensagemDeErro([&] { Caso.Impressora.LerInfoImpressora(); }),
                  QStringLiteral("Leitura de Informações não disponível na porta: ") + Caso.Tipo);
        EXPECT_EQ(Caso.Impressora.TemGuilhotina(), -1);
        EXPECT_EQ(Caso.Impressora.TemCheque(), -1);
        EXPECT_EQ(Caso.Impressora.TemAutenticacao(), -1);
        EXPECT_EQ(Caso.Impressora.TemMICR(), -1);
        // None of these calls may leave the printer active.
        EXPECT_FALSE(Caso.Impressora.Ativo());
    }
}
