/*
 * Builds a new embedded Firebird database file and loads its schema so that a half-built database
 * never appears under the final name. Criar creates the file under a side name with forced writes
 * off and runs each script through TExecutorScript over a TConexao. It then turns forced writes
 * on, fsyncs the file, renames it to the final name and fsyncs the folder. CopiarSobre follows the
 * same copy, fsync, rename, fsync order. CriarArquivo and DefinirGravacaoForcada talk to the
 * engine directly through TFirebird, with parameter blocks that name SYSDBA and mark the path as
 * UTF-8.
 */
#include "platform/db/TCriacaoBanco.h"

#include "platform/db/EBancoDados.h"
#include "platform/db/TConexao.h"
#include "platform/db/TExecutorScript.h"
#include "platform/db/TFirebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

using namespace Firebird;

void TCriacaoBanco::CriarArquivo(const QString& Arquivo)
{
    // The public overload always creates with forced writes on; only Criar uses the private
    // overload with them off while the scripts run.
    CriarArquivo(Arquivo, true);
}

void TCriacaoBanco::DefinirGravacaoForcada(const QString& Arquivo, bool Ligada)
{
    TStatusFb St;
    IXpbBuilder* Dpb = nullptr;
    try {
        // The builder is disposed as soon as the attach has read its buffer, and the pointer is
        // cleared right after. The catch therefore disposes it only when the failure came before
        // that point.
        Dpb = TFirebird::Util()->getXpbBuilder(&St, IXpbBuilder::DPB, nullptr, 0);
        Dpb->insertTag(&St, isc_dpb_utf8_filename);
        Dpb->insertString(&St, isc_dpb_user_name, "SYSDBA");
        Dpb->insertInt(&St, isc_dpb_force_write, Ligada ? 1 : 0);
        // The path is made absolute and encoded as UTF-8 to match the isc_dpb_utf8_filename tag
        // inserted first.
        const QByteArray Caminho = QFileInfo(Arquivo).absoluteFilePath().toUtf8();
        IAttachment* Anexo = TFirebird::Provedor()->attachDatabase(
            &St, Caminho.constData(), Dpb->getBufferLength(&St), Dpb->getBuffer(&St));
        Dpb->dispose();
        Dpb = nullptr;
        // Attaching with the force-write tag is what stores the setting, so the attachment is
        // detached right away.
        Anexo->detach(&St);
    } catch (const FbException& E) {
        if (Dpb)
            Dpb->dispose();
        throw TFirebird::Erro(
            E, QStringLiteral("Não foi possível configurar o banco de dados \"%1\"").arg(Arquivo));
    }
}

void TCriacaoBanco::CriarArquivo(const QString& Arquivo, bool GravacaoForcada)
{
    const QFileInfo Info(Arquivo);
    // An existing file is refused rather than overwritten.
    if (Info.exists())
        throw EBancoDados(
            QStringLiteral("O arquivo de banco de dados \"%1\" já existe.").arg(Arquivo));
    // mkpath also returns true when the folder already exists, so only a real failure to create it
    // throws.
    if (!QDir().mkpath(Info.absolutePath()))
        throw EBancoDados(
            QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(Info.absolutePath()));
    TStatusFb St;
    IXpbBuilder* Dpb = nullptr;
    IAttachment* Anexo = nullptr;
    try {
        Dpb = TFirebird::Util()->getXpbBuilder(&St, IXpbBuilder::DPB, nullptr, 0);
        Dpb->insertTag(&St, isc_dpb_utf8_filename);
        Dpb->insertString(&St, isc_dpb_user_name, "SYSDBA");
        Dpb->insertInt(&St, isc_dpb_page_size, 16384);
        Dpb->insertInt(&St, isc_dpb_force_write, GravacaoForcada ? 1 : 0);
        Dpb->insertInt(&St, isc_dpb_sql_dialect, 3);
        Dpb->insertString(&St, isc_dpb_lc_ctype, "UTF8");
        // lc_ctype sets the connection's character set and set_db_charset the database default.
        // The ALTER below then gives that default the UNICODE_CI_AI collation.
        Dpb->insertString(&St, isc_dpb_set_db_charset, "UTF8");
        const QByteArray Caminho = Info.absoluteFilePath().toUtf8();
        Anexo = TFirebird::Provedor()->createDatabase(
            &St, Caminho.constData(), Dpb->getBufferLength(&St), Dpb->getBuffer(&St));
        Dpb->dispose();
        Dpb = nullptr;
        // The collation change runs in its own transaction and is committed before the detach, so
        // it is stored when the file is closed.
        ITransaction* Tra = Anexo->startTransaction(&St, 0, nullptr);
        const char* Colacao = "ALTER CHARACTER SET UTF8 SET DEFAULT COLLATION UNICODE_CI_AI";
        Anexo->execute(&St, Tra, 0, Colacao, 3, nullptr, nullptr, nullptr, nullptr);
        Tra->commit(&St);
        Anexo->detach(&St);
        Anexo = nullptr;
    } catch (const FbException& E) {
        // The message is taken from E before cleanup runs. Cleanup uses its own status S2, so a
        // failing drop cannot replace the reported error.
        const EBancoDados Erro = TFirebird::Erro(
            E, QStringLiteral("Não foi possível criar o banco de dados \"%1\"").arg(Arquivo));
        if (Dpb)
            Dpb->dispose();
        // A live attachment means createDatabase succeeded and a later step failed, so the
        // half-made file is dropped. If the drop itself fails, the handle is only released and the
        // original error is still thrown.
        if (Anexo) {
            TStatusFb S2;
            try {
                Anexo->dropDatabase(&S2);
            } catch (const FbException&) {
                Anexo->release();
            }
        }
        throw Erro;
    }
}

