// Testes da assinatura XML (libxml2) e da validação pelos schemas oficiais.
#include "fiscal/foundation/EDIDuDFeException.h"
#include "fiscal/foundation/TDFeSSL.h"

#include "tests/support/ImpressaoQt.h"
#include "tests/support/MensagemDeErro.h"
#include "tests/support/NotaExemplo.h"
#include "tests/support/TCertificadosTeste.h"
#include "tests/support/TPastaTemporaria.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The ':' prefix makes this a Qt resource path. The same schema checks signed notes and also shows
// how malformed or DOCTYPE input is refused.
const QString SchemaNFe = QStringLiteral(":/xsd/PL_010b_V1.30/nfe_v4.00.xsd");
// This request is valid against its own consStatServ schema, as the first validation case shows.
// SchemaNFe rejects it, and the stderr test relies on that to get a validation message.
const QByteArray StatusValido =
    "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
    "<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>";

// Each test gets a fresh temporary folder and an SSL component set up with OpenSSL for
// cryptography, libxml2 for signing and the company test certificate.
class TesteAssinaturaXml : public ::testing::Test
{
protected:
    TPastaTemporaria Pasta;
    TDFeSSL SSL;

    void SetUp() override { Preparar(SSL); }

    // The method is static so a second component can be set up the same way, as the verifying
    // component Outro is. The PFX password and SetSenha must match.
    static void Preparar(TDFeSSL& S)
    {
        S.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        S.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
        S.SetDadosPFX(TCertificadosTeste::Instancia().Empresa().PFX("1234"));
        S.SetSenha("1234");
    }

    /// Confere a assinatura com o xmlsec1, confiando só na autoridade de teste.
    bool XmlSecAceita(const QByteArray& Xml, QString& Saida,
                      const QString& Elemento = QStringLiteral("infNFe"))
    {
        // The signed text is written to a file because xmlsec1 is given a file path as input.
        const QString Arquivo = Pasta.Arquivo(QStringLiteral("assinado.xml"));
        QFile Gravador(Arquivo);
        if (!Gravador.open(QIODevice::WriteOnly))
            return false;
        Gravador.write(Xml);
        Gravador.close();
        QProcess Processo;
        Processo.setProcessChannelMode(QProcess::MergedChannels);
        // --id-attr:Id with namespace:element declares that element's Id attribute as an XML ID,
        // so the "#..." Reference URI can be resolved. --trusted-pem limits trust to the test
        // authority's certificate.
        Processo.start(QStringLiteral("xmlsec1"),
                       {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"),
                        TCertificadosTeste::Instancia().ArquivoCA(), QStringLiteral("--id-attr:Id"),
                        QStringLiteral("http://www.portalfiscal.inf.br/nfe:") + Elemento, Arquivo});
        Processo.waitForFinished(30000);
        Saida = QString::fromUtf8(Processo.readAll());
        // A document counts as accepted only when xmlsec1 exits normally with code 0. Output from
        // both channels is merged into Saida so a failure can be shown.
        return Processo.exitStatus() == QProcess::NormalExit && Processo.exitCode() == 0;
    }
};

// The same note is signed with SHA-1 and with SHA-256. Each result is checked for shape, verified
// by another component, validated against the schema and verified again with xmlsec1.
TEST_F(TesteAssinaturaXml, NotaAssinadaConfereValidaEPassaNoXmlSec)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xmlsec1")).isEmpty())
        GTEST_SKIP() << "xmlsec1 não instalado (pacote xmlsec1)";
    for (const TSSLDgst Digest : {TSSLDgst::dgstSHA1, TSSLDgst::dgstSHA256}) {
        // The trace uses the enum's integer, so a failure shows which digest was in use.
        SCOPED_TRACE(int(Digest));
        SSL.SetSSLDgst(Digest);
        const QByteArray Assinado =
            SSL.Assinar(NotaExemplo(10), QStringLiteral("NFe"), QStringLiteral("infNFe"));
        // The signed text must hold exactly one signature element and no line breaks at all, even
        // around the appended signature.
        EXPECT_EQ(Assinado.count("<Signature xmlns"), 1);
        EXPECT_FALSE(Assinado.contains('\n') || Assinado.contains('\r'));
        // The Reference URI is '#' followed by the Id attribute that the sample note gives its
        // infNFe.
        EXPECT_TRUE(Assinado.contains(
            "<Reference URI=\"#NFe35240311222333000181650010000000011000000019\">"));
        // Canonicalization is inclusive C14N 1.0. The element is written with an explicit end tag,
        // not self-closed.
        EXPECT_TRUE(Assinado.contains("<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/"
                                      "2001/REC-xml-c14n-20010315\"></CanonicalizationMethod>"));
        // The signature is appended as the last child of the NFe element.
        EXPECT_TRUE(Assinado.endsWith("</Signature></NFe>"));

        // A conferência lê o resumo do próprio documento, seja qual for o do componente.
        TDFeSSL Outro;
        Preparar(Outro);
        QString Erro;
        EXPECT_TRUE(Outro.VerificarAssinatura(Assinado, Erro, QStringLiteral("infNFe")))
            << Erro.toStdString();
        // O schema da NF-e fixa os algoritmos SHA-1.
        EXPECT_EQ(SSL.Validar(Assinado, SchemaNFe, Erro), Digest == TSSLDgst::dgstSHA1)
            << Erro.toStdString();
        QString Saida;
        EXPECT_TRUE(XmlSecAceita(Assinado, Saida)) << Saida.toStdString();
    }
}

