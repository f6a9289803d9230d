// Tempo de assinar, conferir e validar uma NFC-e com 1, 10 e 100 itens.
#include "fiscal/foundation/TDFeSSL.h"

#include "tests/support/NotaExemplo.h"
#include "tests/support/TCertificadosTeste.h"

#include <benchmark/benchmark.h>

namespace {

// This is the Qt resource path of the NF-e schema that Validar receives on every call.
const QString SchemaNFe = QStringLiteral(":/xsd/PL_010b_V1.30/nfe_v4.00.xsd");

/// TDFeSSL com o certificado A1 de teste já carregado.
TDFeSSL& Assinador()
{
    // These function-local statics give one TDFeSSL shared by all benchmarks in the process. The
    // setup runs only on the first call. Pronto is set only after CarregarCertificado returns, so
    // if loading throws, the next call tries again.
    static TDFeSSL SSL;
    static bool Pronto = false;
    if (!Pronto) {
        SSL.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        SSL.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
        SSL.SetDadosPFX(TCertificadosTeste::Instancia().Empresa().PFX("1234"));
        SSL.SetSenha("1234");
        SSL.CarregarCertificado();
        Pronto = true;
    }
    return SSL;
}

void Assinar(benchmark::State& Estado)
{
    TDFeSSL& SSL = Assinador();
    // Estado.range(0) is the Arg value (1, 10 or 100 items). The note is built once, before the
    // loop, so only Assinar is timed.
    const QByteArray Nota = NotaExemplo(int(Estado.range(0)));
    for (auto _ : Estado)
        benchmark::DoNotOptimize(
            SSL.Assinar(Nota, QStringLiteral("NFe"), QStringLiteral("infNFe")));
    // The label reports the size of the unsigned XML fed to Assinar.
    Estado.SetLabel(std::to_string(Nota.size()) + " bytes");
}

void Conferir(benchmark::State& Estado)
{
    TDFeSSL& SSL = Assinador();
    // The note is signed once, outside the loop, so only VerificarAssinatura is measured.
    const QByteArray Assinada = SSL.Assinar(NotaExemplo(int(Estado.range(0))),
                                            QStringLiteral("NFe"), QStringLiteral("infNFe"));
    QString Erro;
    // A failed check marks the run as an error with the message left in Erro.
    for (auto _ : Estado)
        if (!SSL.VerificarAssinatura(Assinada, Erro, QStringLiteral("infNFe")))
            Estado.SkipWithError(Erro.toStdString().c_str());
}

void Validar(benchmark::State& Estado)
{
    TDFeSSL& SSL = Assinador();
    const QByteArray Assinada = SSL.Assinar(NotaExemplo(int(Estado.range(0))),
                                            QStringLiteral("NFe"), QStringLiteral("infNFe"));
    QString Erro;
    // The result of this call is ignored. It only moves the first-load cost out of the timed loop.
    SSL.Validar(Assinada, SchemaNFe, Erro); // o schema é lido uma vez por processo
    for (auto _ : Estado)
        if (!SSL.Validar(Assinada, SchemaNFe, Erro))
            Estado.SkipWithError(Erro.toStdString().c_str());
}

} // namespace

// Each of the three benchmarks runs with 1, 10 and 100 items and reports in milliseconds.
BENCHMARK(Assinar)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(Conferir)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(Validar)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
