// DANFCe no gerador de relatórios: PDF de 80 mm lido de volta (pdfinfo, pdftotext, pdftoppm e
// zbarimg), o lote, o fluxo, a visualização e o cancelamento.
#include "printing/danfce_report/TDIDuNFeDANFCeBand.h"

#include "platform/report/TSaidaRelatorio.h"
#include "platform/report/forms/TFrmVisualizacaoRelatorio.h"
#include "platform/ui/TRespostasDialogo.h"

#include "tests/platform/ui/AplicacaoTeste.h"
#include "tests/printing/NotaImpressao.h"
#include "tests/printing/VinculoDANFETeste.h"
#include "tests/support/Amostras.h"
#include "tests/support/FerramentasPdf.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/MensagemDeErro.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

class DANFCeRelatorio : public ::testing::Test
{
protected:
    // Every check in this suite reads the produced PDF back through poppler-utils and zbarimg, so
    // the test is skipped when those tools are missing. The skip comes before the note is filled
    // because nothing after it is needed.
    void SetUp() override
    {
        AplicacaoTeste();
        if (!FerramentasPdfDisponiveis())
            GTEST_SKIP() << "sem poppler-utils ou zbar-tools";
        // The count passed to Preencher shows up in the PDF: the first test expects "PRODUTO DE
        // TESTE 3" and "VALOR TOTAL R$ 30,00" from this note.
        NotaImpressao::Preencher(Nota, 3);
        // The output folder sits inside the temporary directory and keeps its trailing slash. The
        // batch test lists this folder, so it starts empty in each test.
        DANFCe.SetPathPDF(Pasta.path() + "/pdf/");
        DANFCe.MostraStatus = false;
        DANFCe.FormularioContinuo = true;
    }

    /// O PDF no fluxo, gravado também como amostra.
    QByteArray Pdf(const QString& Amostra, bool Resumido = false, bool Cancelamento = false)
    {
        // The PDF goes to an in-memory buffer opened write-only, and its bytes are read back after
        // printing. Cancelamento is checked before Resumido, so asking for both prints the event.
        QBuffer Fluxo;
        Fluxo.open(QIODevice::WriteOnly);
        if (Cancelamento)
            DANFCe.ImprimirEVENTOPDF(Fluxo, &Nota);
        else if (Resumido)
            DANFCe.ImprimirDANFEResumidoPDF(Fluxo, &Nota);
        else
            DANFCe.ImprimirDANFEPDF(Fluxo, &Nota);
        // The same bytes are kept as a sample file and returned to the caller, so a failing test
        // leaves the PDF behind for inspection.
        GravarAmostra(Amostra + ".pdf", Fluxo.data());
        return Fluxo.data();
    }

    /// O texto sem quebras de linha nem brancos repetidos.
    static QString Simples(const QString& Texto) { return Texto.simplified(); }

    // The temporary directory and everything under it is removed when the fixture is destroyed.
    QTemporaryDir Pasta;
    TNFe Nota;
    TDIDuNFeDANFCeBand DANFCe;
};

// Skips the first three characters of the ID and splits the next 44 into eleven groups of four
// joined by spaces. For I = 40 it reads ID positions 43 to 46, the last group. The expected text
// is built the same way the key is printed on the receipt.
QString ChaveEmGrupos(const TNFe& Nota)
{
    QStringList Grupos;
    for (int I = 0; I < 44; I += 4)
        Grupos << Nota.infNFe.ID.mid(3 + I, 4);
    return Grupos.join(' ');
}

} // namespace

