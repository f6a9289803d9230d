// A remoção de um item da venda pelo código de barras lido.
#include "pos/forms/TFrmRemoveProduto.h"
#include "ui_TFrmRemoveProduto.h"

#include "pos/forms/TFrmBuscaPreco.h"
#include "platform/db/TConsulta.h"
#include "platform/ui/ExibicaoDialogo.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>

// Finds a sale item by the barcode typed or scanned into EdtProduto. Enter runs RemoverItem and
// Esc rejects. RemoverItem searches FQueryItem, which the caller must set, for a CODIGOBARRA
// match. A match accepts with the query positioned on that row, and anything else shows a message
// box and rejects. A null or inactive query, or an empty code, counts as not found.
TFrmRemoveProduto* FrmRemoveProduto = nullptr;

TFrmRemoveProduto::TFrmRemoveProduto(QWidget* Dono)
    : TDialogoPDV(Dono), FUi(std::make_unique<Ui::TFrmRemoveProduto>())
{
    FUi->setupUi(this);
    FrmRemoveProduto = this;
    CampoMaiusculas(*FUi->EdtProduto);
    FFocoInicial = FUi->EdtProduto;
    RegistrarTeclas([this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmRemoveProduto::~TFrmRemoveProduto()
{
    if (FrmRemoveProduto == this)
        FrmRemoveProduto = nullptr;
}

QLineEdit* TFrmRemoveProduto::EdtProduto() const
{
    return FUi->EdtProduto;
}

bool TFrmRemoveProduto::FormKeyDown(QKeyEvent& Tecla)
{
    switch (Tecla.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        RemoverItem();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

void TFrmRemoveProduto::RemoverItem()
{
    const QString Codigo = FUi->EdtProduto->text();
    // The field is cleared before searching, so it is empty however the dialog closes.
    FUi->EdtProduto->clear();
    bool Achou = false;
    if (FQueryItem && FQueryItem->Ativa() && !Codigo.isEmpty()) {
        // Rewinding first makes Localizar return the first matching row, not one after the current
        // position.
        FQueryItem->Primeiro();
        Achou = FQueryItem->Localizar(QStringLiteral("CODIGOBARRA"), Codigo);
    }
    if (Achou) {
        accept();
        return;
    }
    QMessageBox Caixa(QMessageBox::NoIcon, QCoreApplication::applicationName(),
                      QStringLiteral(" Produto não encontrado "), QMessageBox::Ok, this);
    ExibirModal(Caixa);
    reject();
}
