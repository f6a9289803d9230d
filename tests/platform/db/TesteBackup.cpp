// Backup e restauração pelo serviço do Firebird, no processo e pelo servidor.
#include "platform/db/EBancoDados.h"
#include "platform/db/TBackupFirebird.h"
#include "platform/db/TConsulta.h"
#include "tests/support/TBancoTeste.h"
#include "tests/support/TServidorFirebirdTeste.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Opens the given file in a new connection and returns NOME from the first row of T. The tests use
// it to check restored content.
QString LerNome(const QString& Arquivo)
{
    TConexao C;
    C.Params().Definir(QStringLiteral("Database"), Arquivo);
    C.Conectar();
    TConsulta Q(C, QStringLiteral("SELECT NOME FROM T"));
    Q.Abrir();
    return Q.Campo(0).AsString();
}

} // namespace

TEST(BackupFirebird, ServicoLocalOuRemotoPeloServidor)
{
    // An empty server gives the local service_mgr. Any host gets a host/3050: prefix, so the port
    // defaults to 3050 when none is set.
    struct
    {
        const char* Servidor;
        const char* Esperado;
    } Casos[] = {{"", "service_mgr"},
                 {"localhost", "localhost/3050:service_mgr"},
                 {"srv", "srv/3050:service_mgr"}};
    for (const auto& C : Casos) {
        TBackupFirebird B;
        B.DefinirServidor(QString::fromUtf8(C.Servidor));
        EXPECT_EQ(B.Servico().toStdString(), C.Esperado);
    }
}

TEST(BackupFirebird, BackupERestauracaoNoProcesso)
{
    TBancoTeste Banco;
    Banco.Executar(
        QStringLiteral("CREATE TABLE T (NOME VARCHAR(20)); INSERT INTO T VALUES ('ação');"));
    // Closes the test's own connection before the service reads the database file.
    Banco.Conexao().Desconectar();
    // The backup file name contains spaces and dashes, and the service must accept it.
    const QString Copia = Banco.Pasta().Arquivo(QStringLiteral("Orvi 05-03-2024.fbk"));
    const QString Restaurado = Banco.Pasta().Arquivo(QStringLiteral("restaurado.fdb"));
    QStringList Linhas;
    TBackupFirebird B;
    B.DefinirBanco(Banco.Arquivo());
    B.DefinirArquivoBackup(Copia);
    // Progress lines are collected, and a non-empty list shows that the service reported while
    // working.
    B.DefinirProgresso([&](const QString& L) { Linhas << L; });
    B.Backup();
    EXPECT_TRUE(QFileInfo(Copia).size() > 0);
    EXPECT_FALSE(Linhas.isEmpty());

    // The same object is reused with its target switched to a new file. Restaurar reads from the
    // backup file that is still set.
    B.DefinirBanco(Restaurado);
    B.Restaurar();
    EXPECT_EQ(LerNome(Restaurado), QStringLiteral("ação"));
    // O banco existe: a restauração padrão não o substitui.
    EXPECT_THROW(B.Restaurar(), EBancoDados);
    EXPECT_EQ(LerNome(Restaurado), QStringLiteral("ação"));

    // A backup of a database that does not exist must throw EBancoDados.
    TBackupFirebird Falha;
    Falha.DefinirBanco(Banco.Pasta().Arquivo(QStringLiteral("nao_existe.fdb")));
    Falha.DefinirArquivoBackup(Banco.Pasta().Arquivo(QStringLiteral("x.fbk")));
    EXPECT_THROW(Falha.Backup(), EBancoDados);
}

TEST(BackupFirebird, BackupPeloServidor)
{
    TBancoTeste Banco;
    Banco.Executar(
        QStringLiteral("CREATE TABLE T (NOME VARCHAR(20)); INSERT INTO T VALUES ('x');"));
    Banco.Conexao().Desconectar();
    TServidorFirebirdTeste Fb;
    TBackupFirebird B;
    B.DefinirServidor(QStringLiteral("127.0.0.1"));
    B.DefinirPorta(Fb.Porta());
    B.DefinirSenha(TServidorFirebirdTeste::Senha());
    B.DefinirBanco(Banco.Arquivo());
    const QString Copia = Banco.Pasta().Arquivo(QStringLiteral("remoto.fbk"));
    B.DefinirArquivoBackup(Copia);
    B.Backup();
    EXPECT_TRUE(QFileInfo(Copia).size() > 0);
    // The same object with a wrong password must fail with EBancoDados.
    B.DefinirSenha(QStringLiteral("errada"));
    EXPECT_THROW(B.Backup(), EBancoDados);
}
