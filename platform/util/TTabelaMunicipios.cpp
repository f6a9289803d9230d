/*
 * Parses tab-separated municipality lines into a list with two hash indexes of list positions, one
 * by code and one by UF plus normalized name. Padrao loads the embedded resource once.
 * TabelaMunicipiosCompartilhada caches, under a mutex, either the NomeArquivo file from a folder
 * or a copy of the embedded table.
 */
#include "platform/util/TTabelaMunicipios.h"

#include "platform/util/Caminhos.h"
#include "platform/util/TextoUtil.h"

#include <QDir>
#include <QFile>
#include <QMutex>

#include <cctype>
#include <memory>

namespace {

QString ChaveNome(const QString& UF, const QString& Nome)
{
    // Example: UF " sp " and name "São  Paulo" give "SP|" followed by TextoComparavel of the name,
    // so lookups ignore case, accents and repeated blanks.
    return UF.trimmed().toUpper() + QLatin1Char('|') + TextoComparavel(Nome);
}

QByteArray LerArquivo(const QString& Caminho)
{
    QFile Arquivo(Caminho);
    if (!Arquivo.open(QIODevice::ReadOnly))
        throw ETabelaMunicipios(QStringLiteral("Não foi possível ler a tabela de municípios %1: %2")
                                    .arg(QDir::toNativeSeparators(Caminho), Arquivo.errorString())
                                    .toStdString());
    return Arquivo.readAll();
}

} // namespace

TTabelaMunicipios TTabelaMunicipios::CarregarTexto(const QByteArray& Texto, const QString& Origem)
{
    TTabelaMunicipios Tabela;
    const QList<QByteArray> Linhas = Texto.split('\n');
    for (qsizetype I = 0; I < Linhas.size(); ++I) {
        const QByteArray Linha = Linhas[I].trimmed();
        if (Linha.isEmpty())
            continue;
        const QList<QByteArray> Campos = Linha.split('\t');
        bool Ok = false;
        // A line without exactly three fields leaves Ok false and falls into the format error
        // below.
        const int Codigo = Campos.size() == 3 ? Campos[0].trimmed().toInt(&Ok) : 0;
        const QString UF =
            Campos.size() == 3 ? QString::fromUtf8(Campos[1]).trimmed().toUpper() : QString();
        const QString Nome =
            Campos.size() == 3 ? QString::fromUtf8(Campos[2]).trimmed() : QString();
        // Only the first line may be a title, recognized by not starting with a digit; it is
        // skipped before validation, so it is never rejected.
        if (I == 0 && !Linha.isEmpty() && !std::isdigit(static_cast<unsigned char>(Linha[0])))
            continue; // títulos
        // The code must have seven digits, which the range 1000000 to 9999999 enforces.
        if (!Ok || Codigo < 1000000 || Codigo > 9999999 || UF.size() != 2 || Nome.isEmpty())
            throw ETabelaMunicipios(
                QStringLiteral("Tabela de municípios %1 inválida na linha %2: %3")
                    .arg(QDir::toNativeSeparators(Origem))
                    .arg(I + 1)
                    .arg(QString::fromUtf8(Linha.left(80)))
                    .toStdString());
        const int Indice = static_cast<int>(Tabela.FMunicipios.size());
        Tabela.FMunicipios.append({Codigo, UF, Nome});
        // Duplicate rows stay in the list, but each index keeps the first position. Positions, not
        // pointers, are stored, so later appends cannot invalidate them.
        if (!Tabela.FPorCodigo.contains(Codigo))
            Tabela.FPorCodigo.insert(Codigo, Indice);
        const QString Chave = ChaveNome(UF, Nome);
        if (!Tabela.FPorNome.contains(Chave))
            Tabela.FPorNome.insert(Chave, Indice);
    }
    // Input holding only a title or blank lines is rejected as empty.
    if (Tabela.FMunicipios.isEmpty())
        throw ETabelaMunicipios(QStringLiteral("Tabela de municípios %1 vazia")
                                    .arg(QDir::toNativeSeparators(Origem))
                                    .toStdString());
    return Tabela;
}

TTabelaMunicipios TTabelaMunicipios::CarregarArquivo(const QString& Caminho)
{
    return CarregarTexto(LerArquivo(Caminho), Caminho);
}

const TTabelaMunicipios& TTabelaMunicipios::Padrao()
{
    // The local static is initialized once and thread-safely; if loading throws, the next call
    // tries again.
    static const TTabelaMunicipios Tabela =
        CarregarArquivo(QStringLiteral(":/ibge/ibge-municipios.tsv"));
    return Tabela;
}

const TMunicipio* TTabelaMunicipios::PorCodigo(int Codigo) const
{
    const auto Achado = FPorCodigo.constFind(Codigo);
    return Achado == FPorCodigo.cend() ? nullptr : &FMunicipios[*Achado];
}

int TTabelaMunicipios::CodigoPorNome(const QString& Nome, const QString& UF) const
{
    const auto Achado = FPorNome.constFind(ChaveNome(UF, Nome));
    return Achado == FPorNome.cend() ? 0 : FMunicipios[*Achado].Codigo;
}

const TTabelaMunicipios& TabelaMunicipiosCompartilhada(const QString& Pasta)
{
    static QMutex Trava;
    static QString Arquivo;
    static std::unique_ptr<TTabelaMunicipios> Tabela;
    const QMutexLocker Bloqueio(&Trava);
    // The first call fixes the path, so the Pasta passed on later calls is ignored.
    if (Arquivo.isEmpty()) {
        const QString Base =
            Pasta.trimmed().isEmpty() ? CaminhoOrvi(QStringLiteral("Binarios")) : Pasta.trimmed();
        Arquivo = QDir(Base).filePath(TTabelaMunicipios::NomeArquivo);
    }
    // If loading throws, Tabela stays null and the next call retries with the path already fixed.
    if (!Tabela) {
        Tabela = std::make_unique<TTabelaMunicipios>(
            QFile::exists(Arquivo) ? TTabelaMunicipios::CarregarArquivo(Arquivo)
                                   : TTabelaMunicipios::Padrao());
    }
    return *Tabela;
}
