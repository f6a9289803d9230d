// Cadastro, CSC e envio genérico contra a SEFAZ local.
#include "tests/fiscal/services/SefazLocal.h"
#include "tests/support/MensagemDeErro.h"

#include "fiscal/foundation/TRetAdmCSCNFCe.h"
#include "fiscal/foundation/TRetConsCad.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/services/webservices/TAdministrarCSCNFCe.h"
#include "fiscal/services/webservices/TNFeConsultaCadastro.h"
#include "fiscal/services/webservices/TNFeEnvioWebService.h"
#include "fiscal/services/webservices/TWebServices.h"

#include <gtest/gtest.h>

// A single TNFeConsultaCadastro object serves two queries in a row, so values set for the first
// call can still be present in the second. Each block sets what its state needs before calling
// Executar.
TEST(TesteWebServicesDiversos, CadastroEmSPEEmMTComCorposDiferentes)
{
    TSefazLocal Sefaz(TpcnModeloDF::moNFe);
    TNFeConsultaCadastro& Cadastro = Sefaz.NFe.WebServices().ConsultaCadastro();

    // SP: nfeDadosMsg direto em volta do ConsCad; só a IE vai, a última atribuída.
    Cadastro.SetUF(QStringLiteral("SP"));
    Cadastro.SetCNPJ(QStringLiteral("11222333000181"));
    Cadastro.SetIE(QStringLiteral("111111111119"));
    ASSERT_TRUE(Cadastro.Executar()) << Cadastro.Msg().toStdString();
    EXPECT_EQ(Cadastro.cStat(), 111);
    EXPECT_EQ(Cadastro.RetConsCad().InfCad().Count(), 1);
    QByteArray Corpo = Sefaz.Servidor.Recebidas().value(0).Corpo;
    EXPECT_TRUE(Corpo.contains("<soap12:Body><nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/"
                               "nfe/wsdl/CadConsultaCadastro4\"><ConsCad"))
        << Corpo.toStdString();
    EXPECT_TRUE(Corpo.contains("<IE>111111111119</IE>"));
    EXPECT_FALSE(Corpo.contains("<CNPJ>"));
    EXPECT_EQ(Cadastro.BodyElement(), QStringLiteral("nfeDadosMsg"));

    // MT: o elemento consultaCadastro em volta de nfeDadosMsg em volta do ConsCad.
    Cadastro.SetUF(QStringLiteral("MT"));
    // Only the CNPJ is set again here. For this MT query the local server is expected to answer
    // cStat 112 with two InfCad entries.
    Cadastro.SetCNPJ(QStringLiteral("11222333000181"));
    ASSERT_TRUE(Cadastro.Executar()) << Cadastro.Msg().toStdString();
    EXPECT_EQ(Cadastro.cStat(), 112);
    EXPECT_EQ(Cadastro.RetConsCad().InfCad().Count(), 2);
    Corpo = Sefaz.Servidor.Recebidas().value(1).Corpo;
    EXPECT_TRUE(Corpo.contains("<soap12:Body><consultaCadastro xmlns=\"http://www.portalfiscal.inf."
                               "br/nfe/wsdl/CadConsultaCadastro4\"><nfeDadosMsg><ConsCad"))
        << Corpo.toStdString();
    EXPECT_EQ(Cadastro.BodyElement(), QStringLiteral("nfeDadosMsg"));
    // Falhas collects the checks the local authorizer rejected. An empty list means both envelopes
    // had the shape it expects for their state.
    EXPECT_TRUE(Sefaz.Autorizador.Falhas().isEmpty())
        << Sefaz.Autorizador.Falhas().join(u'\n').toStdString();
    // Acoes index 1 is the SOAPAction of the MT request, which must end in consultaCadastro.
    EXPECT_EQ(Sefaz.Autorizador.Acoes().value(1),
              QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4/"
                             "consultaCadastro"));
}

