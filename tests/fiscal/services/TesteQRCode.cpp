// QR Code da NFC-e: versões 1, 2 e 3, online e offline, conferidos pelo openssl.
#include "tests/fiscal/nfe/NotaTeste.h"
#include "tests/fiscal/services/ComponenteTeste.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/MensagemDeErro.h"
#include "tests/support/TCertificadosTeste.h"
#include "tests/support/TPastaTemporaria.h"

#include "fiscal/nfe/modelo/TNFe.h"
#include "fiscal/services/componente/EDIDuNFeException.h"
#include "fiscal/services/componente/TDIDuNFe.h"

#include "platform/util/QRCode.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <memory>

#include <gtest/gtest.h>

namespace {

/// Executa o openssl com a entrada dada; a saída padrão.
QByteArray OpenSSL(const QStringList& Argumentos, const QByteArray& Entrada = {})
{
    // The write channel is closed after the input, so commands that read stdin see end of input.
    // The wait is capped at 30 s. Stderr is appended to stdout, so callers can search either, for
    // example for "Verified OK".
    QProcess Processo;
    Processo.start(QStringLiteral("openssl"), Argumentos);
    Processo.write(Entrada);
    Processo.closeWriteChannel();
    Processo.waitForFinished(30000);
    return Processo.readAllStandardOutput() + Processo.readAllStandardError();
}

/// SHA-1 do texto pelo openssl, em hexadecimal maiúsculo.
QString Sha1(const QString& Texto)
{
    // The digest is computed over the UTF-8 bytes. openssl prints "...= <hex>", so the text after
    // the last "= " is trimmed and upper-cased.
    const QByteArray Saida =
        OpenSSL({QStringLiteral("dgst"), QStringLiteral("-sha1")}, Texto.toUtf8());
    return QString::fromLatin1(Saida.mid(Saida.lastIndexOf("= ") + 2).trimmed()).toUpper();
}

// Hex encodes the UTF-8 bytes in upper case, or in lower case when Minusculo is set; for example,
// "A" gives "41" either way.
QString Hex(const QString& Texto, bool Minusculo)
{
    const QString Resultado = QString::fromLatin1(Texto.toUtf8().toHex().toUpper());
    return Minusculo ? Resultado.toLower() : Resultado;
}

const QString DigestValue = QStringLiteral("q1HwDzjBWqDs7PGgYKd/RCx2SAs=");
// Dest is the bare digits. The note is given the punctuated "123.456.789-09", so the URL must
// strip the punctuation.
const QString Dest = QStringLiteral("12345678909");

// Offline selects the emission digit in the key; Homologacao defaults to production.
struct TCasoQR
{
    TpcnVersaoQrCode Versao;
    int cUF;
    bool Offline;
    bool Homologacao = false;
};

class TesteQRCode : public ::testing::Test
{
protected:
    TesteQRCode() { ComponenteTeste::Configurar(NFe, Pasta.Caminho()); }

    /// NFC-e de R$ 10,00 emitida em 05/03/2024 14:07:09, com a chave da UF e da forma de
    /// emissão do caso e o consumidor identificado pelo CPF.
    void PrepararNota(const TCasoQR& Caso)
    {
        // Each call replaces the previous note. The note never joins a list and is passed straight
        // to GetURLQRCode.
        Nova = std::make_unique<TNFe>();
        TNFe& Nota = *Nova;
        NotaTeste::PreencherNFCe(Nota);
        Nota.Ide.cUF = Caso.cUF;
        Nota.Ide.tpAmb =
            Caso.Homologacao ? TpcnTipoAmbiente::taHomologacao : TpcnTipoAmbiente::taProducao;
        Nota.Dest.CNPJCPF = QStringLiteral("123.456.789-09");
        Nota.infNFe.ID = QStringLiteral("NFe") + Chave(Caso);
        // The digest is set directly and the note is never signed; the version goes into the
        // configuration, not the note.
        Nota.signature.SetDigestValue(DigestValue);
        NFe.Configuracoes().Geral().SetVersaoQRCode(Caso.Versao);
    }
    static QString Chave(const TCasoQR& Caso)
    {
        // The key is cUF, then 32 fixed digits, then 9 for offline or 1 for online, then 9 more
        // digits. For cUF 35 that is 2+32+1+9 = 44 characters.
        return QString::number(Caso.cUF) + QStringLiteral("24031122233300018165001000000123") +
               (Caso.Offline ? u'9' : u'1') + QStringLiteral("102030405");
    }
    static QString Base(int cUF, bool Homologacao = false)
    {
        // Minas publica o mesmo endereço nos dois ambientes.
        if (Homologacao && cUF == 35)
            return QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode");
        // Every cUF other than 35 used here is 31.
        return cUF == 35
                   ? QStringLiteral("https://www.nfce.fazenda.sp.gov.br/qrcode")
                   : QStringLiteral(
                         "https://portalsped.fazenda.mg.gov.br/portalnfce/sistema/qrcode.xhtml");
    }

