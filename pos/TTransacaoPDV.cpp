/*
 * Begins a transaction only when the connection has none. Commit confirms only a transaction this
 * object began. If that transaction is never confirmed, the destructor rolls it back and swallows
 * any rollback error.
 */
#include "pos/TTransacaoPDV.h"

#include "platform/db/TConexao.h"

TTransacaoPDV::TTransacaoPDV(TConexao& Conexao)
    : FConexao(Conexao), FPropria(!Conexao.EmTransacao())
{
    if (FPropria)
        FConexao.IniciarTransacao();
}

TTransacaoPDV::~TTransacaoPDV()
{
    if (!FPropria || FConcluida || !FConexao.EmTransacao())
        return;
    try {
        FConexao.Rollback();
    } catch (...) {
        // A falha original já está a caminho do chamador.
    }
}

void TTransacaoPDV::Commit()
{
    if (FPropria)
        FConexao.Commit();
    FConcluida = true;
}
