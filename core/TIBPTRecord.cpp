/*
 * Fills the record with the approximate tax rates of one NCM and EX TIPI pair, read from CAD_IBPT
 * through a query from CriarQuery.
 */
#include "core/TIBPTRecord.h"

#include "core/RotinasSQL.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"

// Both keys are trimmed before matching. When several rows match, FIRST 1 with ORDER BY TIPO keeps
// the one with the lowest TIPO. Any origin outside 0, 3, 4 and 5, including negative ones, takes
// ALIQ_IMPORTADO.
void TIBPTRecord::GetIBPT(const QString& ANCM, const QString& AEXTIPI, int Origem)
{
    auto Qry = CriarQuery();
    Qry->DefinirSql(QStringLiteral("SELECT FIRST 1 ID, EXTIPI, ALIQ_NACIONAL, ALIQ_IMPORTADO, "
                                   "ALIQ_ESTADUAL, ALIQ_MUNICIPAL FROM CAD_IBPT WHERE ID = :NCM "
                                   "AND EXTIPI = :EXTIPI ORDER BY TIPO"));
    Qry->Param(QStringLiteral("NCM"), ANCM.trimmed());
    Qry->Param(QStringLiteral("EXTIPI"), AEXTIPI.trimmed());
    Qry->Abrir();
    if (Qry->Vazia())
        throw EIBPTExcecao("NCM não encontrada na tabela IBPT!");
    NCM = Qry->Campo(QStringLiteral("ID")).AsString().trimmed();
    EXTIPI = Qry->Campo(QStringLiteral("EXTIPI")).AsString().trimmed();
    AliquotaEstadual = Qry->Campo(QStringLiteral("ALIQ_ESTADUAL")).AsCurrency();
    AliquotaMunicipal = Qry->Campo(QStringLiteral("ALIQ_MUNICIPAL")).AsCurrency();
    const bool Nacional = Origem == 0 || Origem == 3 || Origem == 4 || Origem == 5;
    ALiquotaFederal =
        Qry->Campo(QLatin1String(Nacional ? "ALIQ_NACIONAL" : "ALIQ_IMPORTADO")).AsCurrency();
}
