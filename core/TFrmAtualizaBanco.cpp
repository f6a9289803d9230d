/*
 * Brings the database schema up to the highest version in a fixed table of numbered SQL scripts
 * stored in the program's Qt resources. Construction runs the whole process. AtualizarBanco checks
 * the connection, loads every script and reads the stored level from CONFIG_VERSAO. It then
 * applies each newer version in its own transaction through ExecutarAtualizacao, which splits the
 * script with DividirScript and runs it with ExecutarScript. For a local file with no other
 * attachments, PrepararCopia, Concluir, Restaurar and RemoverCopia keep a copy of the file taken
 * before the first update, closing the connection while they touch the file.
 */
#include "core/TFrmAtualizaBanco.h"

#include "platform/db/EBancoDados.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConexao.h"
#include "platform/db/TConsulta.h"
#include "platform/db/TCriacaoBanco.h"
#include "platform/db/TTransacao.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

// One row of the update table. A zero Versao marks a position that yields an empty
// TAtualizacaoInfo, which is skipped whenever the stored level is 0 or more.
struct TSlot
{
    int Versao;
    TTipoExecucao Tipo;
    // Saved into CONFIG_VERSAO.OBSERVACOES when the version is applied, and passed to the progress
    // callback.
    const char* Descricao;
};

// A tabela de atualizações, na ordem das posições; posição vazia = versão 0.
constexpr TSlot Tabela[17] = {
    {2, TTipoExecucao::teLinhaALinha, "Correção FK IDCOMPRA na tabela FIN_CTAPAGAR"},
    {3, TTipoExecucao::teLinhaALinha, "ALTERAÇÕES NA TABELA DE CAD_PRODUTOS"},
    {4, TTipoExecucao::teLinhaALinha, "CRIAÇÃO DA TABELA DE MOVIMENTAÇÕES"},
    {0, TTipoExecucao::teLinhaALinha, ""},
    {6, TTipoExecucao::teLinhaALinha, "CRIAÇÃO DA TABELAS DE INVENTÁRIO"},
    {7, TTipoExecucao::teLinhaALinha, "CRIAÇÃO DA TABELA DE BLOQUEIOS"},
    {8, TTipoExecucao::teLinhaALinha, "CRIAÇÃO DA TABELA DE LOTES "},
    {9, TTipoExecucao::teLinhaALinha, "Criação dos triggers de controle de estoque"},
    {10, TTipoExecucao::teLinhaALinha, "CRIAÇÃO DA VIEWS PARA CONSULTAS OTIMIZADAS"},
    {11, TTipoExecucao::teLinhaALinha, "ATUALIZAÇÃO DO SALDO INICIAL DO ESTOQUE"},
    {12, TTipoExecucao::teFDScript, "ATUALIZAÇÃO DA PROCEDURE SPNFE_PROCESSAR"},
    {13, TTipoExecucao::teFDScript, "ATUALIZAÇÃO DA PROCEDURE SPCOMPRA_ESTOQUE"},
    {14, TTipoExecucao::teLinhaALinha, "CORREÇÃO COMPRAS_ITENS IDPRODUTO NOT NULL"},
    {15, TTipoExecucao::teLinhaALinha, "ALTER TABLE CAD_PRODUTOS_CODBARRAS"},
    {16, TTipoExecucao::teLinhaALinha, "ALTER TABLE CAD_PRODUTOS_CODBARRAS2"},
    // Depois da 16, para que a ordem das posições siga a das versões.
    {17, TTipoExecucao::teLinhaALinha, "AJUSTE DA QUANTIDADE ZERO NO BALANÇO DE ESTOQUE"},
    {0, TTipoExecucao::teLinhaALinha, ""},
};

// Reads the script of a version from ':/atualizacoes/' with the number zero-padded to three
// digits, so version 9 reads '009.sql' and version 17 reads '017.sql'. A missing resource throws.
// Carriage returns are removed so that CR LF files split into the same lines as LF files.
QStringList LerScript(int Versao)
{
    QFile Arquivo(QStringLiteral(":/atualizacoes/%1.sql").arg(Versao, 3, 10, QLatin1Char('0')));
    if (!Arquivo.open(QIODevice::ReadOnly))
        throw EAtualizacaoBanco(QStringLiteral("Script da versão %1 não encontrado no programa")
                                    .arg(Versao)
                                    .toStdString());
    QString Texto = QString::fromUtf8(Arquivo.readAll());
    Texto.remove(QLatin1Char('\r'));
    return Texto.split(QLatin1Char('\n'));
}

