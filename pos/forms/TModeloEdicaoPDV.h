// Modelo de grade editável dos diálogos de pagamento do balcão.
#pragma once

#include "platform/db/TModeloConsulta.h"

#include <QSet>
#include <QStringList>

#include <functional>
#include <QString>

class QTableView;

/// A grade sobre a consulta com algumas colunas editáveis: a edição mostra o texto do campo
/// ("dd/mm/yyyy", "1.234,56") e grava de volta pelo tipo do campo (a linha entra em edição e é
/// gravada quando a grade muda de linha ou o diálogo grava). Texto inválido não muda o campo.
class TModeloEdicaoPDV : public TModeloConsulta
{
    Q_OBJECT

public:
    TModeloEdicaoPDV(TConsulta* Consulta, QStringList Editaveis, QObject* Pai = nullptr);

    Qt::ItemFlags flags(const QModelIndex& Indice) const override;
    QVariant data(const QModelIndex& Indice, int Papel = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& Indice, const QVariant& Valor,
                 int Papel = Qt::EditRole) override;

private:
    QSet<QString> FEditaveis;
};

/// Liga a grade ao modelo: mudar de linha grava a linha em edição (pela função Gravar, que o
/// diálogo protege) e a linha atual da consulta segue a da grade.
void LigarGradeEdicao(QTableView* Grade, TModeloEdicaoPDV* Modelo,
                      const std::function<void()>& Gravar);

/// Mostra na grade só as colunas dadas ({campo, título}), também depois de cada reabertura.
void ColunasGradePDV(QTableView* Grade, TModeloConsulta* Modelo,
                     const QList<std::pair<QString, QString>>& Colunas);

/// Tira o modelo da grade sem avisar os ligados à seleção (no destrutor do diálogo).
void DesligarGradePDV(QTableView* Grade);
