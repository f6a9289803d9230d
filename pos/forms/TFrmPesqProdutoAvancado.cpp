// A pesquisa detalhada de produtos (código, descrição, referência, código de barras).
#include "pos/forms/TFrmPesqProdutoAvancado.h"
#include "ui_TFrmPesqProdutoAvancado.h"

#include "core/ObjetosGlobais.h"
#include "core/TParametros.h"
#include "core/TSistema.h"
#include "platform/db/TModeloConsulta.h"
#include "platform/ui/ProtecaoSlot.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

TFrmPesqProdutoAvancado* FrmPesqProdutoAvancado = nullptr;

TFrmPesqProdutoAvancado::TFrmPesqProdutoAvancado(QWidget* Dono)
    : TDialogoPDV(Dono), QryPesquisa(*FConexao),
      FUi(std::make_unique<Ui::TFrmPesqProdutoAvancado>())
{
    FUi->setupUi(this);
    FrmPesqProdutoAvancado = this;
    // The brand box stays hidden, and FiltrarProdutos never reads edtMarca, so the brand plays no
    // part in the search even though its accessor is still public.
    FUi->grpMarca->hide();
    // Only zero to nine digits are accepted, so the trimmed text always converts with toInt in
    // FiltrarProdutos. Nine digits fit in an int, since 999999999 is below 2147483647.
    FUi->edtCod->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), this));
    const std::pair<const char*, const char*> Colunas[] = {{"CODIGO", "Código"},
                                                           {"REFERENCIA", "Referência"},
                                                           {"DESCRICAO", "Descrição"},
                                                           {"PRC_VENDA", "Preço"},
                                                           {"ESTOQUESALDO", "Estoque"}};
    // Column settings are keyed by field name and registered before any SQL exists. These five
    // fields are still selected by the query in FiltrarProdutos but are not shown in the grid.
    for (const char* Oculta :
         {"CFOP_DENTRO_ESTADO", "COD_BARRAS", "ID_NCM", "UNIDADE", "LOCAL_ESTOQUE"})
        QryPesquisa.DefinirCampo(QString::fromLatin1(Oculta)).DefinirVisivel(false);
    for (const auto& [Campo, Rotulo] : Colunas)
        QryPesquisa.DefinirCampo(QString::fromLatin1(Campo))
            .DefinirRotulo(QString::fromUtf8(Rotulo));
    // Prices are shown with digit grouping and always two decimal places.
    QryPesquisa.DefinirCampo(QStringLiteral("PRC_VENDA"))
        .DefinirFormatoExibicao(QStringLiteral("#,##0.00"));
    // The model is a child of the dialog and reads straight from the QryPesquisa member. Every
    // Abrir of that query is what the grid displays.
    FModelo = new TModeloConsulta(&QryPesquisa, this);
    FUi->DBGrid1->setModel(FModelo);
    FUi->DBGrid1->horizontalHeader()->setStretchLastSection(true);
    FUi->DBGrid1->verticalHeader()->hide();
    // Every keystroke in the code, description, reference or barcode box reruns the whole query,
    // so the list filters live. The application box is not connected and never triggers a search.
    for (QLineEdit* Caixa : {FUi->edtCod, FUi->edtDescricao, FUi->edtReferencia, FUi->edtBarra})
        connect(Caixa, &QLineEdit::textChanged, this,
                [this] { ExecutarProtegido([this] { FiltrarProdutos(); }); });
    LigarProtegido(FUi->btnFiltrar, &QPushButton::clicked, this,
                   &TFrmPesqProdutoAvancado::FiltrarProdutos);
    // The query's current record is moved to the clicked row first, because SelecionarProduto
    // reads its fields from the current record.
    connect(FUi->DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& Indice) {
        QryPesquisa.IrPara(Indice.row());
        ExecutarProtegido([this] { SelecionarProduto(); });
    });
    // This keeps the query's current record in step with the highlighted grid row, so Enter picks
    // what the operator sees. An invalid index, such as one after the model resets, is ignored.
    connect(FUi->DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Atual) {
                if (Atual.isValid())
                    QryPesquisa.IrPara(Atual.row());
            });
    // The handler returns true when it consumed the key.
    RegistrarTeclas([this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

// The global is cleared only if it still points at this dialog, so destroying an older instance
// cannot clear the pointer to a newer one.
TFrmPesqProdutoAvancado::~TFrmPesqProdutoAvancado()
{
    if (FrmPesqProdutoAvancado == this)
        FrmPesqProdutoAvancado = nullptr;
}

// These accessors expose the widgets built by setupUi to outside code.
QLineEdit* TFrmPesqProdutoAvancado::edtCod() const
{
    return FUi->edtCod;
}
QLineEdit* TFrmPesqProdutoAvancado::edtDescricao() const
{
    return FUi->edtDescricao;
}
QLineEdit* TFrmPesqProdutoAvancado::edtReferencia() const
{
    return FUi->edtReferencia;
}
QLineEdit* TFrmPesqProdutoAvancado::edtAplicacao() const
{
    return FUi->edtAplicacao;
}
QLineEdit* TFrmPesqProdutoAvancado::edtMarca() const
{
    return FUi->edtMarca;
}
QLineEdit* TFrmPesqProdutoAvancado::edtBarra() const
{
    return FUi->edtBarra;
}
QTableView* TFrmPesqProdutoAvancado::DBGrid1() const
{
    return FUi->DBGrid1;
}

// Each non-empty box adds one AND clause and one named parameter. A box holding only spaces adds
// nothing. For example, code "12" plus description "PARAF" yields "AND PRO.CODIGO = :CODIGO AND
// PRO.DESCRICAO LIKE :DESCRICAO", bound to 12 and "%PARAF%".
void TFrmPesqProdutoAvancado::FiltrarProdutos()
{
    // Cada caixa preenchida acrescenta sua condição; o que se digitou vai sempre como parâmetro.
    QString Condicoes;
    QList<std::pair<QString, QVariant>> Parametros;
    if (!FUi->edtCod->text().trimmed().isEmpty()) {
        Condicoes += QStringLiteral(" AND PRO.CODIGO = :CODIGO");
        Parametros.append({QStringLiteral("CODIGO"), FUi->edtCod->text().trimmed().toInt()});
    }
    if (!FUi->edtDescricao->text().trimmed().isEmpty()) {
        // Description matches anywhere in the text. The untrimmed text is wrapped in %, so typed
        // spaces stay in the pattern; " ab" becomes "% ab%".
        Condicoes += QStringLiteral(" AND PRO.DESCRICAO LIKE :DESCRICAO");
        Parametros.append({QStringLiteral("DESCRICAO"),
                           QLatin1Char('%') + FUi->edtDescricao->text() + QLatin1Char('%')});
    }
    if (!FUi->edtReferencia->text().trimmed().isEmpty()) {
        // Reference is a prefix match, so "AB" becomes "AB%".
        Condicoes += QStringLiteral(" AND PRO.REFERENCIA LIKE :REFERENCIA");
        Parametros.append(
            {QStringLiteral("REFERENCIA"), FUi->edtReferencia->text() + QLatin1Char('%')});
    }
    if (!FUi->edtBarra->text().trimmed().isEmpty()) {
        // Because of the LEFT JOIN, an unfiltered search shows a product once per barcode, and a
        // product without barcodes once with an empty COD_BARRAS. This exact-match filter drops
        // products that have no barcode.
        Condicoes += QStringLiteral(" AND CB.COD_BARRAS = :COD_BARRAS");
        Parametros.append({QStringLiteral("COD_BARRAS"), FUi->edtBarra->text().trimmed()});
    }
    // Only when the stock-negative alert parameter is "NAO" are products limited to a positive
    // balance. With FParametros null, no stock limit is applied.
    const bool SoComEstoque =
        FParametros && FParametros->Alerta.EstoqueNegativo == QLatin1String("NAO");
    // Clause order is the company filter, the optional stock limit, the operator's conditions and
    // then ORDER BY. The parameters are bound after this, since they name placeholders in this
    // text.
    QryPesquisa.DefinirSql(
        QStringLiteral(
            " SELECT PRO.CODIGO, PRO.DESCRICAO,PRO.CFOP_DENTRO_ESTADO, CB.COD_BARRAS, "
            "PRO.ID_NCM, PRO.REFERENCIA, PRO.PRC_VENDA, PRO.ESTOQUESALDO, PRO.UNIDADE, "
            "PRO.LOCAL_ESTOQUE FROM CAD_PRODUTOS PRO LEFT JOIN CAD_PRODUTOS_CODBARRAS CB "
            "ON CB.ID_PRODUTO = PRO.CODIGO WHERE (PRO.EMPRESA=:EMP) ") +
        (SoComEstoque ? QStringLiteral("and (PRO.ESTOQUESALDO>0) ") : QString()) + Condicoes +
        QStringLiteral(" ORDER BY PRO.DESCRICAO"));
    QryPesquisa.Param(QStringLiteral("EMP"), FSistema->Empresa());
    for (const auto& [Nome, Valor] : Parametros)
        QryPesquisa.Param(Nome, Valor);
    QryPesquisa.Abrir();
    // On a non-empty result, the grid's current index goes to the query's row in column 0. That
    // also fires currentRowChanged, which keeps the two in step.
    if (!QryPesquisa.Vazia())
        FUi->DBGrid1->setCurrentIndex(FModelo->index(QryPesquisa.Linha(), 0));
}

void TFrmPesqProdutoAvancado::SelecionarProduto()
{
    // With no open or non-empty result, the dialog stays open and the previous vDescricao,
    // vReferencia and vCodigo are kept.
    if (!QryPesquisa.Ativa() || QryPesquisa.Vazia())
        return;
    // The chosen values are copied into public fields before accept, so the caller can read them
    // after the dialog closes.
    vDescricao = QryPesquisa.Campo(QStringLiteral("DESCRICAO")).AsString();
    vReferencia = QryPesquisa.Campo(QStringLiteral("REFERENCIA")).AsString();
    vCodigo = QryPesquisa.Campo(QStringLiteral("CODIGO")).AsInteger();
    accept();
}

// F5 only moves focus to the application box, which the filter ignores. F8 filters and then moves
// to the grid. F6 and other keys return false and are passed on.
bool TFrmPesqProdutoAvancado::FormKeyDown(QKeyEvent& Tecla)
{
    switch (Tecla.key()) {
    case Qt::Key_F2:
        FUi->edtCod->setFocus();
        return true;
    case Qt::Key_F3:
        FUi->edtDescricao->setFocus();
        return true;
    case Qt::Key_F4:
        FUi->edtReferencia->setFocus();
        return true;
    case Qt::Key_F5:
        FUi->edtAplicacao->setFocus();
        return true;
    case Qt::Key_F7:
        FUi->edtBarra->setFocus();
        return true;
    case Qt::Key_F8:
        FiltrarProdutos();
        FUi->DBGrid1->setFocus();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter outside the grid is consumed without action, so Enter in a search box neither
        // selects a product nor closes the dialog.
        if (focusWidget() != FUi->DBGrid1)
            return true;
        SelecionarProduto();
        return true;
    default:
        return false;
    }
}
