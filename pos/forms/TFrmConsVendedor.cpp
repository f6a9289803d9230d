// A lista de vendedores para escolher o vendedor da venda.
#include "pos/forms/TFrmConsVendedor.h"
#include "ui_TFrmConsVendedor.h"

#include "core/ObjetosGlobais.h"
#include "platform/db/TModeloConsulta.h"
#include "platform/ui/ProtecaoSlot.h"

#include <QHeaderView>
#include <QKeyEvent>

// Lets the user choose a salesperson from the collaborators classified as VENDEDOR, filtered by a
// name prefix typed in the search field. Each change of the text reruns the query and tries to
// reselect the code held in idVendedor. The grid and the query cursor are kept in step in both
// directions. The done override copies the current row into idVendedor and vNome on every close,
// so callers read those two members after the dialog returns.
TFrmConsVendedor* FrmConsVendedor = nullptr;

TFrmConsVendedor::TFrmConsVendedor(QWidget* Dono)
    : TDialogoPDV(Dono),
      QryVendedor(*FConexao, QStringLiteral("select codigo, nome from cad_colaborador\n"
                                            "where \n"
                                            "nome like :nome\n"
                                            "and\n"
                                            "classificacao = 'VENDEDOR'\n"
                                            "order by nome")),
      FUi(std::make_unique<Ui::TFrmConsVendedor>())
{
    FUi->setupUi(this);
    FrmConsVendedor = this;
    // The code column is hidden in the grid but is still read in done and in Localizar.
    QryVendedor.DefinirCampo(QStringLiteral("CODIGO")).DefinirVisivel(false);
    QryVendedor.DefinirCampo(QStringLiteral("NOME")).DefinirRotulo(QStringLiteral("NOME"));
    FModelo = new TModeloConsulta(&QryVendedor, this);
    FUi->DBGrid1->setModel(FModelo);
    FUi->DBGrid1->horizontalHeader()->setStretchLastSection(true);
    FUi->DBGrid1->verticalHeader()->hide();
    connect(FUi->edtLoc, &QLineEdit::textChanged, this,
            [this] { ExecutarProtegido([this] { PesquisarVendedor(); }); });
    // A double click first moves the query cursor to the clicked row so that done reads that
    // vendor.
    connect(FUi->DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& Indice) {
        QryVendedor.IrPara(Indice.row());
        accept();
    });
    connect(FUi->DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Atual) {
                // The row check avoids moving the cursor when the grid is only echoing a selection
                // made by MostrarLinhaAtual.
                if (Atual.isValid() && Atual.row() != QryVendedor.Linha())
                    QryVendedor.IrPara(Atual.row());
            });
    RegistrarTeclas([this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmConsVendedor::~TFrmConsVendedor()
{
    if (FrmConsVendedor == this)
        FrmConsVendedor = nullptr;
}

QLineEdit* TFrmConsVendedor::edtLoc() const
{
    return FUi->edtLoc;
}

QTableView* TFrmConsVendedor::DBGrid1() const
{
    return FUi->DBGrid1;
}

void TFrmConsVendedor::showEvent(QShowEvent* Evento)
{
    TDialogoPDV::showEvent(Evento);
    // The list is filled on each show using the current search text, and the last chosen vendor is
    // reselected.
    ExecutarProtegido([this] { PesquisarVendedor(); });
    FUi->edtLoc->setFocus();
}

void TFrmConsVendedor::PesquisarVendedor()
{
    QryVendedor.Fechar();
    // Only a trailing wildcard is added, so "JO" finds names starting with JO. The comparison uses
    // LIKE with no UPPER, unlike the price lookup.
    QryVendedor.Param(QStringLiteral("NOME"), FUi->edtLoc->text() + QLatin1Char('%'));
    QryVendedor.Abrir();
    // idVendedor keeps the previous choice, so after a new search the cursor returns to that
    // vendor if the vendor is still listed. It is 0 on the first use.
    QryVendedor.Localizar(QStringLiteral("CODIGO"), idVendedor);
    MostrarLinhaAtual();
}

void TFrmConsVendedor::MostrarLinhaAtual()
{
    // A negative row means there is no current record (an empty result), so the grid selection is
    // left unchanged.
    if (QryVendedor.Linha() >= 0)
        FUi->DBGrid1->setCurrentIndex(FModelo->index(QryVendedor.Linha(), 0));
}

bool TFrmConsVendedor::FormKeyDown(QKeyEvent& Tecla)
{
    switch (Tecla.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Arrow keys are taken over only while the search field has focus. With focus in the grid,
        // they are passed on so the grid moves its own selection.
        if (focusWidget() != FUi->edtLoc)
            return false;
        if (Tecla.key() == Qt::Key_Up)
            QryVendedor.Anterior();
        else
            QryVendedor.Proximo();
        // The query cursor moves first and the grid follows; the grid's currentRowChanged then
        // sees the same row and does nothing.
        MostrarLinhaAtual();
        return true;
    default:
        return false;
    }
}

void TFrmConsVendedor::done(int Resultado)
{
    // Accept and reject both pass through here, so Esc also replaces idVendedor and vNome with the
    // current row or with 0 and an empty name.
    const bool Vazia = !QryVendedor.Ativa() || QryVendedor.Vazia();
    idVendedor = Vazia ? 0 : QryVendedor.Campo(QStringLiteral("CODIGO")).AsInteger();
    vNome = Vazia ? QString() : QryVendedor.Campo(QStringLiteral("NOME")).AsString();
    TDialogoPDV::done(Resultado);
}