// Tells whether a line opens a multi-line block whose inner semicolons must not end the command:
// triggers, exceptions and EXECUTE BLOCK in line-by-line scripts, and procedures in the other
// type. The test is a case-insensitive substring search, so 'CREATE OR ALTER PROCEDURE' needs its
// own check because it does not contain 'CREATE PROCEDURE'.
bool ComecaBloco(const QString& Linha, TTipoExecucao Tipo)
{
    const QString L = Linha.toUpper();
    if (Tipo == TTipoExecucao::teLinhaALinha)
        return L.contains(QLatin1String("CREATE TRIGGER")) ||
               L.contains(QLatin1String("CREATE EXCEPTION")) ||
               L.contains(QLatin1String("EXECUTE BLOCK"));
    return L.contains(QLatin1String("CREATE PROCEDURE")) ||
           L.contains(QLatin1String("CREATE OR ALTER PROCEDURE"));
}

} // namespace

TAtualizacaoInfo TAtualizacaoInfo::Create(int AVersao, const QStringList& AMemo,
                                          const QString& ADescricao, TTipoExecucao ATipo,
                                          std::function<void()> AAcao)
{
    return {AVersao, AMemo, ADescricao, ATipo, std::move(AAcao)};
}

// Highest version in the table and never below 1; with the table as it stands this is 17.
int TFrmAtualizaBanco::VersaoPrograma()
{
    int Maior = 1;
    for (const TSlot& S : Tabela)
        Maior = std::max(Maior, S.Versao);
    return Maior;
}

// The update runs inside the constructor, so the connection must already be open (ChecarConexao
// throws otherwise), and a failure comes out of the construction itself.
TFrmAtualizaBanco::TFrmAtualizaBanco(TConexao& Conexao, TInformar Informar, TProgresso Progresso)
    : FConexao(Conexao), FInformar(std::move(Informar)), FProgresso(std::move(Progresso))
{
    AtualizarBanco();
}

// Blank lines and lines starting with '--' are dropped, and a plain command ends at a line ending
// in ';'. Inside a block only a line that is exactly 'END;' closes it, so inner statements stay
// together. Example for the line-by-line type: 'CREATE TABLE X (' and 'A INT);' give one plain
// command, then 'CREATE TRIGGER T FOR X', 'AS BEGIN', 'Y = 1;' and 'END;' give one four-line
// block. Lines still lacking a closing ';' at the end of the script are not returned.
QVector<TFrmAtualizaBanco::TComando> TFrmAtualizaBanco::DividirScript(const QStringList& Linhas,
                                                                      TTipoExecucao Tipo)
{
    QVector<TComando> Comandos;
    QStringList Atual;
    bool EmBloco = false;
    for (const QString& Bruta : Linhas) {
        const QString Linha = Bruta.trimmed();
        if (Linha.isEmpty() || Linha.startsWith(QLatin1String("--")))
            continue;
        // Opening a block discards any unfinished plain command collected so far.
        if (ComecaBloco(Linha, Tipo)) {
            Atual.clear();
            EmBloco = true;
        }
        Atual << Linha;
        if (!Linha.endsWith(QLatin1Char(';')))
            continue;
        const QString Maiuscula = Linha.toUpper();
        if (EmBloco) {
            const bool FimCommit =
                Tipo == TTipoExecucao::teLinhaALinha && Maiuscula == QLatin1String("COMMIT;");
            if (Maiuscula != QLatin1String("END;") && !FimCommit)
                continue;
            // Um bloco encerrado por "COMMIT;" é descartado sem ser enviado.
            if (!FimCommit)
                Comandos.append({Atual.join(QLatin1Char('\n')).trimmed(), true});
            Atual.clear();
            EmBloco = false;
            continue;
        }
        const QString Texto = Atual.join(QLatin1Char('\n')).trimmed();
        Atual.clear();
        // A lone 'COMMIT;' is dropped because the caller commits the whole version in one
        // transaction.
        if (Texto.toUpper() == QLatin1String("COMMIT;") || Texto.isEmpty())
            continue;
        Comandos.append({Texto, false});
    }
    return Comandos;
}

