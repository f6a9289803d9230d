#include "core/TCoreTables.h"

#include "core/ObjetosGlobais.h"
#include "core/RotinasSQLInterno.h"
#include "platform/db/EBancoDados.h"
#include "platform/db/TConexao.h"
#include "platform/db/TConsulta.h"

#include <stdexcept>

namespace {

/// Uma consulta de verdade: nem nula nem criada sem conexão (CriarQuery(true)).
bool TemConexao(const TConsulta* Q)
{
    return Q && &Q->Conexao() != &ConexaoNenhuma();
}

} // namespace

void TCoreTables::Abrir(std::initializer_list<TConsulta*> aTabelas)
{
    for (TConsulta* Q : aTabelas)
        if (TemConexao(Q))
            Q->Reabrir();
}

void TCoreTables::Fechar(std::initializer_list<TConsulta*> aTabelas)
{
    for (TConsulta* Q : aTabelas)
        if (TemConexao(Q))
            Q->Fechar();
}

void TCoreTables::Gravar(std::initializer_list<TConsulta*> aTabelas)
{
    for (TConsulta* Q : aTabelas)
        if (TemConexao(Q) &&
            (Q->Estado() == TEstadoConsulta::Inserindo || Q->Estado() == TEstadoConsulta::Editando))
            Q->Gravar();
}

void TCoreTables::Cancelar(std::initializer_list<TConsulta*> aTabelas)
{
    for (TConsulta* Q : aTabelas)
        if (TemConexao(Q))
            Q->Cancelar();
}

bool TCoreTables::ExecSQL(const QString& mSQL)
{
    if (!FConexao)
        throw std::runtime_error("Conexão com banco de dados não está ativa");
    try {
        // A transação da conexão: iniciada e confirmada aqui, ou a que o chamador já abriu.
        RotinasSQL::TTransacaoRotina Transacao(*FConexao);
        TConsulta(*FConexao, mSQL).Executar();
        Transacao.Commit();
        return true;
    } catch (const EBancoDados&) {
        return false; // desfeito no destrutor da transação
    }
}