TEST_F(DANFCeRelatorio, PdfDe80mmComTextosEQRCode)
{
    // An 11-digit CPF, expected below with its mask as "123.456.789-09" on the consumer line.
    Nota.Dest.CNPJCPF = "12345678909";
    Nota.Dest.xNome = "MARIA DA SILVA";
    const QByteArray Bytes = Pdf("danfce-80mm");
    const QString Tamanho = InfoDoPdf(Bytes).value("Page size");
    // 80 mm at 72 points per inch is about 226.8 pt, which pdfinfo shows as 227. Only the width is
    // fixed; the height of a continuous roll varies with the content.
    EXPECT_TRUE(Tamanho.startsWith("227 x ")) << Tamanho.toStdString(); // 80 mm
    const QString Texto = Simples(TextoDoPdf(Bytes));
    for (const QString& Parte :
         {QStringLiteral("DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA"),
          QStringLiteral("EMPRESA TESTE LTDA"),
          QStringLiteral("PRODUTO DE TESTE 3"), QStringLiteral("VALOR TOTAL R$ 30,00"),
          QStringLiteral("Dinheiro"), QStringLiteral("Consulte pela Chave de Acesso em"),
          NotaImpressao::UrlChave, ChaveEmGrupos(Nota),
          QStringLiteral("CONSUMIDOR CPF: 123.456.789-09"), QStringLiteral("MARIA DA SILVA"),
          QStringLiteral("NFC-e nº 000000123 Série 001 05/03/2024 14:07:09"),
          QStringLiteral("Protocolo de Autorização: 135240000000001"),
          QStringLiteral("Data de Autorização 05/03/2024 14:07:30"),
          QStringLiteral("OBRIGADO PELA PREFERENCIA")}) {
        EXPECT_TRUE(Texto.contains(Parte)) << Parte.toStdString() << "\n" << Texto.toStdString();
    }
    // An authorized note printed with default settings carries no via label. The third test shows
    // "Via Empresa" appears for a note that was never sent.
    EXPECT_FALSE(Texto.contains("Via Empresa"));
    // zbarimg reports each code as "type:data". Comparing the whole list proves page 1 holds
    // exactly one code, the QR code with the note's qrCode text.
    const QStringList Codigos = CodigosDoPdf(Bytes, 1, 300);
    EXPECT_EQ(Codigos, QStringList{"QR-Code:" + Nota.infNFeSupl.qrCode});
    GravarAmostra("danfce-80mm-qr.png", PaginaEmPng(Bytes, 1, 150));
}

TEST_F(DANFCeRelatorio, QRCodeLateralEResumido)
{
    // With the QR code beside the text it must still decode to the same single code. The recipient
    // is left empty here, so the consumer block reads "CONSUMIDOR NÃO IDENTIFICADO".
    DANFCe.ImprimeQRCodeLateral = true;
    const QByteArray Bytes = Pdf("danfce-qr-lateral");
    EXPECT_EQ(CodigosDoPdf(Bytes, 1, 300), QStringList{"QR-Code:" + Nota.infNFeSupl.qrCode});
    const QString Texto = Simples(TextoDoPdf(Bytes));
    EXPECT_TRUE(Texto.contains("CONSUMIDOR NÃO IDENTIFICADO"));
    EXPECT_TRUE(Texto.contains("NFC-e nº 000000123"));

    // The flag is turned off again so the summary PDF differs from the full one only in being
    // summarized. The summary drops the item lines and their column headers but keeps the total
    // and the payment block.
    DANFCe.ImprimeQRCodeLateral = false;
    const QString Resumido = Simples(TextoDoPdf(Pdf("danfce-resumido", true)));
    EXPECT_FALSE(Resumido.contains("PRODUTO DE TESTE"));
    EXPECT_FALSE(Resumido.contains("Vl Unit."));
    EXPECT_TRUE(Resumido.contains("VALOR TOTAL R$ 30,00"));
    EXPECT_TRUE(Resumido.contains("FORMA DE PAGAMENTO"));
}

