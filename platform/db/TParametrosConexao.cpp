/*
 * Holds name/value pairs in insertion order and finds each one by a case-insensitive linear search
 * through Indice.
 */
#include "platform/db/TParametrosConexao.h"

int TParametrosConexao::Indice(const QString& Nome) const
{
    // Returns the first match. Names compare ignoring case, so "server" finds "Server".
    for (int I = 0; I < FItens.size(); ++I)
        if (FItens[I].first.compare(Nome, Qt::CaseInsensitive) == 0)
            return I;
    return -1;
}

void TParametrosConexao::Definir(const QString& Nome, const QString& Valor)
{
    const int I = Indice(Nome);
    // Only the value is replaced; the entry keeps its first spelling and its position in Nomes.
    if (I >= 0)
        FItens[I].second = Valor;
    else
        FItens.append({Nome, Valor});
}

QString TParametrosConexao::Valor(const QString& Nome) const
{
    const int I = Indice(Nome);
    return I >= 0 ? FItens[I].second : QString();
}

void TParametrosConexao::Remover(const QString& Nome)
{
    const int I = Indice(Nome);
    if (I >= 0)
        FItens.removeAt(I);
}

bool TParametrosConexao::Contem(const QString& Nome) const
{
    return Indice(Nome) >= 0;
}

QStringList TParametrosConexao::Nomes() const
{
    QStringList Lista;
    for (const auto& Item : FItens)
        Lista << Item.first;
    return Lista;
}
