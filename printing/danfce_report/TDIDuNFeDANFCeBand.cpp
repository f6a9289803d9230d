// DANFCe no gerador de relatórios.
#include "printing/danfce_report/TDIDuNFeDANFCeBand.h"

#include "printing/base/FormatacaoDANFE.h"
#include "printing/base/TDFeReportBand.h"
#include "printing/base/TVinculoDANFE.h"
#include "printing/danfce_report/TDIDuNFeDANFCeBandFr.h"

#include "fiscal/nfe/modelo/TNFe.h"

#include "platform/report/TSaidaRelatorio.h"

#include <cmath>

// Prints the NFC-e DANFCe through the report generator. Each public entry point first sets FpNFe,
// and every later step dereferences it. It then calls ExecutarRelatorio with a cancellation flag,
// a summary flag, an optional output stream and a filter. ExecutarRelatorio builds the form and
// picks its sale or cancellation report. It then sets the title, paper width and margins, and
// either previews or prints the report, or exports a PDF to a stream or a file. With no note
// given, the batch PDF path loops over every note held by DIDuNFe.
TDIDuNFeDANFCeBand::TDIDuNFeDANFCeBand() : FonteLinhaItem(QStringLiteral("Lucida Console"))
{
    FonteLinhaItem.setPointSize(7);
}

int TDIDuNFeDANFCeBand::LarguraPapelMm() const
{
    // LarguraBobina is taken as pixels at 96 dpi (about 3.78 px per mm) and rounded to
    // millimetres: 302 gives 79.9, which rounds to 80.
    return int(std::nearbyint(LarguraBobina / (96.0 / 25.4)));
}

void TDIDuNFeDANFCeBand::AtribuirNFe(TNFe* NFE)
{
    // FpNFe keeps the address of whatever NotaOuPrimeira returns for NFE, so that object must
    // outlive the print call.
    FpNFe = &NotaOuPrimeira(NFE);
}

void TDIDuNFeDANFCeBand::ImprimirDANFE(TNFe* NFE)
{
    AtribuirNFe(NFE);
    ExecutarRelatorio(false, false, nullptr, TDIDuNFeDANFCeFiltro::fiNenhum);
}

void TDIDuNFeDANFCeBand::ImprimirDANFEResumido(TNFe* NFE)
{
    AtribuirNFe(NFE);
    ExecutarRelatorio(false, true, nullptr, TDIDuNFeDANFCeFiltro::fiNenhum);
}

void TDIDuNFeDANFCeBand::ImprimirDANFECancelado(TNFe* NFE)
{
    AtribuirNFe(NFE);
    ExecutarRelatorio(true, true, nullptr, TDIDuNFeDANFCeFiltro::fiNenhum);
}

void TDIDuNFeDANFCeBand::ImprimirEVENTO(TNFe* NFE)
{
    // An event prints with the same layout as the cancelled DANFCe: the cancellation report,
    // summarised, sent to the printer or preview.
    ImprimirDANFECancelado(NFE);
}

void TDIDuNFeDANFCeBand::ImprimirEVENTOPDF(TNFe* NFE)
{
    AtribuirNFe(NFE);
    ExecutarRelatorio(true, true, nullptr, TDIDuNFeDANFCeFiltro::fiPDF);
}

void TDIDuNFeDANFCeBand::ImprimirEVENTOPDF(QIODevice& AStream, TNFe* NFE)
{
    AtribuirNFe(NFE);
    ExecutarRelatorio(true, true, &AStream, TDIDuNFeDANFCeFiltro::fiPDF);
}

void TDIDuNFeDANFCeBand::ImprimirDANFEPDF(TNFe* NFE)
{
    // A given note yields a single PDF; only a null note falls through to the per-note batch
    // below.
    if (NFE) {
        AtribuirNFe(NFE);
        ExecutarRelatorio(false, false, nullptr, TDIDuNFeDANFCeFiltro::fiPDF);
        return;
    }
    if (!DIDuNFe())
        throw EDIDuNFeException(QStringLiteral("Componente DIDuNFe não atribuído"));
    // Um arquivo por nota, cada um com o nome da sua chave: o NomeDocumento não vale no lote.
    FArquivoPDF.clear();
    try {
        for (int I = 0; I < DIDuNFe()->QuantidadeNotas(); ++I) {
            // IndexImpressaoIndividual follows the current note and goes back to 0 both after the
            // loop and when any note throws.
            IndexImpressaoIndividual = I;
            FpNFe = &DIDuNFe()->Nota(I);
            // The last argument, Lote, makes the title and file name come from each note's key,
            // ignoring NomeDocumento.
            ExecutarRelatorio(false, false, nullptr, TDIDuNFeDANFCeFiltro::fiPDF, true);
        }
    } catch (...) {
        IndexImpressaoIndividual = 0;
        throw;
    }
    IndexImpressaoIndividual = 0;
}