TEST_F(DANFCeRelatorio, ContingenciaHomologacaoENaoEnviada)
{
    // The third argument false fills a note whose PDF shows no authorization protocol. SemStatus
    // below is filled the same way.
    TNFe Offline;
    NotaImpressao::Preencher(Offline, 1, false);
    Offline.Ide.tpEmis = TpcnTipoEmissao::teOffLine;
    // ViaConsumidor is set before the contingency print and cleared before the unsent-note print,
    // so each note is printed with a different via label.
    DANFCe.ViaConsumidor = true;
    {
        QBuffer Fluxo;
        Fluxo.open(QIODevice::WriteOnly);
        DANFCe.ImprimirDANFEPDF(Fluxo, &Offline);
        GravarAmostra("danfce-contingencia.pdf", Fluxo.data());
        const QString Texto = Simples(TextoDoPdf(Fluxo.data()));
        // Each contingency warning is expected exactly twice in the receipt, not merely present.
        EXPECT_EQ(Texto.count("EMITIDA EM CONTINGÊNCIA"), 2) << Texto.toStdString();
        EXPECT_EQ(Texto.count("Pendente de Autorização"), 2);
        EXPECT_TRUE(Texto.contains("Via Consumidor"));
        EXPECT_FALSE(Texto.contains("Protocolo de Autorização"));
        // In contingency the access key is still printed; the unsent note below must not show its
        // key.
        EXPECT_TRUE(Texto.contains(ChaveEmGrupos(Offline))); // contingência: a chave sai
    }
    // The fixture note is reused here; only the environment changes, to homologação.
    Nota.Ide.tpAmb = TpcnTipoAmbiente::taHomologacao;
    const QString H = Simples(TextoDoPdf(Pdf("danfce-homologacao")));
    EXPECT_EQ(H.count("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO"), 2);
    EXPECT_EQ(H.count("SEM VALOR FISCAL"), 2);

    TNFe SemStatus;
    NotaImpressao::Preencher(SemStatus, 1, false);
    DANFCe.ViaConsumidor = false;
    QBuffer Fluxo;
    Fluxo.open(QIODevice::WriteOnly);
    DANFCe.ImprimirDANFEPDF(Fluxo, &SemStatus);
    const QString S = Simples(TextoDoPdf(Fluxo.data()));
    EXPECT_TRUE(S.contains("NFC-E NÃO ENVIADA PARA SEFAZ"));
    // A note with no status prints a "not sent" warning and omits the grouped key. With
    // ViaConsumidor off it is labelled "Via Empresa".
    EXPECT_FALSE(S.contains(ChaveEmGrupos(SemStatus)));
    EXPECT_TRUE(S.contains("Via Empresa"));
}

TEST_F(DANFCeRelatorio, Cancelamento)
{
    // Cancelada marks the event print as a cancelled document. The third argument of Pdf sends it
    // through ImprimirEVENTOPDF.
    DANFCe.Cancelada = true;
    const QString Texto = Simples(TextoDoPdf(Pdf("danfce-cancelamento", false, true)));
    for (const char* Parte : {"DANFE NFC-e - Documento Auxiliar", "DOCUMENTO CANCELADO",
                              "CONSUMIDOR NÃO IDENTIFICADO", "Número 000000123 - Série 001",
                              "Emissão 05/03/2024 14:07:09 - Via Estabelecimento", "CHAVE DE ACESSO",
                              "NFC-e CANCELADA", "Consulta via leitor de QR Code",
                              "Protocolo de Autorização: 135240000000001 05/03/2024 14:07:30",
                              "AREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE"})
        EXPECT_TRUE(Texto.contains(QString::fromUtf8(Parte))) << Parte << "\n" << Texto.toStdString();
}

