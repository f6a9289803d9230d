// Buscas genéricas sobre tabelas de códigos.
#include "fiscal/foundation/ConversaoTabela.h"

#include <algorithm>

int StrToEnumPorTabela(bool& Ok, const QString& Texto, const QStringList& Codigos,
                       const QList<int>& Valores)
{
    const qsizetype Total = std::min(Codigos.size(), Valores.size());
    int Resultado = -1;
    // A busca não para no primeiro casamento: a última entrada que casa é a que vale.
    for (qsizetype I = 0; I < Total; ++I) {
        if (Texto.compare(Codigos[I], Qt::CaseInsensitive) == 0)
            Resultado = Valores[I];
    }
    Ok = Resultado != -1;
    if (!Ok)
        Resultado = Total > 0 ? Valores[0] : -1;
    return Resultado;
}

QString EnumToStrPorTabela(int Valor, const QStringList& Codigos, const QList<int>& Valores)
{
    const qsizetype Total = std::min(Codigos.size(), Valores.size());
    QString Resultado;
    for (qsizetype I = 0; I < Total; ++I) {
        if (Valores[I] == Valor)
            Resultado = Codigos[I];
    }
    return Resultado;
}

QString EnumToStrPorIndice(int Valor, const QStringList& Codigos)
{
    if (Valor < 0 || Valor >= Codigos.size())
        return QString();
    return Codigos[Valor];
}
