/*
 * Manages one Firebird attachment along with its default transaction and the registries of queries
 * and transactions built on it. Conectar builds a database parameter block from Params, with
 * SYSDBA as the fallback user and UTF8 as the character set, and attaches. Desconectar releases
 * commands, clears the prepared-command cache, abandons registered transactions and detaches.
 * FimComandoAutomatico and FalhaComandoAutomatico carry the auto-commit rule: after each command
 * they commit or roll back the default transaction unless IniciarTransacao set FExplicita.
 */
#include "platform/db/TConexao.h"

#include "platform/db/TConsulta.h"
#include "platform/db/TFirebird.h"
#include "platform/db/TTransacao.h"

using namespace Firebird;

namespace {

/// Dono de um construtor de blocos de parâmetros (dispose() no destrutor).
struct TXpb
{
    IXpbBuilder* B = nullptr;
    // Disposes the builder on any exit from Conectar, including a failed attach.
    ~TXpb()
    {
        if (B)
            B->dispose();
    }
};

} // namespace

TConexao::TConexao() = default;

TConexao::~TConexao()
{
    // A destructor must not throw, so a failing disconnect is ignored here.
    try {
        Desconectar();
    } catch (...) {
    }
    FTransacaoPadrao.reset();
    // Consultas e transações não sobrevivem à conexão; as que restarem ficam sem ela.
    for (TConsulta* C : std::set<TConsulta*>(FConsultas))
        C->ConexaoDestruida();
}

QString TConexao::CadeiaConexao() const
{
    const QString Servidor = FParams.Valor(QStringLiteral("Server")).trimmed();
    const QString Banco = FParams.Valor(QStringLiteral("Database")).trimmed();
    if (Servidor.isEmpty())
        return Banco;
    // A missing or non-numeric port reads as 0 and is omitted; server "srv", port "3050" and
    // database "/d/x.fdb" give "srv/3050:/d/x.fdb".
    const int Porta = FParams.Valor(QStringLiteral("Port")).trimmed().toInt();
    QString Cadeia = Servidor;
    if (Porta > 0)
        Cadeia += QLatin1Char('/') + QString::number(Porta);
    return Cadeia + QLatin1Char(':') + Banco;
}

void TConexao::Conectar()
{
    // Connecting while already attached changes nothing.
    if (FAnexo)
        return;
    const QString Cadeia = CadeiaConexao();
    if (FParams.Valor(QStringLiteral("Database")).trimmed().isEmpty())
        throw EBancoDados(QStringLiteral("Não foi possível conectar: o banco de dados não foi "
                                         "informado."));
    QString Usuario = FParams.Valor(QStringLiteral("User_Name")).trimmed();
    if (Usuario.isEmpty())
        Usuario = QStringLiteral("SYSDBA");
    const QString Senha = FParams.Valor(QStringLiteral("Password"));

    TStatusFb St;
    TXpb Dpb;
    try {
        Dpb.B = TFirebird::Util()->getXpbBuilder(&St, IXpbBuilder::DPB, nullptr, 0);
        // Declares the file name and other strings of the block as UTF-8, matching the toUtf8
        // conversions below.
        Dpb.B->insertTag(&St, isc_dpb_utf8_filename);
        Dpb.B->insertString(&St, isc_dpb_user_name, Usuario.toUtf8().constData());
        if (!Senha.isEmpty())
            Dpb.B->insertString(&St, isc_dpb_password, Senha.toUtf8().constData());
        // The connection character set is fixed to UTF8, which the query layer relies on when it
        // decodes text columns with fromUtf8.
        Dpb.B->insertString(&St, isc_dpb_lc_ctype, "UTF8");
        const QByteArray C = Cadeia.toUtf8();
        FAnexo = TFirebird::Provedor()->attachDatabase(
            &St, C.constData(), Dpb.B->getBufferLength(&St), Dpb.B->getBuffer(&St));
    } catch (const FbException& E) {
        throw TFirebird::Erro(
            E, QStringLiteral("Não foi possível conectar ao banco de dados \"%1\"").arg(Cadeia));
    }
}

void TConexao::Desconectar()
{
    if (!FAnexo)
        return;
    // Iterates over a copy so a callee that registers or deregisters can't invalidate the loop;
    // each query drops its prepared command, which belongs to this attachment.
    for (TConsulta* C : std::set<TConsulta*>(FConsultas))
        C->LiberarComando();
    // Cached commands are tied to this attachment and must go before it is detached.
    LimparCacheComandos();
    for (TTransacao* T : std::set<TTransacao*>(FTransacoes))
        T->Abandonar();
    FExplicita = false;
    // The pointer is cleared before detaching so Conectado() is already false even if detach
    // throws.
    IAttachment* A = FAnexo;
    FAnexo = nullptr;
    TStatusFb St;
    try {
        // If detach fails, only the local object is released, and the connection ends up
        // disconnected either way.
        A->detach(&St);
    } catch (const FbException&) {
        // Conexão já perdida: só libera o objeto local.
        A->release();
    }
}

void TConexao::DefinirLogSql(bool Ligado)
{
    TFirebird::DefinirLogSql(Ligado);
}

TTransacao& TConexao::TransacaoPadrao()
{
    // Created on first use and owned by the connection.
    if (!FTransacaoPadrao)
        FTransacaoPadrao = std::make_unique<TTransacao>(*this, false);
    return *FTransacaoPadrao;
}

void TConexao::IniciarTransacao()
{
    TransacaoPadrao().Iniciar();
    // The flag is set only after Iniciar succeeds, so a failed start leaves auto-commit on.
    FExplicita = true;
}

void TConexao::Commit()
{
    if (FTransacaoPadrao)
        FTransacaoPadrao->Commit();
    // Explicit mode ends even when no default transaction exists.
    FExplicita = false;
}

void TConexao::CommitRetaining()
{
    if (FTransacaoPadrao && FTransacaoPadrao->Ativa())
        FTransacaoPadrao->CommitRetaining();
}

void TConexao::Rollback()
{
    // The flag is cleared before the rollback, so auto-commit is back on even if the rollback
    // throws.
    FExplicita = false;
    if (FTransacaoPadrao)
        FTransacaoPadrao->Rollback();
}

void TConexao::FimComandoAutomatico()
{
    // Commits only in auto-commit mode and only when a command actually started the default
    // transaction.
    if (!FExplicita && FTransacaoPadrao && FTransacaoPadrao->Ativa())
        FTransacaoPadrao->Commit();
}

void TConexao::FalhaComandoAutomatico()
{
    if (FExplicita || !FTransacaoPadrao || !FTransacaoPadrao->Ativa())
        return;
    // A failed rollback is swallowed so the caller sees the error of the command that failed, not
    // this one.
    try {
        FTransacaoPadrao->Rollback();
    } catch (const EBancoDados&) {
    }
}
