// Arquivo de log e cifra das senhas.
#include "core/TCriptografia.h"
#include "core/TLogError.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/TPastaTemporaria.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Returns an empty array if the file cannot be opened, so a missing log fails the line count below
// instead of throwing.
QByteArray Ler(const QString& Arquivo)
{
    QFile F(Arquivo);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

} // namespace

TEST(TLogError, FormatoDaLinhaByteAByte)
{
    TPastaTemporaria Pasta;
    const QString Arquivo = Pasta.Arquivo("Orvi.log");
    TLogError Log(Arquivo);
    Log.Log(QStringLiteral("Começou"), TLogSeverity::lsInfo);
    Log.LogException(QStringLiteral("Falhou "), std::runtime_error("disco cheio"),
                     TLogSeverity::lsCritical);
    TLogError Outra(Arquivo); // a segunda instância escreve no mesmo arquivo
    Outra.LogMessage(QStringLiteral("%1 e 100%"), TLogSeverity::lsWarning);
    Outra.Log("x", TLogSeverity::lsError);

    // Four entries, each ending in "\r\n", split on '\n' into five parts with an empty last one.
    // Each line keeps its '\r', which the pattern expects at the end.
    const QList<QByteArray> Linhas = Ler(Arquivo).split('\n');
    ASSERT_EQ(Linhas.size(), 5);
    EXPECT_TRUE(Linhas.last().isEmpty());
    const QString Programa = TLogError::NomePrograma();
    // Each line holds a bracketed timestamp, the severity name, the thread id, the program name
    // and the message. The program name is escaped because it may contain regex characters.
    const QRegularExpression Formato(
        QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\] "
                       "(INFO|WARNING|ERROR|CRITICAL) \\[Thread "
                       "\\d+\\] %1: (.*)\r$")
            .arg(QRegularExpression::escape(Programa)));
    const char* Niveis[] = {"INFO", "CRITICAL", "WARNING", "ERROR"};
    // LogException joins the prefix, " - Exception: " and what(), and the prefix's own trailing
    // space gives the double space. "%1 e 100%" comes out unchanged, so LogMessage does not
    // substitute arguments.
    const char* Mensagens[] = {"Começou", "Falhou  - Exception: disco cheio", "%1 e 100%", "x"};
    for (int I = 0; I < 4; ++I) {
        const auto M = Formato.match(QString::fromUtf8(Linhas[I]));
        ASSERT_TRUE(M.hasMatch()) << Linhas[I].toStdString();
        EXPECT_EQ(M.captured(1), Niveis[I]);
        EXPECT_EQ(M.captured(2), QString::fromUtf8(Mensagens[I]));
    }
}

TEST(TLogError, ArquivoPadraoEFalhaDeGravacao)
{
    TPastaTemporaria Pasta;
    // The default file lies under the temporary folder's Orvi/Binarios path and ends in .log.
    EXPECT_TRUE(TLogError().ArquivoLog().startsWith(Pasta.Arquivo("Orvi/Binarios/")));
    EXPECT_TRUE(TLogError().ArquivoLog().endsWith(".log"));
    // A folder path cannot be opened as a file, so writing throws EInOutError.
    TLogError Log(Pasta.Caminho()); // uma pasta não se abre como arquivo
    EXPECT_THROW(Log.Log("nada"), EInOutError);
}

TEST(TCriptografia, IdaEVolta)
{
    const QString Textos[] = {"a", "SENHA123", "ÁÉÍÕÇ ção", QString(100, 'Z'),
                              QStringLiteral("com\r\nquebra")};
    for (const QString& T : Textos) {
        // Each text must encrypt to something different from itself, always to the same output,
        // and decrypt back, both with the default key and with an explicit one.
        const QString Cifrado = TCriptografia::Criptografar(T);
        EXPECT_NE(Cifrado, T);
        EXPECT_EQ(TCriptografia::Criptografar(T), Cifrado); // determinística
        EXPECT_EQ(TCriptografia::Descriptografar(Cifrado), T);
        EXPECT_EQ(TCriptografia::Descriptografar(TCriptografia::Criptografar(T, "k"), "k"), T);
    }
    // Empty text maps to empty text in both directions.
    EXPECT_EQ(TCriptografia::Criptografar(""), "");
    EXPECT_EQ(TCriptografia::Descriptografar(""), "");
}

TEST(TCriptografia, ChaveRepeteACada32BytesEQuebraEm76)
{
    // Com a chave repetindo a cada 32 bytes, 64 bytes iguais cifram em duas metades iguais.
    const QByteArray Bytes = QByteArray::fromBase64(
        TCriptografia::Criptografar(QString(64, 'a')).remove("\r\n").toLatin1());
    // The line breaks are removed before decoding, because Base64 output is wrapped. 64 input
    // bytes give 64 output bytes: encryption does not change the length.
    ASSERT_EQ(Bytes.size(), 64);
    EXPECT_EQ(Bytes.left(32), Bytes.mid(32));
    // "abc": cada byte com o byte da chave da sua posição.
    const QByteArray Chave = QByteArray::fromHex(TCriptografia::GerarHash("k").toLatin1());
    const QByteArray Abc =
        QByteArray::fromBase64(TCriptografia::Criptografar("abc", "k").toLatin1());
    ASSERT_EQ(Abc.size(), 3);
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(char(Abc[I] ^ Chave[I]), "abc"[I]);

    // 57 bytes encode to exactly 57 × 4 / 3 = 76 Base64 characters, which fit on one line. With 58
    // bytes the text goes past 76 characters, and "\r\n" is inserted at position 76.
    EXPECT_FALSE(TCriptografia::Criptografar(QString(57, 'x')).contains("\r\n"));
    const QString Longo = TCriptografia::Criptografar(QString(58, 'x'));
    EXPECT_EQ(Longo.indexOf("\r\n"), 76);
}

TEST(TCriptografia, TextoQueNaoEBase64)
{
    // "abc" is not a multiple of 4 in length. Whenever decryption throws, the message must start
    // with "Erro ao descriptografar: ".
    for (const char* Invalido : {"não é base64!", "abc", "YW=="}) {
        try {
            TCriptografia::Descriptografar(QString::fromUtf8(Invalido));
            if (QByteArray(Invalido) != "YW==") // "YW==" é Base64 válido de um byte
                ADD_FAILURE() << Invalido;
        } catch (const ECriptografia& E) {
            EXPECT_TRUE(QString::fromUtf8(E.what()).startsWith("Erro ao descriptografar: "));
        }
    }
}

TEST(TCriptografia, HashesConhecidosEChaveAleatoria)
{
    // Fixed digests are checked for empty text, ASCII text and accented text, so the hex output
    // and the text encoding stay stable. The same input always gives the same hash.
    EXPECT_EQ(TCriptografia::GerarHash(""),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(TCriptografia::GerarHash("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(TCriptografia::GerarHash("Orvi"), TCriptografia::GerarHash("Orvi"));
    EXPECT_EQ(TCriptografia::GerarHash(QStringLiteral("ação")),
              "0664077f33cc3ebbaa4bbdacac0eb70e740983080f01dce29929e73b7785a7ad");
    const QString Chave = TCriptografia::GerarChaveAleatoria();
    // A random key has 32 characters, each a letter, a digit or one of the ten listed symbols.
    EXPECT_EQ(Chave.size(), 32);
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9!@#$%^&*()]{32}$").match(Chave).hasMatch());
}
