/*
 * Presents a TConsulta to Qt views as a flat table whose columns are the visible fields. FColunas
 * maps each model column to a field index, and only Reiniciar fills it. The consulta's
 * before/after signals are forwarded to the matching begin/end calls of QAbstractTableModel, so
 * views see each reset, insertion and removal. Cell text, raw value and alignment are read from
 * the field on each data call.
 */
#include "platform/db/TModeloConsulta.h"

#include "platform/db/TConsulta.h"

TModeloConsulta::TModeloConsulta(TConsulta* Consulta, QObject* Pai)
    : QAbstractTableModel(Pai), FConsulta(Consulta)
{
    // The column list is rebuilt only after the consulta reports it has reopened, between
    // beginResetModel and endResetModel, because the fields may have changed.
    connect(Consulta, &TConsulta::AntesReiniciar, this, [this] { beginResetModel(); });
    connect(Consulta, &TConsulta::Reiniciada, this, [this] {
        Reiniciar();
        endResetModel();
    });
    // Each row signal pair wraps a single row; the consulta must emit the "Antes" signal before
    // changing its rows.
    connect(Consulta, &TConsulta::AntesInserirLinha, this,
            [this](int Linha) { beginInsertRows(QModelIndex(), Linha, Linha); });
    connect(Consulta, &TConsulta::LinhaInserida, this, [this] { endInsertRows(); });
    connect(Consulta, &TConsulta::AntesRemoverLinha, this,
            [this](int Linha) { beginRemoveRows(QModelIndex(), Linha, Linha); });
    connect(Consulta, &TConsulta::LinhaRemovida, this, [this] { endRemoveRows(); });
    connect(Consulta, &TConsulta::LinhaAlterada, this, [this](int Linha) {
        // A negative row or an empty column list emits nothing; otherwise the whole row, across
        // all visible columns, is reported as changed.
        if (Linha >= 0 && !FColunas.isEmpty())
            emit dataChanged(index(Linha, 0), index(Linha, int(FColunas.size()) - 1));
    });
    // Consulta destruída antes do modelo: fica vazio.
    connect(Consulta, &QObject::destroyed, this, [this] {
        // The QPointer is already null here, so the model then reports zero rows and zero columns.
        beginResetModel();
        FColunas.clear();
        endResetModel();
    });
    // Builds the columns for a consulta that is already open at construction.
    Reiniciar();
}

void TModeloConsulta::Reiniciar()
{
    FColunas.clear();
    // Null once the consulta is destroyed, leaving the model with no columns.
    if (!FConsulta)
        return;
    // Hidden fields get no column, so a model column index can differ from the field index.
    for (int I = 0; I < FConsulta->QuantidadeCampos(); ++I)
        if (FConsulta->Campo(I).Visivel())
            FColunas << I;
}

void TModeloConsulta::AtualizarColunas()
{
    beginResetModel();
    Reiniciar();
    endResetModel();
}

TCampo* TModeloConsulta::CampoDaColuna(int Coluna) const
{
    // Out-of-range columns and a destroyed consulta both give nullptr, which data and headerData
    // turn into an empty QVariant.
    if (!FConsulta || Coluna < 0 || Coluna >= FColunas.size())
        return nullptr;
    return &FConsulta->Campo(FColunas[Coluna]);
}

int TModeloConsulta::rowCount(const QModelIndex& Pai) const
{
    // The table is flat: valid parents have no children, and the row count comes straight from the
    // consulta.
    if (Pai.isValid() || !FConsulta)
        return 0;
    return FConsulta->QuantidadeLinhas();
}

int TModeloConsulta::columnCount(const QModelIndex& Pai) const
{
    return Pai.isValid() ? 0 : int(FColunas.size());
}

QVariant TModeloConsulta::data(const QModelIndex& Indice, int Papel) const
{
    if (!checkIndex(Indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    TCampo* Campo = CampoDaColuna(Indice.column());
    if (!Campo)
        return QVariant();
    // The value is read by the field's own index, not by the model column.
    const QVariant Valor = FConsulta->Valor(Indice.row(), Campo->Indice());
    switch (Papel) {
    case Qt::DisplayRole:
        // Display text goes through the field's display format; edit and PapelValor return the
        // stored value unformatted.
        return Campo->TextoExibicao(Valor);
    case Qt::EditRole:
    case PapelValor:
        return Valor;
    case Qt::TextAlignmentRole:
        // Numeric types are right-aligned; all other types, Desconhecido included, are
        // left-aligned.
        switch (Campo->Tipo()) {
        case TTipoCampo::Inteiro:
        case TTipoCampo::InteiroGrande:
        case TTipoCampo::Decimal:
        case TTipoCampo::Flutuante:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default:
        return QVariant();
    }
}

QVariant TModeloConsulta::headerData(int Secao, Qt::Orientation Orientacao, int Papel) const
{
    if (Orientacao == Qt::Horizontal && Papel == Qt::DisplayRole) {
        if (TCampo* Campo = CampoDaColuna(Secao))
            return Campo->Rotulo();
        return QVariant();
    }
    // Vertical headers and other roles keep Qt's default behaviour.
    return QAbstractTableModel::headerData(Secao, Orientacao, Papel);
}
