// Testes da base SOAP contra o serviço SEFAZ de teste (TLS com certificado de cliente).
#include "fiscal/foundation/EDIDuDFeException.h"
#include "fiscal/foundation/TArquivosConf.h"
#include "fiscal/foundation/TCertificadosConf.h"
#include "fiscal/foundation/TConfiguracoes.h"
#include "fiscal/foundation/TDFeWebService.h"
#include "fiscal/foundation/TDIDuDFe.h"
#include "fiscal/foundation/TGeralConf.h"
#include "fiscal/foundation/TWebServicesConf.h"

#include "tests/support/ImpressaoQt.h"
#include "tests/support/MensagemDeErro.h"
#include "tests/support/TCertificadosTeste.h"
#include "tests/support/TPastaTemporaria.h"
#include "tests/support/TServidorSefazTeste.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Request body placed inside nfeDadosMsg. The sent envelope and the saved files are compared
// against it byte for byte.
const QByteArray Consulta = "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                            "versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ>"
                            "</consStatServ>";
// Inner reply that the server wraps in nfeResultMsg and the SOAP envelope. TratarResposta must cut
// out exactly this text.
const QByteArray Retorno = "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                           "versao=\"4.00\"><tpAmb>2</tpAmb><cStat>107</cStat></retConsStatServ>";
// Namespace of nfeDadosMsg and nfeCabecMsg. It is also the prefix of the default SOAP action.
const QString NamespaceServico =
    QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4");

/// Serviço de status de teste: endereço do servidor local, mensagem fixa e resposta extraída
/// de nfeResultMsg.
class TServicoStatus : public TDFeWebService
{
public:
    // FPArqEnv and FPArqResp name the saved files "ped-sta" and "sta". Clearing FPHeaderElement
    // makes the base class leave out the SOAP header.
    TServicoStatus(TDIDuDFe& Dono, const QString& Endereco, const QString& Acao, bool ComCabecalho)
        : TDFeWebService(Dono), FEndereco(Endereco), FAcao(Acao)
    {
        FPArqEnv = QStringLiteral("ped-sta");
        FPArqResp = QStringLiteral("sta");
        if (!ComCabecalho)
            FPHeaderElement.clear();
    }
    QString NomeClasse() const override { return QStringLiteral("TServicoStatus"); }
    // Holds the text cut out by TratarResposta, so tests can check it after Executar.
    QByteArray Extraido;

protected:
    // These overrides are the hooks the base class calls to build and send the request.
    void DefinirURL() override { FPURL = FEndereco; }
    void DefinirServicoEAction() override
    {
        FPServico = NamespaceServico;
        FPSoapAction = FAcao;
    }
    void DefinirDadosMsg() override { FPDadosMsg = Consulta; }
    QString GerarVersaoDadosSoap() override
    {
        return QStringLiteral("<versaoDados>4.00</versaoDados>");
    }
    // A fixed prefix makes the saved file names predictable in the tests.
    QString GerarPrefixoArquivo() override { return QStringLiteral("20240305140709"); }
    bool TratarResposta() override
    {
        // The reply is cut from its opening tag through its closing tag. 18 is the length of
        // "</retConsStatServ>". For example, with Inicio 100 and Fim 150, mid takes 68 bytes,
        // ending at 168. If either tag is missing, FPRetWS is empty.
        const qsizetype Inicio = FPRetornoWS.indexOf("<retConsStatServ");
        const qsizetype Fim = FPRetornoWS.indexOf("</retConsStatServ>");
        FPRetWS = Inicio < 0 || Fim < 0 ? QByteArray() : FPRetornoWS.mid(Inicio, Fim + 18 - Inicio);
        // Runs after FPRetWS is set, so it sees the extracted reply, which is empty when a tag was
        // missing.
        VerificarSemResposta();
        Extraido = FPRetWS;
        return true;
    }

private:
    QString FEndereco;
    QString FAcao;
};

