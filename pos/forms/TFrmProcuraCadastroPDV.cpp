// A pesquisa de um cadastro pelo código ou pelo nome, aberta pelas edições de busca do balcão.
#include "pos/forms/TFrmProcuraCadastroPDV.h"
#include "ui_TFrmProcuraCadastroPDV.h"

#include "core/forms/TelasConsulta.h"
#include "platform/db/TCampo.h"
#include "platform/db/TModeloConsulta.h"
#include "platform/ui/ProtecaoSlot.h"

#include <QKeyEvent>

// Pesquisar reads FCampos.at(index), so at least one field must be given. SqlBase must already
// have a WHERE clause, since filters are appended as "AND ...".
TFrmProcuraCadastroPDV::TFrmProcuraCadastroPDV(TConexao& Conexao, const QString& SqlBase,
                                               QList<TCampoProcuraPDV> Campos, QWidget* Dono)
    : TDialogoPDV(Dono), QryProcura(Conexao), FSqlBase(SqlBase), FCampos(std::move(Campos)),
      FUi(std::make_unique<Ui::TFrmProcuraCadastroPDV>())
{
    FUi->setupUi(this);
    for (const TCampoProcuraPDV& C : FCampos)
        FUi->cbxCampo->addItem(C.Rotulo);
    // The second field is preselected when there are two or more. The change signals are connected
    // only afterwards, so no search runs during construction.
    FUi->cbxCampo->setCurrentIndex(FCampos.size() > 1 ? 1 : 0);
    FModelo = new TModeloConsulta(&QryProcura, this);
    // The grid shows CODIGO and NOME at widths 80 and 400.
    ConfigurarGrade(FUi->grdProcura, QryProcura, FModelo,
                    {{"CODIGO", "Código", 80}, {"NOME", "Nome", 400}}, {});
    connect(FUi->grdProcura, &QTableView::doubleClicked, this, [this](const QModelIndex& Indice) {
        ExecutarProtegido([&] {
            QryProcura.IrPara(Indice.row());
            Escolher();
        });
    });
    connect(FUi->edtProcurar, &QLineEdit::textChanged, this,
            [this] { ExecutarProtegido([this] { Pesquisar(); }); });
    connect(FUi->cbxCampo, &QComboBox::currentIndexChanged, this,
            [this] { ExecutarProtegido([this] { Pesquisar(); }); });
    FFocoInicial = FUi->edtProcurar;
    RegistrarTeclas([this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmProcuraCadastroPDV::~TFrmProcuraCadastroPDV()
{
    // The grid and the model are children of the dialog and are deleted by the base destructor,
    // after the query member is gone. Detaching them here keeps the grid from reaching the query
    // through the model.
    DesligarGrade();
}

QComboBox* TFrmProcuraCadastroPDV::cbxCampo() const
{
    return FUi->cbxCampo;
}
QLineEdit* TFrmProcuraCadastroPDV::edtProcurar() const
{
    return FUi->edtProcurar;
}
QTableView* TFrmProcuraCadastroPDV::grdProcura() const
{
    return FUi->grdProcura;
}

void TFrmProcuraCadastroPDV::DesligarGrade()
{
    FUi->grdProcura->selectionModel()->disconnect();
    FUi->grdProcura->setModel(nullptr);
}

void TFrmProcuraCadastroPDV::showEvent(QShowEvent* Evento)
{
    TDialogoPDV::showEvent(Evento);
    // Each showing searches, so the list opens filled with every row of SqlBase.
    ExecutarProtegido([this] { Pesquisar(); });
}

void TFrmProcuraCadastroPDV::Pesquisar()
{
    // qMax turns -1 (no selection) into 0, so the first field is used.
    const int Indice = qMax(0, FUi->cbxCampo->currentIndex());
    const TCampoProcuraPDV& C = FCampos.at(Indice);
    const QString Texto = FUi->edtProcurar->text().trimmed();
    QString Filtro;
    QVariant Valor;
    // For an exact field, "12" binds 12, while non-numeric text binds -1. Empty text adds no
    // filter and binds no parameter.
    if (!Texto.isEmpty() && C.Igual) {
        bool Ok = false;
        const int Numero = Texto.toInt(&Ok);
        // Um texto que não é número não acha nada.
        Filtro = QStringLiteral(" AND ") + C.Campo + QStringLiteral(" = :VALOR");
        Valor = Ok ? QVariant(Numero) : QVariant(-1);
    } else if (!Texto.isEmpty()) {
        // The text is matched case-insensitively with CONTAINING and cast to at most 150
        // characters.
        Filtro = QStringLiteral(" AND UPPER(") + C.Campo +
                 QStringLiteral(") CONTAINING UPPER(CAST(:VALOR AS VARCHAR(150)))");
        Valor = Texto;
    }
    QryProcura.Fechar();
    QryProcura.DefinirSql(FSqlBase + Filtro + QStringLiteral(" ORDER BY NOME"));
    if (Valor.isValid())
        QryProcura.Param(QStringLiteral("VALOR"), Valor);
    QryProcura.Abrir();
}

bool TFrmProcuraCadastroPDV::FormKeyDown(QKeyEvent& Tecla)
{
    switch (Tecla.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Escolher();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        // Up and Down move the query's row only while the search box has focus and rows exist, so
        // the operator can browse without leaving the box. Otherwise the key is passed on.
        if (focusWidget() != FUi->edtProcurar || QryProcura.Vazia())
            return false;
        QryProcura.IrPara(QryProcura.Linha() + (Tecla.key() == Qt::Key_Down ? 1 : -1));
        return true;
    default:
        return false;
    }
}

void TFrmProcuraCadastroPDV::Escolher()
{
    // With no open or non-empty result, nothing is chosen and the dialog stays open.
    if (!QryProcura.Ativa() || QryProcura.Vazia())
        return;
    Codigo = QryProcura.Campo(QStringLiteral("CODIGO")).AsInteger();
    accept();
}
