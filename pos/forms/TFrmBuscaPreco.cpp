// A consulta de preço: o primeiro produto que começa pelo texto passado ou digitado.
#include "pos/forms/TFrmBuscaPreco.h"
#include "ui_TFrmBuscaPreco.h"

#include "core/ObjetosGlobais.h"
#include "core/TSistema.h"
#include "platform/db/TCampo.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/util/Formatos.h"

#include <QKeyEvent>

// Shows the price of the first active product that matches the typed text as a prefix. Matching is
// done on description, reference or barcode, and the first row is taken in description order. Each
// edit of the field closes the query, rebinds the company and the text followed by a wildcard,
// reopens the query and fills the code and price labels from that first row. An empty field or an
// empty result clears the labels. The global pointer is set by the constructor and cleared by the
// destructor only while it still points to the same instance.
TFrmBuscaPreco* FrmBuscaPreco = nullptr;

void CampoMaiusculas(QLineEdit& Campo)
{
    // textEdited fires only for user input and not for setText, so rewriting the text here does
    // not call this handler again.
    QObject::connect(&Campo, &QLineEdit::textEdited, &Campo, [&Campo](const QString& Texto) {
        const QString Maiusculas = Texto.toUpper();
        if (Maiusculas != Texto) {
            // The cursor is saved first because setText moves it to the end; restoring it keeps
            // typing in the middle of the text in place.
            const int Cursor = Campo.cursorPosition();
            Campo.setText(Maiusculas);
            Campo.setCursorPosition(Cursor);
        }
    });
}

// The LEFT JOIN gives one row per barcode, so a product with several barcodes appears several
// times; only the first row is ever shown.
TFrmBuscaPreco::TFrmBuscaPreco(QWidget* Dono)
    : TDialogoPDV(Dono),
      qryProduto(
          *FConexao,
          QStringLiteral(" SELECT\n"
                         "    PRO.CODIGO,\n"
                         "    PRO.DESCRICAO,\n"
                         "    CB.COD_BARRAS,\n"
                         "    PRO.PRC_VENDA\n"
                         "    FROM CAD_PRODUTOS PRO\n"
                         "    LEFT JOIN CAD_PRODUTOS_CODBARRAS CB ON CB.ID_PRODUTO = PRO.CODIGO\n"
                         "    WHERE (PRO.EMPRESA=:EMP) AND (PRO.ATIVO='SIM') AND(\n"
                         "    UPPER(PRO.DESCRICAO) LIKE UPPER(:Procurar) OR\n"
                         "    UPPER(PRO.REFERENCIA) LIKE UPPER(:Procurar) OR\n"
                         "    UPPER(CB.COD_BARRAS) LIKE UPPER(:Procurar))\n"
                         "    ORDER BY PRO.DESCRICAO")),
      FUi(std::make_unique<Ui::TFrmBuscaPreco>())
{
    FUi->setupUi(this);
    FrmBuscaPreco = this;
    CampoMaiusculas(*FUi->EdtProduto);
    // textChanged also fires for programmatic changes such as the clear done by Del, so clearing
    // the field runs the lookup path and empties the labels.
    connect(FUi->EdtProduto, &QLineEdit::textChanged, this,
            [this] { ExecutarProtegido([this] { EdtProdutoChange(); }); });
    RegistrarTeclas([this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmBuscaPreco::~TFrmBuscaPreco()
{
    // The global is reset only if it still refers to this instance, so destroying an older dialog
    // leaves a newer registration intact.
    if (FrmBuscaPreco == this)
        FrmBuscaPreco = nullptr;
}

QLineEdit* TFrmBuscaPreco::EdtProduto() const
{
    return FUi->EdtProduto;
}

QLabel* TFrmBuscaPreco::lblCodigo() const
{
    return FUi->lblCodigo;
}

QLabel* TFrmBuscaPreco::LblPreco() const
{
    return FUi->LblPreco;
}

void TFrmBuscaPreco::showEvent(QShowEvent* Evento)
{
    TDialogoPDV::showEvent(Evento);
    // Labels from a previous lookup are cleared on every show; the query is not rerun, even if the
    // field still holds text.
    LimparProduto();
    FUi->EdtProduto->setFocus();
}

void TFrmBuscaPreco::LimparProduto()
{
    FUi->lblCodigo->clear();
    FUi->LblPreco->clear();
}

void TFrmBuscaPreco::EdtProdutoChange()
{
    // The query is closed first so that no rows from the previous text remain open when the field
    // is blank.
    qryProduto.Fechar();
    // Text made only of spaces counts as empty and skips the query.
    if (FUi->EdtProduto->text().trimmed().isEmpty()) {
        LimparProduto();
        return;
    }
    qryProduto.Param(QStringLiteral("EMP"), FSistema->Empresa());
    // Only a trailing wildcard is appended, so this is a prefix match: "ARR" becomes "ARR%".
    qryProduto.Param(QStringLiteral("Procurar"), FUi->EdtProduto->text() + QLatin1Char('%'));
    qryProduto.Abrir();
    if (qryProduto.Vazia()) {
        LimparProduto();
        return;
    }
    // Only the first row in DESCRICAO order is displayed; the rest of the result is ignored.
    qryProduto.Primeiro();
    FUi->lblCodigo->setText(qryProduto.Campo(QStringLiteral("CODIGO")).AsString() +
                            QStringLiteral(" - ") +
                            qryProduto.Campo(QStringLiteral("DESCRICAO")).AsString());
    // The price is formatted with two decimals after a fixed currency prefix.
    FUi->LblPreco->setText(
        QStringLiteral("R$ ") +
        FormatarValor(qryProduto.Campo(QStringLiteral("PRC_VENDA")).AsCurrency(), 2));
}

bool TFrmBuscaPreco::FormKeyDown(QKeyEvent& Tecla)
{
    switch (Tecla.key()) {
    case Qt::Key_Delete:
        // Clearing emits textChanged, which reaches EdtProdutoChange and empties the labels.
        FUi->EdtProduto->clear();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}
