// Tabela de países do Banco Central (códigos cPais dos endereços).
#pragma once

#include <QHash>
#include <QString>

/// Os países do Banco Central com as buscas por código e por nome; a tabela vem embutida no
/// programa.
class TTabelaPaises
{
public:
    static const TTabelaPaises& Padrao();

    int Count() const { return static_cast<int>(FNomes.size()); }
    /// O nome do país do código; vazio quando não há.
    QString NomePorCodigo(int Codigo) const { return FNomes.value(Codigo); }
    /// O código do país pelo nome, sem diferença de maiúsculas, acentos e brancos repetidos;
    /// 0 quando não há.
    int CodigoPorNome(const QString& Nome) const;

private:
    QHash<int, QString> FNomes;
    QHash<QString, int> FPorNome;
};
