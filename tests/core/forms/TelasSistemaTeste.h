// Base dos testes das telas de administração: globais da partida sobre um banco embutido real.
#pragma once

#include "core/ObjetosGlobais.h"
#include "core/TBaseDados.h"
#include "core/TLogError.h"
#include "core/TSistema.h"
#include "core/TUsuario.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "platform/ui/TRespostasDialogo.h"
#include "platform/util/TIniFile.h"
#include "tests/platform/ui/AplicacaoTeste.h"
#include "tests/support/TBancoTeste.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

/// Banco novo com o esquema base, módulo de dados conectado a ele e o administrador (código 1)
/// logado; o INI fica em <drive>/Orvi/Binarios/Orvi.ini e aponta para o banco embutido.
class TelasSistema : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { AplicacaoTeste(); }

    void SetUp() override
    {
        QDir().mkpath(QFileInfo(ObterLogError().ArquivoLog()).absolutePath());
        QDir().mkpath(Banco.Pasta().Arquivo("Orvi/Binarios"));
        GravarIni({{"Server", ""}, {"Database", Banco.Arquivo()}});
        CriarObjetosGlobais();
        BaseDados = &Dados;
        Dados.DBConexao.Params().Definir("Database", Banco.Arquivo());
        Dados.DBConexao.Conectar();
        FConexao = &Dados.DBConexao;
        FUsuario->SetID(1);
        FUsuario->SetNome("ADMIN");
        TUsuario::DefinirFormularioAtivo([] { return QStringLiteral("Teste"); });
    }

    void TearDown() override
    {
        TUsuario::DefinirFormularioAtivo({});
        FConexao = nullptr;
        BaseDados = nullptr;
        LiberarObjetosGlobais();
    }

    QString ArquivoIni() { return Banco.Pasta().Arquivo("Orvi/Binarios/Orvi.ini"); }

    void GravarIni(std::initializer_list<std::pair<const char*, QString>> Chaves)
    {
        TIniFile Ini(ArquivoIni());
        for (const auto& [Chave, Valor] : Chaves)
            Ini.GravarTexto("PARAMETROS", Chave, Valor);
        Ini.Salvar();
    }

    QString LerIni(const char* Chave)
    {
        return TIniFile(ArquivoIni()).LerTexto("PARAMETROS", Chave);
    }

    /// O primeiro valor da consulta, como texto ("" sem linha).
    QString Valor(const QString& Sql)
    {
        TConsulta Q(Banco.Conexao(), Sql);
        Q.Abrir();
        return Q.Vazia() ? QString() : Q.Campo(0).AsString();
    }
    int Contar(const QString& Sql) { return Valor(Sql).toInt(); }

    /// Os textos visíveis do último diálogo da classe.
    QStringList UltimosTextos(const QString& Classe)
    {
        const auto Lista = Respostas.Registros(Classe);
        return Lista.isEmpty() ? QStringList() : Lista.last().Textos;
    }

    TBancoTeste Banco{true};
    TBaseDados Dados;
    TRespostasDialogo Respostas;
};
