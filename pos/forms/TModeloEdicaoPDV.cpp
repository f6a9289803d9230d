// Modelo de grade editável dos diálogos de pagamento do balcão.
#include "pos/forms/TModeloEdicaoPDV.h"

#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/util/Currency.h"

#include <QDate>
#include <QItemSelectionModel>
#include <QTableView>

// Wraps a TConsulta in a table model where only columns whose field name is in Editaveis can be
// edited. The file also adds free functions that wire a QTableView to such models. The editor
// receives the display text, and setData parses it by field type, moves the query to the edited
// row, puts the query in edit mode and sets the field. The row then stays pending until the Gravar
// callback passed to LigarGradeEdicao runs when the grid leaves that row. ColunasGradePDV relabels
// and hides columns again after every model reset, and DesligarGradePDV detaches a grid from its
// model.
TModeloEdicaoPDV::TModeloEdicaoPDV(TConsulta* Consulta, QStringList Editaveis, QObject* Pai)
    : TModeloConsulta(Consulta, Pai), FEditaveis(Editaveis.begin(), Editaveis.end())
{
}

Qt::ItemFlags TModeloEdicaoPDV::flags(const QModelIndex& Indice) const
{
    Qt::ItemFlags F = TModeloConsulta::flags(Indice);
    // A column is editable only when it maps to a field whose name is in the set; the names must
    // match exactly.
    if (TCampo* Campo = CampoDaColuna(Indice.column()); Campo && FEditaveis.contains(Campo->Nome()))
        F |= Qt::ItemIsEditable;
    return F;
}

QVariant TModeloEdicaoPDV::data(const QModelIndex& Indice, int Papel) const
{
    // The editor starts from the formatted display text, for example a date as shown in the grid,
    // not the raw stored value.
    if (Papel == Qt::EditRole)
        return TModeloConsulta::data(Indice, Qt::DisplayRole);
    return TModeloConsulta::data(Indice, Papel);
}

bool TModeloEdicaoPDV::setData(const QModelIndex& Indice, const QVariant& Valor, int Papel)
{
    TCampo* Campo = CampoDaColuna(Indice.column());
    if (Papel != Qt::EditRole || !Campo || !FEditaveis.contains(Campo->Nome()))
        return false;
    const QString Texto = Valor.toString().trimmed();
    QVariant Novo;
    switch (Campo->Tipo()) {
    case TTipoCampo::Data: {
        // The text must match dd/MM/yyyy exactly; a two-digit year fails, returns false and leaves
        // the field unchanged.
        const QDate Data = QDate::fromString(Texto, QStringLiteral("dd/MM/yyyy"));
        if (!Data.isValid())
            return false;
        Novo = Data;
        break;
    }
    case TTipoCampo::Decimal:
    case TTipoCampo::Flutuante: {
        bool Ok = false;
        // Decimal and floating fields both parse as Currency; text that does not parse returns
        // false without touching the query.
        const Currency Numero = Currency::FromString(Texto, &Ok);
        if (!Ok)
            return false;
        Novo = QVariant::fromValue(Numero);
        break;
    }
    default:
        // Every other field type stores the trimmed text as typed.
        Novo = Texto;
    }
    TConsulta& Q = *Consulta();
    bool Gravado = false;
    ExecutarProtegido([&] {
        // The query moves only when it is not already on the edited row, so editing the current
        // row never triggers navigation.
        if (Q.Linha() != Indice.row())
            Q.IrPara(Indice.row());
        // Only a browsing query is switched to edit mode; a row already being edited just receives
        // another field.
        if (Q.Estado() == TEstadoConsulta::Navegando)
            Q.Editar();
        Q.Campo(Campo->Nome()).Definir(Novo);
        Gravado = true;
    });
    // Gravado is set only after the field is assigned, so if an earlier step fails no change
    // signal is sent and false is returned.
    if (Gravado)
        emit dataChanged(Indice, Indice);
    return Gravado;
}

void LigarGradeEdicao(QTableView* Grade, TModeloEdicaoPDV* Modelo,
                      const std::function<void()>& Gravar)
{
    Grade->setModel(Modelo);
    Grade->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Editing starts on a double click, the platform edit key or any typed key.
    Grade->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    TConsulta* Consulta = Modelo->Consulta();
    QObject::connect(Grade->selectionModel(), &QItemSelectionModel::currentRowChanged, Grade,
                     [Consulta, Gravar](const QModelIndex& Atual, const QModelIndex& Anterior) {
                         // Sair da linha que a consulta tem como atual grava a edição dela.
                         if (Anterior.isValid() && Atual.row() != Anterior.row() &&
                             Consulta->Linha() == Anterior.row())
                             ExecutarProtegido(Gravar);
                         // After the old row has been saved, the query's current row follows the
                         // grid's new row.
                         if (Atual.isValid() && Atual.row() != Consulta->Linha())
                             ExecutarProtegido([&] { Consulta->IrPara(Atual.row()); });
                     });
}

void ColunasGradePDV(QTableView* Grade, TModeloConsulta* Modelo,
                     const QList<std::pair<QString, QString>>& Colunas)
{
    for (const auto& [Campo, Rotulo] : Colunas)
        Modelo->Consulta()->DefinirCampo(Campo).DefinirRotulo(Rotulo);
    // The lambda holds its own copy of the column list, so it can run again on each model reset
    // when the columns may have been rebuilt.
    auto Ajustar = [Grade, Modelo, Colunas] {
        for (int C = 0; C < Modelo->columnCount(); ++C) {
            TCampo* Campo = Modelo->CampoDaColuna(C);
            bool Mostrar = false;
            // A column is shown only when its field name equals the first element of some pair;
            // columns with no field stay hidden.
            for (const auto& Par : Colunas)
                Mostrar = Mostrar || (Campo && Campo->Nome() == Par.first);
            Grade->setColumnHidden(C, !Mostrar);
        }
    };
    QObject::connect(Modelo, &QAbstractItemModel::modelReset, Grade, Ajustar);
    Ajustar();
}

void DesligarGradePDV(QTableView* Grade)
{
    // The selection model's connections are cut first, so removing the model cannot fire the
    // row-change handler and call Gravar.
    if (QItemSelectionModel* Selecao = Grade->selectionModel())
        Selecao->disconnect();
    Grade->setModel(nullptr);
}
