// O balcão pela lógica da tela de venda: um item entrando (estoque, linha, totais) no banco
// embutido, com e sem gravação forçada; e uma venda fiscal de 10 itens do F5 aos bytes do
// DANFCe, autorizada pela SEFAZ local por TLS.
#include "tests/pos/BalcaoFiscal.h"

#include <benchmark/benchmark.h>

namespace {

// After this many items, the sale is closed and a new one is opened, so no sale keeps growing.
constexpr int ItensPorVenda = 50;

void AdicionarItem(benchmark::State& Estado, bool GravacaoForcada)
{
    TAmbientePDV A;
    // This is setup before timing: product code 1 gets a stock of 100000000.
    A.Executar(QStringLiteral("UPDATE CAD_PRODUTOS SET ESTOQUESALDO = 100000000 WHERE CODIGO = 1"));
    A.GravacaoForcada(GravacaoForcada);
    A.NovaVenda();
    int Itens = 0;
    for (auto _ : Estado) {
        // Every 50 items, timing is paused while the sale is marked FATURADO, ended and replaced
        // by a new one. Those steps are not measured.
        if (Itens == ItensPorVenda) {
            Estado.PauseTiming();
            A.Executar(QStringLiteral("UPDATE VENDAS SET STATUS = 'FATURADO' WHERE CODIGO = %1")
                           .arg(A.Venda->CodigoVenda()));
            A.Venda->EncerrarVenda();
            A.NovaVenda();
            Itens = 0;
            Estado.ResumeTiming();
        }
        // When Item reports failure, the joined Mensagens become the error text and the loop
        // stops.
        if (!A.Item(QStringLiteral("7891000315507"))) {
            Estado.SkipWithError(A.Mensagens.join(QLatin1Char('\n')).toStdString().c_str());
            break;
        }
        ++Itens;
    }
}

// The two wrappers differ only in the forced-write setting passed to AdicionarItem.
void BM_AdicionarItem_SemGravacaoForcada(benchmark::State& Estado)
{
    AdicionarItem(Estado, false);
}
void BM_AdicionarItem_ComGravacaoForcada(benchmark::State& Estado)
{
    AdicionarItem(Estado, true);
}

void BM_VendaFiscal10Itens(benchmark::State& Estado)
{
    TBalcaoFiscal B;
    // This sets the stock of every product, with no WHERE clause.
    B.A.Executar(QStringLiteral("UPDATE CAD_PRODUTOS SET ESTOQUESALDO = 100000000"));
    for (auto _ : Estado) {
        // All of this is outside the measurement: a new sale, ten items of code 1001, an emptied
        // Cupom and a payment callback that pays exactly ValorVenda in cash. Only ConcluirVenda is
        // timed.
        Estado.PauseTiming();
        B.A.NovaVenda();
        for (int I = 0; I < 10; ++I)
            B.A.Item(QStringLiteral("1001"));
        B.Cupom.clear();
        B.A.Pagamento = [](TPagamentoPDV& P) {
            P.Recebido = P.Dinheiro = P.ValorVenda;
            return true;
        };
        Estado.ResumeTiming();
        // The run fails if the sale does not conclude or if no DANFCe bytes reached Cupom.
        if (!B.A.Venda->ConcluirVenda() || B.Cupom.isEmpty()) {
            Estado.SkipWithError(B.A.Mensagens.join(QLatin1Char('\n')).toStdString().c_str());
            break;
        }
    }
}

} // namespace

// MinTime(2.0) keeps each item benchmark running for at least two seconds.
BENCHMARK(BM_AdicionarItem_SemGravacaoForcada)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AdicionarItem_ComGravacaoForcada)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// A fixed 20 iterations, since each one is a whole fiscal sale.
BENCHMARK(BM_VendaFiscal10Itens)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK_MAIN();
