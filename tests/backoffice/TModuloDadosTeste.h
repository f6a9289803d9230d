// O módulo de dados global (BaseDados) ligado a um banco embutido novo com o esquema base.
#pragma once

#include "core/TBaseDados.h"
#include "tests/support/TBancoTeste.h"

#include <QVariant>

/// Cria um banco de teste com o esquema, liga a conexão de um TBaseDados a ele e o põe na
/// global BaseDados enquanto existir.
class TModuloDadosTeste
{
public:
    TModuloDadosTeste() : Banco(true)
    {
        Dados.DBConexao.Params().Definir(QStringLiteral("Database"), Banco.Arquivo());
        Dados.DBConexao.Conectar();
        BaseDados = &Dados;
    }
    ~TModuloDadosTeste() { BaseDados = nullptr; }
    TModuloDadosTeste(const TModuloDadosTeste&) = delete;
    TModuloDadosTeste& operator=(const TModuloDadosTeste&) = delete;

    /// O primeiro valor de um SELECT, lido por outra consulta na conexão do módulo.
    QVariant Valor(const QString& Sql)
    {
        TConsulta Consulta(Dados.DBConexao, Sql);
        Consulta.Abrir();
        return Consulta.Vazia() ? QVariant() : Consulta.Campo(0).Valor();
    }

    TBancoTeste Banco;
    TBaseDados Dados;
};
