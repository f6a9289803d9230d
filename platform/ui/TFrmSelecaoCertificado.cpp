/*
 * Shows the certificate rows in a four-column table and returns the index of the chosen row. The
 * constructor fills the table and preselects the first row. OK or a double-click accept only while
 * a row is selected, and Cancel rejects. Selecionar runs the dialog through ExibirModal and reads
 * the selection after it returns.
 */
#include "platform/ui/TFrmSelecaoCertificado.h"

#include "ui_TFrmSelecaoCertificado.h"

#include "platform/ui/ExibicaoDialogo.h"

#include <QPushButton>

TFrmSelecaoCertificado::TFrmSelecaoCertificado(const QList<TLinhaCertificado>& Linhas,
                                               const QString& Titulo, const QString& Texto,
                                               QWidget* Pai)
    : QDialog(Pai), FUi(std::make_unique<Ui::TFrmSelecaoCertificado>())
{
    FUi->setupUi(this);
    setWindowTitle(Titulo);
    FUi->lblTexto->setText(Texto);
    QTableWidget& Grade = *FUi->grdCertificados;
    Grade.setRowCount(int(Linhas.size()));
    for (int I = 0; I < Linhas.size(); ++I) {
        const TLinhaCertificado& Linha = Linhas[I];
        // The column order is holder, CNPJ, serial number, then validity as day/month/year; the
        // inner loop writes exactly these four.
        const QString Colunas[] = {Linha.Titular, Linha.CNPJ, Linha.NumeroSerie,
                                   Linha.Validade.toString(QStringLiteral("dd/MM/yyyy"))};
        for (int C = 0; C < 4; ++C)
            Grade.setItem(I, C, new QTableWidgetItem(Colunas[C]));
    }
    Grade.resizeColumnsToContents();
    // Preselecting row zero lets OK work without a click; with no rows nothing is selected, so OK
    // does nothing.
    if (!Linhas.isEmpty())
        Grade.selectRow(0);
    Grade.setFocus();
    connect(FUi->btnOK, &QPushButton::clicked, this, &TFrmSelecaoCertificado::btnOKClick);
    connect(FUi->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(&Grade, &QTableWidget::cellDoubleClicked, this, &TFrmSelecaoCertificado::btnOKClick);
}

TFrmSelecaoCertificado::~TFrmSelecaoCertificado() = default;

int TFrmSelecaoCertificado::Selecionada() const
{
    const QList<QTableWidgetSelectionRange> Faixas = FUi->grdCertificados->selectedRanges();
    // Only the first selection range counts, through its top row.
    return Faixas.isEmpty() ? -1 : Faixas.first().topRow();
}

void TFrmSelecaoCertificado::btnOKClick()
{
    if (Selecionada() >= 0)
        accept();
}

int TFrmSelecaoCertificado::Selecionar(const QList<TLinhaCertificado>& Linhas,
                                       const QString& Titulo, const QString& Texto, QWidget* Pai)
{
    TFrmSelecaoCertificado Dialogo(Linhas, Titulo, Texto, Pai);
    return ExibirModal(Dialogo) == QDialog::Accepted ? Dialogo.Selecionada() : -1;
}
