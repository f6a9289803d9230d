// PDF (QPdfWriter), impressão (Qt PrintSupport sobre o CUPS) e o desenho das páginas.
#include "platform/report/TSaidaRelatorio.h"

#include "platform/report/TRelatorio.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <cmath>

namespace
{

// Function-local static holding the installed preview callback. It starts empty, so Visualizar
// throws until DefinirVisualizacao stores one.
TSaidaRelatorio::TVisualizacao& Visualizacao()
{
    static TSaidaRelatorio::TVisualizacao Funcao;
    return Funcao;
}

// Function-local static holding the printer dialog callback. While it is empty, Imprimir skips the
// dialog even when MostrarDialogoImpressora is set.
TSaidaRelatorio::TDialogoImpressora& DialogoImpressora()
{
    static TSaidaRelatorio::TDialogoImpressora Funcao;
    return Funcao;
}

// Page sizes are kept in 1/96-inch units and converted to millimetres here, at 25.4 mm per inch:
// 794 x 1123 units gives about 210.1 x 297.1 mm. ExactMatch keeps that size instead of snapping it
// to the nearest standard paper.
QPageSize TamanhoPagina(const TPaginaRelatorio& Pagina)
{
    return QPageSize(QSizeF(Pagina.Tamanho.width() * 25.4 / 96, Pagina.Tamanho.height() * 25.4 / 96),
                     QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

/// A fonte para um pintor já escalado para 1/96 polegada num dispositivo de Dpi pontos.
QFont FonteNoDispositivo(QFont Fonte, double Dpi)
{
    // DesenharPagina scales the painter by Dpi/96, and Qt already converts points using the device
    // DPI, so without this the text would be enlarged twice. At 600 dpi a 10 pt font becomes 1.6
    // pt. Fonts sized in pixels report a point size of -1 and are left unchanged.
    if (Fonte.pointSizeF() > 0)
        Fonte.setPointSizeF(Fonte.pointSizeF() * 96.0 / Dpi);
    return Fonte;
}

/// Texto PDF em UTF-16BE com marca, em hexadecimal.
QByteArray TextoPdf(const QString& Texto)
{
    // Adding 0x10000 forces five hex digits, and mid(1) drops the leading 1, giving four
    // zero-padded digits per UTF-16 unit: 'A' (0x41) becomes "10041" and then "0041". Characters
    // outside the BMP come out as their two surrogate units.
    QByteArray Hex = "<FEFF";
    for (QChar C : Texto)
        Hex += QByteArray::number(C.unicode() + 0x10000, 16).mid(1).toUpper();
    return Hex + '>';
}

/// Acrescenta ao PDF uma atualização incremental com o dicionário de informações (título e
/// palavras-chave), que o QPdfWriter não grava por inteiro.
QByteArray ComInformacoes(QByteArray Pdf, const QString& Titulo, const QString& PalavrasChave)
{
    // The last trailer and startxref belong to the newest revision, which is the one the update
    // must extend.
    const qsizetype PosTrailer = Pdf.lastIndexOf("trailer");
    const qsizetype PosStart = Pdf.lastIndexOf("startxref");
    if (PosTrailer < 0 || PosStart < 0)
        throw ERelatorio("PDF gerado sem tabela de referências");
    // The trailer text between the two keywords supplies /Size and /Root. The old startxref offset
    // becomes /Prev of the new trailer.
    const QString Trailer = QString::fromLatin1(Pdf.mid(PosTrailer, PosStart - PosTrailer));
    const auto Tamanho = QRegularExpression("/Size\\s+(\\d+)").match(Trailer);
    const auto Raiz = QRegularExpression("/Root\\s+(\\d+\\s+\\d+\\s+R)").match(Trailer);
    const auto Anterior =
        QRegularExpression("startxref\\s+(\\d+)").match(QString::fromLatin1(Pdf.mid(PosStart)));
    if (!Tamanho.hasMatch() || !Raiz.hasMatch() || !Anterior.hasMatch())
        throw ERelatorio("PDF gerado sem tabela de referências");
    // The new information object takes the first free number, the old /Size. With /Size 12 it
    // becomes object 12 and the new trailer says /Size 13.
    const int Objeto = Tamanho.captured(1).toInt();
    // The object must start on its own line, because its byte offset is recorded next.
    if (!Pdf.endsWith('\n'))
        Pdf += '\n';
    const qsizetype PosObjeto = Pdf.size();
    Pdf += QByteArray::number(Objeto) + " 0 obj\n<< /Title " + TextoPdf(Titulo) + " /Keywords " +
           TextoPdf(PalavrasChave) + " /Creator " + TextoPdf("Orvi") + " >>\nendobj\n";
    // The new xref has one subsection with only the new object, as an in-use entry of generation
    // 0. Its ten-digit offset plus " 00000 n \n" makes the 20-byte entry the format requires.
    const qsizetype PosXref = Pdf.size();
    Pdf += "xref\n" + QByteArray::number(Objeto) + " 1\n" +
           QByteArray::number(PosObjeto).rightJustified(10, '0') + " 00000 n \n";
    // The same /Root is kept, /Info points at the new object, and /Prev chains to the previous
    // xref so readers merge both tables. startxref then points at the new xref.
    Pdf += "trailer\n<< /Size " + QByteArray::number(Objeto + 1) + " /Root " +
           Raiz.captured(1).toLatin1() + " /Info " + QByteArray::number(Objeto) + " 0 R /Prev " +
           Anterior.captured(1).toLatin1() + " >>\nstartxref\n" + QByteArray::number(PosXref) +
           "\n%%EOF\n";
    return Pdf;
}

void DesenharDocumento(QPainter& Pintor, QPagedPaintDevice& Dispositivo,
                       const TDocumentoRelatorio& Documento)
{
    // Callers set the first page's size before begin(). Each later page sets its own size before
    // newPage(), so a document can mix page sizes.
    for (int I = 0; I < Documento.Paginas.size(); ++I) {
        if (I > 0) {
            Dispositivo.setPageSize(TamanhoPagina(Documento.Paginas[I]));
            Dispositivo.newPage();
        }
        DesenharPagina(Pintor, Documento.Paginas[I]);
    }
}

} // namespace

// Item coordinates are in 1/96 inch. Scaling by dpi/96 maps them onto any device, and save/restore
// returns the caller's transform, pen and font. Items are drawn in list order, so later ones cover
// earlier ones.
void DesenharPagina(QPainter& Pintor, const TPaginaRelatorio& Pagina)
{
    const double DpiX = Pintor.device()->logicalDpiX();
    const double DpiY = Pintor.device()->logicalDpiY();
    Pintor.save();
    Pintor.scale(DpiX / 96.0, DpiY / 96.0);
    for (const TItemDesenho& Item : Pagina.Itens) {
        switch (Item.Tipo) {
        case TItemDesenho::Texto:
            // An invalid Fundo colour means the item has no background fill.
            if (Item.Fundo.isValid())
                Pintor.fillRect(Item.Area, Item.Fundo);
            Pintor.setPen(Item.Cor);
            Pintor.setFont(FonteNoDispositivo(Item.Fonte, DpiY));
            Pintor.drawText(Item.Area, Item.Alinhamento | (Item.QuebraPalavra ? Qt::TextWordWrap : 0),
                            Item.Conteudo);
            break;
        case TItemDesenho::Linha:
            Pintor.setPen(QPen(Item.Cor, Item.Espessura));
            Pintor.drawLine(Item.Traco);
            break;
        case TItemDesenho::Retangulo:
            if (Item.Fundo.isValid())
                Pintor.fillRect(Item.Area, Item.Fundo);
            if (Item.Borda) {
                Pintor.setPen(QPen(Item.Cor, Item.Espessura));
                Pintor.setBrush(Qt::NoBrush);
                Pintor.drawRect(Item.Area);
            }
            break;
        case TItemDesenho::Imagem: {
            QImage Figura = Item.Figura;
            // Worked example: an area 200 units wide at 600 dpi with a 50-pixel image gives
            // 200*600/96/50 = 25, so the image is enlarged 25 times. max(1, width) avoids dividing
            // by zero on an empty image, and the result is kept between 1 and 32.
            if (!Item.Suavizar) {
                // Amplia por um fator inteiro, módulo a módulo, até a resolução do dispositivo:
                // nenhum leitor do PDF tem o que interpolar.
                const int Fator = std::clamp(
                    int(std::ceil(Item.Area.width() * DpiX / 96.0 / std::max(1, Figura.width()))),
                    1, 32);
                if (Fator > 1)
                    Figura = Figura.scaled(Figura.width() * Fator, Figura.height() * Fator,
                                           Qt::IgnoreAspectRatio, Qt::FastTransformation);
            }
            Pintor.setRenderHint(QPainter::SmoothPixmapTransform, Item.Suavizar);
            Pintor.drawImage(Item.Area, Figura);
            break;
        }
        }
    }
    Pintor.restore();
}

TDocumentoRelatorio TSaidaRelatorio::Preparar(std::initializer_list<TRelatorio*> Relatorios)
{
    return Preparar(std::vector<TRelatorio*>(Relatorios));
}

// Each pointer is dereferenced, so none may be null. The title is taken from the first report
// while the document still has no pages and no title. A first report with an empty title and no
// pages therefore lets the next one supply it.
TDocumentoRelatorio TSaidaRelatorio::Preparar(const std::vector<TRelatorio*>& Relatorios)
{
    TDocumentoRelatorio Documento;
    for (TRelatorio* Relatorio : Relatorios) {
        if (Documento.Paginas.isEmpty() && Documento.Titulo.isEmpty()) {
            Documento.Titulo = Relatorio->Titulo;
            Documento.PalavrasChave = Relatorio->PalavrasChave;
        }
        Documento.Paginas << Relatorio->Preparar();
    }
    return Documento;
}

void TSaidaRelatorio::GerarPDF(const TDocumentoRelatorio& Documento, QIODevice& Destino)
{
    // An empty document throws before anything reaches Destino.
    if (Documento.Paginas.isEmpty())
        throw ERelatorio("Relatório sem páginas para gerar o PDF");
    // The PDF is built in memory first, because ComInformacoes needs the whole file to append the
    // incremental update.
    QBuffer Memoria;
    Memoria.open(QIODevice::WriteOnly);
    {
        QPdfWriter Pdf(&Memoria);
        Pdf.setTitle(Documento.Titulo);
        Pdf.setCreator(QStringLiteral("Orvi"));
        // At 600 dpi, DesenharPagina scales by 600/96 = 6.25.
        Pdf.setResolution(600);
        Pdf.setPageLayout(QPageLayout(TamanhoPagina(Documento.Paginas.first()),
                                      QPageLayout::Portrait, QMarginsF()));
        QPainter Pintor;
        if (!Pintor.begin(&Pdf))
            throw ERelatorio("Não foi possível iniciar o PDF");
        DesenharDocumento(Pintor, Pdf, Documento);
        Pintor.end();
    }
    const QByteArray Pdf =
        ComInformacoes(Memoria.data(), Documento.Titulo, Documento.PalavrasChave);
    // A short write throws, but bytes already written stay in Destino.
    if (Destino.write(Pdf) != Pdf.size())
        throw ERelatorio("Erro ao gravar o PDF: " + Destino.errorString().toStdString());
}

void TSaidaRelatorio::GerarPDF(const TDocumentoRelatorio& Documento, const QString& Arquivo)
{
    QFile Saida(Arquivo);
    // WriteOnly truncates an existing file before generation starts.
    if (!Saida.open(QIODevice::WriteOnly))
        throw ERelatorio("Erro ao gravar o PDF " + Arquivo.toStdString() + ": " +
                         Saida.errorString().toStdString());
    GerarPDF(Documento, Saida);
}

void TSaidaRelatorio::DefinirDialogoImpressora(TDialogoImpressora Funcao)
{
    DialogoImpressora() = std::move(Funcao);
}

void TSaidaRelatorio::Imprimir(const TDocumentoRelatorio& Original)
{
    // The copy lets the dialog change the printer and copies without touching the caller's
    // document.
    TDocumentoRelatorio Documento = Original;
    // A dialog that returns false cancels the print silently.
    if (Documento.MostrarDialogoImpressora && DialogoImpressora() &&
        !DialogoImpressora()(Documento))
        return;
    // Zero or negative copies, or no pages, return without printing and without an error.
    if (Documento.Copias <= 0 || Documento.Paginas.isEmpty())
        return;
    QPrinter Impressora(QPrinter::HighResolution);
    // A named printer must exist. Without a name, a default printer is required.
    if (!Documento.Impressora.isEmpty()) {
        if (QPrinterInfo::printerInfo(Documento.Impressora).isNull())
            throw ERelatorio("Impressora não encontrada: " + Documento.Impressora.toStdString());
        Impressora.setPrinterName(Documento.Impressora);
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        throw ERelatorio("Nenhuma impressora padrão definida");
    }
    Impressora.setOutputFormat(QPrinter::NativeFormat);
    Impressora.setDocName(Documento.Titulo);
    Impressora.setCopyCount(Documento.Copias);
    Impressora.setDuplex(QPrinter::DuplexNone);
    // A full page with zero margins puts the page origin at the paper corner, matching the PDF
    // output.
    Impressora.setFullPage(true);
    Impressora.setPageLayout(QPageLayout(TamanhoPagina(Documento.Paginas.first()),
                                         QPageLayout::Portrait, QMarginsF()));
    QPainter Pintor;
    if (!Pintor.begin(&Impressora))
        throw ERelatorio("Não foi possível iniciar a impressão em " +
                         Impressora.printerName().toStdString());
    DesenharDocumento(Pintor, Impressora, Documento);
    // end() returning false means the job could not be sent to the printer.
    if (!Pintor.end())
        throw ERelatorio("Falha ao enviar a impressão para " +
                         Impressora.printerName().toStdString());
}

void TSaidaRelatorio::Visualizar(TDocumentoRelatorio& Documento)
{
    if (!Visualizacao())
        throw ERelatorio("Visualização de relatórios não disponível");
    Visualizacao()(Documento);
}

void TSaidaRelatorio::DefinirVisualizacao(TVisualizacao Funcao)
{
    Visualizacao() = std::move(Funcao);
}
