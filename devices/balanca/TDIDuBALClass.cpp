// Driver de balança: o protocolo genérico (ENQ e campo por posição), base dos demais modelos.
#include "devices/balanca/TDIDuBALClass.h"

#include "devices/LogDispositivos.h"
#include "devices/balanca/TDIDuBAL.h"
#include "devices/portas/EDIDuDeviceException.h"
#include "devices/portas/TDIDuDevice.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// The order must follow TDIDuBALModelo: NomeEnum indexes this array by int(Valor), and
// ModeloPorNome turns the index back into the enum.
const char* const NomesModelos[] = {"balNenhum",
                                    "balFilizola",
                                    "balToledo",
                                    "balToledo2090",
                                    "balToledo2180",
                                    "balUrano",
                                    "balLucasTec",
                                    "balMagna",
                                    "balDigitron",
                                    "balMagellan",
                                    "balUranoPOP",
                                    "balLider",
                                    "balRinnert",
                                    "balMuller",
                                    "balSaturno",
                                    "balAFTS",
                                    "balGenerica",
                                    "balLibratek",
                                    "balMicheletti",
                                    "balAlfa",
                                    "balToledo9091_8530_8540",
                                    "balWeightechWT1000",
                                    "balMarelCG62XL",
                                    "balWeightechWT3000_ABS",
                                    "balToledo2090N",
                                    "balToledoBCS21",
                                    "balPrecision",
                                    "balDigitron_UL",
                                    "balLibratekWT3000IR",
                                    "balToledoTi420",
                                    "balWeightechWT27R_ETH",
                                    "balCapital",
                                    "balMarte",
                                    "balLenkeLK2500",
                                    "balWeighTRUTest",
                                    "balUranoUDC",
                                    "balSiciliano",
                                    "balTrentin",
                                    "balWeightechWT3000IR_ABS"};

QString Hora()
{
    // The time-of-day stamp used in the TX and RX log lines.
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz"));
}

void Dormir(int Milissegundos)
{
    // Blocks the calling thread for the given time.
    std::this_thread::sleep_for(std::chrono::milliseconds(Milissegundos));
}

} // namespace

QString NomeEnum(TDIDuBALModelo Valor)
{
    return QString::fromLatin1(NomesModelos[int(Valor)]);
}

// Linear search with an exact, case-sensitive match; on failure Modelo is left unchanged and false
// is returned.
bool ModeloPorNome(const QString& Nome, TDIDuBALModelo& Modelo)
{
    for (int I = 0; I < int(std::size(NomesModelos)); ++I)
        if (Nome == QLatin1String(NomesModelos[I])) {
            Modelo = TDIDuBALModelo(I);
            return true;
        }
    return false;
}

// Commas become dots first. A plain integer is divided by Divisor: "001500" with 1000 gives 1.5. A
// decimal is taken as written: "1,500" becomes "1.500" and gives 1.5. Any other text returns
// false.
bool LerNumeroBalanca(const QString& Campo, double Divisor, double& Valor)
{
    QString Texto = Campo;
    Texto.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression Inteiro(QStringLiteral("^[+-]?\\d+$"));
    static const QRegularExpression Decimal(QStringLiteral("^[+-]?(\\d+\\.\\d*|\\.\\d+)$"));
    if (Inteiro.match(Texto).hasMatch()) {
        bool Ok = false;
        const qlonglong N = Texto.toLongLong(&Ok);
        Valor = double(N) / Divisor;
        return Ok;
    }
    if (Decimal.match(Texto).hasMatch()) {
        bool Ok = false;
        Valor = Texto.toDouble(&Ok);
        return Ok;
    }
    return false;
}

// The conditional avoids dereferencing a null owner before the check below throws.
TDIDuBALClass::TDIDuBALClass(TDIDuBAL* AOwner) : fpDevice(AOwner ? &AOwner->Device() : nullptr)
{
    if (!AOwner)
        throw EDIDuDeviceException(QStringLiteral("Essa Classe deve ser instanciada por TDIDuBAL"));
    fpDevice->SetDefaultValues();
}

TDIDuBALClass::~TDIDuBALClass() = default;

// The callback goes first; setting Tratado to true suppresses the write to the log file.
void TDIDuBALClass::GravaLog(const QString& AString)
{
    bool Tratado = false;
    if (fOnGravarLog)
        fOnGravarLog(AString, Tratado);
    if (!Tratado && !fArqLOG.isEmpty())
        AnexarAoLog(fArqLOG, " - " + AString.toLatin1());
}

