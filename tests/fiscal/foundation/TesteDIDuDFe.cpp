// Testes do componente fiscal: tabela de serviços, schemas da pasta, gravação e e-mail.
#include "fiscal/foundation/EDIDuDFeException.h"
#include "fiscal/foundation/TArquivosConf.h"
#include "fiscal/foundation/TConfiguracoes.h"
#include "fiscal/foundation/TDIDuDFe.h"
#include "fiscal/foundation/TWebServicesConf.h"

#include "tests/support/ImpressaoQt.h"
#include "tests/support/MensagemDeErro.h"
#include "tests/support/TPastaTemporaria.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using enum TpcnTipoAmbiente;

// Tests TDIDuDFe in four areas: the web service table, schema lookup, file writing and e-mail.
// LerServicoDeParams and LerURLDeParams resolve a URL from sections named model_UF_environment.
// The version is passed by reference and comes back as the one actually chosen. UsarTabela swaps
// in table text so that the fallback and error paths can be checked. TMailAnotado records the
// calls EnviarEmail makes, in order, so their sequence can be compared. LerArquivo returns an
// empty array when the file cannot be opened.
QByteArray LerArquivo(const QString& Caminho)
{
    QFile Arquivo(Caminho);
    return Arquivo.open(QIODevice::ReadOnly) ? Arquivo.readAll() : QByteArray();
}

class TesteDIDuDFe : public ::testing::Test
{
protected:
    TPastaTemporaria Pasta;
    TDIDuDFe Componente;

    void UsarTabela(const QString& Texto)
    {
        // Each line of the text becomes one entry, and CarregarParams then reloads from these
        // lines.
        Componente.Configuracoes().WebServices().SetParams(Texto.split(u'\n'));
        Componente.CarregarParams(false);
    }
};

TEST_F(TesteDIDuDFe, TabelaEmbutidaComRedirecionamentos)
{
    Componente.Configuracoes().WebServices().SetResourceName(QStringLiteral("DIDuNFeServicos"));
    struct TCaso
    {
        const char* Modelo;
        const char* UF;
        TpcnTipoAmbiente Ambiente;
        const char* Servico;
        double Versao;
        const char* TrechoURL;
        double VersaoFinal;
    };
    // UFs without their own server resolve, through redirects, to a shared one, for example AC to
    // SVRS and MA to the virtual SEFAZ. For AN NFeDistribuicaoDFe, version 4.00 in gives back
    // 1.00. For URL-QRCode, the requested version picks the entry.
    const TCaso Casos[] = {
        {"NFe", "SP", taProducao, "NFeAutorizacao", 4.00, "nfe.fazenda.sp.gov.br", 4.00},
        {"NFe", "AC", taProducao, "NFeAutorizacao", 4.00, "nfe.svrs.rs.gov.br", 4.00},
        {"NFe", "MA", taHomologacao, "NFeStatusServico", 4.00, "hom.sefazvirtual.fazenda.gov.br",
         4.00},
        {"NFe", "SVC-AN", taProducao, "NFeAutorizacao", 4.00, "www.sefazvirtual.fazenda.gov.br",
         4.00},
        {"NFe", "SVC-RS", taHomologacao, "RecepcaoEvento", 4.00, "nfe-homologacao.svrs.rs.gov.br",
         4.00},
        {"NFe", "AN", taProducao, "NFeDistribuicaoDFe", 4.00, "www1.nfe.fazenda.gov.br", 1.00},
        {"NFCe", "SP", taHomologacao, "NFeAutorizacao", 4.00, "homologacao.nfce.fazenda.sp.gov.br",
         4.00},
        {"NFCe", "AC", taProducao, "NFeAutorizacao", 4.00, "nfce.svrs.rs.gov.br", 4.00},
        {"NFCe", "AC", taProducao, "URL-QRCode", 2, "sefaznet.ac.gov.br/nfce/qrcode", 2.00},
        {"NFCe", "AC", taProducao, "URL-QRCode", 1, "sefaznet.ac.gov.br/nfce/qrcode", 1.00},
        {"NFCe", "CE", taProducao, "URL-ConsultaNFCe", 2, "sefaz.ce.gov.br", 2.00},
    };
    for (const TCaso& Caso : Casos) {
        SCOPED_TRACE(std::string(Caso.Modelo) + "_" + Caso.UF + " " + Caso.Servico);
        // Versao goes in as the requested version and comes out as the one the table used.
        double Versao = Caso.Versao;
        QString URL;
        QString Servico;
        QString Acao;
        Componente.LerServicoDeParams(
            QString::fromLatin1(Caso.Modelo), QString::fromLatin1(Caso.UF), Caso.Ambiente,
            QString::fromLatin1(Caso.Servico), Versao, URL, Servico, Acao);
        EXPECT_TRUE(URL.contains(QLatin1String(Caso.TrechoURL))) << URL.toStdString();
        EXPECT_DOUBLE_EQ(Versao, Caso.VersaoFinal);
    }
    double Versao = 4.00;
    QString URL, Servico, Acao;
    Componente.LerServicoDeParams(QStringLiteral("NFe"), QStringLiteral("BA"), taProducao,
                                  QStringLiteral("NFeAutorizacao"), Versao, URL, Servico, Acao);
    // Besides the URL, the call fills in the SOAP action for the service.
    EXPECT_EQ(Acao,
              QStringLiteral(
                  "http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/nfeAutorizacaoLote"));
}

