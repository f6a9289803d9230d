/*
 * Sets up the environment for routine tests and runs competing till terminals as child processes
 * of this same test executable. TAmbienteRotinas sets up the test database, the company-1 row and
 * the globals, as they are after login. RodarTerminais starts each child with a pipe-separated job
 * in ORVI_TERMINAL_TESTE. The child's global environment, TTerminalFilho, finds that variable
 * before any test runs. It connects through the Firebird server, writes prontoN, waits for a
 * shared largar file, runs its loop, writes saidaN and then calls _exit. Files in one temporary
 * folder are the only coordination. Every child must report ready before any is released, so their
 * loops overlap.
 */
#include "tests/core/AmbienteRotinas.h"

#include "core/ObjetosGlobais.h"
#include "core/RotinasSQL.h"
#include "core/TFrmAtualizaBanco.h"
#include "core/TParametros.h"
#include "core/TSistema.h"
#include "core/TUsuario.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConexao.h"
#include "platform/db/TConsulta.h"
#include "tests/support/TServidorFirebirdTeste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace {

const char* const VariavelTerminal = "ORVI_TERMINAL_TESTE";

// Polls every 2 ms. Returns false once more than Milissegundos have passed without the file
// appearing.
bool EsperarArquivo(const QString& Arquivo, int Milissegundos)
{
    QElapsedTimer Relogio;
    Relogio.start();
    while (!QFile::exists(Arquivo)) {
        if (Relogio.elapsed() > Milissegundos)
            return false;
        QThread::msleep(2);
    }
    return true;
}

/// O trabalho de um terminal filho; os campos vêm da variável de ambiente, separados por "|":
/// modo, porta, banco, quantidade, produto, pasta de troca, número do terminal.
int TrabalhoTerminal(const QStringList& Campos)
{
    const QString Modo = Campos.at(0);
    const int Quantidade = Campos.at(3).toInt();
    const int Produto = Campos.at(4).toInt();
    const QString Pasta = Campos.at(5);
    const QString Numero = Campos.at(6);
    CriarObjetosGlobais();
    auto Conexao = std::make_unique<TConexao>();
    Conexao->Params().Definir(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
    Conexao->Params().Definir(QStringLiteral("Port"), Campos.at(1));
    Conexao->Params().Definir(QStringLiteral("Database"), Campos.at(2));
    Conexao->Params().Definir(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    Conexao->Params().Definir(QStringLiteral("Password"), TServidorFirebirdTeste::Senha());
    Conexao->Conectar();
    // FConexao points into the unique_ptr, which stays alive until _exit ends the process.
    FConexao = Conexao.get();
    FUsuario->SetID(1);
    FSistema->SetEmpresa(1);
    QStringList Saida;
    // Warnings from the routines go into Saida. In estoque mode the output file lists them; in
    // nfce mode the numbers follow them in the same list.
    DefinirAvisoRotinas([&Saida](const QString& Mensagem, const QString&) { Saida << Mensagem; });
    // The prontoN marker tells the parent this terminal is connected.
    QFile(Pasta + "/pronto" + Numero).open(QIODevice::WriteOnly);
    // Exit code 2 means the release file did not appear within 30 s.
    if (!EsperarArquivo(Pasta + "/largar", 30000))
        return 2;
    for (int I = 0; I < Quantidade; ++I) {
        if (Modo == QLatin1String("estoque"))
            MovimentarEstoqueVenda(Produto, QString::number((Numero.toInt() + 1) * 1000 + I), 1, 1,
                                   1, QStringLiteral("PDV"));
        else
            Saida << QString::number(GerarNumeroNFCe(1));
    }
    QFile Arquivo(Pasta + "/saida" + Numero);
    if (!Arquivo.open(QIODevice::WriteOnly))
        return 3;
    Arquivo.write(Saida.join(QLatin1Char('\n')).toUtf8());
    return 0;
}

/// No processo filho, faz o trabalho do terminal antes de qualquer teste e termina.
class TTerminalFilho : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // An empty variable means a normal test run, and this environment does nothing.
        const QByteArray Valor = qgetenv(VariavelTerminal);
        if (Valor.isEmpty())
            return;
        // Code 1 remains when an exception is thrown. Its text goes to stderr, which the parent
        // reads through the merged channel.
        int Codigo = 1;
        try {
            Codigo = TrabalhoTerminal(QString::fromUtf8(Valor).split(QLatin1Char('|')));
        } catch (const std::exception& E) {
            std::fprintf(stderr, "%s\n", E.what());
        }
        // Streams are flushed first because _exit skips stdio flushing and destructors. The child
        // ends before any test runs.
        std::fflush(nullptr);
        ::_exit(Codigo);
    }
};

// Registered during static initialization, so it is in place before the tests start. Google Test
// owns the object.
[[maybe_unused]] const auto* const RegistroTerminal =
    ::testing::AddGlobalTestEnvironment(new TTerminalFilho);

} // namespace

