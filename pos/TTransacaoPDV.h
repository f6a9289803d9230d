// Uma transação do PDV sobre a conexão compartilhada.
#pragma once

class TConexao;

/// Todas as gravações de uma operação do PDV numa só transação da conexão compartilhada: inicia
/// a transação explícita (ou participa da que o chamador já abriu, que ele confirma), confirma em
/// Commit e desfaz no destrutor quando não confirmada.
class TTransacaoPDV
{
public:
    explicit TTransacaoPDV(TConexao& Conexao);
    ~TTransacaoPDV();
    TTransacaoPDV(const TTransacaoPDV&) = delete;
    TTransacaoPDV& operator=(const TTransacaoPDV&) = delete;
    void Commit();

private:
    TConexao& FConexao;
    bool FPropria;
    bool FConcluida = false;
};