TEST_F(DANFCeRelatorio, LoteUmArquivoPorNotaENomes)
{
    // Three notes numbered 200, 201 and 202 are held by the test link and printed in one call.
    TVinculoDANFETeste Vinculo;
    for (int I = 0; I < 3; ++I)
        NotaImpressao::Preencher(Vinculo.NovaNota(), 1, true, 200 + I);
    DANFCe.SetDIDuNFe(&Vinculo);
    // In a batch the document name is not used: each note gets its own file named after its
    // 44-character key plus "-nfe.pdf".
    DANFCe.SetNomeDocumento("ignorado-no-lote");
    // A null note means "print every note of the attached link", and each note is written into
    // PathPDF.
    DANFCe.ImprimirDANFEPDF(nullptr);
    const QString Pdfs = Pasta.path() + "/pdf/";
    QStringList Esperados;
    for (int I = 0; I < 3; ++I)
        Esperados << Vinculo.Nota(I).infNFe.ID.mid(3) + "-nfe.pdf";
    QStringList Achados = QDir(Pdfs).entryList({"*.pdf"}, QDir::Files, QDir::Name);
    // Sorting the expected names matches the QDir::Name order of the listing, so both lists
    // compare element by element.
    Esperados.sort();
    EXPECT_EQ(Achados, Esperados);
    // After a batch this component's ArquivoPDF holds only the last file written, the third
    // note's. TDIDuNFeDANFeRL joins all names with CR LF instead.
    EXPECT_EQ(DANFCe.ArquivoPDF(), Pdfs + Vinculo.Nota(2).infNFe.ID.mid(3) + "-nfe.pdf");
    // The per-note index used during the batch is back at 0 once it ends.
    EXPECT_EQ(DANFCe.IndexImpressaoIndividual, 0);

    // Uma nota com NomeDocumento: o nome dado, dentro de PathPDF.
    DANFCe.ImprimirDANFEPDF(&Nota);
    // A single note printed after SetNomeDocumento uses that name plus ".pdf", still inside
    // PathPDF.
    EXPECT_EQ(DANFCe.ArquivoPDF(), Pdfs + "ignorado-no-lote.pdf");
    EXPECT_TRUE(QFile::exists(Pdfs + "ignorado-no-lote.pdf"));

    // A component with no link attached fails with a message instead of printing nothing when
    // asked for the whole batch.
    TDIDuNFeDANFCeBand SemComponente;
    EXPECT_EQ(MensagemDeErro([&] { SemComponente.ImprimirDANFEPDF(nullptr); }),
              QStringLiteral("Componente DIDuNFe não atribuído"));
}

TEST_F(DANFCeRelatorio, ErrosEPapel)
{
    // An ordinary file named "arquivo" makes the folder "arquivo/sub/" impossible to create, which
    // drives the PDF export error.
    QFile Arquivo(Pasta.filePath("arquivo"));
    ASSERT_TRUE(Arquivo.open(QIODevice::WriteOnly));
    Arquivo.close();
    DANFCe.SetPathPDF(Pasta.filePath("arquivo/sub/"));
    EXPECT_EQ(MensagemDeErro([&] { DANFCe.ImprimirDANFEPDF(&Nota); }),
              QStringLiteral("Erro ao gerar PDF. Diretório: ") + Pasta.filePath("arquivo/sub/") +
                  QStringLiteral(" não pode ser criado"));
    // Inutilização and the green receipt are not offered by this component; both calls fail with a
    // message naming the class.
    EXPECT_EQ(MensagemDeErro([&] { DANFCe.ImprimirINUTILIZACAO(&Nota); }),
              QStringLiteral("ImprimirINUTILIZACAO não implementado em: TDIDuNFeDANFCeBand"));
    EXPECT_EQ(MensagemDeErro([&] { DANFCe.ImprimirCupomVerde("a", "b", &Nota); }),
              QStringLiteral("ImprimirCupomVerde não implementado em: TDIDuNFeDANFCeBand"));
    // The paper width defaults to 80 mm. LarguraBobina 300 gives 79.
    EXPECT_EQ(DANFCe.LarguraPapelMm(), 80);
    DANFCe.LarguraBobina = 300;
    EXPECT_EQ(DANFCe.LarguraPapelMm(), 79);
}

TEST_F(DANFCeRelatorio, VisualizacaoNaTelaSemJanelaDeVerdade)
{
    // The real preview form is registered, and TRespostasDialogo answers it by clicking
    // "btnFechar", so no window waits for a user. Each dialog is recorded with its title.
    RegistrarVisualizacaoRelatorio();
    TRespostasDialogo Respostas;
    Respostas.Clicar("btnFechar");
    DANFCe.MostraPreview = true;
    DANFCe.ImprimirDANFE(&Nota);
    const auto Registros = Respostas.Registros("TFrmVisualizacaoRelatorio");
    ASSERT_EQ(Registros.size(), 1);
    // The preview title for one NFC-e is its 44-character key followed by "-nfe.xml".
    EXPECT_EQ(Registros[0].Titulo, Nota.infNFe.ID.mid(3) + "-nfe.xml");
    // Both output hooks are global, so they are reset here to keep them from leaking into later
    // tests.
    TSaidaRelatorio::DefinirVisualizacao({});
    TSaidaRelatorio::DefinirDialogoImpressora({});
}
