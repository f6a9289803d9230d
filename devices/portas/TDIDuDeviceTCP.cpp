// Transporte de rede: "TCP:host[:porta]", a impressora de rede na porta 9100.
#include "devices/portas/TDIDuDeviceTCP.h"

#include "devices/portas/EDIDuDeviceException.h"
#include "devices/portas/TDIDuDevice.h"

#include <chrono>
#include <thread>

TDIDuDeviceTCP::TDIDuDeviceTCP(TDIDuDevice* AOwner) : TDIDuDeviceClass(AOwner) {}

TDIDuDeviceTCP::~TDIDuDeviceTCP() = default;

void TDIDuDeviceTCP::SepararHostPorta(const QString& APorta, QString& AHost, QString& ANumeroPorta)
{
    // Skips the first four characters (the "TCP:" prefix) before splitting. "TCP:impressora:9101"
    // gives host "impressora" and port "9101". "TCP:impressora" and "TCP:impressora:" both end
    // with port "9100".
    const QString Texto = APorta.mid(4, 255);
    const qsizetype DoisPontos = Texto.indexOf(QLatin1Char(':'));
    if (DoisPontos < 0) {
        AHost = Texto;
        ANumeroPorta.clear();
    } else {
        AHost = Texto.left(DoisPontos);
        // Keeps at most five characters after the first colon. Anything after a second colon stays
        // in that slice.
        ANumeroPorta = Texto.mid(DoisPontos + 1, 5);
    }
    if (ANumeroPorta.isEmpty())
        ANumeroPorta = QStringLiteral("9100");
}

void TDIDuDeviceTCP::Conectar(const QString& APorta, int ATimeOutMilissegundos)
{
    TDIDuDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
    // Splits the port text first, so the log line and the socket both use the new host and port.
    // The previous connection is then closed quietly, ignoring errors, before dialing.
    SepararHostPorta(APorta, fsIP, fsPorta);
    Desconectar(true);
    GravaLog(QStringLiteral("  IP:") + fsIP + QStringLiteral(", Porta:") + fsPorta +
             QLatin1Char(')'));
    try {
        // The device time limit becomes the socket's connection time limit before it dials.
        fsSocket.SetTimeOutConexao(ATimeOutMilissegundos);
        fsSocket.Conectar(fsIP, fsPorta);
        // Discards anything left over from earlier traffic, so the first read sees only replies to
        // this connection.
        Limpar();
    } catch (const EDIDuDeviceException& E) {
        // Socket failures are handed to DoException instead of leaving this method directly.
        DoException(E);
    }
}

void TDIDuDeviceTCP::Desconectar(bool IgnorarErros)
{
    TDIDuDeviceClass::Desconectar(IgnorarErros);
    try {
        fsSocket.Fechar(IgnorarErros);
    } catch (const EDIDuDeviceException& E) {
        DoException(E);
    }
}

int TDIDuDeviceTCP::BytesParaLer()
{
    return fsSocket.BytesEsperando();
}

void TDIDuDeviceTCP::EnviaString(const QByteArray& AString)
{
    GravaLog(QStringLiteral("  TDIDuDeviceTCP.EnviaString"));
    // With SendBytesCount 0 the whole string goes as a single block. Example: 10 bytes with a
    // count of 4 go as 4, 4 and 2, because mid clips the last block.
    const int Bloco =
        fpOwner->SendBytesCount() > 0 ? fpOwner->SendBytesCount() : int(AString.size());
    const int Intervalo = fpOwner->SendBytesInterval();
    try {
        if (!fsSocket.Conectado())
            throw EDIDuDeviceException(
                QStringLiteral("Porta %1 não está conectada").arg(fpOwner->Porta()));
        for (qsizetype Posicao = 0; Posicao < AString.size(); Posicao += Bloco) {
            GravaLog(QStringLiteral("  BytesToSend:%1").arg(Bloco));
            fsSocket.Enviar(AString.mid(Posicao, Bloco));
            if (Intervalo > 0) {
                GravaLog(QStringLiteral("  Sleep(%1)").arg(Intervalo));
                // The pause follows every block, including the last one.
                std::this_thread::sleep_for(std::chrono::milliseconds(Intervalo));
            }
        }
    } catch (const EDIDuDeviceException& E) {
        DoException(E);
    }
}

QByteArray TDIDuDeviceTCP::LeString(int ATimeOutMilissegundos, int NumBytes,
                                    const QByteArray& Terminador)
{
    try {
        if (!fsSocket.Conectado())
            throw EDIDuDeviceException(
                QStringLiteral("Porta %1 não está conectada").arg(fpOwner->Porta()));
        return fsSocket.Ler(ATimeOutMilissegundos, NumBytes, Terminador);
    } catch (const EDIDuDeviceException& E) {
        DoException(E);
    }
}

void TDIDuDeviceTCP::Limpar()
{
    fsSocket.Purgar();
}
