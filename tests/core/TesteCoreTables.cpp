// Conjuntos de consultas de uma tela: consultas sem conexão puladas, gravar e cancelar juntos.
#include "core/RotinasSQL.h"
#include "core/TCoreTables.h"
#include "platform/db/TConexao.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "tests/core/AmbienteRotinas.h"
#include "tests/support/ImpressaoQt.h"

#include <gtest/gtest.h>

TEST(TCoreTables, GravaECancelaOConjuntoPulandoConsultasSemConexao)
{
    TAmbienteRotinas A;
    TConsulta Bancos(A.Banco.Conexao(), "SELECT * FROM CAD_BANCOS");
    TConsulta Grupos(A.Banco.Conexao(), "SELECT * FROM CAD_FORMAPAGTO");
    // Per the test name, Solta is built with no connection. Every TCoreTables helper skips it,
    // wherever it appears in the list.
    auto Solta = CriarQuery(true);
    Solta->DefinirSql("SELECT * FROM CAD_BANCOS");
    TCoreTables::Abrir({&Bancos, Solta.get(), &Grupos});
    EXPECT_TRUE(Bancos.Ativa());
    EXPECT_FALSE(Solta->Ativa());
    EXPECT_TRUE(Grupos.Ativa());

    Bancos.Inserir();
    Bancos.Campo("CODIGO").Definir(341);
    Bancos.Campo("NOME").Definir("ITAU");
    Grupos.Inserir();
    Grupos.Campo("NOME").Definir("PIX");
    // A single Gravar posts the pending inserts of both queries, and other queries then see them.
    TCoreTables::Gravar({&Bancos, Solta.get(), &Grupos});
    EXPECT_EQ(A.Texto("SELECT NOME FROM CAD_BANCOS"), "ITAU");
    EXPECT_EQ(A.Texto("SELECT NOME FROM CAD_FORMAPAGTO"), "PIX");

    Bancos.Editar();
    Bancos.Campo("NOME").Definir("OUTRO");
    Grupos.Inserir();
    // Cancelar reverts the edit and discards the pending insert. Solta comes first in the list, so
    // the order does not matter.
    TCoreTables::Cancelar({Solta.get(), &Bancos, &Grupos});
    EXPECT_EQ(Bancos.Campo("NOME").AsString(), "ITAU");
    EXPECT_EQ(Grupos.QuantidadeLinhas(), 1);
    TCoreTables::Fechar({&Bancos, &Grupos, Solta.get()});
    EXPECT_FALSE(Bancos.Ativa() || Grupos.Ativa());
}

TEST(TCoreTables, ExecSQLDentroDaTransacaoDoChamador)
{
    TAmbienteRotinas A;
    TConexao& C = A.Banco.Conexao();
    C.IniciarTransacao();
    TConsulta(C, "INSERT INTO CAD_BANCOS (CODIGO, NOME) VALUES (1, 'UM')").Executar();
    // ExecSQL runs inside the caller's transaction. A duplicate key undoes only that command, and
    // the transaction stays open.
    EXPECT_TRUE(TCoreTables::ExecSQL("INSERT INTO CAD_BANCOS (CODIGO, NOME) VALUES (2, 'DOIS')"));
    // Chave repetida: só este comando é desfeito; o trabalho do chamador continua aberto.
    EXPECT_FALSE(TCoreTables::ExecSQL("INSERT INTO CAD_BANCOS (CODIGO, NOME) VALUES (1, 'X')"));
    EXPECT_TRUE(C.EmTransacao());
    // The caller's rollback removes both rows 1 and 2, so ExecSQL had not committed the caller's
    // work.
    C.Rollback();
    EXPECT_EQ(A.Contar("SELECT COUNT(*) FROM CAD_BANCOS"), 0);
    // With no transaction open, ExecSQL commits on its own, so LIST shows only TRES.
    EXPECT_TRUE(TCoreTables::ExecSQL("INSERT INTO CAD_BANCOS (CODIGO, NOME) VALUES (3, 'TRES')"));
    EXPECT_EQ(A.Texto("SELECT LIST(NOME) FROM CAD_BANCOS"), "TRES");
}
