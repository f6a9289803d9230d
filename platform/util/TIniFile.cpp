/*
 * Keeps an INI document in memory as a header block plus an ordered list of sections, each holding
 * lines that are either key/value pairs or raw text. CarregarTexto builds this structure from
 * text, Texto turns it back into text, and Salvar writes that text to disk. Lookups go through
 * AcharSecao and AcharChave, which compare names without case and take the first match. Every
 * write ends in GravarTexto, so changes stay in memory until Salvar.
 */
#include "platform/util/TIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

namespace {

bool Igual(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

} // namespace

TIniFile::TIniFile(const QString& Arquivo) : FArquivo(Arquivo)
{
    QFile F(Arquivo);
    // A missing file is not an error: the object starts empty but keeps FArquivo, so a later
    // Salvar with no argument creates the file.
    if (!F.exists())
        return;
    if (!F.open(QIODevice::ReadOnly))
        throw EIniFile(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                           .arg(Arquivo, F.errorString())
                           .toStdString());
    CarregarTexto(QString::fromUtf8(F.readAll()));
}

TIniFile TIniFile::DoTexto(const QString& Texto)
{
    TIniFile Ini;
    Ini.CarregarTexto(Texto);
    return Ini;
}

void TIniFile::CarregarTexto(const QString& Texto)
{
    // Clearing first makes a second load replace the previous contents instead of merging with
    // them.
    FCabecalho.clear();
    FSecoes.clear();
    QString Conteudo = Texto;
    // A leading byte-order mark is dropped so it does not end up in the first key or section name.
    if (Conteudo.startsWith(QChar(0xFEFF)))
        Conteudo.remove(0, 1);
    const QStringList Linhas = Conteudo.split(QLatin1Char('\n'));
    for (int I = 0; I < Linhas.size(); ++I) {
        QString Linha = Linhas[I];
        if (Linha.endsWith(QLatin1Char('\r')))
            Linha.chop(1);
        // Text ending in "\n" splits into a final empty element. Skipping it stops each load/save
        // round trip from adding a blank line: "a=1\n" keeps only "a=1".
        if (I == Linhas.size() - 1 && Linha.isEmpty())
            break;
        const QString Aparada = Linha.trimmed();
        // Headers are recognized on the trimmed line, so "  [ Geral ] " opens the section "Geral".
        if (Aparada.startsWith(QLatin1Char('[')) && Aparada.endsWith(QLatin1Char(']'))) {
            FSecoes.append({Aparada.mid(1, Aparada.size() - 2).trimmed(), {}});
            continue;
        }
        TLinha Nova;
        const int Igualdade = Linha.indexOf(QLatin1Char('='));
        // A line starting with "=" has Igualdade 0, so like comments and lines without "=" it is
        // kept verbatim in Bruta.
        if (Igualdade > 0 && !Aparada.startsWith(QLatin1Char(';')) &&
            !Aparada.startsWith(QLatin1Char('#'))) {
            Nova.Chave = Linha.left(Igualdade).trimmed();
            Nova.Valor = Linha.mid(Igualdade + 1).trimmed();
        } else {
            Nova.Bruta = Linha;
        }
        (FSecoes.isEmpty() ? FCabecalho : FSecoes.last().Linhas).append(Nova);
    }
}

QString TIniFile::Texto() const
{
    QString Saida;
    auto Escrever = [&Saida](const QVector<TLinha>& Linhas) {
        for (const TLinha& L : Linhas)
            Saida += (L.Chave.isEmpty() ? L.Bruta : L.Chave + QLatin1Char('=') + L.Valor) +
                     QLatin1Char('\n');
    };
    Escrever(FCabecalho);
    for (const TSecao& S : FSecoes) {
        Saida += QLatin1Char('[') + S.Nome + QStringLiteral("]\n");
        Escrever(S.Linhas);
    }
    return Saida;
}

const TIniFile::TSecao* TIniFile::AcharSecao(const QString& Secao) const
{
    for (const TSecao& S : FSecoes)
        if (Igual(S.Nome, Secao))
            return &S;
    return nullptr;
}

TIniFile::TSecao* TIniFile::AcharSecao(const QString& Secao)
{
    return const_cast<TSecao*>(std::as_const(*this).AcharSecao(Secao));
}

const TIniFile::TLinha* TIniFile::AcharChave(const QString& Secao, const QString& Chave) const
{
    const TSecao* S = AcharSecao(Secao);
    if (!S)
        return nullptr;
    for (const TLinha& L : S->Linhas)
        if (!L.Chave.isEmpty() && Igual(L.Chave, Chave))
            return &L;
    return nullptr;
}

bool TIniFile::ExisteSecao(const QString& Secao) const
{
    return AcharSecao(Secao) != nullptr;
}

bool TIniFile::ExisteChave(const QString& Secao, const QString& Chave) const
{
    return AcharChave(Secao, Chave) != nullptr;
}

QStringList TIniFile::LerSecoes() const
{
    QStringList Nomes;
    for (const TSecao& S : FSecoes)
        Nomes << S.Nome;
    return Nomes;
}

QStringList TIniFile::LerChaves(const QString& Secao) const
{
    QStringList Chaves;
    if (const TSecao* S = AcharSecao(Secao))
        for (const TLinha& L : S->Linhas)
            if (!L.Chave.isEmpty())
                Chaves << L.Chave;
    return Chaves;
}

QString TIniFile::LerTexto(const QString& Secao, const QString& Chave, const QString& Padrao) const
{
    const TLinha* L = AcharChave(Secao, Chave);
    return L ? L->Valor : Padrao;
}

int TIniFile::LerInteiro(const QString& Secao, const QString& Chave, int Padrao) const
{
    bool Ok = false;
    // A missing key yields empty text, which fails toInt, so it also returns Padrao.
    const int Valor = LerTexto(Secao, Chave).trimmed().toInt(&Ok);
    return Ok ? Valor : Padrao;
}

int TIniFile::LerInteiroEstrito(const QString& Secao, const QString& Chave, int Padrao) const
{
    const TLinha* L = AcharChave(Secao, Chave);
    if (!L)
        return Padrao;
    bool Ok = false;
    const int Valor = L->Valor.trimmed().toInt(&Ok);
    if (!Ok)
        throw EIniFile(QStringLiteral("Valor inválido na chave \"%1\" da seção [%2]%3: \"%4\" não "
                                      "é um número inteiro")
                           .arg(Chave, Secao,
                                FArquivo.isEmpty()
                                    ? QString()
                                    : QStringLiteral(" do arquivo \"%1\"").arg(FArquivo),
                                L->Valor)
                           .toStdString());
    return Valor;
}

bool TIniFile::LerBooleano(const QString& Secao, const QString& Chave, bool Padrao) const
{
    // The value is trimmed and upper-cased first, so "sim" and " True " both give true. An empty
    // or missing value gives Padrao.
    const QString Valor = LerTexto(Secao, Chave).trimmed().toUpper();
    if (Valor == QLatin1String("1") || Valor == QLatin1String("TRUE") ||
        Valor == QLatin1String("SIM"))
        return true;
    if (Valor == QLatin1String("0") || Valor == QLatin1String("FALSE") ||
        Valor == QLatin1String("NAO"))
        return false;
    return Padrao;
}

double TIniFile::LerReal(const QString& Secao, const QString& Chave, double Padrao) const
{
    QString Texto = LerTexto(Secao, Chave).trimmed();
    // Commas become dots and the C locale parses the result, so "3,5" and "3.5" both give 3.5 on
    // any system locale.
    Texto.replace(QLatin1Char(','), QLatin1Char('.'));
    bool Ok = false;
    const double Valor = QLocale::c().toDouble(Texto, &Ok);
    return Ok ? Valor : Padrao;
}

void TIniFile::GravarTexto(const QString& Secao, const QString& Chave, const QString& Valor)
{
    TSecao* S = AcharSecao(Secao);
    if (!S) {
        FSecoes.append({Secao, {}});
        S = &FSecoes.last();
    }
    for (TLinha& L : S->Linhas)
        if (!L.Chave.isEmpty() && Igual(L.Chave, Chave)) {
            L.Valor = Valor;
            return;
        }
    // Nova chave antes das linhas em branco do fim da seção.
    int Posicao = S->Linhas.size();
    // Example: with lines "a=1", "", "" the loop stops at Posicao 1, so the new key follows "a=1"
    // and the blank separator stays before the next header.
    while (Posicao > 0 && S->Linhas[Posicao - 1].Chave.isEmpty() &&
           S->Linhas[Posicao - 1].Bruta.trimmed().isEmpty())
        --Posicao;
    S->Linhas.insert(Posicao, {Chave, Valor, {}});
}

void TIniFile::GravarInteiro(const QString& Secao, const QString& Chave, int Valor)
{
    GravarTexto(Secao, Chave, QString::number(Valor));
}

void TIniFile::GravarBooleano(const QString& Secao, const QString& Chave, bool Valor)
{
    GravarTexto(Secao, Chave, Valor ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::GravarReal(const QString& Secao, const QString& Chave, double Valor)
{
    GravarTexto(Secao, Chave, QString::number(Valor, 'g', 15));
}

void TIniFile::ApagarChave(const QString& Secao, const QString& Chave)
{
    // Removes every line carrying the key, not only the first one.
    if (TSecao* S = AcharSecao(Secao))
        S->Linhas.removeIf(
            [&](const TLinha& L) { return !L.Chave.isEmpty() && Igual(L.Chave, Chave); });
}

void TIniFile::ApagarSecao(const QString& Secao)
{
    FSecoes.removeIf([&](const TSecao& S) { return Igual(S.Nome, Secao); });
}

void TIniFile::Salvar(const QString& Arquivo)
{
    // An empty argument falls back to the path given at construction. Objects from DoTexto have no
    // path, so they need one here.
    const QString Destino = Arquivo.isEmpty() ? FArquivo : Arquivo;
    if (Destino.isEmpty())
        throw EIniFile("Arquivo INI sem nome");
    QDir().mkpath(QFileInfo(Destino).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file as it was.
    QSaveFile F(Destino);
    if (!F.open(QIODevice::WriteOnly) || F.write(Texto().toUtf8()) < 0 || !F.commit())
        throw EIniFile(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                           .arg(Destino, F.errorString())
                           .toStdString());
}