TEST_F(TesteDIDuDFe, ChavesPorVersaoEFalhasDaTabela)
{
    // The first key is lowercase, so key matching must ignore case. XA and XB redirect to each
    // other, XC lacks the service, and XD redirects to a section that does not exist.
    UsarTabela(QStringLiteral("[NFe_SP_P]\nnfeautorizacao_4.00=https://a/4\nNFeAutorizacao_3.10="
                              "https://a/310\nNFeStatusServico=https://a/sem-versao\n"
                              "[NFe_XA_P]\nUsar=NFe_XB_P\n[NFe_XB_P]\nUsar=NFe_XA_P\n"
                              "[NFe_XC_P]\nOutra=1\n[NFe_XD_P]\nUsar=NFe_ZZ_P"));
    struct TCaso
    {
        const char* UF;
        const char* Servico;
        double Versao;
        QString URL;
        double VersaoFinal;
    };
    // The highest listed version not above the one requested wins. So 4.10 gives 4.00, and 3.50
    // gives 3.10. A key with no version suffix keeps the requested version.
    const TCaso Casos[] = {
        {"SP", "NFeAutorizacao", 4.00, QStringLiteral("https://a/4"), 4.00},
        {"SP", "NFeAutorizacao", 4.10, QStringLiteral("https://a/4"), 4.00},
        {"SP", "NFeAutorizacao", 3.50, QStringLiteral("https://a/310"), 3.10},
        {"SP", "NFeStatusServico", 4.00, QStringLiteral("https://a/sem-versao"), 4.00},
    };
    for (const TCaso& Caso : Casos) {
        double Versao = Caso.Versao;
        QString URL;
        Componente.LerServicoDeParams(QStringLiteral("NFe"), QString::fromLatin1(Caso.UF),
                                      taProducao, QString::fromLatin1(Caso.Servico), Versao, URL);
        EXPECT_EQ(URL, Caso.URL);
        EXPECT_DOUBLE_EQ(Versao, Caso.VersaoFinal);
    }

    // Each failure throws with the section name and the table name. A missing UF is reported
    // before any section is looked up.
    const std::pair<QString, QString> Erros[] = {
        {QStringLiteral("XA"), QStringLiteral("Redirecionamento circular detectado: Sessão "
                                              "\"NFe_XA_P\" no arquivo \"DIDuServicos\"")},
        {QStringLiteral("XC"),
         QStringLiteral("URL para o serviço \"NFeAutorizacao\" não encontrada "
                        "na sessão \"NFe_XC_P\" no arquivo \"DIDuServicos\"")},
        {QStringLiteral("XD"), QStringLiteral("Sessão \"NFe_ZZ_P\", não encontrada no arquivo "
                                              "\"DIDuServicos\"")},
        {QStringLiteral("RJ"), QStringLiteral("Sessão \"NFe_RJ_P\", não encontrada no arquivo "
                                              "\"DIDuServicos\"")},
        {QString(), QStringLiteral("UF não pode ser vazia")},
    };
    for (const auto& [UFCaso, Esperado] : Erros) {
        double Versao = 4.00;
        QString URL;
        const QString UF = UFCaso; // o clang 14 não captura ligações estruturadas em lambdas
        EXPECT_EQ(MensagemDeErro([&] {
                      Componente.LerServicoDeParams(QStringLiteral("NFe"), UF, taProducao,
                                                    QStringLiteral("NFeAutorizacao"), Versao, URL);
                  }),
                  Esperado);
    }
    // An empty model is refused before any lookup.
    EXPECT_EQ(MensagemDeErro([&] {
                  Componente.LerURLDeParams({}, QStringLiteral("SP"), taProducao,
                                            QStringLiteral("NFeAutorizacao"), 4);
              }),
              QStringLiteral("ModeloDFe não pode ser vazio"));
}

