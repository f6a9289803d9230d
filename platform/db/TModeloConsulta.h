// Modelo de tabela do Qt sobre uma consulta, para as grades das telas.
#pragma once

#include <QAbstractTableModel>
#include <QPointer>

class TConsulta;
class TCampo;

/// Mostra as linhas em memória de uma TConsulta: uma coluna por campo visível, cabeçalho com o
/// rótulo, texto pelo formato de exibição do campo (datas "dd/mm/yyyy", decimal ","), números
/// alinhados à direita. Acompanha aberturas, inserções, exclusões e alterações da consulta.
class TModeloConsulta : public QAbstractTableModel
{
    Q_OBJECT

public:
    /// Papel com o valor guardado do campo (QVariant do tipo do campo).
    static constexpr int PapelValor = Qt::UserRole + 1;

    explicit TModeloConsulta(TConsulta* Consulta, QObject* Pai = nullptr);

    TConsulta* Consulta() const { return FConsulta; }
    /// O campo mostrado numa coluna do modelo.
    TCampo* CampoDaColuna(int Coluna) const;
    /// Releia os campos visíveis (depois de mudar a visibilidade com a consulta aberta).
    void AtualizarColunas();

    int rowCount(const QModelIndex& Pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& Pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& Indice, int Papel = Qt::DisplayRole) const override;
    QVariant headerData(int Secao, Qt::Orientation Orientacao,
                        int Papel = Qt::DisplayRole) const override;

private:
    void Reiniciar();
    QPointer<TConsulta> FConsulta;
    QList<int> FColunas; // índices dos campos visíveis
};
