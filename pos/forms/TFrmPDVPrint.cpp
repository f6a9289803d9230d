// Pré-visualização de um relatório de texto e sua impressão no cupom, numa fila ou em arquivo.
#include "pos/forms/TFrmPDVPrint.h"
#include "ui_TFrmPDVPrint.h"

#include "core/forms/TFrmFrameBarraTop.h"
#include "devices/portas/TDIDuDevice.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/ui/TFiltroTeclas.h"
#include "pos/impressao/ImpressaoTexto.h"

#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>

#include <stdexcept>

TFrmPDVPrint* FrmPDVPrint = nullptr;

// Default file picker: a save dialog that appends "txt" when the user types no suffix and returns
// the first chosen path. Cancelling returns an empty string, which actSalvarExecute treats as
// giving up.
std::function<QString(QWidget*)> TFrmPDVPrint::EscolherArquivo = [](QWidget* Pai) {
    QFileDialog Dialogo(Pai, QStringLiteral("Salvar relátorio"));
    Dialogo.setAcceptMode(QFileDialog::AcceptSave);
    Dialogo.setDefaultSuffix(QStringLiteral("txt"));
    Dialogo.setNameFilters({QStringLiteral("txt (*.txt)"), QStringLiteral("* (*.*)")});
    return Dialogo.exec() == QDialog::Accepted && !Dialogo.selectedFiles().isEmpty()
               ? Dialogo.selectedFiles().first()
               : QString();
};

// Default queue picker: takes the raw ports found by TDIDuDevice, drops the first four characters
// of each name (a name in the form of FPorta, "RAW:" plus queue, keeps only the queue) and offers
// them in a non-editable list with the first one selected. Cancelling returns an empty string.
std::function<QString(QWidget*)> TFrmPDVPrint::EscolherFila = [](QWidget* Pai) {
    QStringList Portas;
    TDIDuDevice().AcharPortasRAW(Portas);
    QStringList Filas;
    for (const QString& Porta : Portas)
        Filas << Porta.mid(4);
    bool Ok = false;
    const QString Fila = QInputDialog::getItem(Pai, QStringLiteral("Imprimir"),
                                               QStringLiteral("Impressora"), Filas, 0, false, &Ok);
    return Ok ? Fila : QString();
};