QString TCriacaoBanco::ArquivoTemporario(const QString& Arquivo)
{
    // For example, "dados/base.fdb" is built as "dados/base.fdb.criando".
    return Arquivo + QStringLiteral(".criando");
}

void TCriacaoBanco::Sincronizar(const QString& Caminho)
{
    // A read-only descriptor is enough for fsync. The same call on a folder makes a rename inside
    // it durable.
    const int Descritor = ::open(QFile::encodeName(Caminho).constData(), O_RDONLY | O_CLOEXEC);
    // Ok is false when either open or fsync fails; the descriptor is closed on both paths before
    // throwing.
    const bool Ok = Descritor >= 0 && ::fsync(Descritor) == 0;
    if (Descritor >= 0)
        ::close(Descritor);
    if (!Ok)
        throw EBancoDados(QStringLiteral("Não foi possível gravar em disco \"%1\": %2")
                              .arg(Caminho, QString::fromLocal8Bit(std::strerror(errno))));
}

void TCriacaoBanco::CopiarSobre(const QString& Origem, const QString& Destino)
{
    const QString Provisorio = Destino + QStringLiteral(".copiando");
    // A stale ".copiando" from an interrupted copy is removed first, because QFile::copy refuses
    // an existing target.
    QFile::remove(Provisorio);
    if (!QFile::copy(Origem, Provisorio))
        throw EBancoDados(
            QStringLiteral("Não foi possível copiar \"%1\" para \"%2\".").arg(Origem, Provisorio));
    try {
        Sincronizar(Provisorio);
        // POSIX rename replaces Destino in a single step, whereas QFile::rename refuses an
        // existing target. Criar can use QFile::rename only because its target does not exist.
        if (::rename(QFile::encodeName(Provisorio).constData(),
                     QFile::encodeName(Destino).constData()) != 0)
            throw EBancoDados(
                QStringLiteral("Não foi possível renomear \"%1\" para \"%2\": %3")
                    .arg(Provisorio, Destino, QString::fromLocal8Bit(std::strerror(errno))));
        // Syncing the folder makes the new directory entry for Destino durable, not just its
        // contents.
        Sincronizar(QFileInfo(Destino).absolutePath());
    } catch (...) {
        QFile::remove(Provisorio);
        throw;
    }
}

void TCriacaoBanco::Criar(const QString& Arquivo, const QList<TScript>& Scripts)
{
    if (QFileInfo::exists(Arquivo))
        throw EBancoDados(
            QStringLiteral("O arquivo de banco de dados \"%1\" já existe.").arg(Arquivo));
    // O banco é montado num arquivo ao lado do definitivo e só ganha o nome final pronto e em
    // disco: uma criação interrompida nunca deixa um arquivo que pareça um banco pronto. A
    // sobra de uma criação interrompida é descartada.
    const QString Temporario = ArquivoTemporario(Arquivo);
    // A leftover from an interrupted creation is discarded; CriarArquivo would otherwise refuse
    // the existing file.
    QFile::remove(Temporario);
    // Forced writes stay off while the scripts run and are turned on again only at
    // DefinirGravacaoForcada below.
    CriarArquivo(Temporario, false);
    try {
        {
            TConexao Conexao;
            Conexao.Params().Definir(QStringLiteral("Database"),
                                     QFileInfo(Temporario).absoluteFilePath());
            Conexao.Params().Definir(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
            Conexao.Conectar();
            TExecutorScript Executor(Conexao);
            for (const TScript& S : Scripts)
                Executor.Executar(S.second, S.first);
            Conexao.Desconectar();
        }
        DefinirGravacaoForcada(Temporario, true);
        // The sync comes after forced writes are turned on, so everything the engine wrote is on
        // disk before the file gets its final name.
        Sincronizar(Temporario);
        if (!QFile::rename(Temporario, Arquivo))
            throw EBancoDados(QStringLiteral("Não foi possível renomear \"%1\" para \"%2\".")
                                  .arg(Temporario, Arquivo));
        // Syncing the folder makes the rename itself survive a crash.
        Sincronizar(QFileInfo(Arquivo).absolutePath());
    } catch (...) {
        QFile::remove(Temporario);
        throw;
    }
}

bool TCriacaoBanco::CriarSeNaoExistir(const QString& Arquivo, const QList<TScript>& Scripts)
{
    // Returns false without touching anything when the file is there; Criar checks existence again
    // on its own.
    if (QFileInfo::exists(Arquivo))
        return false;
    Criar(Arquivo, Scripts);
    return true;
}

QList<TCriacaoBanco::TScript> TCriacaoBanco::ScriptsDaPasta(const QString& Pasta)
{
    QList<TScript> Lista;
    const QDir Dir(Pasta);
    // Only regular files are listed, sorted by name, so "001_base.sql" runs before
    // "002_dados.sql".
    const QStringList Nomes = Dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString& Nome : Nomes) {
        QFile F(Dir.filePath(Nome));
        if (!F.open(QIODevice::ReadOnly))
            throw EBancoDados(
                QStringLiteral("Não foi possível ler o script \"%1\".").arg(F.fileName()));
        // The bare file name, not the full path, becomes the script name shown in error messages;
        // the content is read as UTF-8.
        Lista.append({Nome, QString::fromUtf8(F.readAll())});
    }
    return Lista;
}
