/*
 * Builds the database exceptions and classifies Firebird failures by the GDS codes of the server's
 * error vector. Both classifiers test whether a code appears anywhere in the vector, not only in
 * first place, so a lock conflict reported after a more general code still counts as one.
 */
#include "platform/db/EBancoDados.h"

#include <ibase.h>

EBancoDados::EBancoDados(const QString& Mensagem, int SqlCode, QList<qint64> CodigosGds,
                         const QString& Comando)
    : std::runtime_error(Mensagem.toStdString()), FMensagem(Mensagem), FSqlCode(SqlCode),
      FCodigosGds(std::move(CodigosGds)), FComando(Comando)
{
}

bool EBancoDados::EhConflitoBloqueio() const
{
    return ContemGds(isc_lock_conflict) || ContemGds(isc_update_conflict) ||
           ContemGds(isc_deadlock) || ContemGds(isc_lock_timeout);
}

bool EBancoDados::EhViolacaoIntegridade() const
{
    return ContemGds(isc_unique_key_violation) || ContemGds(isc_no_dup) ||
           ContemGds(isc_foreign_key) || ContemGds(isc_primary_key_ref) ||
           ContemGds(isc_primary_key_notnull);
}

EConjuntoDados::EConjuntoDados(const QString& Mensagem) : std::runtime_error(Mensagem.toStdString())
{
}
