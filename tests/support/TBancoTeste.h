// Banco Firebird embutido e novo para um teste, numa pasta temporária.
#pragma once

#include "platform/db/TConexao.h"
#include "tests/support/TPastaTemporaria.h"

#include <QString>

#include <memory>

/// Cria um banco novo e vazio (ou com o esquema base de ":/schema") numa pasta temporária, que
/// também é o drive do Orvi durante o teste, e dá uma conexão embutida aberta a ele. O arquivo
/// é feito uma vez por processo e copiado para cada teste.
class TBancoTeste
{
public:
    explicit TBancoTeste(bool ComEsquema = false);
    ~TBancoTeste();
    TBancoTeste(const TBancoTeste&) = delete;
    TBancoTeste& operator=(const TBancoTeste&) = delete;

    TConexao& Conexao() { return *FConexao; }
    QString Arquivo() const { return FArquivo; }
    TPastaTemporaria& Pasta() { return FPasta; }
    /// Outra conexão embutida ao mesmo arquivo, já aberta.
    std::unique_ptr<TConexao> NovaConexao() const;
    /// Roda comandos separados por ";" (ou um script com SET TERM) e confirma.
    void Executar(const QString& Script);

private:
    TPastaTemporaria FPasta;
    QString FArquivo;
    std::unique_ptr<TConexao> FConexao;
};
