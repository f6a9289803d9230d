// Leitura de PDFs pelos testes com as ferramentas do poppler e do zbar.
#include "tests/support/FerramentasPdf.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace
{

/// Roda o programa e devolve a saída padrão (vazia quando ele não roda).
QByteArray Rodar(const QString& Programa, const QStringList& Argumentos)
{
    // A program that fails to start or runs past 60 seconds yields empty output. The exit status
    // plays no part, so whatever the program printed is returned.
    QProcess Processo;
    Processo.start(Programa, Argumentos);
    if (!Processo.waitForFinished(60000))
        return {};
    return Processo.readAllStandardOutput();
}

/// Grava o PDF numa pasta temporária e devolve o caminho.
QString GravarTemporario(const QTemporaryDir& Pasta, const QByteArray& Pdf)
{
    // The name is always documento.pdf, so each caller passes its own QTemporaryDir, which deletes
    // the file when it goes out of scope.
    QFile Arquivo(Pasta.filePath(QStringLiteral("documento.pdf")));
    if (Arquivo.open(QIODevice::WriteOnly))
        Arquivo.write(Pdf);
    return Arquivo.fileName();
}

// A page below 1 produces no arguments, so the tool processes every page. For page 3 the arguments
// are -f 3 -l 3, with 3 as both the first and the last page.
QStringList Paginas(int Pagina)
{
    if (Pagina <= 0)
        return {};
    return {"-f", QString::number(Pagina), "-l", QString::number(Pagina)};
}

} // namespace

bool FerramentasPdfDisponiveis()
{
    for (const char* Programa : {"pdftotext", "pdfinfo", "pdftoppm", "zbarimg"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(Programa)).isEmpty())
            return false;
    return true;
}

QString TextoDoPdf(const QByteArray& Pdf, int Pagina)
{
    QTemporaryDir Pasta;
    const QString Arquivo = GravarTemporario(Pasta, Pdf);
    return QString::fromUtf8(Rodar("pdftotext", QStringList{"-layout", "-enc", "UTF-8"} +
                                                    Paginas(Pagina) + QStringList{Arquivo, "-"}));
}

QMap<QString, QString> InfoDoPdf(const QByteArray& Pdf, int Pagina)
{
    QTemporaryDir Pasta;
    const QString Arquivo = GravarTemporario(Pasta, Pdf);
    QMap<QString, QString> Campos;
    const QString Saida = QString::fromUtf8(
        Rodar("pdfinfo", QStringList{"-enc", "UTF-8"} + Paginas(Pagina) + QStringList{Arquivo}));
    // Only lines with a colon after at least one character become fields, split at the first
    // colon. "Page size: 595 x 842 pts" gives key "Page size" and value "595 x 842 pts", and a
    // repeated key overwrites the earlier one.
    for (const QString& Linha : Saida.split('\n')) {
        const qsizetype Pos = Linha.indexOf(':');
        if (Pos > 0)
            Campos.insert(Linha.left(Pos).simplified(), Linha.mid(Pos + 1).trimmed());
    }
    return Campos;
}

QByteArray PaginaEmPng(const QByteArray& Pdf, int Pagina, int Dpi)
{
    QTemporaryDir Pasta;
    const QString Arquivo = GravarTemporario(Pasta, Pdf);
    Rodar("pdftoppm", QStringList{"-png", "-r", QString::number(Dpi), "-singlefile"} +
                          Paginas(Pagina) + QStringList{Arquivo, Pasta.filePath("pagina")});
    // With -singlefile, pdftoppm writes the prefix plus .png with no page suffix, which is why
    // pagina.png is read back. If the tool failed, the open fails and an empty array is returned.
    QFile Png(Pasta.filePath("pagina.png"));
    return Png.open(QIODevice::ReadOnly) ? Png.readAll() : QByteArray();
}

QStringList CodigosDoPdf(const QByteArray& Pdf, int Pagina, int Dpi)
{
    QTemporaryDir Pasta;
    // The PNG goes into a second temporary folder because PaginaEmPng's own folder is deleted when
    // that function returns.
    QFile Png(Pasta.filePath("pagina.png"));
    if (!Png.open(QIODevice::WriteOnly))
        return {};
    Png.write(PaginaEmPng(Pdf, Pagina, Dpi));
    Png.close();
    const QByteArray Saida = Rodar("zbarimg", {"--quiet", Png.fileName()});
    QStringList Codigos;
    // zbarimg prints one code per line; empty lines, including the one after the final newline,
    // are dropped.
    for (const QByteArray& Linha : Saida.split('\n'))
        if (!Linha.isEmpty())
            Codigos << QString::fromUtf8(Linha);
    return Codigos;
}