    TPastaTemporaria Pasta;
    TDIDuNFe NFe;
    // Initialised so that Nota() is valid even before PrepararNota.
    std::unique_ptr<TNFe> Nova = std::make_unique<TNFe>();
    TNFe& Nota() { return *Nova; }
};

TEST_F(TesteQRCode, Versoes1e2PeloManualComHashDoOpenSSL)
{
    for (const TCasoQR& Caso : {TCasoQR{TpcnVersaoQrCode::veqr100, 35, false},
                                TCasoQR{TpcnVersaoQrCode::veqr100, 31, true},
                                TCasoQR{TpcnVersaoQrCode::veqr000, 31, false},
                                TCasoQR{TpcnVersaoQrCode::veqr200, 35, false},
                                TCasoQR{TpcnVersaoQrCode::veqr200, 35, true},
                                TCasoQR{TpcnVersaoQrCode::veqr200, 31, true},
                                TCasoQR{TpcnVersaoQrCode::veqr200, 31, false},
                                TCasoQR{TpcnVersaoQrCode::veqr200, 35, false, true},
                                TCasoQR{TpcnVersaoQrCode::veqr100, 31, true, true}}) {
        SCOPED_TRACE(QStringLiteral("versão %1, UF %2, offline %3, homologação %4")
                         .arg(int(Caso.Versao))
                         .arg(Caso.cUF)
                         .arg(Caso.Offline)
                         .arg(Caso.Homologacao)
                         .toStdString());
        PrepararNota(Caso);
        // For cUF 35 the hex fields are expected in lower case; for 31 they are expected in upper
        // case.
        const bool Minusculo = Caso.cUF == 35;
        const QString ChaveNota = Chave(Caso);
        const QString Ambiente = Caso.Homologacao ? QStringLiteral("2") : QStringLiteral("1");
        QString Esperado;
        // veqr000 and veqr100 both produce the named-parameter form with nVersao=100. dhEmi and
        // digVal are hex-encoded, and the SHA-1 of the parameters plus the CSC is appended as
        // cHashQRCode.
        if (Caso.Versao <= TpcnVersaoQrCode::veqr100) {
            const QString Parametros =
                QStringLiteral("chNFe=") + ChaveNota + QStringLiteral("&nVersao=100&tpAmb=") +
                Ambiente + QStringLiteral("&cDest=") + Dest + QStringLiteral("&dhEmi=") +
                Hex(QStringLiteral("2024-03-05T14:07:09-03:00"), Minusculo) +
                QStringLiteral("&vNF=10.00&vICMS=0.00&digVal=") + Hex(DigestValue, Minusculo) +
                QStringLiteral("&cIdToken=000002");
            Esperado = Base(Caso.cUF, Caso.Homologacao) + u'?' + Parametros +
                       QStringLiteral("&cHashQRCode=") + Sha1(Parametros + ComponenteTeste::CSC);
        } else {
            // Version 2 starts with key|2|environment|. Offline adds the day "05", the value and
            // the hex digest. Then comes 2, then "|" and the hash. The online production result is
            // key|2|1|2|HASH.
            QString Parametros = ChaveNota + QStringLiteral("|2|") + Ambiente + u'|';
            if (Caso.Offline)
                Parametros += QStringLiteral("05|10.00|") + Hex(DigestValue, Minusculo) + u'|';
            Parametros += u'2';
            Esperado = Base(Caso.cUF, Caso.Homologacao) + QStringLiteral("?p=") + Parametros +
                       u'|' + Sha1(Parametros + ComponenteTeste::CSC);
        }
        const QString QRCode = NFe.GetURLQRCode(Nota());
        EXPECT_EQ(QRCode, Esperado);
        // A SHA-1 is 40 hex characters, so the last 40 characters are exactly the hash.
        EXPECT_EQ(QRCode.right(40), QRCode.right(40).toUpper()) << "o hash fica em maiúsculas";

        // A forma com os valores explícitos dá o mesmo texto.
        EXPECT_EQ(NFe.GetURLQRCode(Caso.cUF, Nota().Ide.tpAmb, ChaveNota, Dest, Nota().Ide.dEmi, 10,
                                   0, DigestValue, 4.0),
                  Esperado);
    }
}

TEST_F(TesteQRCode, Versao3OnlineSemHashEOfflineAssinadaPeloCertificado)
{
    PrepararNota({TpcnVersaoQrCode::veqr300, 35, false});
    // With the CSC cleared, online version 3 still works: it has no hash, only key|3|1.
    NFe.Configuracoes().Geral().SetCSC(QString());
    EXPECT_EQ(NFe.GetURLQRCode(Nota()), Base(35) + QStringLiteral("?p=") +
                                            Chave({TpcnVersaoQrCode::veqr300, 35, false}) +
                                            QStringLiteral("|3|1"));

    const TCasoQR Caso{TpcnVersaoQrCode::veqr300, 31, true};
    PrepararNota(Caso);
    const QString QRCode = NFe.GetURLQRCode(Nota());
    // The field before Dest is the document type, 2 for this CPF. The part after Prefixo is a
    // base64 signature over Dados.
    const QString Dados = Chave(Caso) + QStringLiteral("|3|1|05|10.00|2|") + Dest;
    const QString Prefixo = Base(31) + QStringLiteral("?p=") + Dados + u'|';
    ASSERT_TRUE(QRCode.startsWith(Prefixo)) << qPrintable(QRCode);

    // The check extracts the public key from the certificate with x509 -pubkey, decodes the base64
    // tail into sig.bin, and verifies it against Dados with SHA-1. From here on, Chave names the
    // key file path, hiding the static helper.
    TPastaTemporaria Arquivos;
    const auto Gravar = [&](const QString& Nome, const QByteArray& Conteudo) {
        QFile Arquivo(Arquivos.Arquivo(Nome));
        EXPECT_TRUE(Arquivo.open(QIODevice::WriteOnly));
        Arquivo.write(Conteudo);
        return Arquivo.fileName();
    };
    const QString Certificado = Gravar(QStringLiteral("cert.pem"),
                                       TCertificadosTeste::Instancia().Empresa().CertificadoPem);
    const QString Chave =
        Gravar(QStringLiteral("pub.pem"),
               OpenSSL({QStringLiteral("x509"), QStringLiteral("-in"), Certificado,
                        QStringLiteral("-pubkey"), QStringLiteral("-noout")}));
    const QString Assinatura = Gravar(
        QStringLiteral("sig.bin"), QByteArray::fromBase64(QRCode.mid(Prefixo.size()).toLatin1()));
    const QString Texto = Gravar(QStringLiteral("dados.txt"), Dados.toUtf8());
    EXPECT_TRUE(OpenSSL({QStringLiteral("dgst"), QStringLiteral("-sha1"), QStringLiteral("-verify"),
                         Chave, QStringLiteral("-signature"), Assinatura, Texto})
                    .contains("Verified OK"));

    // Estrangeiro com CNPJ também: vale o tipo do CNPJ (1).
    Nota().Dest.idEstrangeiro = QStringLiteral("AB123");
    Nota().Dest.CNPJCPF = QStringLiteral("11444777000161");
    // When both an idEstrangeiro and a CNPJ are set, type 1 is used and the foreign id becomes the
    // identifier.
    EXPECT_TRUE(NFe.GetURLQRCode(Nota()).contains(QStringLiteral("|05|10.00|1|AB123|")));
}

TEST_F(TesteQRCode, SemCSCOuIdCSCONaoGeraQRCode)
{
    for (const TpcnVersaoQrCode Versao : {TpcnVersaoQrCode::veqr100, TpcnVersaoQrCode::veqr200}) {
        // PrepararNota does not touch the CSC, so it is cleared inside the loop. IdCSC is restored
        // at the end so the next version starts with a valid one.
        PrepararNota({Versao, 35, false});
        NFe.Configuracoes().Geral().SetCSC(QString());
        EXPECT_EQ(MensagemDeErro([&] { NFe.GetURLQRCode(Nota()); }),
                  QStringLiteral("CSC da NFC-e não informado: configure o código CSC (token) para "
                                 "gerar o QR Code."));
        EXPECT_THROW(NFe.GetURLQRCode(35, TpcnTipoAmbiente::taProducao, Chave({Versao, 35, false}),
                                      {}, Nota().Ide.dEmi, 10, 0, DigestValue, 4.0),
                     EDIDuNFeException);
        NFe.Configuracoes().Geral().SetCSC(ComponenteTeste::CSC);
        // An IdCSC of "0" counts as not informed.
        NFe.Configuracoes().Geral().SetIdCSC(QStringLiteral("0"));
        EXPECT_EQ(MensagemDeErro([&] { NFe.GetURLQRCode(Nota()); }),
                  QStringLiteral("Identificador do CSC (IdCSC) da NFC-e não informado: configure o "
                                 "IdCSC para gerar o QR Code."));
        NFe.Configuracoes().Geral().SetIdCSC(QString::number(ComponenteTeste::IdCSC));
    }
}

TEST_F(TesteQRCode, VersaoAjustadaPeloLeiauteEEnderecoDeConsulta)
{
    using V = TpcnVersaoQrCode;
    // Under layout 4.00, veqr000 becomes veqr100 and the other versions are kept. Under 3.10,
    // veqr300 falls back to veqr000.
    EXPECT_EQ(TDIDuNFe::AjustarVersaoQRCode(V::veqr000, TpcnVersaoDF::ve400), V::veqr100);
    EXPECT_EQ(TDIDuNFe::AjustarVersaoQRCode(V::veqr200, TpcnVersaoDF::ve400), V::veqr200);
    EXPECT_EQ(TDIDuNFe::AjustarVersaoQRCode(V::veqr300, TpcnVersaoDF::ve400), V::veqr300);
    EXPECT_EQ(TDIDuNFe::AjustarVersaoQRCode(V::veqr300, TpcnVersaoDF::ve310), V::veqr000);
    EXPECT_EQ(NFe.GetURLConsultaNFCe(35, TpcnTipoAmbiente::taProducao, 4.0),
              QStringLiteral("https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica"));
    EXPECT_EQ(NFe.GetURLConsultaNFCe(31, TpcnTipoAmbiente::taHomologacao, 4.0).left(8),
              QStringLiteral("https://"));
}

TEST_F(TesteQRCode, TextosCodificadosELidosDeVoltaPeloZbarimg)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg ausente";
    for (const TCasoQR& Caso : {TCasoQR{TpcnVersaoQrCode::veqr100, 35, false},
                                TCasoQR{TpcnVersaoQrCode::veqr200, 31, true},
                                TCasoQR{TpcnVersaoQrCode::veqr300, 31, true}}) {
        PrepararNota(Caso);
        const QString Texto = NFe.GetURLQRCode(Nota());
        // Each module becomes a 4×4 block in a binary PGM: a "P5", width, height and 255 header,
        // then one byte per pixel, 0 for black and 255 for white. A 33-module matrix gives a
        // 132×132 image.
        const TMatrizQRCode Matriz = GerarQRCode(Texto, 4);
        // Imagem PGM com quatro pixels por módulo.
        const int Escala = 4;
        const int Lado = Matriz.Lado * Escala;
        QByteArray Imagem =
            "P5\n" + QByteArray::number(Lado) + ' ' + QByteArray::number(Lado) + "\n255\n";
        for (int Y = 0; Y < Lado; ++Y)
            for (int X = 0; X < Lado; ++X)
                Imagem += Matriz.Preto(X / Escala, Y / Escala) ? char(0) : char(255);
        const QString Arquivo = Pasta.Arquivo(QStringLiteral("qrcode.pgm"));
        QFile Gravador(Arquivo);
        ASSERT_TRUE(Gravador.open(QIODevice::WriteOnly));
        Gravador.write(Imagem);
        Gravador.close();
        // --raw -q prints only the decoded text. After trimming the trailing newline, it must
        // equal the URL exactly.
        QProcess Leitor;
        Leitor.start(QStringLiteral("zbarimg"),
                     {QStringLiteral("--raw"), QStringLiteral("-q"), Arquivo});
        Leitor.waitForFinished(30000);
        EXPECT_EQ(QString::fromUtf8(Leitor.readAllStandardOutput()).trimmed(), Texto);
    }
}

} // namespace
