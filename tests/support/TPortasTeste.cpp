// Pontas de teste das portas dos dispositivos: par de pseudo-terminais, escuta TCP local e um
// agendador CUPS particular.
#include "tests/support/TPortasTeste.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <stdexcept>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#ifdef ORVI_COM_CUPS
#include <cups/cups.h>
#endif

namespace {

/// Lê de um descritor até NumBytes ou até o tempo passar (NumBytes <= 0: até fechar).
QByteArray LerDescritor(int Fd, int NumBytes, int TimeOutMs)
{
    QByteArray Lido;
    // One deadline covers every poll, so the whole read takes at most about TimeOutMs. It stops
    // early on timeout, end of stream or error, and returns whatever has arrived.
    QDeadlineTimer Prazo(TimeOutMs);
    while (Fd >= 0 && (NumBytes <= 0 || Lido.size() < NumBytes)) {
        pollfd P{Fd, POLLIN, 0};
        const int R = poll(&P, 1, int(Prazo.remainingTime()));
        if (R <= 0)
            break;
        char Bloco[4096];
        // With a limit it never reads past NumBytes: if it wants 10 and has read 6, it asks for 4.
        const int Quer = NumBytes > 0 ? std::min<int>(sizeof Bloco, NumBytes - int(Lido.size()))
                                      : int(sizeof Bloco);
        const ssize_t N = ::read(Fd, Bloco, size_t(Quer));
        if (N <= 0)
            break;
        Lido.append(Bloco, int(N));
    }
    return Lido;
}

void EscreverDescritor(int Fd, const QByteArray& Dados)
{
    // Loops over short writes and retries on EINTR. Any other failure, or a zero-byte write,
    // throws.
    qsizetype Feito = 0;
    while (Feito < Dados.size()) {
        const ssize_t N = ::write(Fd, Dados.constData() + Feito, size_t(Dados.size() - Feito));
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0)
            throw std::runtime_error("falha ao escrever na ponta de teste");
        Feito += N;
    }
}

} // namespace

// ---------------------------------------------------------------- pseudo-terminais

TParPty::TParPty()
{
    char Nome[128] = {};
    if (openpty(&FMestre, &FEscravo, Nome, nullptr, nullptr) < 0)
        throw std::runtime_error("openpty falhou");
    FNome = QString::fromLocal8Bit(Nome);
    // O mestre já nasce cru; o escravo fica em modo cru até o dispositivo configurá-lo.
    termios T;
    tcgetattr(FEscravo, &T);
    cfmakeraw(&T);
    tcsetattr(FEscravo, TCSANOW, &T);
}

TParPty::~TParPty()
{
    FecharEscravo();
    FecharMestre();
}

termios TParPty::Termios() const
{
    termios T{};
    tcgetattr(FMestre, &T);
    return T;
}

void TParPty::Escrever(const QByteArray& Dados)
{
    EscreverDescritor(FMestre, Dados);
}

QByteArray TParPty::Ler(int NumBytes, int TimeOutMs)
{
    return LerDescritor(FMestre, NumBytes, TimeOutMs);
}

void TParPty::FecharEscravo()
{
    // Setting -1 after closing makes the close methods repeatable, so the destructor can call them
    // after a test has already closed one side.
    if (FEscravo >= 0)
        ::close(FEscravo);
    FEscravo = -1;
}

void TParPty::FecharMestre()
{
    if (FMestre >= 0)
        ::close(FMestre);
    FMestre = -1;
}

// ---------------------------------------------------------------- balança falsa

TBalancaFalsa::TBalancaFalsa(TParPty& APty, const QList<QByteArray>& Roteiro)
    : FPty(APty), FRoteiro(Roteiro), FThread([this] { Rodar(); })
{
}

TBalancaFalsa::~TBalancaFalsa()
{
    FParar = true;
    FThread.join();
}

void TBalancaFalsa::Rodar()
{
    while (!FParar) {
        pollfd P{FPty.Mestre(), POLLIN, 0};
        if (poll(&P, 1, 20) <= 0)
            continue;
        char Bloco[256];
        const ssize_t N = ::read(FPty.Mestre(), Bloco, sizeof Bloco);
        if (N <= 0) {
            // Sem o lado escravo aberto o mestre responde erro: espera o dispositivo.
            usleep(10000);
            continue;
        }
        // Each 0x05 byte written by the device counts as one request and takes the next scripted
        // reply, in order. Several 0x05 in one read get several replies. Once the script is empty,
        // requests are still counted but get no answer.
        for (ssize_t I = 0; I < N; ++I) {
            if (Bloco[I] != '\x05')
                continue;
            ++FPedidos;
            if (!FRoteiro.isEmpty())
                EscreverDescritor(FPty.Mestre(), FRoteiro.takeFirst());
        }
    }
}

// ---------------------------------------------------------------- TCP

