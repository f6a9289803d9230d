/*
 * Starts a private Firebird server for one test and shuts it down afterwards. The constructor
 * calls Subir up to three times. Each attempt takes a free loopback port, writes a root folder
 * whose configuration points at that port, and copies in a security database. It then launches the
 * server and polls the port until a TCP connect succeeds. ModeloSeguranca builds that security
 * database once per process with isql-fb, using the same root layout with port 0. Every setup
 * failure is thrown as std::runtime_error through Falhar. Configurar fills a connection's
 * parameters with the loopback address, the chosen port, SYSDBA and the test password.
 */
#include "tests/support/TServidorFirebirdTeste.h"

#include "platform/db/TConexao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

const QString PastaFirebird = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
const QString Servidor = QStringLiteral("/usr/sbin/firebird");

// Every failure in this file goes through here, so the constructor reports any setup problem as an
// exception rather than a return value.
[[noreturn]] void Falhar(const QString& Texto)
{
    throw std::runtime_error(Texto.toStdString());
}

/// Uma porta livre do loopback, escolhida pelo sistema.
int PortaLivre()
{
    // Binding to port 0 lets the kernel choose a free port, and getsockname reads it back. The
    // socket is closed before returning, so the server binds the port later, and each retry in the
    // constructor asks for a new one.
    const int S = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in End{};
    End.sin_family = AF_INET;
    End.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    End.sin_port = 0;
    socklen_t Tam = sizeof(End);
    if (S < 0 || ::bind(S, reinterpret_cast<sockaddr*>(&End), sizeof(End)) != 0 ||
        ::getsockname(S, reinterpret_cast<sockaddr*>(&End), &Tam) != 0) {
        if (S >= 0)
            ::close(S);
        Falhar(QStringLiteral("Sem porta livre no loopback."));
    }
    ::close(S);
    return ntohs(End.sin_port);
}

// Readiness check: true only when a TCP connect to the loopback port succeeds. The socket is
// closed at once.
bool Responde(int Porta)
{
    const int S = ::socket(AF_INET, SOCK_STREAM, 0);
    if (S < 0)
        return false;
    sockaddr_in End{};
    End.sin_family = AF_INET;
    End.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    End.sin_port = htons(quint16(Porta));
    const bool Ok = ::connect(S, reinterpret_cast<sockaddr*>(&End), sizeof(End)) == 0;
    ::close(S);
    return Ok;
}

void Escrever(const QString& Arquivo, const QString& Texto)
{
    QFile F(Arquivo);
    // Truncate replaces any previous content, so rewriting the configuration on a retry leaves
    // only the new port.
    if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate) || F.write(Texto.toUtf8()) < 0)
        Falhar(QStringLiteral("Não foi possível escrever %1.").arg(Arquivo));
}

/// Raiz do Firebird numa pasta: configuração, mensagens, plugins e travas.
void MontarRaiz(const QString& Raiz, int Porta)
{
    QDir().mkpath(Raiz + QStringLiteral("/lock"));
    // The shared plugins, intl and message file are linked from the installed folder, not copied.
    // Existing entries are left alone, so calling this again on the same root does not trip over
    // them.
    for (const char* Nome : {"plugins", "intl", "firebird.msg"}) {
        const QString Destino = Raiz + QLatin1Char('/') + QLatin1String(Nome);
        if (!QFile::exists(Destino))
            QFile::link(PastaFirebird + QLatin1Char('/') + QLatin1String(Nome), Destino);
    }
    // QFile::copy does not overwrite an existing file, so the old copy must be removed first or
    // the copy would fail silently.
    QFile::remove(Raiz + QStringLiteral("/plugins.conf"));
    QFile::copy(PastaFirebird + QStringLiteral("/plugins.conf"),
                Raiz + QStringLiteral("/plugins.conf"));
    const QString Seguranca = Raiz + QStringLiteral("/security3.fdb");
    // ModeloSeguranca passes port 0, while Subir passes the real free port. The security database
    // path is absolute inside this root.
    Escrever(Raiz + QStringLiteral("/firebird.conf"),
             QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\n"
                            "SecurityDatabase = %2\nServerMode = Super\n")
                 .arg(Porta)
                 .arg(Seguranca));
    Escrever(Raiz + QStringLiteral("/databases.conf"),
             QStringLiteral("security.db = %1\n").arg(Seguranca));
}

QProcessEnvironment Ambiente(const QString& Raiz)
{
    QProcessEnvironment Amb = QProcessEnvironment::systemEnvironment();
    // FIREBIRD and FIREBIRD_LOCK point the child process at the private root and lock folder
    // instead of the system-wide ones.
    Amb.insert(QStringLiteral("FIREBIRD"), Raiz);
    Amb.insert(QStringLiteral("FIREBIRD_LOCK"), Raiz + QStringLiteral("/lock"));
    return Amb;
}