TEST_F(TesteDIDuDFe, ArquivoDaPastaDoProgramaSubstituiATabela)
{
    QDir().mkpath(TArquivosConf::PastaPrograma());
    // DIDuServicos.ini in the program folder takes the place of the built-in table. The CRLF line
    // endings in it must still parse.
    QFile Arquivo(TArquivosConf::PastaPrograma() + QStringLiteral("DIDuServicos.ini"));
    ASSERT_TRUE(Arquivo.open(QIODevice::WriteOnly));
    Arquivo.write("[NFe_SP_H]\r\nNFeStatusServico_4.00=https://127.0.0.1/status\r\n");
    Arquivo.close();
    EXPECT_EQ(Componente.LerURLDeParams(QStringLiteral("NFe"), QStringLiteral("SP"), taHomologacao,
                                        QStringLiteral("NFeStatusServico"), 4),
              QStringLiteral("https://127.0.0.1/status"));

    // Um arquivo de parâmetros informado substitui as linhas da tabela.
    TConfiguracoes& Conf = Componente.Configuracoes();
    // Entry 0 is the section header, so entry 1 is the first key. Its value shows the carriage
    // return was stripped.
    Conf.LerParams(Arquivo.fileName());
    EXPECT_EQ(Conf.WebServices().Params().value(1),
              QStringLiteral("NFeStatusServico_4.00=https://127.0.0.1/status"));
    EXPECT_EQ(MensagemDeErro([&] { Conf.LerParams(QStringLiteral("/nao/existe.ini")); }),
              QStringLiteral("Arquivo de Parâmetro não encontrado: /nao/existe.ini"));
}

TEST_F(TesteDIDuDFe, SchemaDaPastaPelaVersao)
{
    struct TCaso
    {
        const char* Schema;
        double Versao;
        const char* Arquivo;
        double VersaoFinal;
    };
    // The name match ignores case. A requested version above every file falls back to the highest
    // one below it. e110111 exists only as v1.00, so Versao drops to 1.00. An unknown schema gives
    // an empty name and a version of 0.
    const TCaso Casos[] = {
        {"nfe", 4.00, "nfe_v4.00.xsd", 4.00},
        {"NFe", 4.00, "nfe_v4.00.xsd", 4.00},
        {"consReciNFe", 4.10, "consReciNFe_v4.00.xsd", 4.00},
        {"e110111", 4.00, "e110111_v1.00.xsd", 1.00},
        {"inexistente", 4.00, "", 0},
    };
    for (const TCaso& Caso : Casos) {
        SCOPED_TRACE(Caso.Schema);
        double Versao = Caso.Versao;
        const QString Arquivo =
            Componente.LerVersaoSchemaDaPasta(QString::fromLatin1(Caso.Schema), Versao);
        // Without a configured folder, schemas come from the embedded resource path.
        EXPECT_EQ(Arquivo, *Caso.Arquivo ? QStringLiteral(":/xsd/PL_010b_V1.30/") +
                                               QString::fromLatin1(Caso.Arquivo)
                                         : QString());
        EXPECT_DOUBLE_EQ(Versao, Caso.VersaoFinal);
    }
    const QString Vazia = Pasta.Arquivo(QStringLiteral("vazia"));
    QDir().mkpath(Vazia);
    // A folder with no .xsd files throws, and the message names the folder with a trailing slash.
    Componente.Configuracoes().Arquivos().SetPathSchemas(Vazia);
    double Versao = 4.00;
    EXPECT_EQ(
        MensagemDeErro([&] { Componente.LerVersaoSchemaDaPasta(QStringLiteral("nfe"), Versao); }),
        QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n") + Vazia +
            QStringLiteral("/"));
}

