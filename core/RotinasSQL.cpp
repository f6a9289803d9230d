#include "core/RotinasSQL.h"

#include "core/ObjetosGlobais.h"
#include "core/TUsuario.h"
#include "platform/db/TConexao.h"
#include "platform/db/TConsulta.h"

std::unique_ptr<TConsulta> CriarQuery(bool SemConexao)
{
    if (!SemConexao && !FConexao)
        throw ERotinaSQL("Conexão com banco de dados não está ativa");
    static TConexao SemBanco;
    return std::make_unique<TConsulta>(SemConexao ? SemBanco : *FConexao);
}

QString LogErroSQL(const QString& Rotina, const std::exception& Falha)
{
    const QString Mensagem =
        QStringLiteral("Erro em %1: %2").arg(Rotina, QString::fromUtf8(Falha.what()));
    if (FUsuario) {
        try {
            FUsuario->LogUsuario(QStringLiteral("SQL_ERRO"), Mensagem);
        } catch (...) {
            // O registro da falha não pode esconder a falha original.
        }
    }
    return Mensagem;
}