TAmbienteRotinas::TAmbienteRotinas()
{
    TFrmAtualizaBanco Atualizacao(Banco.Conexao());
    CriarObjetosGlobais();
    FConexao = &Banco.Conexao();
    FUsuario->SetID(1);
    FUsuario->SetNome(QStringLiteral("OPERADOR"));
    TUsuario::DefinirFormularioAtivo([] { return QStringLiteral("Tela de teste"); });
    DefinirAvisoRotinas([this](const QString& Mensagem, const QString& Titulo) {
        Avisos << Titulo + "|" + Mensagem;
    });
    // Company 1 must exist before SetEmpresa and GetParametros, so the parameters load from this
    // row.
    Banco.Executar(QStringLiteral(
        "INSERT INTO CONFIG_EMPRESAS (EMPRESA, RAZAO_SOCIAL, END_UF, NFE_CFOP_DENTRO_ET, "
        "NFE_CFOP_FORA_ET, CONF_ESTOQUENEGATIVO) VALUES (1, 'LOJA UM', 'SP', 5102, 6102, 'NAO')"));
    FSistema->SetEmpresa(1);
    GetParametros();
}

TAmbienteRotinas::~TAmbienteRotinas()
{
    // The warning handler captures this, so it is cleared before the globals are released.
    DefinirAvisoRotinas({});
    TUsuario::DefinirFormularioAtivo({});
    LiberarObjetosGlobais();
}

QVariant TAmbienteRotinas::Valor(const QString& Sql)
{
    TConsulta Q(Banco.Conexao(), Sql);
    Q.Abrir();
    // No row gives an invalid QVariant, which Contar turns into 0 and Texto into an empty string.
    if (Q.Vazia())
        return QVariant();
    // Decimais como double, para toDouble() e toString() servirem.
    return Q.Campo(0).Tipo() == TTipoCampo::Decimal ? QVariant(Q.Campo(0).AsDouble())
                                                    : Q.Campo(0).Valor();
}

QStringList TAmbienteRotinas::ErrosRegistrados()
{
    TConsulta Q(
        Banco.Conexao(),
        QStringLiteral("SELECT ACAO FROM USUARIOLOG WHERE MODULO = 'SQL_ERRO' ORDER BY ID"));
    Q.Abrir();
    QStringList Erros;
    for (Q.Primeiro(); !Q.Eof(); Q.Proximo())
        Erros << Q.Campo(0).AsString();
    return Erros;
}

QStringList RodarTerminais(const TServidorFirebirdTeste& Servidor, const QString& Arquivo,
                           const QString& Modo, int Quantidade, int Produto, int Terminais)
{
    QTemporaryDir Pasta;
    // Resolves the running executable through /proc, so each child is another copy of this test
    // binary.
    const QString Executavel = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const auto* Teste = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString Filtro =
        QStringLiteral("--gtest_filter=%1.%2")
            .arg(QString::fromUtf8(Teste->test_suite_name()), QString::fromUtf8(Teste->name()));
    std::vector<std::unique_ptr<QProcess>> Processos;
    for (int N = 0; N < Terminais; ++N) {
        auto P = std::make_unique<QProcess>();
        QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
        Ambiente.insert(QString::fromLatin1(VariavelTerminal),
                        QStringList{Modo, QString::number(Servidor.Porta()), Arquivo,
                                    QString::number(Quantidade), QString::number(Produto),
                                    Pasta.path(), QString::number(N)}
                            .join(QLatin1Char('|')));
        P->setProcessEnvironment(Ambiente);
        // Merged channels let a failure message carry the child's stderr along with stdout.
        P->setProcessChannelMode(QProcess::MergedChannels);
        P->start(Executavel, {Filtro});
        Processos.push_back(std::move(P));
    }
    // Every terminal must report ready before any is released. A terminal that does not connect
    // within 30 s throws, with its output.
    for (int N = 0; N < Terminais; ++N)
        if (!EsperarArquivo(Pasta.filePath(QStringLiteral("pronto%1").arg(N)), 30000))
            throw std::runtime_error("O terminal não se conectou: " +
                                     Processos[N]->readAll().toStdString());
    // One shared release file lets all waiting terminals start at nearly the same moment.
    QFile(Pasta.filePath(QStringLiteral("largar"))).open(QIODevice::WriteOnly);
    QStringList Saidas;
    for (int N = 0; N < Terminais; ++N) {
        QProcess& P = *Processos[N];
        // Waits up to 300 s per terminal. A timeout or a nonzero exit code throws with the
        // terminal's output.
        if (!P.waitForFinished(300000) || P.exitCode() != 0)
            throw std::runtime_error("O terminal falhou: " + P.readAll().toStdString());
        QFile Saida(Pasta.filePath(QStringLiteral("saida%1").arg(N)));
        // Outputs are collected in terminal order, so Saidas[N] belongs to terminal N.
        Saida.open(QIODevice::ReadOnly);
        Saidas << QString::fromUtf8(Saida.readAll());
    }
    return Saidas;
}
