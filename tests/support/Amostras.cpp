// Documentos que os testes produzem, guardados para conferência manual.
#include "tests/support/Amostras.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

// Returns an empty string when ORVI_AMOSTRAS is unset or empty, so tests can call it
// unconditionally. Failing to create the folder, open the file or write every byte throws
// std::runtime_error naming the path.
QString GravarAmostra(const QString& NomeArquivo, const QByteArray& Conteudo)
{
    const QString Pasta = qEnvironmentVariable("ORVI_AMOSTRAS");
    if (Pasta.isEmpty())
        return {};
    if (!QDir().mkpath(Pasta))
        throw std::runtime_error(("Não foi possível criar a pasta de amostras " + Pasta).toStdString());
    const QString Caminho = QDir(Pasta).filePath(NomeArquivo);
    QFile Arquivo(Caminho);
    if (!Arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || Arquivo.write(Conteudo) != Conteudo.size())
        throw std::runtime_error(("Não foi possível gravar a amostra " + Caminho).toStdString());
    return Caminho;
}
