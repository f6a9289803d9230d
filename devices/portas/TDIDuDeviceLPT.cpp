// Transporte de porta paralela e de arquivo: cada envio abre, escreve e fecha o destino.
#include "devices/portas/TDIDuDeviceLPT.h"

#include "devices/portas/EDIDuDeviceException.h"
#include "devices/portas/TDIDuDevice.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Uses monotonic milliseconds, so changes to the wall clock do not move the write deadline.
qint64 AgoraMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

TDIDuDeviceLPT::TDIDuDeviceLPT(TDIDuDevice* AOwner) : TDIDuDeviceClass(AOwner) {}

// The descriptor belongs to this object, so one left open is closed on destruction.
TDIDuDeviceLPT::~TDIDuDeviceLPT()
{
    Fechar();
}

// Examples: "FILE:out.txt" gives "out.txt", "lpt2" gives "/dev/lp1" and "FILE:LPT1" gives
// "/dev/lp0". "LPT0" fails the n >= 1 test and comes back unchanged.
QString TDIDuDeviceLPT::NomeArquivo(const QString& APorta)
{
    QString Nome = APorta;
    if (Nome.startsWith(QLatin1String("FILE:"), Qt::CaseInsensitive))
        Nome = Nome.mid(5);
    static const QRegularExpression Lpt(QStringLiteral("^LPT(\\d+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch M = Lpt.match(Nome);
    if (M.hasMatch() && M.captured(1).toInt() >= 1)
        return QStringLiteral("/dev/lp%1").arg(M.captured(1).toInt() - 1);
    return Nome;
}

// Opens fsNomeArq in the mode chosen by the owner's device type and keeps the descriptor in
// fsHandle. A failure throws directly with errno, and the callers catch it and route it through
// DoException.
void TDIDuDeviceLPT::Abrir()
{
    const bool Arquivo = fpOwner->DeviceType() == TDIDuDeviceType::dtFile;
    const QByteArray Caminho = QFile::encodeName(fsNomeArq);
    // Arquivo: acrescenta ao que existe; porta paralela: sem bloqueio, a escrita espera com
    // tempo limite.
    const int Flags = Arquivo ? O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC
                              : O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int H = ::open(Caminho.constData(), Flags, 0666);
    if (H < 0)
        throw EDIDuDeviceException(QStringLiteral("EInOutError: Não foi possível abrir %1: %2")
                                       .arg(fsNomeArq, QString::fromUtf8(strerror(errno))),
                                   errno);
    fsHandle = H;
}

void TDIDuDeviceLPT::Fechar()
{
    // Resets fsHandle to -1, so a second call does nothing.
    if (fsHandle >= 0)
        ::close(fsHandle);
    fsHandle = -1;
}

// Writes every byte or throws. The deadline restarts after each write that makes progress, so
// fsTimeOut bounds a stall, not the whole transfer. A zero timeout becomes 1 ms.
void TDIDuDeviceLPT::Escrever(const char* Dados, int Tamanho)
{
    qint64 Prazo = AgoraMs() + std::max(fsTimeOut, 1);
    int Escritos = 0;
    while (Escritos < Tamanho) {
        const ssize_t N = ::write(fsHandle, Dados + Escritos, size_t(Tamanho - Escritos));
        if (N > 0) {
            Escritos += int(N);
            Prazo = AgoraMs() + std::max(fsTimeOut, 1);
            continue;
        }
        // An interrupted write is retried at once.
        if (N < 0 && errno == EINTR)
            continue;
        if (N < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            throw EDIDuDeviceException(QStringLiteral("EInOutError: Erro ao gravar em %1: %2")
                                           .arg(fsNomeArq, QString::fromUtf8(strerror(errno))),
                                       errno);
        // EAGAIN or a zero-byte write waits in poll for the rest of the deadline. A poll that
        // times out throws with ETIMEDOUT, while a ready or interrupted poll loops back to write.
        const qint64 Resta = Prazo - AgoraMs();
        pollfd P{fsHandle, POLLOUT, 0};
        if (Resta <= 0 || poll(&P, 1, int(Resta)) == 0)
            throw EDIDuDeviceException(
                QStringLiteral("EInOutError: Tempo esgotado ao gravar em %1").arg(fsNomeArq),
                ETIMEDOUT);
    }
}

void TDIDuDeviceLPT::Conectar(const QString& APorta, int ATimeOutMilissegundos)
{
    // Connecting also checks the target. A file is deleted here and recreated empty by Abrir. A
    // parallel port is opened and closed at once, only to show that it can be opened.
    TDIDuDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
    fsTimeOut = ATimeOutMilissegundos;
    fsNomeArq = NomeArquivo(APorta);
    GravaLog(QStringLiteral("  NomeArq: ") + fsNomeArq);
    try {
        if (fpOwner->DeviceType() == TDIDuDeviceType::dtFile && QFile::exists(fsNomeArq)) {
            GravaLog(QStringLiteral("  DeleteFile(") + fsNomeArq + QLatin1Char(')'));
            if (!QFile::remove(fsNomeArq))
                throw EDIDuDeviceException(
                    QStringLiteral("EInOutError: Não foi possível apagar %1").arg(fsNomeArq));
        }
        Abrir();
        Fechar();
    } catch (const EDIDuDeviceException& E) {
        // The descriptor is closed before the error goes to the owner, so a failed connect leaves
        // nothing open.
        Fechar();
        DoException(E);
    }
}

void TDIDuDeviceLPT::Desconectar(bool IgnorarErros)
{
    TDIDuDeviceClass::Desconectar(IgnorarErros);
    Fechar();
}

// Each send opens, writes and closes the target. Bytes go in blocks of SendBytesCount (the whole
// string when that is 0), with SendBytesInterval ms of sleep after every block, including the
// last. For example, 25 bytes with a count of 10 are written as 10, 10 and 5. An empty string
// writes nothing but still opens the target.
void TDIDuDeviceLPT::EnviaString(const QByteArray& AString)
{
    GravaLog(QStringLiteral("  TDIDuDeviceLPT.EnviaString "));
    const int Bloco =
        fpOwner->SendBytesCount() > 0 ? fpOwner->SendBytesCount() : int(AString.size());
    const int Intervalo = fpOwner->SendBytesInterval();
    try {
        Abrir();
        for (qsizetype Posicao = 0; Posicao < AString.size(); Posicao += Bloco) {
            const int Tamanho = int(std::min<qsizetype>(Bloco, AString.size() - Posicao));
            GravaLog(QStringLiteral("  BytesToSend:%1").arg(Bloco));
            Escrever(AString.constData() + Posicao, Tamanho);
            if (Intervalo > 0) {
                GravaLog(QStringLiteral("  Sleep(%1)").arg(Intervalo));
                std::this_thread::sleep_for(std::chrono::milliseconds(Intervalo));
            }
        }
        Fechar();
    } catch (const EDIDuDeviceException& E) {
        Fechar();
        DoException(E);
    }
}
