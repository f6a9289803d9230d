#include "tests/support/TBancoTeste.h"

#include "platform/db/TCriacaoBanco.h"
#include "platform/db/TExecutorScript.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

/// Gravação sem espera do disco: os bancos de teste são descartáveis e isso os deixa
/// dezenas de vezes mais rápidos.
void DesligarGravacaoForcada(const QString& Arquivo)
{
    QProcess Gfix;
    Gfix.setProcessChannelMode(QProcess::MergedChannels);
    Gfix.start(QStringLiteral("gfix"),
               {QStringLiteral("-write"), QStringLiteral("async"), QStringLiteral("-user"),
                QStringLiteral("SYSDBA"), Arquivo});
    if (!Gfix.waitForFinished(30000) || Gfix.exitCode() != 0)
        throw std::runtime_error("gfix falhou (pacote firebird3.0-utils): " +
                                 Gfix.readAll().toStdString());
}

/// Banco com o esquema base, guardado na pasta temporária do sistema com o resumo dos scripts
/// no nome: os processos de teste seguintes (e os paralelos) o reaproveitam.
QString ModeloComEsquema(const QString& PastaProcesso)
{
    const auto Scripts = TCriacaoBanco::ScriptsDaPasta(QStringLiteral(":/schema"));
    QCryptographicHash Resumo(QCryptographicHash::Sha1);
    for (const auto& Script : Scripts)
        Resumo.addData((Script.first + QLatin1Char('\n') + Script.second).toUtf8());
    const QString Compartilhado =
        QDir(QDir::tempPath())
            .filePath(QStringLiteral("orvi-teste-esquema-%1.fdb")
                          .arg(QString::fromLatin1(Resumo.result().toHex())));
    if (QFile::exists(Compartilhado))
        return Compartilhado;
    const QString Novo = QDir(PastaProcesso).filePath(QStringLiteral("esquema.fdb"));
    TCriacaoBanco::CriarArquivo(Novo);
    DesligarGravacaoForcada(Novo);
    {
        TConexao Conexao;
        Conexao.Params().Definir(QStringLiteral("Database"), Novo);
        Conexao.Conectar();
        TExecutorScript Executor(Conexao);
        for (const auto& Script : Scripts)
            Executor.Executar(Script.second, Script.first);
    }
    // Cópia com nome provisório e troca de nome: outro processo nunca vê um arquivo pela metade.
    const QString Provisorio =
        Compartilhado + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
    if (QFile::copy(Novo, Provisorio) && !QFile::rename(Provisorio, Compartilhado))
        QFile::remove(Provisorio);
    return QFile::exists(Compartilhado) ? Compartilhado : Novo;
}

/// Modelo feito uma vez por processo; vazio ou com o esquema base.
QString Modelo(bool ComEsquema)
{
    static QMutex Trava;
    static QTemporaryDir Pasta;
    static QString Arquivos[2];
    QMutexLocker L(&Trava);
    QString& Arquivo = Arquivos[ComEsquema ? 1 : 0];
    if (Arquivo.isEmpty()) {
        if (ComEsquema) {
            Arquivo = ModeloComEsquema(Pasta.path());
        } else {
            const QString Caminho = Pasta.filePath(QStringLiteral("vazio.fdb"));
            TCriacaoBanco::CriarArquivo(Caminho);
            DesligarGravacaoForcada(Caminho);
            Arquivo = Caminho;
        }
    }
    return Arquivo;
}

} // namespace

TBancoTeste::TBancoTeste(bool ComEsquema)
{
    FArquivo = FPasta.Arquivo(QStringLiteral("Orvi/DB/Orvi.fdb"));
    QDir().mkpath(FPasta.Arquivo(QStringLiteral("Orvi/DB")));
    if (!QFile::copy(Modelo(ComEsquema), FArquivo))
        throw std::runtime_error("Não foi possível copiar o banco modelo para o teste.");
    QFile::setPermissions(FArquivo, QFile::ReadOwner | QFile::WriteOwner);
    FConexao = NovaConexao();
}

TBancoTeste::~TBancoTeste()
{
    FConexao.reset();
}

std::unique_ptr<TConexao> TBancoTeste::NovaConexao() const
{
    auto C = std::make_unique<TConexao>();
    C->Params().Definir(QStringLiteral("DriverID"), QStringLiteral("FB"));
    C->Params().Definir(QStringLiteral("Database"), FArquivo);
    C->Params().Definir(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    C->Conectar();
    return C;
}

void TBancoTeste::Executar(const QString& Script)
{
    TExecutorScript(*FConexao).Executar(Script);
}