/// Banco de segurança com o SYSDBA e a senha, feito uma vez por processo pelo motor embutido
/// (isql com a raiz particular) e copiado para cada servidor.
QString ModeloSeguranca()
{
    // These are function-local statics: the template folder lives until the process exits, the
    // mutex serializes concurrent first calls, and a non-empty Arquivo means the template is
    // already built.
    static QMutex Trava;
    static QTemporaryDir Pasta;
    static QString Arquivo;
    QMutexLocker L(&Trava);
    if (!Arquivo.isEmpty())
        return Arquivo;
    MontarRaiz(Pasta.path(), 0);
    const QString Seguranca = Pasta.filePath(QStringLiteral("security3.fdb"));
    QProcess Isql;
    Isql.setProcessEnvironment(Ambiente(Pasta.path()));
    Isql.setProcessChannelMode(QProcess::MergedChannels);
    Isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q")});
    if (!Isql.waitForStarted(10000))
        Falhar(QStringLiteral("isql-fb não iniciou (pacote firebird3.0-utils)."));
    Isql.write(QStringLiteral("create database '%1' user 'SYSDBA';\n"
                              "create user SYSDBA password '%2';\ncommit;\nquit;\n")
                   .arg(Seguranca, TServidorFirebirdTeste::Senha())
                   .toUtf8());
    Isql.closeWriteChannel();
    Isql.waitForFinished(60000);
    const QString Saida = QString::fromUtf8(Isql.readAll());
    // Success needs exit code 0, the file present, and no output at all. With -q and merged
    // channels, any printed text is treated as an error message.
    if (Isql.exitCode() != 0 || !QFile::exists(Seguranca) || !Saida.trimmed().isEmpty())
        Falhar(QStringLiteral("Falha ao criar o banco de segurança: %1").arg(Saida));
    Arquivo = Seguranca;
    return Arquivo;
}

} // namespace

TServidorFirebirdTeste::TServidorFirebirdTeste()
{
    if (!FPasta.isValid())
        Falhar(QStringLiteral("Sem pasta temporária para o servidor."));
    // Each failed Subir picks a new port and rewrites the configuration. After the third failure,
    // the merged output of the last process goes into the exception.
    for (int Tentativa = 0; Tentativa < 3; ++Tentativa)
        if (Subir())
            return;
    Falhar(QStringLiteral("O servidor Firebird de teste não respondeu: %1")
               .arg(QString::fromUtf8(FProcesso.readAll())));
}

bool TServidorFirebirdTeste::Subir()
{
    FPorta = PortaLivre();
    MontarRaiz(FPasta.path(), FPorta);
    const QString Seguranca = FPasta.filePath(QStringLiteral("security3.fdb"));
    // The earlier copy is removed because QFile::copy refuses to overwrite. The copy is then
    // limited to owner read and write.
    QFile::remove(Seguranca);
    if (!QFile::copy(ModeloSeguranca(), Seguranca))
        Falhar(QStringLiteral("Não foi possível copiar o banco de segurança."));
    QFile::setPermissions(Seguranca, QFile::ReadOwner | QFile::WriteOwner);

    FProcesso.setProcessEnvironment(Ambiente(FPasta.path()));
    FProcesso.setProcessChannelMode(QProcess::MergedChannels);
    FProcesso.setWorkingDirectory(FPasta.path());
    // O servidor morre junto com o processo do teste, mesmo numa queda.
    FProcesso.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    FProcesso.start(Servidor, {});
    if (!FProcesso.waitForStarted(10000))
        Falhar(QStringLiteral("Não foi possível iniciar %1.").arg(Servidor));
    QElapsedTimer Relogio;
    Relogio.start();
    // Polls every 30 ms for up to 15 s. A process that has exited returns false right away so the
    // constructor can retry. A timeout kills the process before returning.
    while (Relogio.elapsed() < 15000) {
        if (FProcesso.state() != QProcess::Running)
            return false;
        if (Responde(FPorta))
            return true;
        QThread::msleep(30);
    }
    FProcesso.kill();
    FProcesso.waitForFinished(5000);
    return false;
}

TServidorFirebirdTeste::~TServidorFirebirdTeste()
{
    // Nothing to stop if the server never started or has already exited.
    if (FProcesso.state() == QProcess::NotRunning)
        return;
    // O servidor às vezes leva o prazo inteiro dele (10 s) para desligar; os bancos de teste
    // são descartáveis, então a espera é curta.
    FProcesso.terminate();
    // SIGTERM comes first. If the process is still alive after 2 s, SIGKILL follows with up to 5 s
    // more to reap it.
    if (!FProcesso.waitForFinished(2000)) {
        FProcesso.kill();
        FProcesso.waitForFinished(5000);
    }
}

// Arquivo is the database path as this server sees it. The connection goes over TCP to this
// instance's port as SYSDBA.
void TServidorFirebirdTeste::Configurar(TConexao& Conexao, const QString& Arquivo) const
{
    Conexao.Params().Definir(QStringLiteral("DriverID"), QStringLiteral("FB"));
    Conexao.Params().Definir(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
    Conexao.Params().Definir(QStringLiteral("Port"), QString::number(FPorta));
    Conexao.Params().Definir(QStringLiteral("Database"), Arquivo);
    Conexao.Params().Definir(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    Conexao.Params().Definir(QStringLiteral("Password"), Senha());
}