void TDIDuNFeDANFCeBand::ImprimirDANFEPDF(QIODevice& AStream, TNFe* ANFe)
{
    AtribuirNFe(ANFe);
    ExecutarRelatorio(false, false, &AStream, TDIDuNFeDANFCeFiltro::fiPDF);
}

void TDIDuNFeDANFCeBand::ImprimirDANFEResumidoPDF(TNFe* NFE)
{
    AtribuirNFe(NFE);
    ExecutarRelatorio(false, true, nullptr, TDIDuNFeDANFCeFiltro::fiPDF);
}

void TDIDuNFeDANFCeBand::ImprimirDANFEResumidoPDF(QIODevice& AStream, TNFe* ANFe)
{
    AtribuirNFe(ANFe);
    ExecutarRelatorio(false, true, &AStream, TDIDuNFeDANFCeFiltro::fiPDF);
}

void TDIDuNFeDANFCeBand::ExecutarRelatorio(bool ACancelamento, bool AResumido, QIODevice* AStream,
                                           TDIDuNFeDANFCeFiltro AFiltro, bool Lote)
{
    // Items are left out when the summary is asked for or ImprimeItens is false.
    TDIDuNFeDANFCeBandFr Form(*this, *FpNFe, AResumido || !ImprimeItens);
    TRelatorio& Relatorio = ACancelamento ? Form.rlCancelamento : Form.rlVenda;
    TDocumentoRelatorio Documento;
    TDFeReportBand::AjustarReport(Relatorio, Documento, *this);
    const QString Chave = Digitos(FpNFe->infNFe.ID);
    // For a cancellation in a batch, or with no NomeDocumento, a key K gives the title
    // "K-cancelado-nfe.xml"; a sale gives "K-nfe.xml".
    Relatorio.Titulo = !NomeDocumento().isEmpty() && !Lote
                           ? NomeDocumento()
                           : Chave + (ACancelamento ? QStringLiteral("-cancelado") : QString()) +
                                 QStringLiteral("-nfe.xml");
    Relatorio.LarguraPapel = LarguraPapelMm();
    TDFeReportBand::AjustarMargem(Relatorio, *this);
    Relatorio.FormularioContinuo = FormularioContinuo;

    // With no filter, nothing is exported; the default PDF path offered by the output is PathPDF
    // plus "K-nfe.pdf".
    if (AFiltro == TDIDuNFeDANFCeFiltro::fiNenhum) {
        const TDocumentoRelatorio Pronto = TSaidaRelatorio::Preparar({&Relatorio});
        Documento.Paginas = Pronto.Paginas;
        Documento.Titulo = Relatorio.Titulo;
        Documento.ArquivoPadraoPDF = PathPDF() + Chave + QStringLiteral("-nfe.pdf");
        if (MostraPreview)
            TSaidaRelatorio::Visualizar(Documento);
        else
            TSaidaRelatorio::Imprimir(Documento);
        return;
    }

    // Exportação: o relatório que não se prepara é um erro, nunca um PDF dado como gravado.
    try {
        // Any std::exception from preparation becomes an EDIDuNFeException that carries the
        // original message.
        const TDocumentoRelatorio Pronto = TSaidaRelatorio::Preparar({&Relatorio});
        Documento.Paginas = Pronto.Paginas;
    } catch (const std::exception& E) {
        throw EDIDuNFeException(QStringLiteral("Erro ao gerar PDF. O relatório não pôde ser preparado: ") +
                                QString::fromUtf8(E.what()));
    }
    // A report that prepares without pages is also treated as a failure.
    if (Documento.Paginas.isEmpty())
        throw EDIDuNFeException(
            QStringLiteral("Erro ao gerar PDF. O relatório não pôde ser preparado: sem páginas"));
    Documento.Titulo = Relatorio.Titulo;
    // Stream output writes no file and leaves FArquivoPDF as it was.
    if (AStream) {
        TDFeReportBand::AjustarFiltroStream(Relatorio, *this);
        TSaidaRelatorio::GerarPDF(Documento, *AStream);
        return;
    }
    // The file name has no "-cancelado" part, even though the title of a cancellation does.
    QString Nome = Chave + QStringLiteral("-nfe.pdf");
    if (!NomeDocumento().isEmpty() && !Lote)
        Nome = NomeDocumento();
    const QString Arquivo = TDFeReportBand::AjustarFiltroPDF(Relatorio, *this, PathPDF() + Nome);
    TSaidaRelatorio::GerarPDF(Documento, Arquivo);
    // FArquivoPDF holds the path returned by AjustarFiltroPDF; in a batch it ends up holding the
    // last note's file.
    FArquivoPDF = Arquivo;
}