// The signed element's namespaces are declared on its parent, not on the root. Both the
// component's own verification and xmlsec1 with infEvento as the ID element must accept the
// result.
TEST_F(TesteAssinaturaXml, ElementoComNamespacesDeclaradosNoPaiConfereNoXmlSec)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xmlsec1")).isEmpty())
        GTEST_SKIP() << "xmlsec1 não instalado (pacote xmlsec1)";
    // O namespace do evento e um prefixo a mais são declarados no pai, não na raiz: a forma
    // canônica do infEvento leva todos os que estão em vigor nele.
    const QByteArray Lote =
        "<lote><evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" xmlns:x=\"urn:exemplo\" "
        "versao=\"1.00\"><infEvento Id=\"ID1101103524\"><cOrgao>35</cOrgao></infEvento>"
        "</evento></lote>";
    // evento is the element that receives the Signature, and infEvento is the element whose Id the
    // reference points to.
    const QByteArray Assinado =
        SSL.Assinar(Lote, QStringLiteral("evento"), QStringLiteral("infEvento"));
    QString Erro;
    EXPECT_TRUE(SSL.VerificarAssinatura(Assinado, Erro, QStringLiteral("infEvento")))
        << Erro.toStdString();
    QString Saida;
    EXPECT_TRUE(XmlSecAceita(Assinado, Saida, QStringLiteral("infEvento"))) << Saida.toStdString();
}

