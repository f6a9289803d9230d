// Grades de consulta das telas do sistema: colunas mostradas e a linha atual ligada à consulta.
#include "core/forms/TelasConsulta.h"

#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "platform/db/TModeloConsulta.h"
#include "platform/ui/TDesenhoCelulaGrid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QList>
#include <QTableView>

void ConfigurarGrade(QTableView* Grade, TConsulta& Consulta, TModeloConsulta* Modelo,
                     std::initializer_list<TColunaGrade> Colunas,
                     std::initializer_list<const char*> Ocultos)
{
    // Widths are applied by index: the I-th width in Colunas goes to grid column I.
    QList<int> Larguras;
    for (const TColunaGrade& Coluna : Colunas) {
        Consulta.DefinirCampo(QString::fromLatin1(Coluna.Campo))
            .DefinirRotulo(QString::fromUtf8(Coluna.Rotulo));
        Larguras << Coluna.Largura;
    }
    for (const char* Oculto : Ocultos)
        Consulta.DefinirCampo(QString::fromLatin1(Oculto)).DefinirVisivel(false);
    DesenharCelulaGrid(Grade);
    Grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grade->setSelectionMode(QAbstractItemView::SingleSelection);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Column labels and visibility are set on the query before the model is attached, so the grid
    // picks them up on its first layout.
    Grade->setModel(Modelo);
    auto AjustarLarguras = [Grade, Larguras] {
        for (int I = 0; I < Larguras.size(); ++I)
            Grade->setColumnWidth(I, Larguras[I]);
    };
    AjustarLarguras();
    // Widths are applied again after every model reset, for example when the query is reopened.
    QObject::connect(Modelo, &QAbstractItemModel::modelReset, Grade, AjustarLarguras);
    QObject::connect(Grade->selectionModel(), &QItemSelectionModel::currentRowChanged, Grade,
                     [&Consulta](const QModelIndex& Atual) {
                         // Moving only when the row differs stops the grid-to-query and
                         // query-to-grid links from echoing each other.
                         if (Atual.isValid() && Atual.row() != Consulta.Linha())
                             Consulta.IrPara(Atual.row());
                     });
    QObject::connect(&Consulta, &TConsulta::PosicaoAlterada, Grade, [Grade](int Linha) {
        // Negative positions, meaning no current row, leave the grid selection alone.
        if (Linha >= 0 && Grade->currentIndex().row() != Linha)
            Grade->selectRow(Linha);
    });
}
