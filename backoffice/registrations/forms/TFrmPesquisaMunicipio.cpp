// Pesquisa de municípios da tabela do IBGE.
#include "backoffice/registrations/forms/TFrmPesquisaMunicipio.h"
#include "ui_TFrmPesquisaMunicipio.h"

#include "platform/ui/ExibicaoDialogo.h"
#include "platform/ui/ProtecaoSlot.h"

TFrmPesquisaMunicipio::TFrmPesquisaMunicipio(TConexao& Conexao, QWidget* Pai)
    : QDialog(Pai), FConexao(Conexao), FUi(std::make_unique<Ui::TFrmPesquisaMunicipio>())
{
    FUi->setupUi(this);
    // The combo index is cast straight to TCampoPesquisaMunicipio, so the combo items must follow
    // the enum order. The search starts on the name.
    FUi->cbxCampo->setCurrentIndex(int(TCampoPesquisaMunicipio::Municipio));
    // Changing the field or typing runs the query again right away.
    connect(FUi->cbxCampo, &QComboBox::currentIndexChanged, this,
            [this] { ExecutarProtegido([this] { Procurar(); }); });
    connect(FUi->edtProcurar, &QLineEdit::textEdited, this,
            [this] { ExecutarProtegido([this] { Procurar(); }); });
    connect(FUi->btnOK, &QPushButton::clicked, this, &TFrmPesquisaMunicipio::btnOKClick);
    connect(FUi->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click on a cell does the same as OK.
    connect(FUi->grdMunicipios, &QTableWidget::cellDoubleClicked, this,
            &TFrmPesquisaMunicipio::btnOKClick);
    // The first search uses the empty text, which lists every municipality.
    Procurar();
    FUi->edtProcurar->setFocus();
}

TFrmPesquisaMunicipio::~TFrmPesquisaMunicipio() = default;

void TFrmPesquisaMunicipio::Procurar()
{
    FLista = PesquisarMunicipios(FConexao, TCampoPesquisaMunicipio(FUi->cbxCampo->currentIndex()),
                                 FUi->edtProcurar->text());
    QTableWidget& Grade = *FUi->grdMunicipios;
    // FLista and the grid rows stay aligned by index, which Selecionado relies on.
    Grade.setRowCount(int(FLista.size()));
    for (int I = 0; I < FLista.size(); ++I) {
        const TMunicipio& M = FLista[I];
        Grade.setItem(I, 0, new QTableWidgetItem(QString::number(M.Codigo)));
        Grade.setItem(I, 1, new QTableWidgetItem(M.Nome));
        Grade.setItem(I, 2, new QTableWidgetItem(M.UF));
    }
    // The first match is selected, so OK works without clicking a row.
    if (!FLista.isEmpty())
        Grade.selectRow(0);
}

std::optional<TMunicipio> TFrmPesquisaMunicipio::Selecionado() const
{
    const QList<QTableWidgetSelectionRange> Faixas = FUi->grdMunicipios->selectedRanges();
    // Only the top row of the first selected range counts; a row beyond FLista gives nothing.
    if (Faixas.isEmpty() || Faixas.first().topRow() >= FLista.size())
        return std::nullopt;
    return FLista[Faixas.first().topRow()];
}

void TFrmPesquisaMunicipio::btnOKClick()
{
    // OK with nothing selected leaves the dialog open.
    if (Selecionado())
        accept();
}

std::optional<TMunicipio> TFrmPesquisaMunicipio::Pesquisar(TConexao& Conexao, QWidget* Pai)
{
    // The selection is read after the modal run returns and before the dialog on the stack is
    // destroyed.
    TFrmPesquisaMunicipio Dialogo(Conexao, Pai);
    if (ExibirModal(Dialogo) != QDialog::Accepted)
        return std::nullopt;
    return Dialogo.Selecionado();
}
