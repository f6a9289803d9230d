// Impressão de relatórios de texto do balcão: na impressora de cupom do terminal ou numa fila.
#include "pos/impressao/ImpressaoTexto.h"

#include "core/ObjetosGlobais.h"
#include "core/TBaseDados.h"
#include "core/TParametros.h"
#include "devices/impressora/TDIDuPosPrinter.h"
#include "devices/portas/TDIDuDevice.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "pos/RotinasAuxiliares.h"

namespace {

/// Tempo máximo de espera pela impressora de cupom, em segundos.
constexpr int TempoImpressora = 10;

// Guard whose destructor deactivates the printer. Any exception from Desativar is swallowed, so a
// failure while deactivating cannot replace an exception already thrown by printing, and cannot
// escape a destructor during stack unwinding.
struct TDesativar
{
    TDIDuPosPrinter& Impressora;
    ~TDesativar()
    {
        try {
            Impressora.Desativar();
        } catch (...) {
        }
    }
};

// The timeout and the zero lines between receipts are set before Ativar. The guard is built only
// after Ativar returns, so a failed activation is never followed by Desativar. The buffer is
// cleared first so text from an earlier job on the same object is not printed again.
void Imprimir(TDIDuPosPrinter& Impressora, const QString& Texto)
{
    Impressora.Device().SetTimeOut(TempoImpressora);
    Impressora.SetLinhasEntreCupons(0);
    Impressora.Ativar();
    TDesativar Desativar{Impressora};
    Impressora.Buffer().Clear();
    Impressora.Buffer().Add(QStringLiteral("</zera><c>") + Texto + QStringLiteral("</c>"));
    Impressora.Buffer().Add(QStringLiteral("</corte_total></zera>"));
    Impressora.Imprimir(QString(), false, true, true, 1);
}

} // namespace

QString NomeTerminalAtual()
{
    // A null BaseDados and an empty terminal name both fall back to the computer name.
    if (BaseDados && !BaseDados->NomeTerminal.isEmpty())
        return BaseDados->NomeTerminal;
    return TBaseDados::Getcomputer();
}

TImpressoraTerminal LerImpressoraTerminal(const QString& NomeTerminal)
{
    TImpressoraTerminal Terminal;
    // These are the defaults when the terminal has no row: "TELA", with Modelo left at 0 and Porta
    // left empty.
    Terminal.NFCeDanfe = QStringLiteral("TELA");
    TConsulta Consulta(*FConexao, QStringLiteral("SELECT MODELOESCPOS, PORTAESCPOS, NFCE_DANFE "
                                                 "FROM CONFIG_TERMINAIS WHERE NOME = :NOME"));
    Consulta.Param("NOME", NomeTerminal);
    Consulta.Abrir();
    if (!Consulta.Vazia()) {
        Terminal.Modelo = ModeloImpressoraPos(Consulta.Campo("MODELOESCPOS").AsString());
        Terminal.Porta = Consulta.Campo("PORTAESCPOS").AsString().trimmed();
        // The value is trimmed and upper-cased, so callers can compare it against "TELA" without
        // worrying about case or padding.
        Terminal.NFCeDanfe = Consulta.Campo("NFCE_DANFE").AsString().trimmed().toUpper();
    }
    return Terminal;
}

void ImprimirTextoPos(const QString& Texto, const QString& Porta, int Modelo)
{
    TDIDuPosPrinter Impressora;
    Impressora.SetModelo(TDIDuPosPrinterModelo(Modelo));
    Impressora.SetPorta(Porta);
    Impressora.Device().SetNomeDocumento(QStringLiteral("Orvi"));
    Impressora.SetVerificarImpressora(true);
    Imprimir(Impressora, Texto);
}

void ImprimirTextoFila(const QString& Texto, const QString& Fila, const QString& Titulo)
{
    TDIDuPosPrinter Impressora;
    Impressora.SetModelo(TDIDuPosPrinterModelo::ppTexto);
    // A blank queue name becomes "RAW:*". Otherwise the trimmed name is used, so " caixa " becomes
    // "RAW:caixa".
    Impressora.SetPorta(QStringLiteral("RAW:") +
                        (Fila.trimmed().isEmpty() ? QStringLiteral("*") : Fila.trimmed()));
    Impressora.Device().SetNomeDocumento(Titulo.isEmpty() ? QStringLiteral("Orvi") : Titulo);
    Imprimir(Impressora, Texto);
}

QStringList LinhasComprovante(const QString& Titulo, const QString& Texto)
{
    const TParametrosEmpresa& Empresa = FParametros->Empresa;
    // The result has eleven entries. Texto stays one entry even when it contains line breaks. The
    // two trailing single spaces feed the paper past the last line.
    return {QString(),
            Empresa.Nome,
            QStringLiteral("CNPJ: ") + Empresa.CNPJ + QStringLiteral(" - IE: ") + Empresa.IE,
            Empresa.Endereco + QStringLiteral(" - ") + Empresa.Bairro + QStringLiteral(" - ") +
                Empresa.Cidade + QStringLiteral(" - ") + Empresa.UF,
            QString(),
            Titulo,
            QString(),
            QString(),
            Texto,
            QStringLiteral(" "),
            QStringLiteral(" ")};
}
