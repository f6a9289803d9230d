// Verificação de versão nova do programa: o arquivo de versão, a comparação e o atualizador.
#include "core/TAtualizacaoSistema.h"

#include "core/ObjetosGlobais.h"
#include "core/TSistema.h"
#include "platform/net/TTransporteHttps.h"
#include "platform/util/TIniFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QVersionNumber>

#include <stdexcept>

#ifndef ORVI_VERSAO
// Used only when the build supplies no ORVI_VERSAO; VersaoCompilada parses it with
// QVersionNumber::fromString, so it must start with dot-separated numbers.
#define ORVI_VERSAO "5.0.0"
#endif

namespace {

/// A versão compilada quando o caminho é o do programa em execução; nula nos outros casos.
QVersionNumber VersaoCompilada(const QString& Caminho)
{
    // A path matches only if its canonical form equals the running executable's, so a relative
    // path or a symlink to the program still counts. A missing file has an empty canonical path
    // and never matches.
    const QString Programa = QCoreApplication::applicationFilePath();
    if (Programa.isEmpty() ||
        QFileInfo(Caminho).canonicalFilePath() != QFileInfo(Programa).canonicalFilePath())
        return {};
    return QVersionNumber::fromString(QStringLiteral(ORVI_VERSAO));
}

QString Partes(const QVersionNumber& V, int Quantas)
{
    QStringList Lista;
    for (int I = 0; I < Quantas; ++I)
        Lista << QString::number(V.segmentAt(I));
    return Lista.join(QLatin1Char('.'));
}

} // namespace

QString VersaoArquivo(const QString& Caminho)
{
    const QVersionNumber V = VersaoCompilada(Caminho);
    // Any other file, or the running program with an unparsable build version, gets the fixed
    // "5.0.0".
    return V.isNull() ? QStringLiteral("5.0.0") : Partes(V, 3);
}

QString VersaoArquivoCompleta(const QString& Caminho)
{
    const QVersionNumber V = VersaoCompilada(Caminho);
    return V.isNull() ? QString() : Partes(V, 4);
}

QString VersaoSistema()
{
    return VersaoArquivo(QCoreApplication::applicationFilePath());
}

bool VersaoMaisNova(const QString& nova, const QString& atual)
{
    // Splits both texts on dots and compares part by part as integers. Missing or non-numeric
    // parts count as 0. Example: "5.0.10" against "5.0.9" differs at the third part, 10 > 9, so
    // the result is true. "5.1" against "5.1.0" never differs, so it gives false.
    const QStringList Nova = nova.trimmed().split(QLatin1Char('.'));
    const QStringList Atual = atual.trimmed().split(QLatin1Char('.'));
    auto Parte = [](const QStringList& Partes, qsizetype I) {
        return I < Partes.size() ? Partes[I].trimmed().toLongLong() : 0LL;
    };
    const qsizetype Total = qMax(Nova.size(), Atual.size());
    for (qsizetype I = 0; I < Total; ++I) {
        const qint64 N = Parte(Nova, I);
        const qint64 A = Parte(Atual, I);
        if (N != A)
            return N > A;
    }
    return false;
}

bool BaixarArquivo(const QString& URL, const QString& Arquivo)
{
    // The old file is removed first so a failed download never leaves a stale copy behind. If the
    // removal fails, nothing is fetched.
    if (QFile::exists(Arquivo) && !QFile::remove(Arquivo))
        return false;
    TTransporteHttps Transporte;
    Transporte.TimeOutMs = 15000;
    // A 2xx reply whose body is empty or only whitespace still counts as failure.
    const bool Ok = Transporte.Executar("GET", URL, {}, {}) && Transporte.CodigoHttp() >= 200 &&
                    Transporte.CodigoHttp() < 300 &&
                    !Transporte.CorpoResposta().trimmed().isEmpty();
    if (!Ok)
        return false;
    QFile Saida(Arquivo);
    // A failed open or a short write deletes the partial file, so false always leaves no file.
    if (!Saida.open(QIODevice::WriteOnly) ||
        Saida.write(Transporte.CorpoResposta()) != Transporte.CorpoResposta().size()) {
        Saida.close();
        QFile::remove(Arquivo);
        return false;
    }
    return true;
}

QString URLAtualizacao()
{
    // Gives an empty URL with no FSistema or no configured INI path.
    if (!FSistema || FSistema->ArquivoCFG().isEmpty())
        return {};
    return TIniFile(FSistema->ArquivoCFG())
        .LerTexto(QStringLiteral("PARAMETROS"), QStringLiteral("URLAtualizacao"))
        .trimmed();
}

QStringList LerArquivoVersao(const QString& Arquivo)
{
    QFile Entrada(Arquivo);
    if (!Entrada.open(QIODevice::ReadOnly))
        return {};
    QStringList Linhas = QString::fromUtf8(Entrada.readAll()).split(QLatin1Char('\n'));
    for (QString& Linha : Linhas)
        Linha = Linha.trimmed();
    // Only trailing empty lines are dropped (such as the one a final newline produces). Blank
    // lines in the middle stay and keep their positions.
    while (!Linhas.isEmpty() && Linhas.last().isEmpty())
        Linhas.removeLast();
    return Linhas;
}

bool IniciarAtualizador(const QString& Pasta, const QString& Parametro)
{
    // Pasta is concatenated as is, so it must already end with a path separator.
    const QString Programa = Pasta + QString::fromLatin1(NomeAtualizador);
    if (!QFileInfo(Programa).isFile())
        return false;
    // The updater is started detached, with Pasta as its working directory, so it keeps running
    // after this process quits.
    if (!QProcess::startDetached(Programa, {Parametro}, Pasta))
        throw std::runtime_error(
            QStringLiteral("não foi possível iniciar %1").arg(Programa).toStdString());
    return true;
}

namespace {

// The function-local static holds the override; it is empty until DefinirEncerramentoAtualizacao
// sets it.
std::function<void()>& Encerramento()
{
    static std::function<void()> Funcao;
    return Funcao;
}

} // namespace

void EncerrarParaAtualizar()
{
    // A set override fully replaces the QCoreApplication::quit call.
    if (Encerramento())
        Encerramento()();
    else
        QCoreApplication::quit();
}

void DefinirEncerramentoAtualizacao(std::function<void()> Encerrar)
{
    Encerramento() = std::move(Encerrar);
}