// The banner is logged before the port opens. With an empty port no device is opened, but the
// driver still counts as active.
void TDIDuBALClass::Ativar()
{
    if (fAtivo)
        return;
    const QString Traco(80, QLatin1Char('-'));
    GravaLog(QStringLiteral("\r\n") + Traco + QStringLiteral("\r\nATIVAR - ") +
             QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy hh:mm:ss:zzz")) +
             QStringLiteral(" - Modelo: ") + fpModeloStr + QStringLiteral(" - Porta: ") +
             fpDevice->Porta() + QStringLiteral("         Device: ") +
             fpDevice->DeviceToString(false) + QStringLiteral("\r\n") + Traco +
             QStringLiteral("\r\n"));
    if (!fpDevice->Porta().isEmpty())
        fpDevice->Ativar();
    fAtivo = true;
    // Results of an earlier session are cleared so callers never see a stale weight.
    fpUltimaResposta.clear();
    fpUltimoPesoLido = 0;
}

void TDIDuBALClass::Desativar()
{
    if (!fAtivo)
        return;
    if (!fpDevice->Porta().isEmpty())
        fpDevice->Desativar();
    fAtivo = false;
}

void TDIDuBALClass::SolicitarPeso()
{
    GravaLog(QStringLiteral(" - ") + Hora() + QStringLiteral(" TX -> ") + QChar(5));
    // Pending input is cleared before ENQ is sent, so old bytes are not read as the reply.
    fpDevice->Limpar();
    fpDevice->EnviaString(QByteArray(1, '\x05'));
}

// The result is reset before reading. Any std::exception from the read or the parse turns into the
// code -9, and the outcome is always logged.
void TDIDuBALClass::LeSerial(int MillisecTimeOut)
{
    fpUltimoPesoLido = 0;
    fpUltimaResposta.clear();
    try {
        fpUltimaResposta = fpDevice->LeString(MillisecTimeOut, 0, QByteArray());
        GravaLog(QStringLiteral(" - ") + Hora() + QStringLiteral(" RX <- ") +
                 QString::fromLatin1(fpUltimaResposta));
        fpUltimoPesoLido = InterpretarRepostaPeso(fpUltimaResposta);
    } catch (const std::exception&) {
        fpUltimoPesoLido = -9;
    }
    GravaLog(QStringLiteral("              UltimoPesoLido: ") + QString::number(fpUltimoPesoLido) +
             QStringLiteral(" - Resposta: ") + QString::fromLatin1(fpUltimaResposta));
}

double TDIDuBALClass::LePeso(int MillisecTimeOut)
{
    // For every other model: one request, a 200 ms pause, then a single read.
    if (fpModeloStr == QLatin1String("Generica"))
        return AguardarRespostaPeso(MillisecTimeOut, true);
    SolicitarPeso();
    Dormir(200);
    LeSerial(MillisecTimeOut);
    return fpUltimoPesoLido;
}

// Reads repeat while the result is -1 (a reply starting with 'I') and time remains. Each read gets
// at least 1000 ms: with a 3000 ms limit and 2500 ms left it waits 2500 ms, with 300 ms left it
// waits 1000 ms. A non-positive limit expires at once and returns -1 without reading.
double TDIDuBALClass::AguardarRespostaPeso(int MillisecTimeOut, bool SolicitarAntes)
{
    const QDeadlineTimer Prazo(std::max(MillisecTimeOut, 0));
    double Resultado = -1;
    while (Resultado == -1 && !Prazo.hasExpired()) {
        if (SolicitarAntes) {
            SolicitarPeso();
            Dormir(200);
        }
        LeSerial(int(std::max<qint64>(Prazo.remainingTime(), 1000)));
        Resultado = fpUltimoPesoLido;
    }
    return Resultado;
}

double TDIDuBALClass::InterpretarRepostaPeso(const QByteArray& aResposta)
{
    // An empty reply, or both positions at 0, yields 0.
    if (aResposta.isEmpty() || (fPosIni == 0 && fPosFim == 0))
        return 0;
    // Takes fPosFim bytes starting at 1-based position fPosIni. Example: PosIni 2 and PosFim 6
    // read bytes 2 to 7.
    const QString Campo =
        QString::fromLatin1(aResposta.mid(std::max(fPosIni, 1) - 1, std::max(fPosFim, 0)))
            .trimmed();
    double Valor = 0;
    if (LerNumeroBalanca(Campo, 1000, Valor))
        return Valor;
    // A field that is not a number is classified by its first character into the codes -1, -2 or
    // -10; anything else gives 0.
    switch (Campo.isEmpty() ? '\0' : Campo.at(0).toLatin1()) {
    case 'I':
        return -1;
    case 'N':
        return -2;
    case 'S':
        return -10;
    default:
        return 0;
    }
}

// In this base driver the call always throws, naming the model.
bool TDIDuBALClass::EnviarPrecoKg(int, double)
{
    throw EDIDuDeviceException(QStringLiteral("Modelo ") + fpModeloStr +
                               QStringLiteral(" não possui essa funcionalidade"));
}