TEscutaTCP::TEscutaTCP()
{
    FEscuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in End{};
    End.sin_family = AF_INET;
    End.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    End.sin_port = 0;
    // Fila longa: o sistema completa as conexões mesmo sem Aceitar, e um teste de internet
    // repetido (várias vendas) não encontra a fila cheia nem cai em contingência.
    if (FEscuta < 0 || ::bind(FEscuta, reinterpret_cast<sockaddr*>(&End), sizeof End) < 0 ||
        ::listen(FEscuta, SOMAXCONN) < 0)
        throw std::runtime_error("escuta TCP de teste falhou");
    socklen_t Tam = sizeof End;
    // The system chose the port when binding to port 0, and getsockname reads it back.
    getsockname(FEscuta, reinterpret_cast<sockaddr*>(&End), &Tam);
    FPorta = ntohs(End.sin_port);
}

TEscutaTCP::~TEscutaTCP()
{
    FecharConexao();
    if (FEscuta >= 0)
        ::close(FEscuta);
}

bool TEscutaTCP::Aceitar(int TimeOutMs)
{
    pollfd P{FEscuta, POLLIN, 0};
    if (poll(&P, 1, TimeOutMs) <= 0)
        return false;
    // Any previous connection is closed first, so only the most recent client is kept. Returns
    // false on timeout or accept failure.
    FecharConexao();
    FConexao = ::accept4(FEscuta, nullptr, nullptr, SOCK_CLOEXEC);
    return FConexao >= 0;
}

void TEscutaTCP::Escrever(const QByteArray& Dados)
{
    EscreverDescritor(FConexao, Dados);
}

QByteArray TEscutaTCP::Ler(int NumBytes, int TimeOutMs)
{
    return LerDescritor(FConexao, NumBytes, TimeOutMs);
}

QByteArray TEscutaTCP::LerAteFechar(int TimeOutMs)
{
    // Accepts first if there is no connection yet. NumBytes 0 makes LerDescritor read until the
    // peer closes or time runs out. The timeout applies separately to accepting and to reading, so
    // the total can approach twice TimeOutMs.
    if (FConexao < 0 && !Aceitar(TimeOutMs))
        return QByteArray();
    return LerDescritor(FConexao, 0, TimeOutMs);
}

void TEscutaTCP::FecharConexao()
{
    if (FConexao >= 0)
        ::close(FConexao);
    FConexao = -1;
}

int TEscutaTCP::PortaFechada()
{
    // Uma porta livre agora, sem escuta: a conexão é recusada.
    const int S = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The socket is bound to port 0 and closed without listen, so a connection to the returned
    // port finds nothing accepting.
    sockaddr_in End{};
    End.sin_family = AF_INET;
    End.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(S, reinterpret_cast<sockaddr*>(&End), sizeof End);
    socklen_t Tam = sizeof End;
    getsockname(S, reinterpret_cast<sockaddr*>(&End), &Tam);
    ::close(S);
    return ntohs(End.sin_port);
}

// ---------------------------------------------------------------- CUPS

namespace {

/// A libcups guarda o primeiro servidor que usou no processo; sem isso o CUPS_SERVER de um
/// teste seguinte não valeria.
void EsquecerServidorCups()
{
#ifdef ORVI_COM_CUPS
    cupsSetServer(nullptr);
#endif
}

} // namespace