// Each test gets a temporary folder, a local TLS server, and a component set to OpenSSL. Request
// and reply saving is on, under "docs", with the company certificate. The default reply wraps
// Retorno in nfeResultMsg.
class TesteDFeWebService : public ::testing::Test
{
protected:
    TPastaTemporaria Pasta;
    TServidorSefazTeste Servidor;
    TDIDuDFe Componente;
    TCertificadosTeste& Certificados = TCertificadosTeste::Instancia();

    void SetUp() override
    {
        TConfiguracoes& Conf = Componente.Configuracoes();
        Conf.Geral().SetSSLLib(TSSLLib::libOpenSSL);
        // Saving is enabled in both Geral and WebServices. The first test reads all four saved
        // files.
        Conf.Geral().SetSalvar(true);
        Conf.WebServices().SetSalvar(true);
        Conf.WebServices().SetArquivoCA(Certificados.ArquivoCA());
        Conf.Arquivos().SetPathSalvar(Pasta.Arquivo(QStringLiteral("docs")));
        UsarCertificado(Certificados.Empresa().PFX("1234"), "1234");
        Servidor.Responder({200, TServidorSefazTeste::EnvelopeResposta(
                                     "<nfeResultMsg xmlns=\"" + NamespaceServico.toUtf8() + "\">" +
                                     Retorno + "</nfeResultMsg>")});
    }
    void UsarCertificado(const QByteArray& PFX, const QByteArray& Senha)
    {
        Componente.Configuracoes().Certificados().SetDadosPFX(PFX);
        Componente.Configuracoes().Certificados().SetSenha(Senha);
    }
    // The default action is the namespace followed by "/nfeStatusServicoNF", and the SOAP header
    // is left out. The service is returned by value, so each call gives a new one.
    TServicoStatus Servico(const QString& Acao = NamespaceServico + "/nfeStatusServicoNF",
                           bool ComCabecalho = false)
    {
        return TServicoStatus(Componente,
                              Servidor.URL(QStringLiteral("/ws/NFeStatusServico4.asmx")), Acao,
                              ComCabecalho);
    }
    // Returns empty when the file is missing, so a missing file fails the comparison instead of
    // throwing.
    QByteArray Salvo(const QString& Nome)
    {
        QFile Arquivo(Pasta.Arquivo(QStringLiteral("docs/") + Nome));
        return Arquivo.open(QIODevice::ReadOnly) ? Arquivo.readAll() : QByteArray();
    }
};

TEST_F(TesteDFeWebService, EnvelopeExatoArquivosERespostaEntregue)
{
    TServicoStatus Status = Servico();
    // ASSERT stops the test before Recebidas is read if Executar returned false.
    ASSERT_TRUE(Status.Executar());

    const QByteArray Envelope =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><nfeDadosMsg "
        "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">" +
        Consulta + "</nfeDadosMsg></soap12:Body></soap12:Envelope>";
    const auto Recebidas = Servidor.Recebidas();
    ASSERT_EQ(Recebidas.size(), 1);
    EXPECT_EQ(Recebidas[0].Corpo, Envelope);
    EXPECT_EQ(Recebidas[0].Metodo, "POST");
    EXPECT_EQ(Recebidas[0].Cabecalho("Content-Type"), "application/soap+xml; charset=utf-8");
    EXPECT_EQ(Recebidas[0].Cabecalho("SOAPAction"),
              "\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF\"");
    // The server records the subject of the client certificate. This shows the TLS connection
    // presented the configured PFX.
    EXPECT_TRUE(Recebidas[0].CertificadoCliente.contains(QStringLiteral("EMPRESA TESTE LTDA")));

    EXPECT_EQ(Status.Extraido, Retorno);
    const QByteArray Declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // The request and reply XML are saved with the XML declaration added in front. The "-soap"
    // files hold the envelopes.
    EXPECT_EQ(Salvo(QStringLiteral("20240305140709-ped-sta.xml")), Declaracao + Consulta);
    EXPECT_EQ(Salvo(QStringLiteral("20240305140709-ped-sta-soap.xml")), Envelope);
    EXPECT_EQ(Salvo(QStringLiteral("20240305140709-sta.xml")), Declaracao + Retorno);
    EXPECT_TRUE(Salvo(QStringLiteral("20240305140709-sta-soap.xml")).contains("<soap:Body>"));
}

