/*
 * Runs one parameterised command on the given connection, binding each name–value pair before
 * executing it.
 */
#include "pos/RotinasPDV.h"

#include "platform/db/TConsulta.h"

void ExecutarPDV(TConexao& Conexao, const QString& Sql,
                 std::initializer_list<std::pair<const char*, QVariant>> Valores)
{
    TConsulta Q(Conexao, Sql);
    for (const auto& [Nome, Valor] : Valores)
        Q.Param(QLatin1String(Nome), Valor);
    Q.Executar();
}
