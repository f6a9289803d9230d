// A procura do pedido de venda a importar no PDV.
#include "pos/forms/TPedidoProcurar.h"
#include "ui_TPedidoProcurar.h"

#include "core/ObjetosGlobais.h"
#include "pos/forms/TFrmBuscaPreco.h"
#include "platform/db/TModeloConsulta.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/util/Formatos.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace {

/// Os campos da procura: os quatro primeiros filtram.
struct TCampoPedido
{
    // The query field name, used both for column setup and as the visibility key.
    const char* Campo;
    // The label serves as the column title and, for the first four entries, as the text of the
    // filter combo.
    const char* Rotulo;
    // An empty string means the field keeps its default display format.
    const char* Formato;
};
// Order matters: the first four entries fill the combo in this order, and Pesquisar reads the
// index as 0 order code, 1 client name, 2 date, and any other index as delivery date.
const TCampoPedido CamposPedido[] = {{"CODIGO", "PEDIDO:", ""},
                                     {"CLIENTE_NOME", "CLIENTE:", ""},
                                     {"DATA", "DATA:", ""},
                                     {"DATA_ENTREGA", "DATA ENTREGA:", ""},
                                     {"QTDE_TOTAL", "QTDE TOTAL:", "###,##0"},
                                     {"VLR_TOTAL", "VALOR TOTAL:", "###,##0.00"},
                                     {"STATUS", "FATURADO:", ""}};
// Only the first four entries fill the filter combo.
constexpr int CamposFiltro = 4;

} // namespace

