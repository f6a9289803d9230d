// Lista de notas: assinatura da NFC-e, carga de textos e arquivos, codificação, INI e gravação.
#include "tests/fiscal/nfe/NotaTeste.h"
#include "tests/fiscal/services/ComponenteTeste.h"
#include "tests/support/Amostras.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/MensagemDeErro.h"
#include "tests/support/TPastaTemporaria.h"

#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/nfe/modelo/TNFe.h"
#include "fiscal/services/componente/EDIDuNFeException.h"
#include "fiscal/services/componente/TDIDuNFe.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// Fixture shared by the tests below: each test gets a fresh temporary folder and a TDIDuNFe set up
// by ComponenteTeste::Configurar against it. Notes written while signing or saving therefore land
// under that folder and disappear with it. Pasta is declared first, so it is built before NFe and
// outlives it.
class TesteNotasFiscais : public ::testing::Test
{
protected:
    TesteNotasFiscais() { ComponenteTeste::Configurar(NFe, Pasta.Caminho()); }

    // Every helper and test goes through this one list, so references returned by Add stay valid
    // only until the list is cleared.
    TNotasFiscais& Notas() { return NFe.NotasFiscais(); }
    /// Uma NFC-e de teste com o número dado, acrescentada à lista.
    NotaFiscal& NovaNFCe(int Numero = 123)
    {
        // The number is set after PreencherNFCe, so the argument wins over whatever number the
        // filler writes.
        NotaFiscal& Nota = Notas().Add();
        NotaTeste::PreencherNFCe(Nota.NFe());
        Nota.NFe().Ide.nNF = Numero;
        return Nota;
    }
    /// O texto assinado de uma NFC-e (a lista volta vazia: nenhuma nota anterior sobrevive).
    QByteArray NFCeAssinada(int Numero)
    {
        NotaFiscal& Nota = NovaNFCe(Numero);
        Nota.Assinar();
        // The text is copied out before Clear, because the Nota reference points into the list and
        // is dead once it is cleared.
        const QByteArray Texto = Nota.XMLOriginal();
        Notas().Clear();
        return Texto;
    }
    /// O mesmo texto como nfeProc, com um protocolo de autorização.
    QByteArray NFCeAutorizada(int Numero)
    {
        NotaFiscal& Nota = NovaNFCe(Numero);
        Nota.Assinar();
        // The protocol is filled by hand from the signed note itself: chNFe from NumID and digVal
        // from the signature's DigestValue. This is the note the loading test later expects to
        // come back as Confirmada.
        TProcNFe& Proc = Nota.NFe().procNFe;
        Proc.SetchNFe(Nota.NumID());
        Proc.SetnProt(QStringLiteral("135240000000123"));
        Proc.SetverAplic(QStringLiteral("SP_NFCE_1.0"));
        // The receipt time is set two seconds after the emission time.
        Proc.SetdhRecbto(Nota.NFe().Ide.dEmi.addSecs(2));
        Proc.SetdigVal(Nota.NFe().signature.DigestValue());
        Proc.SetcStat(100);
        Proc.SetxMotivo(QStringLiteral("Autorizado o uso da NF-e"));
        // With procNFe filled, GerarXML yields the nfeProc wrapper; the loading test asserts
        // "<nfeProc" in this text.
        const QByteArray Texto = Nota.GerarXML();
        Notas().Clear();
        return Texto;
    }

    TPastaTemporaria Pasta;
    TDIDuNFe NFe;
};