TCupsTeste::TCupsTeste() : FPasta(QStringLiteral("/tmp/orvi-cups-XXXXXX"))
{
    EsquecerServidorCups();
    const QString Cupsd = QStandardPaths::findExecutable(
        QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (Cupsd.isEmpty()) {
        FMotivo = QStringLiteral("cupsd não está instalado");
        return;
    }
    if (!FPasta.isValid()) {
        FMotivo = QStringLiteral("sem pasta temporária para o CUPS");
        return;
    }
    const QString Raiz = FPasta.path();
    // O backend roda como outro usuário: a pasta precisa ser atravessável.
    chmod(QFile::encodeName(Raiz).constData(), 0755);
    // These subfolders match the paths written into cups-files.conf below.
    for (const char* Sub : {"root", "spool", "cache", "state", "tmp", "log"})
        mkdir(QFile::encodeName(Raiz + QLatin1Char('/') + QLatin1String(Sub)).constData(), 0755);
    QFile Arquivos(Raiz + QStringLiteral("/root/cups-files.conf"));
    QFile Cupsd_conf(Raiz + QStringLiteral("/root/cupsd.conf"));
    if (!Arquivos.open(QIODevice::WriteOnly) || !Cupsd_conf.open(QIODevice::WriteOnly)) {
        FMotivo = QStringLiteral("não foi possível escrever a configuração do CUPS");
        return;
    }
    // QString::arg fills every "%1" at once, so Raiz is substituted into all the paths.
    Arquivos.write(QStringLiteral("ServerRoot %1/root\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                  "StateDir %1/state\nTempDir %1/tmp\nServerBin /usr/lib/cups\n"
                                  "DataDir /usr/share/cups\nAccessLog %1/log/access_log\n"
                                  "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\n")
                       .arg(Raiz)
                       .toUtf8());
    // cupsd listens only on a Unix socket inside the folder, not on a network port. Every location
    // and operation is allowed so lpadmin needs no authentication.
    Cupsd_conf.write(QStringLiteral("Listen %1/cups.sock\nLogLevel warn\nBrowsing Off\n"
                                    "WebInterface No\nDefaultAuthType None\n"
                                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                    "<Policy default>\n  <Limit All>\n    Order allow,deny\n"
                                    "    Allow all\n  </Limit>\n</Policy>\n")
                         .arg(Raiz)
                         .toUtf8());
    Arquivos.close();
    Cupsd_conf.close();
    FCupsd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -f keeps cupsd in the foreground, so QProcess owns it and terminate can stop it. -c and -s
    // point to the two files written above.
    FCupsd.start(Cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), Cupsd_conf.fileName(),
                         QStringLiteral("-s"), Arquivos.fileName()});
    if (!FCupsd.waitForStarted(10000)) {
        FMotivo = QStringLiteral("cupsd não iniciou: ") + FCupsd.errorString();
        return;
    }
    // Pronto quando o soquete aceita conexões.
    QDeadlineTimer Prazo(20000);
    const QByteArray Soquete = QFile::encodeName(Servidor());
    // Keeps trying for up to 20 s, and gives up sooner if cupsd exits.
    while (!Prazo.hasExpired() && FCupsd.state() == QProcess::Running) {
        const int S = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un End{};
        End.sun_family = AF_UNIX;
        // qstrncpy cuts the path to the size of sun_path and always adds the terminating NUL.
        qstrncpy(End.sun_path, Soquete.constData(), sizeof End.sun_path);
        const bool Conectou = ::connect(S, reinterpret_cast<sockaddr*>(&End), sizeof End) == 0;
        ::close(S);
        if (Conectou) {
            // Um agendador que não deixa criar filas (permissões do ambiente) não serve.
            const QString Sonda =
                AdicionarFila(QStringLiteral("OrviSonda"), QStringLiteral("socket://127.0.0.1:9"));
            // The probe queue is removed whatever the result. FMotivo gets lpadmin's error text,
            // or an empty string when the queue was added.
            Executar(QStringLiteral("lpadmin"),
                     {QStringLiteral("-x"), QStringLiteral("OrviSonda")});
            FDisponivel = Sonda.isEmpty();
            FMotivo = Sonda;
            return;
        }
        QThread::msleep(50);
    }
    FMotivo = QStringLiteral("cupsd não ficou pronto (veja %1/log/error_log)").arg(Raiz);
}

TCupsTeste::~TCupsTeste()
{
    EsquecerServidorCups();
    // Asks cupsd to stop, and kills it if it has not ended after 10 s.
    if (FCupsd.state() != QProcess::NotRunning) {
        FCupsd.terminate();
        if (!FCupsd.waitForFinished(10000)) {
            FCupsd.kill();
            FCupsd.waitForFinished(5000);
        }
    }
}

QString TCupsTeste::Servidor() const
{
    return FPasta.path() + QStringLiteral("/cups.sock");
}

QString TCupsTeste::Executar(const QString& Programa, const QStringList& Argumentos)
{
    QProcess Processo;
    // Child tools reach this scheduler through CUPS_SERVER, which points at the private socket.
    // The environment of the test process itself is left unchanged.
    QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
    Ambiente.insert(QStringLiteral("CUPS_SERVER"), Servidor());
    Processo.setProcessEnvironment(Ambiente);
    Processo.setProcessChannelMode(QProcess::MergedChannels);
    Processo.start(Programa, Argumentos);
    // A program that fails to start also makes waitForFinished return false, so it is reported as
    // "não terminou". On success the result is empty; otherwise it holds the program name and its
    // merged output.
    if (!Processo.waitForFinished(20000)) {
        Processo.kill();
        Processo.waitForFinished(5000);
        return Programa + QStringLiteral(" não terminou");
    }
    if (Processo.exitStatus() != QProcess::NormalExit || Processo.exitCode() != 0)
        return Programa + QStringLiteral(": ") + QString::fromLocal8Bit(Processo.readAll());
    return QString();
}

QString TCupsTeste::AdicionarFila(const QString& Nome, const QString& Uri)
{
    // -E enables the new queue and lets it accept jobs. The result follows the convention of
    // Executar: empty on success.
    return Executar(QStringLiteral("lpadmin"),
                    {QStringLiteral("-p"), Nome, QStringLiteral("-v"), Uri, QStringLiteral("-E")});
}
