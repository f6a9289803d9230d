/*
 * Sets the default database file to DB/Orvi.fdb under the CaminhoOrvi location.
 */
#include "core/TBancoDados.h"

#include "platform/util/Caminhos.h"

TBancoDados::TBancoDados() : FBancoDados(CaminhoOrvi(QStringLiteral("DB/Orvi.fdb"))) {}