// The indented note with CRLF breaks must sign to exactly the same bytes as the compact note. This
// shows that whitespace between tags is removed from both the digest input and the output.
TEST_F(TesteAssinaturaXml, QuebrasEBrancosSaemAntesDoResumo)
{
    const QByteArray Indentada = NotaExemploIndentada(3);
    // This guard checks that the sample really is indented; without it, the equality below would
    // prove nothing.
    ASSERT_TRUE(Indentada.contains("\r\n    <ide>"));
    const QByteArray Assinado =
        SSL.Assinar(Indentada, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    EXPECT_EQ(Assinado,
              SSL.Assinar(NotaExemplo(3), QStringLiteral("NFe"), QStringLiteral("infNFe")));
    QString Erro;
    EXPECT_TRUE(SSL.VerificarAssinatura(Assinado, Erro, QStringLiteral("infNFe")))
        << Erro.toStdString();
    QString Saida;
    // Here the xmlsec1 check is skipped when the tool is missing, unlike the tests above, which
    // skip as a whole.
    if (!QStandardPaths::findExecutable(QStringLiteral("xmlsec1")).isEmpty()) {
        EXPECT_TRUE(XmlSecAceita(Assinado, Saida)) << Saida.toStdString();
    }
}

// Each case changes one part of a validly signed note and expects the specific error text for that
// part.
TEST_F(TesteAssinaturaXml, AlteracaoDepoisDaAssinaturaERecusada)
{
    const QByteArray Assinado =
        SSL.Assinar(NotaExemplo(2), QStringLiteral("NFe"), QStringLiteral("infNFe"));
    struct TCaso
    {
        QByteArray De;
        QByteArray Para;
        QString Esperado;
    };
    // 16 is the length of "<SignatureValue>", so InicioValor points at the first character of the
    // value. Eight characters give replace a concrete piece to swap.
    const qsizetype InicioValor = Assinado.indexOf("<SignatureValue>") + 16;
    const QByteArray TrechoValor = Assinado.mid(InicioValor, 8);
    QByteArray TrocaValor = TrechoValor;
    // Switching the first character between 'A' and 'B' keeps the text valid base64 but different.
    // The failure is therefore reported as a signature mismatch, not a decoding error.
    TrocaValor[0] = TrocaValor[0] == 'A' ? 'B' : 'A';
    // The first two cases change signed content, so the digest fails. The third changes the
    // signature value. The fourth moves Signature out of the XML-DSig namespace, so the node is
    // not found.
    const TCaso Casos[] = {
        {"PRODUTO DE TESTE 1", "PRODUTO DE TESTE 7",
         QStringLiteral("DigestValue não confere. Conteúdo de \"infNFe\" foi alterado")},
        {"<vNF>20.00</vNF>", "<vNF>21.00</vNF>",
         QStringLiteral("DigestValue não confere. Conteúdo de \"infNFe\" foi alterado")},
        {TrechoValor, TrocaValor,
         QStringLiteral("Erro: SignatureValue não confere com o certificado da assinatura")},
        {"<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"",
         "<Signature xmlns=\"urn:outra\"",
         QStringLiteral("Erro: Falha ao localizar o nó de Assinatura")},
    };
    for (const TCaso& Caso : Casos) {
        SCOPED_TRACE(Caso.De.toStdString());
        QByteArray Alterado = Assinado;
        Alterado.replace(Caso.De, Caso.Para);
        // This assertion shows the replacement actually happened, so a missing substring cannot
        // let a case pass by accident.
        ASSERT_NE(Alterado, Assinado);
        QString Erro;
        EXPECT_FALSE(SSL.VerificarAssinatura(Alterado, Erro, QStringLiteral("infNFe")));
        EXPECT_EQ(Erro, Caso.Esperado);
    }
    QString Erro;
    // The unclosed document fails in the parser. Only the prefix is compared because the rest of
    // the text comes from libxml2.
    EXPECT_FALSE(SSL.VerificarAssinatura("<NFe><infNFe>", Erro, QStringLiteral("infNFe")));
    EXPECT_TRUE(
        Erro.startsWith(QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> ")))
        << Erro.toStdString();
}

// Signing an already signed note again must leave one Signature, and the signed note must still
// verify.
TEST_F(TesteAssinaturaXml, AssinarDeNovoTrocaAAssinatura)
{
    const QByteArray Primeira =
        SSL.Assinar(NotaExemplo(1), QStringLiteral("NFe"), QStringLiteral("infNFe"));
    QString Erro;
    ASSERT_TRUE(SSL.VerificarAssinatura(Primeira, Erro, QStringLiteral("infNFe")));
    // A conferência usou o certificado do documento sem descarregar o da empresa, que segue
    // pronto para a próxima assinatura.
    EXPECT_TRUE(SSL.CertificadoLido());
    const QString SerieEmpresa = SSL.CertNumeroSerie();
    const QByteArray Segunda =
        SSL.Assinar(Primeira, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    EXPECT_EQ(Segunda.count("<Signature xmlns"), 1);
    // Byte-for-byte equality shows the old signature was taken out before signing again, and that
    // the same content and certificate give the same output here.
    EXPECT_EQ(Segunda, Primeira);
    EXPECT_TRUE(SSL.VerificarAssinatura(Segunda, Erro, QStringLiteral("infNFe")));
    EXPECT_EQ(SSL.CertNumeroSerie(), SerieEmpresa);
}

/// Roda a função com a saída de erro do processo desviada para um arquivo e devolve o que
/// foi escrito nela.
template <class TFuncao> QByteArray SaidaDeErro(const QString& Arquivo, TFuncao Funcao)
{
    // Flushing first keeps stderr text that was already buffered out of the file.
    std::fflush(stderr);
    // Descriptor 2 is duplicated so the original stderr can be put back after Funcao runs.
    const int Copia = ::dup(2);
    const int Destino =
        ::open(Arquivo.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(Destino, 2);
    ::close(Destino);
    // Anything written to descriptor 2 while Funcao runs goes to the file, including text the
    // libraries write directly to the descriptor instead of through stdio.
    Funcao();
    // Flushing again before restoring sends any still-buffered stdio text to the file, not the
    // terminal.
    std::fflush(stderr);
    ::dup2(Copia, 2);
    ::close(Copia);
    QFile Leitor(Arquivo);
    // If the file cannot be opened, the result is a non-empty placeholder, so the caller's
    // emptiness check fails instead of passing.
    return Leitor.open(QIODevice::ReadOnly) ? Leitor.readAll() : QByteArray("(sem arquivo)");
}

// A DOCTYPE that declares an external entity must be refused with the same message by verify,
// validate and sign. Nothing may be printed to stderr while this happens.
TEST_F(TesteAssinaturaXml, DoctypeERecusadoSemMensagensNaSaidaDeErro)
{
    const QByteArray Assinado =
        SSL.Assinar(NotaExemplo(1), QStringLiteral("NFe"), QStringLiteral("infNFe"));
    QString Erro;
    ASSERT_TRUE(SSL.VerificarAssinatura(Assinado, Erro, QStringLiteral("infNFe")));
    // Putting the DOCTYPE in front only gives a well-placed declaration if the signed text begins
    // at the root element, with no XML declaration before it.
    ASSERT_TRUE(Assinado.startsWith("<NFe "));
    const QByteArray Doctype = "<!DOCTYPE NFe [<!ENTITY ext SYSTEM \"file:///etc/hostname\">]>";
    const QByteArray ComDoctype = Doctype + Assinado;
    const QString Recusa = QStringLiteral(
        "Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> Documento XML com DOCTYPE não é "
        "aceito.");

    const QByteArray Saida = SaidaDeErro(Pasta.Arquivo(QStringLiteral("stderr.txt")), [&] {
        QString Msg;
        EXPECT_FALSE(SSL.VerificarAssinatura(ComDoctype, Msg, QStringLiteral("infNFe")));
        EXPECT_EQ(Msg, Recusa);
        EXPECT_FALSE(SSL.Validar(ComDoctype, SchemaNFe, Msg));
        EXPECT_EQ(Msg, Recusa);
        EXPECT_EQ(MensagemDeErro([&] {
                      SSL.Assinar(Doctype + NotaExemplo(1), QStringLiteral("NFe"),
                                  QStringLiteral("infNFe"));
                  }),
                  Recusa);
        // XML quebrado: a mensagem da biblioteca vai para o texto do erro.
        EXPECT_FALSE(SSL.VerificarAssinatura("<NFe><infNFe></NFe>", Msg, QStringLiteral("infNFe")));
        // Only the length is checked: the parser's own text must have been added after the fixed
        // prefix.
        EXPECT_GT(Msg.size(),
                  QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> ").size());
        EXPECT_FALSE(SSL.Validar("<consStatServ><a></consStatServ>", SchemaNFe, Msg));
        EXPECT_FALSE(SSL.Validar(StatusValido, SchemaNFe, Msg));
        // Validation failures must still fill Msg, even though nothing may appear on stderr.
        EXPECT_FALSE(Msg.isEmpty());
    });
    EXPECT_TRUE(Saida.isEmpty()) << Saida.toStdString();
}

// An XML declaration that says UTF-8 is kept as written, including its case and standalone. An
// ISO-8859-1 declaration is dropped, and none is added when the input has none.
TEST_F(TesteAssinaturaXml, DeclaracaoDoTextoOriginal)
{
    struct TCaso
    {
        QByteArray Declaracao;
        QByteArray Inicio;
    };
    const TCaso Casos[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe "},
        {"<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>",
         "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?><NFe "},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<NFe "},
        {"", "<NFe "},
    };
    for (const TCaso& Caso : Casos) {
        SCOPED_TRACE(Caso.Declaracao.toStdString());
        const QByteArray Assinado = SSL.Assinar(Caso.Declaracao + NotaExemplo(1),
                                                QStringLiteral("NFe"), QStringLiteral("infNFe"));
        EXPECT_TRUE(Assinado.startsWith(Caso.Inicio)) << Assinado.left(80).toStdString();
        // The count shows a kept declaration is not written twice and a dropped one does not come
        // back.
        EXPECT_EQ(Assinado.count("<?xml"), Caso.Inicio.startsWith("<?xml") ? 1 : 0);
        QString Erro;
        EXPECT_TRUE(SSL.VerificarAssinatura(Assinado, Erro, QStringLiteral("infNFe")))
            << Erro.toStdString();
    }
}

// Each input fails at a different stage: the unterminated Id quote while locating the URI, the
// unclosed element in the parser, and the wrong root while looking for NFe.
TEST_F(TesteAssinaturaXml, FalhasDaAssinatura)
{
    const std::pair<QByteArray, QString> Casos[] = {
        {"<NFe xmlns=\"urn:x\"><infNFe Id=\"NFe123><a/></infNFe></NFe>",
         QStringLiteral("Não encontrei inicio do URI: aspas final")},
        {"<NFe xmlns=\"urn:x\"><infNFe Id=\"NFe1\"><a></infNFe></NFe>",
         QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> ")},
        {"<Outro xmlns=\"urn:x\"><infNFe Id=\"NFe1\"><a/></infNFe></Outro>",
         QStringLiteral("Nenhum elemento encontrado")},
    };
    for (const auto& Caso : Casos) {
        const QString Texto = MensagemDeErro(
            [&] { SSL.Assinar(Caso.first, QStringLiteral("NFe"), QStringLiteral("infNFe")); });
        EXPECT_TRUE(Texto.startsWith(Caso.second)) << Texto.toStdString();
    }
    // SemAssinador is never given a signing library, so its Assinar throws the "not implemented"
    // message.
    TDFeSSL SemAssinador;
    EXPECT_EQ(MensagemDeErro([&] { SemAssinador.Assinar(NotaExemplo(1), {}, {}); }),
              QStringLiteral("TDFeSSLXmlSignClass.Assinar, não implementado"));
}

TEST_F(TesteAssinaturaXml, ValidacaoPeloSchemaOficial)
{
    // The schema folder path is built from the ORVI_SOURCE_DIR macro by string literal
    // concatenation, so the disk case reads the same schemas as the resource cases.
    const QString PastaFontes = QStringLiteral(ORVI_SOURCE_DIR "/resources/xsd/PL_010b_V1.30/");
    struct TCaso
    {
        const char* Nome;
        QByteArray Xml;
        QString Schema;
        bool Valido;
        QString InicioErro;
    };
    // The cases cover a resource path, a resource name in different letter case, a disk path, a
    // value outside the allowed set, a missing required child and malformed XML.
    const TCaso Casos[] = {
        {"válido, recurso",
         StatusValido,
         QStringLiteral(":/xsd/PL_010b_V1.30/consStatServ_v4.00.xsd"),
         true,
         {}},
        {"válido, nome em outra caixa",
         StatusValido,
         QStringLiteral(":/xsd/PL_010b_V1.30/CONSSTATSERV_V4.00.XSD"),
         true,
         {}},
        {"válido, pasta em disco",
         StatusValido,
         PastaFontes + QStringLiteral("consStatServ_v4.00.xsd"),
         true,
         {}},
        {"ambiente fora do domínio", QByteArray(StatusValido).replace("<tpAmb>2", "<tpAmb>3"),
         QStringLiteral(":/xsd/PL_010b_V1.30/consStatServ_v4.00.xsd"), false,
         QStringLiteral("1840 - Element '{http://www.portalfiscal.inf.br/nfe}tpAmb'")},
        {"nota sem assinatura", NotaExemplo(1), SchemaNFe, false,
         QStringLiteral("1871 - Element '{http://www.portalfiscal.inf.br/nfe}NFe': Missing "
                        "child element(s).")},
        {"XML malformado", "<consStatServ>", SchemaNFe, false,
         QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> ")},
    };
    for (const TCaso& Caso : Casos) {
        SCOPED_TRACE(Caso.Nome);
        // Erro starts non-empty, so the valid cases prove that Validar clears it.
        QString Erro = QStringLiteral("anterior");
        EXPECT_EQ(SSL.Validar(Caso.Xml, Caso.Schema, Erro), Caso.Valido);
        if (Caso.Valido) {
            EXPECT_TRUE(Erro.isEmpty()) << Erro.toStdString();
        } else {
            // Only the start is compared; the rest of the text comes from libxml2.
            EXPECT_TRUE(Erro.startsWith(Caso.InicioErro)) << Erro.toStdString();
        }
    }

    QString Erro;
    // An empty schema path throws instead of returning false.
    EXPECT_EQ(MensagemDeErro([&] { SSL.Validar(StatusValido, {}, Erro); }),
              QStringLiteral("Arquivo de Schema não especificado"));
    // The missing-file message has the path between two CRLF pairs.
    EXPECT_EQ(
        MensagemDeErro([&] { SSL.Validar(StatusValido, QStringLiteral("/nao/existe.xsd"), Erro); }),
        QStringLiteral("Arquivo \r\n/nao/existe.xsd\r\nNão encontrado"));
    const QString Quebrado = Pasta.Arquivo(QStringLiteral("quebrado.xsd"));
    QFile Gravador(Quebrado);
    ASSERT_TRUE(Gravador.open(QIODevice::WriteOnly));
    Gravador.write("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element/>"
                   "</xs:schema>");
    Gravador.close();
    // A schema whose element has no name cannot be compiled. This is reported as a schema error,
    // not as a fault in the document.
    EXPECT_FALSE(SSL.Validar(StatusValido, Quebrado, Erro));
    EXPECT_TRUE(Erro.startsWith(QStringLiteral("Erro: Schema inválido --> ")))
        << Erro.toStdString();
}

} // namespace
