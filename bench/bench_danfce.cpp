// Tempo de imprimir o DANFCe de uma NFC-e de 10 itens: os bytes ESC/POS da impressora de cupom
// e o PDF de 80 mm do gerador de relatórios.
#include "printing/danfce_escpos/TDIDuNFeDANFeESCPOS.h"
#include "printing/danfce_report/TDIDuNFeDANFCeBand.h"

#include "devices/impressora/TDIDuPosPrinter.h"

#include "tests/printing/NotaImpressao.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace
{

TNFe& Nota10Itens()
{
    static TNFe Nota;
    static bool Pronta = false;
    if (!Pronta) {
        NotaImpressao::Preencher(Nota, 10);
        Pronta = true;
    }
    return Nota;
}

/// Do texto com tags aos bytes entregues à porta (o envio é interceptado).
void DANFCeEscPos(benchmark::State& Estado)
{
    TNFe& Nota = Nota10Itens();
    QTemporaryDir Pasta;
    TDIDuPosPrinter Impressora;
    Impressora.SetModelo(TDIDuPosPrinterModelo::ppEscPosEpson);
    Impressora.SetPorta(Pasta.filePath("cupom.prn"));
    qint64 Bytes = 0;
    Impressora.OnEnviarStringDevice = [&Bytes](const QByteArray& Dados, bool& Tratado) {
        Bytes += Dados.size();
        Tratado = true;
    };
    TDIDuNFeDANFeESCPOS DANFCe;
    DANFCe.SetPosPrinter(&Impressora);
    for (auto _ : Estado)
        DANFCe.ImprimirDANFE(&Nota);
    Estado.counters["bytes"] = double(Bytes) / double(Estado.iterations());
}
BENCHMARK(DANFCeEscPos)->Unit(benchmark::kMillisecond);

/// Montagem das bandas, paginação e PDF de 80 mm num fluxo em memória.
void DANFCePdf80mm(benchmark::State& Estado)
{
    TNFe& Nota = Nota10Itens();
    TDIDuNFeDANFCeBand DANFCe;
    DANFCe.MostraStatus = false;
    DANFCe.FormularioContinuo = true;
    qint64 Bytes = 0;
    for (auto _ : Estado) {
        QBuffer Fluxo;
        Fluxo.open(QIODevice::WriteOnly);
        DANFCe.ImprimirDANFEPDF(Fluxo, &Nota);
        Bytes += Fluxo.size();
    }
    Estado.counters["bytes"] = double(Bytes) / double(Estado.iterations());
}
BENCHMARK(DANFCePdf80mm)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int ArgcQt = 1;
    QGuiApplication Aplicacao(ArgcQt, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