// With the header on, nfeCabecMsg carries cUF and the versaoDados element from
// GerarVersaoDadosSoap. The action "*" sends no SOAPAction header at all.
TEST_F(TesteDFeWebService, CabecalhoSoapEAcaoVazia)
{
    TServicoStatus Status = Servico(QStringLiteral("*"), true);
    ASSERT_TRUE(Status.Executar());
    const auto Recebida = Servidor.Recebidas().value(0);
    EXPECT_TRUE(Recebida.Corpo.contains(
        "<soap12:Header><nfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"
        "NFeStatusServico4\"><cUF>35</cUF><versaoDados>4.00</versaoDados></nfeCabecMsg>"
        "</soap12:Header><soap12:Body>"));
    EXPECT_FALSE(Recebida.TemCabecalho("SOAPAction"));
}

TEST_F(TesteDFeWebService, CodigosHTTPAceitos)
{
    // Um 1xx é resposta provisória no HTTP: o servidor nunca termina nela.
    for (const int Codigo : {200, 202, 203, 404, 500}) {
        SCOPED_TRACE(Codigo);
        Servidor.Responder({Codigo, TServidorSefazTeste::EnvelopeResposta(Retorno)});
        TServicoStatus Status = Servico();
        const QString Erro = MensagemDeErro([&] { Status.Executar(); });
        // Only 200 and 202 succeed among the codes tried. 203, 404 and 500 raise an error that
        // starts with the HTTP code and the URL.
        if (Codigo <= 202 && Codigo >= 200) {
            EXPECT_EQ(Erro, QStringLiteral("(nenhuma exceção)"));
        } else {
            EXPECT_TRUE(
                Erro.startsWith(QStringLiteral("Erro Interno: 0\r\nErro HTTP: %1\r\nURL: %2")
                                    .arg(Codigo)
                                    .arg(Status.URL())))
                << Erro.toStdString();
        }
    }
}

// A certificate from another authority fails at the TLS handshake. A wrong password, a missing
// private key and an expired date are caught before any connection is made.
TEST_F(TesteDFeWebService, CertificadoRecusadoOuInutilizavel)
{
    struct TCaso
    {
        const char* Nome;
        QByteArray PFX;
        QByteArray Senha;
        QString Inicio;
    };
    const TCaso Casos[] = {
        {"de outra autoridade", Certificados.Gerar({.AutoridadeEstranha = true}).PFX("1234"),
         "1234", QStringLiteral("Erro Interno: ")},
        {"senha errada", Certificados.Empresa().PFX("1234"), "4321",
         QStringLiteral("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está "
                        "errada\r\nError: ")},
        {"sem chave privada", Certificados.Empresa().PFX("1234", false), "1234",
         QStringLiteral("Falha ao localizar o Certificado com a Chave Privada.")},
        {"vencido", Certificados.Gerar({.DiasInicio = -400, .DiasFim = -2}).PFX("1234"), "1234",
         QStringLiteral("Data de Validade do Certificado já expirou: ") +
             QDate::currentDate().addDays(-2).toString(QStringLiteral("dd/MM/yyyy"))},
    };
    for (const TCaso& Caso : Casos) {
        SCOPED_TRACE(Caso.Nome);
        UsarCertificado(Caso.PFX, Caso.Senha);
        TServicoStatus Status = Servico();
        const QString Erro = MensagemDeErro([&] { Status.Executar(); });
        EXPECT_TRUE(Erro.startsWith(Caso.Inicio)) << Erro.toStdString();
    }
    // Nenhum dos casos chegou a ser atendido; só o de outra autoridade tentou o aperto de mão.
    EXPECT_TRUE(Servidor.Recebidas().isEmpty());
    // Only the certificate from another authority reached the handshake, and the server refused
    // it.
    EXPECT_EQ(Servidor.HandshakesRecusados(), 1);

    // Sem a verificação da validade, o certificado vencido segue para o envio.
    Componente.Configuracoes().Certificados().SetVerificarValidade(false);
    // With the validity check off, the expired certificate reaches the handshake and is refused.
    // That makes the second refusal.
    TServicoStatus Status = Servico();
    EXPECT_TRUE(
        MensagemDeErro([&] { Status.Executar(); }).startsWith(QStringLiteral("Erro Interno")));
    EXPECT_EQ(Servidor.HandshakesRecusados(), 2);
}