TEST_F(TesteDIDuDFe, GravarComDeclaracaoUTF8)
{
    const QByteArray Declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    struct TCaso
    {
        QString Nome;
        QString Caminho;
        QByteArray Conteudo;
        QString Arquivo;
        QByteArray Gravado;
    };
    const QString Outra = Pasta.Arquivo(QStringLiteral("outra"));
    // With no path, the file goes to PathSalvar, the "<->" markers are removed and a UTF-8
    // declaration is added. An ISO-8859-1 declaration is replaced. A full path in the name
    // overrides Caminho, and an existing lowercase utf-8 declaration is kept as written.
    const TCaso Casos[] = {
        {QStringLiteral("a.xml"),
         {},
         "<a>á<-><-></a>",
         Componente.Configuracoes().Arquivos().PathSalvar() + QStringLiteral("a.xml"),
         Declaracao + "<a>á</a>"},
        {QStringLiteral("b.xml"), Outra, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><b/>",
         Outra + QStringLiteral("/b.xml"), Declaracao + "<b/>"},
        {Pasta.Arquivo(QStringLiteral("c/c.xml")), Outra,
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><c/>", Pasta.Arquivo(QStringLiteral("c/c.xml")),
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><c/>"},
    };
    for (const TCaso& Caso : Casos) {
        EXPECT_TRUE(Componente.Gravar(Caso.Nome, Caso.Conteudo, Caso.Caminho));
        EXPECT_EQ(LerArquivo(Caso.Arquivo), Caso.Gravado);
    }

    QStringList Log;
    // Errors are also sent to OnGerarLog with the "ERRO: " prefix before the exception is thrown.
    Componente.OnGerarLog = [&](const QString& Linha, bool&) { Log.append(Linha); };
    EXPECT_EQ(MensagemDeErro([&] { Componente.Gravar({}, "<x/>"); }),
              QStringLiteral("Nome de arquivo não informado"));
    EXPECT_EQ(Log, QStringList{QStringLiteral("ERRO: Nome de arquivo não informado")});
    // Once the handler marks the error as handled, Gravar returns false instead of throwing.
    Componente.OnGerarLog = [](const QString&, bool& Tratado) { Tratado = true; };
    EXPECT_FALSE(Componente.Gravar({}, "<x/>"));
}

/// Componente de e-mail que só anota o que recebe.
class TMailAnotado : public TDIDuMail
{
public:
    QStringList Chamadas;
    void Clear() override { Chamadas.append(QStringLiteral("Clear")); }
    void AddAddress(const QString& E) override { Chamadas.append(QStringLiteral("Para ") + E); }
    void SetSubject(const QString& A) override { Chamadas.append(QStringLiteral("Assunto ") + A); }
    void SetBody(const QString& C) override { Chamadas.append(QStringLiteral("Corpo ") + C); }
    void SetAltBody(const QString& C) override { Chamadas.append(QStringLiteral("Texto ") + C); }
    void ClearAttachments() override { Chamadas.append(QStringLiteral("SemAnexos")); }
    void AddAttachment(const QByteArray& D, const QString& N) override
    {
        Chamadas.append(QStringLiteral("Anexo ") + N + u' ' + QString::fromUtf8(D));
    }
    void AddAttachmentFile(const QString& A) override
    {
        Chamadas.append(QStringLiteral("Arquivo ") + A);
    }
    void AddCC(const QString& E) override { Chamadas.append(QStringLiteral("CC ") + E); }
    void AddBCC(const QString& E) override { Chamadas.append(QStringLiteral("CCO ") + E); }
    void AddReplyTo(const QString& E) override { Chamadas.append(QStringLiteral("Resp ") + E); }
    void Send() override { Chamadas.append(QStringLiteral("Enviar")); }
};

TEST_F(TesteDIDuDFe, EmailPeloComponenteLigado)
{
    // Sending with no mail component set throws.
    EXPECT_EQ(MensagemDeErro([&] { Componente.EnviarEmail(QStringLiteral("a@b.com"), {}); }),
              QStringLiteral("Componente DIDuMail não associado"));
    auto Mail = std::make_unique<TMailAnotado>();
    Componente.SetMAIL(Mail.get());
    QByteArray Nota = "<NFe/>";
    QBuffer Anexo(&Nota);
    Anexo.open(QIODevice::ReadOnly);
    Componente.EnviarEmail(QStringLiteral("a@b.com"), QStringLiteral("NF-e"),
                           {QStringLiteral("<b>Segue</b> a nota")}, {QStringLiteral("c@d.com")}, {},
                           &Anexo, QStringLiteral("nota.xml"));
    // The alternative text is the body with its HTML tags removed. There are no BCC or reply-to
    // calls because those lists are empty. Attachments are cleared before the stream is attached
    // under its name.
    EXPECT_EQ(Mail->Chamadas,
              (QStringList{"Clear", "Para a@b.com", "Assunto NF-e", "Corpo <b>Segue</b> a nota",
                           "Texto Segue a nota", "SemAnexos", "Anexo nota.xml <NFe/>", "CC c@d.com",
                           "Enviar"}));
    // Destroying the mail object leaves the component with no mail, so it does not keep a dangling
    // pointer.
    Mail.reset();
    EXPECT_EQ(Componente.MAIL(), nullptr);
}

} // namespace