TPedidoProcurar::TPedidoProcurar(QWidget* Dono)
    : TDialogoPDV(Dono), QryPedidos(*FConexao), FUi(std::make_unique<Ui::TPedidoProcurar>())
{
    FUi->setupUi(this);
    resize(965, height());
    QStringList Visiveis;
    for (const TCampoPedido& C : CamposPedido) {
        TCampo& Campo = QryPedidos.DefinirCampo(QString::fromLatin1(C.Campo));
        Campo.DefinirRotulo(QString::fromUtf8(C.Rotulo));
        // The first character is tested, so only a non-empty format string is applied.
        if (*C.Formato)
            Campo.DefinirFormatoExibicao(QString::fromLatin1(C.Formato));
        Visiveis << QString::fromLatin1(C.Campo);
    }
    for (int I = 0; I < CamposFiltro; ++I)
        FUi->cbxCampo->addItem(QString::fromUtf8(CamposPedido[I].Rotulo));
    // Index 1 makes the client name the starting filter.
    FUi->cbxCampo->setCurrentIndex(1);
    FModelo = new TModeloConsulta(&QryPedidos, this);
    FUi->grdPedidos->setModel(FModelo);
    FUi->grdPedidos->verticalHeader()->hide();
    FUi->grdPedidos->horizontalHeader()->setStretchLastSection(true);
    // SELECT * can return more columns than the table lists, so after every reset only the seven
    // listed fields are made visible and the columns are rebuilt.
    connect(&QryPedidos, &TConsulta::Reiniciada, this, [this, Visiveis] {
        for (TCampo* Campo : QryPedidos.Campos())
            Campo->DefinirVisivel(Visiveis.contains(Campo->Nome()));
        FModelo->AtualizarColunas();
    });
    // Clicking or moving in the grid keeps the query's current row in step, which Enter relies on
    // to read CODIGO.
    connect(FUi->grdPedidos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Atual) {
                if (Atual.isValid())
                    QryPedidos.IrPara(Atual.row());
            });
    // A double click selects that row's order and closes with OK, just as Enter does.
    connect(FUi->grdPedidos, &QTableView::doubleClicked, this, [this](const QModelIndex& Indice) {
        QryPedidos.IrPara(Indice.row());
        Codigo = QryPedidos.Campo(QStringLiteral("CODIGO")).AsInteger();
        accept();
    });
    CampoMaiusculas(*FUi->edtProcurar);
    // The search runs again on every keystroke and on every change of filter field.
    connect(FUi->edtProcurar, &QLineEdit::textChanged, this,
            [this] { ExecutarProtegido([this] { Pesquisar(); }); });
    connect(FUi->cbxCampo, &QComboBox::currentIndexChanged, this,
            [this] { ExecutarProtegido([this] { Pesquisar(); }); });
    FFocoInicial = FUi->edtProcurar;
    RegistrarTeclas([this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TPedidoProcurar::~TPedidoProcurar() = default;

QComboBox* TPedidoProcurar::cbxCampo() const
{
    return FUi->cbxCampo;
}
QLineEdit* TPedidoProcurar::edtProcurar() const
{
    return FUi->edtProcurar;
}
QTableView* TPedidoProcurar::grdPedidos() const
{
    return FUi->grdPedidos;
}

void TPedidoProcurar::showEvent(QShowEvent* Evento)
{
    TDialogoPDV::showEvent(Evento);
    // Running the search on show lists all open orders at once, because the empty text leaves the
    // condition at 1 = 1.
    ExecutarProtegido([this] { Pesquisar(); });
}

void TPedidoProcurar::Pesquisar()
{
    // O texto digitado vai sempre como parâmetro.
    const QString Texto = FUi->edtProcurar->text().trimmed();
    // With empty text the condition stays "1 = 1", so the SQL remains valid and returns every open
    // order.
    QString Condicao = QStringLiteral("1 = 1");
    QVariant Valor;
    if (!Texto.isEmpty()) {
        switch (FUi->cbxCampo->currentIndex()) {
        case 0:
            Condicao = QStringLiteral("CODIGO = :VALOR");
            // Non-numeric text converts to 0, so typing "ABC" searches for order 0.
            Valor = Texto.toInt();
            break;
        case 1:
            Condicao = QStringLiteral("UPPER(CLIENTE_NOME) LIKE :VALOR");
            // This is a contains match: the field forces capitals and the SQL compares against
            // UPPER(CLIENTE_NOME), so "ABC" binds "%ABC%".
            Valor = QLatin1Char('%') + Texto + QLatin1Char('%');
            break;
        default: {
            bool Ok = false;
            const QDate Data = LerData(Texto, &Ok);
            Condicao = FUi->cbxCampo->currentIndex() == 2 ? QStringLiteral("DATA = :VALOR")
                                                          : QStringLiteral("DATA_ENTREGA = :VALOR");
            // A date that cannot be read still binds a parameter, QDate(1, 1, 1), so the filter is
            // not dropped.
            Valor = Ok ? QVariant(Data) : QVariant(QDate(1, 1, 1));
        }
        }
    }
    // Only the condition varies: the rows are always SITUACAO = 'ABERTO', ordered with the most
    // recent DATA first.
    QryPedidos.DefinirSql(QStringLiteral("SELECT * FROM VIEW_PEDIDOSVENDAS\nWHERE  \n"
                                         "SITUACAO = 'ABERTO'\nAND   \n") +
                          Condicao + QStringLiteral("  \nORDER BY DATA DESC"));
    // The parameter is bound only when the condition contains :VALOR, which happens exactly when
    // Valor was set.
    if (Valor.isValid())
        QryPedidos.Param(QStringLiteral("VALOR"), Valor);
    QryPedidos.Abrir();
    // After reopening, the grid selection is placed on the query's current row, so the grid and
    // the query agree.
    if (!QryPedidos.Vazia())
        FUi->grdPedidos->setCurrentIndex(FModelo->index(QryPedidos.Linha(), 0));
}

bool TPedidoProcurar::FormKeyDown(QKeyEvent& Tecla)
{
    switch (Tecla.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on an empty or closed result is still consumed but does nothing.
        if (QryPedidos.Ativa() && !QryPedidos.Vazia()) {
            Codigo = QryPedidos.Campo(QStringLiteral("CODIGO")).AsInteger();
            accept();
        }
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (QryPedidos.Ativa() && !QryPedidos.Vazia()) {
            // Up and Down move the query row themselves and are clamped: with 5 rows the target
            // stays within 0..4, so Up on row 0 stays on row 0.
            const int Linha = QryPedidos.Linha() + (Tecla.key() == Qt::Key_Up ? -1 : 1);
            QryPedidos.IrPara(qBound(0, Linha, QryPedidos.QuantidadeLinhas() - 1));
            // The grid's current cell is moved to match, so the highlighted row is the one Enter
            // will pick.
            FUi->grdPedidos->setCurrentIndex(FModelo->index(QryPedidos.Linha(), 0));
        }
        return true;
    default:
        return false;
    }
}
