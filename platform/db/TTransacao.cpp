/*
 * Wraps a Firebird client transaction whose handle is created lazily by Iniciar or Handle. It is
 * registered with the connection for its whole lifetime. Commit and Rollback clear the handle, so
 * the next Iniciar or Handle starts a new transaction. Client errors are turned into EBancoDados
 * through TFirebird::Erro.
 */
#include "platform/db/TTransacao.h"

#include "platform/db/TConexao.h"
#include "platform/db/TFirebird.h"

using namespace Firebird;

TTransacao::TTransacao(TConexao& Conexao, bool IniciarAgora) : FConexao(Conexao)
{
    // Registration lets the connection reach every live transaction, for example to call Abandonar
    // before it closes.
    FConexao.Registrar(this);
    if (IniciarAgora)
        Iniciar();
}

TTransacao::~TTransacao()
{
    Abandonar();
    FConexao.Desregistrar(this);
}

void TTransacao::Iniciar()
{
    // Calling it again while active does nothing.
    if (FHandle)
        return;
    if (!FConexao.Conectado())
        throw EBancoDados(QStringLiteral("Conexão com o banco de dados não está ativa."));
    // -2 means the connection's lock timeout is used, read at each start.
    const int Espera = FTempoEspera == -2 ? FConexao.TempoEsperaBloqueio() : FTempoEspera;
    TStatusFb St;
    IXpbBuilder* Tpb = nullptr;
    try {
        Tpb = TFirebird::Util()->getXpbBuilder(&St, IXpbBuilder::TPB, nullptr, 0);
        Tpb->insertTag(&St, isc_tpb_write);
        Tpb->insertTag(&St, isc_tpb_read_committed);
        Tpb->insertTag(&St, isc_tpb_rec_version);
        // 0 adds nowait. -1 adds wait with no lock_timeout, so it waits indefinitely. For example,
        // 5 adds wait with lock_timeout 5.
        if (Espera == 0) {
            Tpb->insertTag(&St, isc_tpb_nowait);
        } else {
            Tpb->insertTag(&St, isc_tpb_wait);
            if (Espera > 0)
                Tpb->insertInt(&St, isc_tpb_lock_timeout, Espera);
        }
        FHandle =
            FConexao.Anexo()->startTransaction(&St, Tpb->getBufferLength(&St), Tpb->getBuffer(&St));
        // The builder is disposed on both paths, since the client only reads its buffer during
        // startTransaction.
        Tpb->dispose();
    } catch (const FbException& E) {
        if (Tpb)
            Tpb->dispose();
        throw TFirebird::Erro(E, QStringLiteral("Não foi possível iniciar a transação"));
    }
}

void TTransacao::Commit()
{
    if (!FHandle)
        return;
    TStatusFb St;
    try {
        FHandle->commit(&St);
        // The handle is cleared only after a successful commit; after a failure it stays set.
        FHandle = nullptr;
    } catch (const FbException& E) {
        throw TFirebird::Erro(E, QStringLiteral("Não foi possível confirmar a transação"));
    }
}

void TTransacao::CommitRetaining()
{
    if (!FHandle)
        return;
    TStatusFb St;
    try {
        // The handle stays valid, so the transaction remains active.
        FHandle->commitRetaining(&St);
    } catch (const FbException& E) {
        throw TFirebird::Erro(E, QStringLiteral("Não foi possível confirmar a transação"));
    }
}

void TTransacao::Rollback()
{
    if (!FHandle)
        return;
    ITransaction* T = FHandle;
    // The handle is cleared before the call, so the transaction is inactive even if the rollback
    // fails. On failure the client object is released before the error is rethrown.
    FHandle = nullptr;
    TStatusFb St;
    try {
        T->rollback(&St);
    } catch (const FbException& E) {
        T->release();
        throw TFirebird::Erro(E, QStringLiteral("Não foi possível desfazer a transação"));
    }
}

ITransaction* TTransacao::Handle()
{
    // Any caller that needs the handle starts the transaction implicitly.
    Iniciar();
    return FHandle;
}

void TTransacao::Abandonar()
{
    // Rollback errors are swallowed so that the destructor and connection shutdown never throw.
    try {
        Rollback();
    } catch (const EBancoDados&) {
    }
}