TEST_F(TesteDFeWebService, ServidorParadoTerminaEmTimeOutMesmoComRetentar)
{
    // The reply is held back far longer than the 400 ms timeout set below.
    Servidor.Responder({200, Retorno, "application/soap+xml", 10000});
    Componente.Configuracoes().WebServices().SetTimeOut(400);
    int Chamadas = 0;
    // The handler asks for a retry, but it is called only once. The timeout ends the send with
    // EDIDuDFeExceptionTimeOut.
    Componente.OnTransmitError = [&](int, int Interno, const QString&, const QByteArray&,
                                     const QString&, bool& Retentar, bool&) {
        ++Chamadas;
        EXPECT_EQ(Interno, 10060);
        Retentar = true;
    };
    QStringList Log;
    Componente.OnGerarLog = [&](const QString& Linha, bool&) { Log.append(Linha); };
    TServicoStatus Status = Servico();
    try {
        Status.Executar();
        FAIL() << "o envio deveria esgotar o tempo";
    } catch (const EDIDuDFeExceptionTimeOut& E) {
        EXPECT_EQ(E.Mensagem(), QStringLiteral("Connection Time Out"));
    }
    EXPECT_EQ(Chamadas, 1);
    EXPECT_TRUE(Log.contains(QStringLiteral("ERRO: Connection Time Out")));
}

// The first request gets 500 and later ones get 200. The handler retries only on 500, so Executar
// succeeds after two requests.
TEST_F(TesteDFeWebService, TratadorDeFalhaRetentaOuEncerra)
{
    int Pedidos = 0;
    Servidor.Roteiro([&](const TRequisicaoRecebida&) {
        return ++Pedidos == 1
                   ? TRespostaRoteiro{500, "<falha/>"}
                   : TRespostaRoteiro{200, TServidorSefazTeste::EnvelopeResposta(Retorno)};
    });
    Componente.OnTransmitError = [](int Http, int, const QString&, const QByteArray&,
                                    const QString&, bool& Retentar,
                                    bool&) { Retentar = Http == 500; };
    TServicoStatus Repete = Servico();
    EXPECT_TRUE(Repete.Executar());
    EXPECT_EQ(Servidor.Recebidas().size(), 2);

    Servidor.Responder({500, "<falha/>"});
    // Marking the failure as handled without a retry makes Executar throw the generic message and
    // leaves RetornoWS empty.
    Componente.OnTransmitError = [](int, int, const QString&, const QByteArray&, const QString&,
                                    bool&, bool& Tratado) { Tratado = true; };
    TServicoStatus Encerra = Servico();
    EXPECT_EQ(MensagemDeErro([&] { Encerra.Executar(); }),
              QStringLiteral("Erro ao obter resposta do webservice."));
    EXPECT_TRUE(Encerra.RetornoWS().isEmpty());
}

// With TimeOutPorThread on, the caller gives up with the Timeout message while the server is still
// holding back the reply.
TEST_F(TesteDFeWebService, EnvioPorThreadDesisteNoPrazo)
{
    Servidor.Responder({200, Retorno, "application/soap+xml", 10000});
    TDFeSSL& SSL = Componente.SSL();
    SSL.SetTimeOutPorThread(true);
    SSL.SetTimeOut(999);
    QByteArray Envelope = "<x/>";
    QElapsedTimer Relogio;
    Relogio.start();
    EXPECT_EQ(MensagemDeErro([&] { SSL.Enviar(Envelope, Servidor.URL(), {}); }),
              QStringLiteral("Timeout - Não foi possível obter a resposta do servidor"));
    EXPECT_LT(Relogio.elapsed(), 900);

    // The same instance can send again: with a longer timeout and a prompt reply, Enviar returns
    // the body unchanged.
    Servidor.Responder({200, Retorno});
    SSL.SetTimeOut(5000);
    EXPECT_EQ(SSL.Enviar(Envelope, Servidor.URL(), {}), Retorno);
}

} // namespace