// Scripts are all loaded before anything changes, so a missing resource stops the run with the
// database untouched. A leftover copy is restored before the level is read, so the level matches
// the restored file.
void TFrmAtualizaBanco::AtualizarBanco()
{
    try {
        ChecarConexao();
        RegistrarAtualizacoes();
        const QString Arquivo = ArquivoEmbutido();
        const QString Copia = Arquivo.isEmpty() ? QString() : ArquivoCopia(Arquivo);
        // Sobra de uma partida interrompida durante as atualizações (ou antes de a cópia sair):
        // nada além delas mexeu no banco desde a cópia, que volta a ser o banco.
        if (!Copia.isEmpty() && QFileInfo::exists(Copia))
            Restaurar(Arquivo, Copia);
        // Pending versions must rise strictly along the table, and one not above the last version
        // taken is skipped. Example: stored level 11 gives 12, 13, 14, 15, 16 and 17, which is six
        // steps.
        int Nivel = VersaoAtualBanco();
        QVector<const TAtualizacaoInfo*> Pendentes;
        for (const TAtualizacaoInfo& Info : std::as_const(FAtualizacoes))
            if (Info.Versao > Nivel) {
                Pendentes.append(&Info);
                Nivel = Info.Versao;
            }
        // With nothing to apply, a copy that exists was just restored above and is now removed.
        if (Pendentes.isEmpty()) {
            if (!Copia.isEmpty() && QFileInfo::exists(Copia))
                RemoverCopia(Copia);
            return;
        }
        bool Forcada = false;
        if (!Copia.isEmpty())
            Forcada = PrepararCopia(Arquivo, Copia);
        try {
            for (qsizetype Passo = 0; Passo < Pendentes.size(); ++Passo) {
                if (FProgresso)
                    FProgresso(int(Passo), int(Pendentes.size()), *Pendentes[Passo]);
                ExecutarAtualizacao(*Pendentes[Passo]);
            }
        } catch (...) {
            // Uma atualização que não pôde seguir deixa o banco como estava antes da primeira.
            if (!Copia.isEmpty()) {
                // The restore runs before the removal, so if restoring throws the copy is still on
                // disk for the next start.
                Restaurar(Arquivo, Copia);
                RemoverCopia(Copia);
            }
            throw;
        }
        if (!Copia.isEmpty())
            Concluir(Arquivo, Copia, Forcada);
        if (FProgresso)
            FProgresso(int(Pendentes.size()), int(Pendentes.size()), TAtualizacaoInfo());
    } catch (const std::exception& E) {
        // Every std::exception leaving the steps above is reported here and rethrown as
        // EAtualizacaoBanco. A failing version has already sent its own notice from
        // ExecutarAtualizacao, so the operator gets two.
        if (FInformar)
            FInformar(QStringLiteral("ERRO: ") + QString::fromUtf8(E.what()),
                      QStringLiteral("ERRO"));
        throw EAtualizacaoBanco(E.what());
    }
}

QString TFrmAtualizaBanco::ArquivoCopia(const QString& Arquivo)
{
    return Arquivo + QStringLiteral(".antes-da-atualizacao");
}

// An empty result means no copy is kept, and the updates run directly on the database.
QString TFrmAtualizaBanco::ArquivoEmbutido()
{
    // Com servidor o arquivo está na máquina dele; com outra conexão aberta ao arquivo ele não
    // pode ser trocado debaixo dela.
    if (!FConexao.Params().Valor(QStringLiteral("Server")).trimmed().isEmpty())
        return {};
    // MON$SYSTEM_FLAG = 0 leaves out the engine's own attachments and CURRENT_CONNECTION leaves
    // out this one, so the count is of other user connections.
    TConsulta Outras(FConexao, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE "
                                              "MON$SYSTEM_FLAG = 0 AND MON$ATTACHMENT_ID <> "
                                              "CURRENT_CONNECTION"));
    Outras.Abrir();
    if (Outras.Campo(0).AsInteger() > 0)
        return {};
    // A Database value that is not an existing file also disables the copy.
    const QFileInfo Info(FConexao.Params().Valor(QStringLiteral("Database")));
    return Info.isFile() ? Info.absoluteFilePath() : QString();
}