TEST(TesteWebServicesDiversos, CSCConsultadoERevogadoComCabecalho)
{
    TSefazLocal Sefaz;
    ASSERT_TRUE(Sefaz.NFe.AdministrarCSC(QStringLiteral("11222333"), TpcnIndOperacao::ioConsultaCSC,
                                         0, {}));
    // The reference is taken once and read after each AdministrarCSC call, so retAdmCSCNFCe
    // reflects the latest operation: 150 after the query and 152 after the revocation.
    TAdministrarCSCNFCe& CSC = Sefaz.NFe.WebServices().AdministrarCSCNFCe();
    EXPECT_EQ(CSC.retAdmCSCNFCe().cStat(), 150);
    ASSERT_EQ(CSC.retAdmCSCNFCe().dadosCsc().Count(), 1);

    ASSERT_TRUE(Sefaz.NFe.AdministrarCSC(QStringLiteral("11222333"), TpcnIndOperacao::ioRevogaCSC,
                                         1, Sefaz.Autorizador.CSC));
    EXPECT_EQ(CSC.retAdmCSCNFCe().cStat(), 152);

    const QList<QByteArray> Payloads = Sefaz.Autorizador.Payloads();
    ASSERT_EQ(Payloads.size(), 2);
    EXPECT_FALSE(Payloads[0].contains("dadosCsc"));
    EXPECT_TRUE(Payloads[1].contains("<idCsc>000001</idCsc>"));
    // Every CSC request, the query and the revocation alike, must carry an nfeCabecMsg header with
    // cUF 35 and data version 1.00.
    for (const TRequisicaoRecebida& Requisicao : Sefaz.Servidor.Recebidas())
        EXPECT_TRUE(Requisicao.Corpo.contains(
            "<soap12:Header><nfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe\">"
            "<cUF>35</cUF><versaoDados>1.00</versaoDados></nfeCabecMsg></soap12:Header>"))
            << Requisicao.Corpo.toStdString();
    EXPECT_EQ(Sefaz.Autorizador.Acoes().value(0),
              QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe/admCscNFCe"));
}

TEST(TesteWebServicesDiversos, EnvioGenericoUsaAAcaoDada)
{
    TSefazLocal Sefaz;
    TNFeEnvioWebService& Envio = Sefaz.NFe.WebServices().EnvioWebService();
    // Executar with no URL set throws before any request is made, and MensagemDeErro captures the
    // exception text.
    EXPECT_EQ(MensagemDeErro([&] { Envio.Executar(); }),
              QStringLiteral("URL não definida para: TNFeEnvioWebService"));

    const QByteArray Pedido = "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                              "versao=\"4.00\"><tpAmb>1</tpAmb><cUF>35</cUF><xServ>STATUS</xServ>"
                              "</consStatServ>";
    Envio.SetXMLEnvio(Pedido);
    Envio.SetURLEnvio(Sefaz.Servidor.URL(QStringLiteral("/ws/NFeStatusServico4.asmx")));
    Envio.SetSoapActionEnvio(QStringLiteral(
        "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF"));
    ASSERT_TRUE(Envio.Executar());
    // Versao is read from the versao attribute of the XML that was sent, which here is 4.00.
    EXPECT_EQ(Envio.Versao(), QStringLiteral("4.00"));
    // RetWS holds the result XML that was extracted, while RetornoWS keeps the whole SOAP
    // envelope.
    EXPECT_TRUE(Envio.RetWS().contains("<cStat>107</cStat>"));
    EXPECT_TRUE(Envio.RetornoWS().contains("soap:Envelope"));
    EXPECT_EQ(Sefaz.Autorizador.Payloads().value(0), Pedido);
    EXPECT_TRUE(Sefaz.Servidor.Recebidas().value(0).Corpo.contains(
        "<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"));
    // The action sent must be exactly the one given to SetSoapActionEnvio.
    EXPECT_EQ(Sefaz.Autorizador.Acoes().value(0), Envio.SoapActionEnvio());
    EXPECT_EQ(Envio.Status(), TStatusDIDuNFe::stIdle);
    // The generic sender may report no states at all, or only stIdle.
    EXPECT_TRUE(Sefaz.Estados.isEmpty() ||
                Sefaz.Estados == QList<TStatusDIDuNFe>{TStatusDIDuNFe::stIdle});
}