TEST_F(TesteNotasFiscais, NFCeAssinadaLevaQRCodeEAAssinaturaContinuaValida)
{
    NotaFiscal& Nota = NovaNFCe();
    Nota.Assinar();
    const QByteArray Assinado = Nota.XMLAssinado();
    // After Assinar the signed text and the original text are the same bytes.
    EXPECT_EQ(Assinado, Nota.XMLOriginal());
    EXPECT_TRUE(Assinado.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // The prefix is the production base, the key, then "|2|1|2|". This matches the version 2
    // online form traced in TesteQRCode, where the hash follows.
    EXPECT_TRUE(Nota.NFe().infNFeSupl.qrCode.startsWith(
        QStringLiteral("https://www.nfce.fazenda.sp.gov.br/qrcode?p=") + Nota.NumID() +
        QStringLiteral("|2|1|2|")));
    EXPECT_TRUE(Assinado.contains("<urlChave>https://www.nfce.fazenda.sp.gov.br/NFCeConsultaPublica"
                                  "</urlChave>"));
    EXPECT_TRUE(Assinado.contains("<qrCode>"));
    EXPECT_FALSE(Nota.NFe().signature.DigestValue().isEmpty());
    // Three independent checks follow: schema validation, the component's own signature check, and
    // an external xmlsec check that must return no error.
    EXPECT_NO_THROW(Nota.Validar());
    EXPECT_TRUE(Nota.VerificarAssinatura()) << qPrintable(Nota.ErroValidacao());
    EXPECT_EQ(NotaTeste::ErroXmlSec(Assinado), QString());
    GravarAmostra(QStringLiteral("nfce-assinada-qrcode.xml"), Assinado);

    // Gravado ao assinar, com o nome da chave na pasta das notas.
    const QString Arquivo = Nota.CalcularNomeArquivoCompleto();
    // With no arguments the name is the "notas" subfolder of the configured path plus the key and
    // "-nfe.xml"; signing already wrote the file there.
    EXPECT_TRUE(Arquivo.startsWith(Pasta.Arquivo(QStringLiteral("notas"))));
    EXPECT_TRUE(Arquivo.endsWith(Nota.NumID() + QStringLiteral("-nfe.xml")));
    QFile Gravado(Arquivo);
    ASSERT_TRUE(Gravado.open(QIODevice::ReadOnly));
    EXPECT_EQ(Gravado.readAll(), Assinado);

    // Uma alteração depois da assinatura é apanhada pela conferência.
    Nota.SetXMLOriginal(QByteArray(Assinado).replace("<nNF>123</nNF>", "<nNF>124</nNF>"));
    EXPECT_FALSE(Nota.VerificarAssinatura());
    EXPECT_TRUE(Nota.ErroValidacao().startsWith(
        QStringLiteral("Falha na validação da assinatura da nota: 123\r\n")));
    // At list level, each failing note's message is appended followed by CRLF. With one note,
    // Erros is that message plus "\r\n".
    QString Erros;
    EXPECT_FALSE(Notas().VerificarAssinatura(Erros));
    EXPECT_EQ(Erros, Nota.ErroValidacao() + QStringLiteral("\r\n"));
}

// Clearing the emitter name breaks the schema. Signing still succeeds, and only Validar reports
// the problem.
TEST_F(TesteNotasFiscais, ValidacaoRecusaNotaForaDoSchema)
{
    NotaFiscal& Nota = NovaNFCe(77);
    Nota.NFe().Emit.xNome.clear();
    Nota.Assinar();
    // With ExibirErroSchema off, the exception carries only the short header. The full text is
    // kept in ErroValidacaoCompleto, which must start with the short one plus CRLF and be longer
    // than that.
    NFe.Configuracoes().Geral().SetExibirErroSchema(false);
    EXPECT_TRUE(MensagemDeErro([&] {
                    Nota.Validar();
                }).startsWith(QStringLiteral("Falha na validação dos dados da nota: 77\r\n")));
    EXPECT_TRUE(
        Nota.ErroValidacaoCompleto().startsWith(Nota.ErroValidacao() + QStringLiteral("\r\n")));
    EXPECT_GT(Nota.ErroValidacaoCompleto().size(), Nota.ErroValidacao().size() + 2);
}

TEST_F(TesteNotasFiscais, VariosDocumentosNumTextoEAFalhaDeUmSaiDaLista)
{
    // Both helpers clear the list, so it is empty when the combined text is loaded.
    const QByteArray Avulsa = NFCeAssinada(1);
    const QByteArray Autorizada = NFCeAutorizada(2);
    ASSERT_TRUE(Autorizada.contains("<nfeProc"));

    // Um NFe seguido de um nfeProc são duas notas, cada uma com o seu documento.
    EXPECT_TRUE(Notas().LoadFromString(Avulsa + "\n\n" + Autorizada));
    ASSERT_EQ(Notas().Count(), 2);
    EXPECT_EQ(Notas()[0].NFe().Ide.nNF, 1);
    EXPECT_FALSE(Notas()[0].Confirmada());
    EXPECT_EQ(Notas()[0].XMLOriginal(), Avulsa);
    EXPECT_EQ(Notas()[1].NFe().Ide.nNF, 2);
    EXPECT_TRUE(Notas()[1].Confirmada());
    EXPECT_EQ(Notas()[1].NFe().procNFe.nProt(), QStringLiteral("135240000000123"));
    EXPECT_EQ(Notas()[1].XMLOriginal(), Autorizada);

    // Texto sem NFe: nada novo; o resultado diz se a lista já tinha notas.
    EXPECT_TRUE(Notas().LoadFromString("<retConsStatServ/>"));
    EXPECT_EQ(Notas().Count(), 2);
    Notas().Clear();
    EXPECT_FALSE(Notas().LoadFromString("  "));
    EXPECT_FALSE(Notas().LoadFromString("</NFe><NFe><infNFe>"));

    // Um documento que o leitor recusa sai da lista; o anterior fica.
    const QByteArray SemId =
        "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\">"
        "<ide/></infNFe></NFe>";
    EXPECT_EQ(MensagemDeErro([&] { Notas().LoadFromString(Avulsa + SemId); }),
              QStringLiteral("Não encontrei o atributo: Id"));
    ASSERT_EQ(Notas().Count(), 1);
    EXPECT_EQ(Notas()[0].NFe().Ide.nNF, 1);
}

TEST_F(TesteNotasFiscais, MarcaDeBytesECodificacaoDeclaradaViramUTF8)
{
    NotaFiscal& Original = NovaNFCe(5);
    Original.NFe().Emit.xNome = QStringLiteral("EMPRESA AÇÃO LTDA");
    // RetirarAcentos is turned off so the accented name survives in Utf8; otherwise the assertion
    // just below would fail.
    NFe.Configuracoes().Geral().SetRetirarAcentos(false);
    const QByteArray Utf8 = Original.GerarXML();
    ASSERT_TRUE(Utf8.contains("EMPRESA AÇÃO LTDA"));
    Notas().Clear();

    // Corpo is everything after the declaration: the position of "?>" plus its two characters.
    const QByteArray Corpo = Utf8.mid(Utf8.indexOf("?>") + 2);
    // The same body is re-encoded to Latin-1 under a new declaration. The check after it confirms
    // that Ç and Ã became single bytes.
    const QByteArray Latin1 =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" +
        QStringEncoder(QStringEncoder::Latin1).encode(QString::fromUtf8(Corpo));
    ASSERT_TRUE(Latin1.contains("A\xC7\xC3O"));
    // Windows reuses the Latin-1 body with a single-quoted windows-1252 declaration.
    const QByteArray Windows = "<?xml version='1.0' encoding='windows-1252'?>" +
                               QByteArray(Latin1).mid(Latin1.indexOf("?>") + 2);
    // The three bytes prepended here are the UTF-8 byte order mark.
    const QByteArray ComMarca = "\xEF\xBB\xBF" + Utf8;
    const QByteArray SemDeclaracao = Corpo;

    // All five variants must yield the same name and an XMLOriginal byte-identical to Utf8. The
    // loader therefore re-encodes to UTF-8, drops the mark, rewrites the declaration and adds one
    // when it is absent.
    for (const QByteArray& Texto : {Utf8, ComMarca, Latin1, Windows, SemDeclaracao}) {
        Notas().Clear();
        ASSERT_TRUE(Notas().LoadFromString(Texto)) << Texto.left(60).constData();
        ASSERT_EQ(Notas().Count(), 1);
        EXPECT_EQ(Notas()[0].NFe().Emit.xNome, QStringLiteral("EMPRESA AÇÃO LTDA"));
        EXPECT_EQ(Notas()[0].XMLOriginal(), Utf8);
    }

    // Arquivo e fluxo passam pelo mesmo caminho; o arquivo fica como NomeArq.
    const QString Arquivo = Pasta.Arquivo(QStringLiteral("latin1.xml"));
    QFile Gravador(Arquivo);
    ASSERT_TRUE(Gravador.open(QIODevice::WriteOnly));
    // The file holds two documents joined by CRLF, and the second has no declaration. It still
    // decodes as Latin-1, so the first declaration governs the whole text.
    Gravador.write(Latin1 + "\r\n" + Latin1.mid(Latin1.indexOf("?>") + 2));
    Gravador.close();
    Notas().Clear();
    EXPECT_TRUE(Notas().LoadFromFile(Arquivo));
    ASSERT_EQ(Notas().Count(), 2);
    EXPECT_EQ(Notas()[1].NomeArq(), Arquivo);
    EXPECT_EQ(Notas()[1].NFe().Emit.xNome, QStringLiteral("EMPRESA AÇÃO LTDA"));
    QByteArray Bytes = ComMarca;
    QBuffer Fluxo(&Bytes);
    Fluxo.open(QIODevice::ReadOnly);
    // The seek lands inside the declaration, yet the result equals Utf8 in full. So the stream is
    // read from its start, not from the current position.
    Fluxo.seek(10);
    Notas().Clear();
    EXPECT_TRUE(Notas().LoadFromStream(Fluxo));
    EXPECT_EQ(Notas()[0].XMLOriginal(), Utf8);

    const QString SemNota = Pasta.Arquivo(QStringLiteral("status.xml"));
    QFile Status(SemNota);
    ASSERT_TRUE(Status.open(QIODevice::WriteOnly));
    Status.write("<retConsStatServ/>");
    Status.close();
    // Unlike LoadFromString, LoadFromFile throws when it finds no NFe, and the note already in the
    // list is kept.
    EXPECT_EQ(MensagemDeErro([&] { Notas().LoadFromFile(SemNota); }),
              QStringLiteral("Nenhuma NF-e encontrada no arquivo ") + SemNota);
    EXPECT_EQ(Notas().Count(), 1);
    // The first 34 characters cover the fixed message plus the leading "/" of the absolute path.
    EXPECT_EQ(MensagemDeErro([&] {
                  Notas().LoadFromFile(Pasta.Arquivo(QStringLiteral("nada.xml")));
              }).left(34),
              QStringLiteral("Não foi possível abrir o arquivo /"));
}

TEST_F(TesteNotasFiscais, NotaEscritaEmIniELidaDeVoltaEscreveOMesmoXml)
{
    // The authorized text is built first, because its helper clears the list.
    const QByteArray TextoAutorizado = NFCeAutorizada(10);
    // The model is switched before Add, and Add takes its defaults from the configuration, so this
    // note starts as an NF-e.
    NFe.Configuracoes().Geral().SetModeloDF(TpcnModeloDF::moNFe);
    NotaFiscal& NFeNormal = Notas().Add();
    NotaTeste::PreencherNFe(NFeNormal.NFe(), 3);
    // ';', '=' and '\' are characters that matter in INI lines; the round trip must keep them
    // intact.
    NFeNormal.NFe().InfAdic.infCpl = QStringLiteral("LINHA 1; A=B \\ FIM");
    NotaFiscal& NFCe = NovaNFCe(9);
    NFCe.Assinar();
    NotaFiscal& Autorizada = NovaNFCe(10);
    // Loading the authorized text into the fourth note gives one note that carries procNFe.
    Autorizada.LerXML(TextoAutorizado);

    // Each of the four notes is written to INI and read by a separate component on the same
    // folder. Its regenerated XML must equal the source note's XML, so nothing can leak from the
    // first list.
    for (int I = 0; I < Notas().Count(); ++I) {
        SCOPED_TRACE(I);
        NotaFiscal& Nota = Notas()[I];
        const QByteArray Xml = Nota.GerarXML();
        const QString Ini = Nota.GerarNFeIni();
        TDIDuNFe Outro;
        ComponenteTeste::Configurar(Outro, Pasta.Caminho());
        EXPECT_TRUE(Outro.NotasFiscais().LoadFromIni(Ini));
        ASSERT_EQ(Outro.NotasFiscais().Count(), 1);
        EXPECT_EQ(Outro.NotasFiscais()[0].XMLOriginal(), Xml) << qPrintable(Ini);
    }

    const QString Ini = Notas()[0].GerarNFeIni();
    // With four notes in the list, the list-level INI is expected to equal the first note's INI
    // alone.
    EXPECT_EQ(Notas().GerarIni(), Ini);
    // Sections are dotted element paths, attributes carry an "@" prefix, and repeated elements are
    // numbered, as in det:3.
    EXPECT_TRUE(Ini.startsWith(QStringLiteral("[NFe]\nxmlns=http://www.portalfiscal.inf.br/nfe\n"
                                              "[NFe.infNFe]\n@Id=NFe")));
    EXPECT_TRUE(
        Ini.contains(QStringLiteral("\n[NFe.infNFe.emit.enderEmit]\nxLgr=RUA DAS FLORES\n")));
    EXPECT_TRUE(Ini.contains(QStringLiteral("\n[NFe.infNFe.det:3]\n@nItem=3\n")));
    EXPECT_TRUE(Ini.contains(QStringLiteral("\n[NFe.infNFe.det:2.prod]\ncProd=2\n")));
    GravarAmostra(QStringLiteral("nfe-ini-ida-e-volta.ini"), Ini.toUtf8());

    // Um INI sem versão, ambiente e forma de emissão recebe os das configurações.
    TDIDuNFe Outro;
    ComponenteTeste::Configurar(Outro, Pasta.Caminho());
    QString Minimo = Ini;
    // The pattern also removes the newline before each matching line, so no empty lines remain.
    Minimo.remove(QRegularExpression(QStringLiteral("\n(@versao|tpAmb|tpEmis)=[^\n]*")));
    Outro.NotasFiscais().LoadFromIni(Minimo);
    // The missing values come from the configuration that ComponenteTeste applied to Outro.
    EXPECT_EQ(Outro.NotasFiscais()[0].NFe().infNFe.Versao, 4.0);
    EXPECT_EQ(Outro.NotasFiscais()[0].NFe().Ide.tpAmb, TpcnTipoAmbiente::taProducao);
    EXPECT_EQ(Outro.NotasFiscais()[0].NFe().Ide.tpEmis, TpcnTipoEmissao::teNormal);

    // A key=value line outside any section throws. The note loaded earlier stays, so the count is
    // still 1.
    EXPECT_EQ(MensagemDeErro([&] { Outro.NotasFiscais().LoadFromIni(QStringLiteral("solto=1")); }),
              QStringLiteral("Linha inválida no INI da nota: solto=1"));
    EXPECT_EQ(Outro.NotasFiscais().Count(), 1);
    Outro.NotasFiscais().Clear();
    // An empty list produces an empty INI string.
    EXPECT_EQ(Outro.NotasFiscais().GerarIni(), QString());
}

TEST_F(TesteNotasFiscais, NomesDosArquivosEGravacao)
{
    NotaFiscal& Nota = NovaNFCe();
    // Before GerarXML the note has no ID, so no file name can be computed.
    EXPECT_EQ(MensagemDeErro([&] { Nota.CalcularNomeArquivoCompleto(); }),
              QStringLiteral("ID Inválido. Impossível Salvar XML"));
    Nota.GerarXML();
    const QString Chave = Nota.NumID();
    // GerarXML computes the access key; it must be 44 characters long.
    ASSERT_EQ(Chave.size(), 44);

    const QString Outra = Pasta.Arquivo(QStringLiteral("outra"));
    const QString Propria = Pasta.Arquivo(QStringLiteral("propria/nota.xml"));
    // A name with a folder is returned unchanged. A bare name is joined to the folder argument
    // after trimming it. An empty name becomes the key plus "-nfe.xml" in that folder.
    EXPECT_EQ(Nota.CalcularNomeArquivoCompleto(Propria, Outra), Propria);
    EXPECT_EQ(Nota.CalcularNomeArquivoCompleto(QStringLiteral("x.xml"),
                                               QStringLiteral(" ") + Outra + u' '),
              Outra + QStringLiteral("/x.xml"));
    EXPECT_EQ(Nota.CalcularNomeArquivoCompleto({}, Outra),
              Outra + u'/' + Chave + QStringLiteral("-nfe.xml"));

    // Without a path, each note is written to the "notas" folder and NomeArq records where. With a
    // path, it is written there and NomeArq becomes that path.
    EXPECT_TRUE(Notas().GravarXML());
    EXPECT_TRUE(QFile::exists(Nota.NomeArq()));
    EXPECT_TRUE(Nota.NomeArq().startsWith(Pasta.Arquivo(QStringLiteral("notas"))));
    EXPECT_TRUE(Notas().GravarXML(Propria));
    EXPECT_EQ(Nota.NomeArq(), Propria);
    EXPECT_TRUE(QFile::exists(Propria));

    // Uma nota que muda de número ganha o nome da chave nova na mesma pasta.
    Nota.NFe().Ide.nNF = 124;
    Nota.GerarXML();
    EXPECT_NE(Nota.NumID(), Chave);
    EXPECT_EQ(Nota.NomeArq(), Pasta.Arquivo(QStringLiteral("propria/")) + Nota.NumID() +
                                  QStringLiteral("-nfe.xml"));
    EXPECT_FALSE(Notas().GravarTXT());
}

TEST_F(TesteNotasFiscais, ListaVaziaEImpressaoSemDANFE)
{
    // On an empty list, signing and validating do nothing and saving reports success, but the
    // signature check fails with its own message.
    EXPECT_NO_THROW(Notas().Assinar());
    EXPECT_NO_THROW(Notas().Validar());
    EXPECT_TRUE(Notas().GravarXML());
    QString Erros;
    EXPECT_FALSE(Notas().VerificarAssinatura(Erros));
    EXPECT_EQ(Erros, QStringLiteral("Nenhuma NFCe carregada"));
    // The missing printer is named DANFE at list level and DANFCe for a single NFC-e note.
    EXPECT_EQ(MensagemDeErro([&] { Notas().Imprimir(); }),
              QStringLiteral("Componente DANFE não associado."));
    EXPECT_EQ(MensagemDeErro([&] { NovaNFCe().Imprimir(); }),
              QStringLiteral("Componente DANFCe não associado."));
    EXPECT_EQ(MensagemDeErro([] { TNotasFiscais Solta(nullptr); }),
              QStringLiteral("AOwner deve ser do tipo TDIDuNFe"));

    // Valores iniciais de uma nota nova vêm das configurações.
    NFe.Configuracoes().WebServices().SetAmbiente(TpcnTipoAmbiente::taHomologacao);
    NotaFiscal& Nova = Notas().Add();
    EXPECT_EQ(Nova.NFe().Ide.modelo, 65);
    EXPECT_EQ(Nova.NFe().infNFe.Versao, 4.0);
    EXPECT_EQ(Nova.NFe().Ide.tpAmb, TpcnTipoAmbiente::taHomologacao);
    EXPECT_EQ(Nova.NFe().Ide.verProc, QStringLiteral("DIDuNFe"));
    EXPECT_EQ(Nova.NFe().Emit.EnderEmit.cPais, 1058);
}

} // namespace