bool TFrmAtualizaBanco::PrepararCopia(const QString& Arquivo, const QString& Copia)
{
    // A cópia é tirada com o banco fechado e gravada em disco antes da primeira atualização:
    // dali em diante o arquivo do banco nunca é o único estado conhecido, e as atualizações
    // podem rodar sem esperar o disco a cada página (a gravação forçada volta no fim).
    TConsulta Estado(FConexao, QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE"));
    Estado.Abrir();
    const bool Forcada = Estado.Campo(0).AsInteger() != 0;
    Estado.Fechar();
    // The file is copied and its write mode changed only while this connection is detached from
    // it.
    FConexao.Desconectar();
    try {
        TCriacaoBanco::CopiarSobre(Arquivo, Copia);
        if (Forcada)
            TCriacaoBanco::DefinirGravacaoForcada(Arquivo, false);
    } catch (...) {
        // On failure the connection is reopened before rethrowing, so it is left open as it was
        // found.
        FConexao.Conectar();
        throw;
    }
    FConexao.Conectar();
    return Forcada;
}

void TFrmAtualizaBanco::Concluir(const QString& Arquivo, const QString& Copia, bool Forcada)
{
    // Tudo em disco, com a gravação forçada de antes, e só então a cópia sai.
    FConexao.Desconectar();
    try {
        if (Forcada)
            TCriacaoBanco::DefinirGravacaoForcada(Arquivo, true);
        TCriacaoBanco::Sincronizar(Arquivo);
        RemoverCopia(Copia);
    } catch (...) {
        FConexao.Conectar();
        throw;
    }
    FConexao.Conectar();
}

// A failed remove counts as an error only if the file is still there afterwards, so a copy that is
// already gone is accepted.
void TFrmAtualizaBanco::RemoverCopia(const QString& Copia)
{
    // A remoção precisa chegar ao disco antes de o banco voltar a ser usado: uma cópia velha
    // que reaparecesse seria restaurada por cima do trabalho feito depois.
    if (!QFile::remove(Copia) && QFileInfo::exists(Copia))
        throw EAtualizacaoBanco(
            QStringLiteral("Não foi possível remover \"%1\"").arg(Copia).toStdString());
    // Syncs the directory that held the copy, where the removal is recorded.
    TCriacaoBanco::Sincronizar(QFileInfo(Copia).absolutePath());
}

void TFrmAtualizaBanco::Restaurar(const QString& Arquivo, const QString& Copia)
{
    FConexao.Desconectar();
    TCriacaoBanco::CopiarSobre(Copia, Arquivo);
    FConexao.Conectar();
}

void TFrmAtualizaBanco::ChecarConexao()
{
    if (!FConexao.Conectado())
        throw EAtualizacaoBanco("Conexão com banco de dados não está ativa");
}

// Rebuilds FAtualizacoes in table order with one entry per position, empty positions included.
void TFrmAtualizaBanco::RegistrarAtualizacoes()
{
    FAtualizacoes.clear();
    for (const TSlot& S : Tabela) {
        if (S.Versao == 0) {
            FAtualizacoes.append(TAtualizacaoInfo());
            continue;
        }
        FAtualizacoes.append(TAtualizacaoInfo::Create(S.Versao, LerScript(S.Versao),
                                                      QString::fromUtf8(S.Descricao), S.Tipo));
    }
}

// Reads the active CONFIG_VERSAO row. With none, an initial row at level '001' is written and read
// back, so a fresh database starts at 1 and version 2 is the first pending. CODIGO is kept for the
// UPDATE in ExecutarAtualizacao. Text that does not parse after trimming counts as level 0, which
// makes every version pending; '011' reads as 11.
int TFrmAtualizaBanco::VersaoAtualBanco()
{
    TConsulta QryParametro(FConexao,
                           QStringLiteral("SELECT CODIGO, VERSAO_BANCO, VERSAO_SISTEMA, "
                                          "DATA_VERSAO_SISTEMA, DATA_VERSAO_BANCO, OBSERVACOES, "
                                          "ATIVO FROM CONFIG_VERSAO WHERE ATIVO = 'SIM'"));
    QryParametro.Abrir();
    if (QryParametro.Vazia()) {
        QryParametro.Inserir();
        QryParametro.Campo("VERSAO_BANCO").Definir("001");
        QryParametro.Campo("VERSAO_SISTEMA").Definir("5.0.0");
        QryParametro.Campo("DATA_VERSAO_SISTEMA").Definir(QDateTime(QDate::currentDate(), QTime()));
        QryParametro.Campo("DATA_VERSAO_BANCO").Definir(QDateTime(QDate::currentDate(), QTime()));
        QryParametro.Campo("ATIVO").Definir("SIM");
        QryParametro.Campo("OBSERVACOES").Definir("Configuração inicial do sistema");
        QryParametro.Gravar();
        QryParametro.Reabrir();
    }
    if (QryParametro.Vazia())
        return 0;
    FCodigoVersao = QryParametro.Campo("CODIGO").AsInteger();
    bool Ok = false;
    const int Versao = QryParametro.Campo("VERSAO_BANCO").AsString().trimmed().toInt(&Ok);
    return Ok ? Versao : 0;
}

// AcaoEspecial runs only after the commit, outside the transaction, and the version enters
// FAplicadas only after both.
void TFrmAtualizaBanco::ExecutarAtualizacao(const TAtualizacaoInfo& Info)
{
    try {
        TTransacao Transacao(FConexao);
        ExecutarScript(Transacao, Info);
        TConsulta Registro(Transacao,
                           QStringLiteral("UPDATE CONFIG_VERSAO SET VERSAO_BANCO = :VERSAO, "
                                          "DATA_VERSAO_BANCO = :DATA, OBSERVACOES = :OBS "
                                          "WHERE CODIGO = :CODIGO"));
        // Written with three digits, the same form VersaoAtualBanco reads back: version 9 is
        // stored as '009'.
        Registro.Param("VERSAO", QStringLiteral("%1").arg(Info.Versao, 3, 10, QLatin1Char('0')));
        Registro.Param("DATA", QDateTime::currentDateTime());
        Registro.Param("OBS", Info.Descricao);
        Registro.Param("CODIGO", FCodigoVersao);
        Registro.Executar();
        Transacao.Commit();
        if (Info.AcaoEspecial)
            Info.AcaoEspecial();
        FAplicadas.append(Info.Versao);
    } catch (const std::exception& E) {
        // Any std::exception, whether from the script, the UPDATE, the commit or AcaoEspecial,
        // becomes one message naming the version.
        const QString Mensagem = QStringLiteral("Erro na atualização para versão %1: %2")
                                     .arg(Info.Versao)
                                     .arg(QString::fromUtf8(E.what()));
        if (FInformar)
            FInformar(Mensagem, QStringLiteral("Erro na atualização"));
        throw EAtualizacaoBanco(Mensagem.toStdString());
    }
}

// Only EBancoDados errors can be tolerated, and a tolerated error skips that command and
// continues. In line-by-line scripts these are a block containing DROP TRIGGER, or a plain command
// containing CREATE EXCEPTION or failing with 'already exists'. In procedure scripts only a plain
// DROP PROCEDURE failing with 'does not exist' is tolerated. Command text is uppercased before
// matching, but the error text is matched with its own case.
void TFrmAtualizaBanco::ExecutarScript(TTransacao& Transacao, const TAtualizacaoInfo& Info)
{
    for (const TComando& Comando : DividirScript(Info.Memo, Info.TipoExecucao)) {
        try {
            TConsulta Qry(Transacao, Comando.Texto);
            Qry.Executar();
        } catch (const EBancoDados& E) {
            const QString Texto = Comando.Texto.toUpper();
            const QString Erro = QString::fromUtf8(E.what());
            bool Tolerada = false;
            if (Info.TipoExecucao == TTipoExecucao::teLinhaALinha)
                Tolerada = Comando.Bloco ? Texto.contains(QLatin1String("DROP TRIGGER"))
                                         : (Texto.contains(QLatin1String("CREATE EXCEPTION")) ||
                                            Erro.contains(QLatin1String("already exists")));
            else
                Tolerada = !Comando.Bloco && Texto.contains(QLatin1String("DROP PROCEDURE")) &&
                           Erro.contains(QLatin1String("does not exist"));
            if (!Tolerada)
                throw;
        }
    }
}
