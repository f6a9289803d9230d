// Tempo de montar, escrever, assinar e validar uma NFC-e de 1, 10 e 100 itens como o balcão a
// envia (GTIN, pagamento e o texto do QR Code gravado junto da assinatura), e de ler de volta
// uma nota de 10 e de 100 itens.
#include "fiscal/foundation/TDFeSSL.h"
#include "fiscal/nfe/escrita/TNFeXmlWriter.h"
#include "fiscal/nfe/leitura/TNFeXmlReader.h"
#include "fiscal/nfe/modelo/TNFe.h"

#include "tests/fiscal/nfe/NotaTeste.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

/// O schema é compilado uma vez por processo; o tempo dessa primeira validação é medido à
/// parte e mostrado como contador.
double MilissegundosSchema()
{
    static const double Ms = [] {
        NotaTeste::TNota N;
        NotaTeste::PreencherNFCe(N.Nota);
        const QByteArray Assinado = NotaTeste::Assinar(N.Gerar());
        QElapsedTimer Relogio;
        Relogio.start();
        NotaTeste::ErroSchema(Assinado);
        return Relogio.nsecsElapsed() / 1e6;
    }();
    return Ms;
}

QString QrCode(const QString& Chave)
{
    return QStringLiteral("https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/"
                          "ConsultaQRCode.aspx?p=") +
           Chave + QStringLiteral("|2|1|1|0123456789ABCDEF0123456789ABCDEF01234567");
}

/// Uma venda inteira: monta a nota, gera, assina, grava o QR Code junto da assinatura, gera de
/// novo e valida pelo schema.
void EmitirNFCe(benchmark::State& Estado)
{
    const int Itens = int(Estado.range(0));
    Estado.counters["schema_ms"] = MilissegundosSchema();
    qint64 Bytes = 0;
    for (auto _ : Estado) {
        NotaTeste::TNota N;
        NotaTeste::PreencherNFCe(N.Nota, Itens);
        const QByteArray Assinado = NotaTeste::Assinar(N.Gerar());
        NotaTeste::CopiarAssinatura(Assinado, N.Nota);
        N.Nota.infNFeSupl.qrCode = QrCode(N.Escritor.ChaveNFe());
        N.Nota.infNFeSupl.urlChave = QStringLiteral("www.nfce.fazenda.sp.gov.br/consulta");
        const QByteArray Final = N.Gerar();
        const QString Erro = NotaTeste::ErroSchema(Final);
        if (!Erro.isEmpty())
            Estado.SkipWithError(Erro.toStdString().c_str());
        Bytes = Final.size();
    }
    Estado.SetLabel(std::to_string(Bytes) + " bytes");
}

/// Só a escrita: montar o modelo e gerar o XML.
void EscreverNFCe(benchmark::State& Estado)
{
    const int Itens = int(Estado.range(0));
    for (auto _ : Estado) {
        NotaTeste::TNota N;
        NotaTeste::PreencherNFCe(N.Nota, Itens);
        benchmark::DoNotOptimize(N.Gerar());
    }
}

/// Só a leitura: o texto assinado de uma NF-e lido para uma nota nova (como a importação de
/// compras e as listas de notas carregam um arquivo).
void LerNFe(benchmark::State& Estado)
{
    const int Itens = int(Estado.range(0));
    NotaTeste::TNota Origem;
    NotaTeste::PreencherNFe(Origem.Nota, Itens);
    const QByteArray Texto = NotaTeste::Assinar(Origem.Gerar());
    for (auto _ : Estado) {
        TNFe Nota;
        TNFeXmlReader Leitor(&Nota);
        Leitor.SetArquivo(Texto);
        benchmark::DoNotOptimize(Leitor.LerXml());
    }
    Estado.SetLabel(std::to_string(Texto.size()) + " bytes");
}

} // namespace

BENCHMARK(EmitirNFCe)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(EscreverNFCe)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(LerNFe)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
