// Visualização de um relatório pronto.
#include "platform/report/forms/TFrmVisualizacaoRelatorio.h"
#include "ui_TFrmVisualizacaoRelatorio.h"

#include "platform/report/TSaidaRelatorio.h"
#include "platform/ui/ExibicaoDialogo.h"
#include "platform/ui/ProtecaoSlot.h"

#include <QFileDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

// The dialog holds a reference to Documento, so the document must outlive it. The first page is
// rendered before the dialog is shown.
TFrmVisualizacaoRelatorio::TFrmVisualizacaoRelatorio(TDocumentoRelatorio& Documento, QWidget* Pai)
    : QDialog(Pai), FUi(std::make_unique<Ui::TFrmVisualizacaoRelatorio>()), FDocumento(Documento)
{
    FUi->setupUi(this);
    // An empty document title keeps the title set by the form.
    if (!Documento.Titulo.isEmpty())
        setWindowTitle(Documento.Titulo);
    LigarProtegido(FUi->btnPrimeira, &QPushButton::clicked, this, &TFrmVisualizacaoRelatorio::btnPrimeiraClick);
    LigarProtegido(FUi->btnAnterior, &QPushButton::clicked, this, &TFrmVisualizacaoRelatorio::btnAnteriorClick);
    LigarProtegido(FUi->btnProxima, &QPushButton::clicked, this, &TFrmVisualizacaoRelatorio::btnProximaClick);
    LigarProtegido(FUi->btnUltima, &QPushButton::clicked, this, &TFrmVisualizacaoRelatorio::btnUltimaClick);
    LigarProtegido(FUi->btnZoomMais, &QPushButton::clicked, this, &TFrmVisualizacaoRelatorio::btnZoomMaisClick);
    LigarProtegido(FUi->btnZoomMenos, &QPushButton::clicked, this, &TFrmVisualizacaoRelatorio::btnZoomMenosClick);
    LigarProtegido(FUi->btnImprimir, &QPushButton::clicked, this, &TFrmVisualizacaoRelatorio::btnImprimirClick);
    LigarProtegido(FUi->btnSalvarPDF, &QPushButton::clicked, this, &TFrmVisualizacaoRelatorio::btnSalvarPDFClick);
    connect(FUi->btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    MostrarPagina(0);
}

TFrmVisualizacaoRelatorio::~TFrmVisualizacaoRelatorio() = default;

void TFrmVisualizacaoRelatorio::MostrarPagina(int Indice)
{
    const int Total = int(FDocumento.Paginas.size());
    // With no pages the upper bound is max(0, -1) = 0, so FPagina stays 0 and the label reads "0 /
    // 0".
    FPagina = std::clamp(Indice, 0, std::max(0, Total - 1));
    FUi->lblPagina->setText(QStringLiteral("%1 / %2").arg(Total ? FPagina + 1 : 0).arg(Total));
    FUi->lblZoom->setText(QStringLiteral("%1%").arg(qRound(FZoom * 100)));
    if (Total == 0) {
        FUi->lblImagem->clear();
        return;
    }
    const TPaginaRelatorio& Pagina = FDocumento.Paginas[FPagina];
    // The image size is the page size times the zoom, never below 1x1. A 794 x 1123 page at zoom 2
    // becomes 1588 x 2246 pixels.
    QImage Imagem((Pagina.Tamanho * FZoom).toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // This sets the image's logical DPI to 96 times the zoom, so DesenharPagina's scale equals the
    // zoom. At zoom 2 the value is 7560, about 192 dpi, giving a scale of 2.
    const int Dpm = qRound(3780 * FZoom); // 96 pontos por polegada vezes o zoom
    Imagem.setDotsPerMeterX(Dpm);
    Imagem.setDotsPerMeterY(Dpm);
    Imagem.fill(Qt::white);
    QPainter Pintor(&Imagem);
    Pintor.setRenderHint(QPainter::Antialiasing);
    Pintor.setRenderHint(QPainter::TextAntialiasing);
    DesenharPagina(Pintor, Pagina);
    Pintor.end();
    FUi->lblImagem->setPixmap(QPixmap::fromImage(Imagem));
}

void TFrmVisualizacaoRelatorio::DefinirZoom(double Zoom)
{
    // Each button step multiplies or divides by 1.25. From 1.0, the seventh step up would give
    // about 4.77 and is clamped to 4.
    FZoom = std::clamp(Zoom, 0.25, 4.0);
    MostrarPagina(FPagina);
}

void TFrmVisualizacaoRelatorio::SalvarPDF(const QString& Arquivo)
{
    TSaidaRelatorio::GerarPDF(FDocumento, Arquivo);
}

void TFrmVisualizacaoRelatorio::btnPrimeiraClick() { MostrarPagina(0); }
// Going past the first or last page is harmless, because MostrarPagina clamps the index.
void TFrmVisualizacaoRelatorio::btnAnteriorClick() { MostrarPagina(FPagina - 1); }
void TFrmVisualizacaoRelatorio::btnProximaClick() { MostrarPagina(FPagina + 1); }
// With no pages this passes -1, which MostrarPagina clamps to 0.
void TFrmVisualizacaoRelatorio::btnUltimaClick() { MostrarPagina(int(FDocumento.Paginas.size()) - 1); }
void TFrmVisualizacaoRelatorio::btnZoomMaisClick() { DefinirZoom(FZoom * 1.25); }
void TFrmVisualizacaoRelatorio::btnZoomMenosClick() { DefinirZoom(FZoom / 1.25); }

void TFrmVisualizacaoRelatorio::btnImprimirClick()
{
    // Imprimir works on a copy, so printer and copy choices made in the dialog do not stay in
    // FDocumento.
    TSaidaRelatorio::Imprimir(FDocumento);
}

// ArquivoPadraoPDF is both the starting directory and the preselected file. The suffix "pdf" is
// added when the user types a name without one.
void TFrmVisualizacaoRelatorio::btnSalvarPDFClick()
{
    QFileDialog Dialogo(this, QStringLiteral("Salvar PDF"), FDocumento.ArquivoPadraoPDF,
                        QStringLiteral("PDF (*.pdf)"));
    Dialogo.setAcceptMode(QFileDialog::AcceptSave);
    Dialogo.setDefaultSuffix(QStringLiteral("pdf"));
    if (!FDocumento.ArquivoPadraoPDF.isEmpty())
        Dialogo.selectFile(FDocumento.ArquivoPadraoPDF);
    if (ExibirModal(Dialogo) == QDialog::Accepted && !Dialogo.selectedFiles().isEmpty())
        SalvarPDF(Dialogo.selectedFiles().first());
}

// The callbacks must be installed before TSaidaRelatorio::Visualizar is called, or it throws.
// Neither lambda captures anything.
void RegistrarVisualizacaoRelatorio()
{
    TSaidaRelatorio::DefinirVisualizacao([](TDocumentoRelatorio& Documento) {
        TFrmVisualizacaoRelatorio Janela(Documento);
        ExibirModal(Janela);
    });
    TSaidaRelatorio::DefinirDialogoImpressora([](TDocumentoRelatorio& Documento) {
        // The dialog is prefilled with the document's printer and copy count, and the user's
        // choices are written back only on acceptance. A rejection returns false, so Imprimir
        // prints nothing.
        QPrinter Impressora;
        if (!Documento.Impressora.isEmpty())
            Impressora.setPrinterName(Documento.Impressora);
        Impressora.setCopyCount(Documento.Copias);
        QPrintDialog Dialogo(&Impressora);
        if (ExibirModal(Dialogo) != QDialog::Accepted)
            return false;
        Documento.Impressora = Impressora.printerName();
        Documento.Copias = Impressora.copyCount();
        return true;
    });
}
