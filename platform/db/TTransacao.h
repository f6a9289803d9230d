// Transação explícita sobre uma conexão.
#pragma once

#include <QString>

namespace Firebird {
class ITransaction;
}
class TConexao;

/// Transação read committed com espera por registro bloqueado (tempo da conexão, ou o definido
/// aqui). RAII: inicia na construção (salvo pedido em contrário) e desfaz no destrutor se não
/// tiver sido confirmada. Um comando executado nela com a transação parada a reinicia.
class TTransacao
{
public:
    explicit TTransacao(TConexao& Conexao, bool IniciarAgora = true);
    ~TTransacao();
    TTransacao(const TTransacao&) = delete;
    TTransacao& operator=(const TTransacao&) = delete;

    void Iniciar();
    void Commit();
    /// Confirma mantendo a transação aberta (os cursores e o contexto continuam).
    void CommitRetaining();
    void Rollback();
    bool Ativa() const { return FHandle != nullptr; }

    /// -1 sem limite, 0 sem espera, N segundos; vale a partir do próximo início.
    void DefinirTempoEsperaBloqueio(int Segundos) { FTempoEspera = Segundos; }

    TConexao& Conexao() const { return FConexao; }

    /// Interno: o objeto do cliente, iniciando a transação quando preciso.
    Firebird::ITransaction* Handle();
    /// Interno: a conexão vai ser fechada; desfaz o que estiver pendente.
    void Abandonar();

private:
    TConexao& FConexao;
    Firebird::ITransaction* FHandle = nullptr;
    int FTempoEspera = -2; // -2: o da conexão
};