TFrmPDVPrint::TFrmPDVPrint(QWidget* Pai) : QDialog(Pai), FUi(std::make_unique<Ui::TFrmPDVPrint>())
{
    FUi->setupUi(this);
    FUi->FrmFrameBarraTop1->LblBarraTitulo()->setText(QStringLiteral("Imprimir"));
    FModelo = 1;
    FPorta = QStringLiteral("RAW:EPSON TM-T20 Receipt");
    TituloDocumento = QStringLiteral("Titulo do Documento");
    Copias = 1;
    ImpressaoDireta = false;
    FUi->RichEditPreview->clear();
    // The buttons trigger the actions rather than calling the slots, so a click and the Ctrl+P,
    // Ctrl+S or Esc shortcut all run the same connected handler.
    LigarProtegido(FUi->actImprimir, &QAction::triggered, this, &TFrmPDVPrint::actImprimirExecute);
    LigarProtegido(FUi->actSalvar, &QAction::triggered, this, &TFrmPDVPrint::actSalvarExecute);
    LigarProtegido(FUi->actSair, &QAction::triggered, this, &TFrmPDVPrint::actSairExecute);
    connect(FUi->btnImprimir, &QPushButton::clicked, FUi->actImprimir, &QAction::trigger);
    connect(FUi->btnSalvar, &QPushButton::clicked, FUi->actSalvar, &QAction::trigger);
    connect(FUi->btnSair, &QPushButton::clicked, FUi->actSair, &QAction::trigger);
    TFiltroTeclas::Registrar(this, [this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmPDVPrint::~TFrmPDVPrint() = default;

void TFrmPDVPrint::showEvent(QShowEvent* Evento)
{
    QDialog::showEvent(Evento);
    FormShow();
}

// Runs on every show and sets Alinhamento back to centered, so an alignment set before showing is
// replaced. Every block already in the preview is re-aligned.
void TFrmPDVPrint::FormShow()
{
    Alinhamento = Qt::AlignHCenter;
    QTextCursor Cursor(FUi->RichEditPreview->document());
    Cursor.select(QTextCursor::Document);
    QTextBlockFormat Formato;
    Formato.setAlignment(Alinhamento);
    Cursor.mergeBlockFormat(Formato);
}

// CRLF becomes LF before appending, so Windows-style text leaves no stray carriage returns. FTexto
// then holds the whole preview, and the alignment is reapplied to the entire document so each
// appended paragraph matches it.
void TFrmPDVPrint::Adicionar(const QString& aTexto)
{
    QString Texto = aTexto;
    FUi->RichEditPreview->append(Texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    FTexto = FUi->RichEditPreview->toPlainText();
    QTextCursor Cursor(FUi->RichEditPreview->document());
    Cursor.select(QTextCursor::Document);
    QTextBlockFormat Formato;
    Formato.setAlignment(Alinhamento);
    Cursor.mergeBlockFormat(Formato);
}

QString TFrmPDVPrint::TextoPreview() const
{
    return FUi->RichEditPreview->toPlainText();
}

// Returns true only for keys it handles, so those keys stop here and all other keys go on to the
// focused control.
bool TFrmPDVPrint::FormKeyDown(QKeyEvent& Tecla)
{
    const bool Ctrl = Tecla.modifiers() & Qt::ControlModifier;
    if (Tecla.key() == Qt::Key_Escape) {
        FUi->actSair->trigger();
        return true;
    }
    if (Ctrl && Tecla.key() == Qt::Key_P) {
        FUi->actImprimir->trigger();
        return true;
    }
    if (Ctrl && Tecla.key() == Qt::Key_S) {
        FUi->actSalvar->trigger();
        return true;
    }
    return false;
}

void TFrmPDVPrint::SelecionarImpressora(int Indice)
{
    FUi->cbImpressora->setCurrentIndex(Indice);
}

// A preview that is blank or only whitespace prints nothing. Printer index 0 sends the text to the
// receipt printer on FPorta using FModelo, and any other index sends it to a print queue with an
// empty title.
void TFrmPDVPrint::actImprimirExecute()
{
    if (TextoPreview().trimmed().isEmpty())
        return;
    if (FUi->cbImpressora->currentIndex() == 0)
        ImprimirPos(FPorta, FModelo);
    else
        ImprimirWindows(QString());
}

void TFrmPDVPrint::Imprimir()
{
    ImprimirPos(FPorta, FModelo);
}

void TFrmPDVPrint::ImprimirPos(const QString& aPorta, int aModelo)
{
    ImprimirTextoPos(TextoPreview(), aPorta, aModelo);
}

// With ImpressaoDireta set, the text goes straight to FilaPadrao. Otherwise the operator picks a
// queue, and an empty answer cancels without printing.
void TFrmPDVPrint::ImprimirWindows(const QString& aTitulo)
{
    QString Fila = FilaPadrao;
    if (!ImpressaoDireta) {
        Fila = EscolherFila(this);
        if (Fila.isEmpty())
            return;
    }
    ImprimirTextoFila(TextoPreview(), Fila, aTitulo);
}

// An existing file is truncated. If the file cannot be opened, the method throws with the path and
// Qt's error text. Each line is written as UTF-8 followed by '\n', so the file always ends in a
// newline: the preview "A\nB" is saved as "A\nB\n".
void TFrmPDVPrint::SalvarArquivo(const QString& Arquivo) const
{
    QFile Saida(Arquivo);
    if (!Saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error(QStringLiteral("Não foi possível salvar o arquivo %1: %2")
                                     .arg(Arquivo, Saida.errorString())
                                     .toStdString());
    const QStringList Linhas = TextoPreview().split(QLatin1Char('\n'));
    for (const QString& Linha : Linhas)
        Saida.write(Linha.toUtf8() + '\n');
}

// An empty path means the dialog was cancelled. An exception from SalvarArquivo is passed up to
// the connected handler.
void TFrmPDVPrint::actSalvarExecute()
{
    const QString Arquivo = EscolherArquivo(this);
    if (!Arquivo.isEmpty())
        SalvarArquivo(Arquivo);
}

void TFrmPDVPrint::actSairExecute()
{
    close();
}
