// Tempo das atualizações numeradas da primeira partida sobre uma loja com N produtos (cada um
// com o seu código de barras, a maior parte com saldo), do nível inicial ao do programa, no
// banco embutido com a gravação forçada ligada, como a instalação cria o banco da loja.
#include "core/TFrmAtualizaBanco.h"
#include "platform/db/TConexao.h"
#include "platform/db/TCriacaoBanco.h"
#include "tests/support/TBancoTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

namespace {

/// O banco no nível inicial com N produtos, feito uma vez por tamanho e guardado.
QString Modelo(int Produtos)
{
    static QTemporaryDir Pasta;
    static std::map<int, QString> Feitos;
    if (auto Achado = Feitos.find(Produtos); Achado != Feitos.end())
        return Achado->second;
    const QString Arquivo = Pasta.filePath(QStringLiteral("loja-%1.fdb").arg(Produtos));
    {
        TBancoTeste Banco(true);
        Banco.Executar(QStringLiteral(
                           "INSERT INTO CONFIG_EMPRESAS (EMPRESA) VALUES (1);"
                           "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO "
                           "BEGIN INSERT INTO CAD_PRODUTOS (CODIGO, DESCRICAO, ESTOQUESALDO, "
                           "PRC_CUSTO) VALUES (:I, 'PRODUTO ' || :I, MOD(:I, 7), 1.5); INSERT "
                           "INTO CAD_PRODUTOS_CODBARRAS (ID_PRODUTO, COD_BARRAS) VALUES (:I, "
                           "'789' || :I); I = I + 1; END END")
                           .arg(Produtos));
        Banco.Conexao().Desconectar();
        QFile::copy(Banco.Arquivo(), Arquivo);
    }
    TCriacaoBanco::DefinirGravacaoForcada(Arquivo, true);
    Feitos[Produtos] = Arquivo;
    return Arquivo;
}

void Atualizar(benchmark::State& Estado)
{
    const int Produtos = int(Estado.range(0));
    const QString Original = Modelo(Produtos);
    QTemporaryDir Pasta;
    const QString Arquivo = Pasta.filePath(QStringLiteral("Orvi.fdb"));
    for (auto _ : Estado) {
        Estado.PauseTiming();
        QFile::remove(Arquivo);
        QFile::copy(Original, Arquivo);
        TConexao Conexao;
        Conexao.Params().Definir(QStringLiteral("Database"), Arquivo);
        Conexao.Conectar();
        Estado.ResumeTiming();
        TFrmAtualizaBanco Atualizacao(Conexao);
        benchmark::DoNotOptimize(Atualizacao.Aplicadas());
    }
    Estado.SetItemsProcessed(Estado.iterations() * Produtos);
    Estado.SetComplexityN(Produtos);
}

} // namespace

BENCHMARK(Atualizar)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Arg(300000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
