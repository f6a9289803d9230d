// Componente da NF-e: limites e mensagens das operações, sequência de estados contra a SEFAZ
// local, códigos de situação, schemas, chave de contingência e e-mail da nota.
#include "tests/fiscal/nfe/NotaTeste.h"
#include "tests/fiscal/services/ComponenteTeste.h"
#include "tests/fiscal/services/SefazLocal.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/MensagemDeErro.h"
#include "tests/support/TCertificadosTeste.h"
#include "tests/support/TPastaTemporaria.h"
#include "tests/support/TServidorSmtpTeste.h"

#include "fiscal/foundation/EDIDuDFeException.h"
#include "fiscal/foundation/TDIDuMail.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/nfe/modelo/TNFe.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "fiscal/services/webservices/TNFeConsulta.h"
#include "fiscal/services/webservices/TNFeInutilizacao.h"
#include "fiscal/services/webservices/TWebServices.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Both limits and the missing-DANFE check must throw before any note is signed, so each failure is
// followed by a check that XMLOriginal is still empty.
TEST(TesteDIDuNFe, EnviarEConsultarRecusamListaVaziaOuGrandeDemaisAntesDeAssinar)
{
    TPastaTemporaria Pasta;
    TDIDuNFe NFe;
    ComponenteTeste::Configurar(NFe, Pasta.Caminho(), TpcnModeloDF::moNFe);
    EXPECT_EQ(MensagemDeErro([&] { NFe.Enviar(QStringLiteral("1")); }),
              QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
    EXPECT_EQ(MensagemDeErro([&] { NFe.Consultar(); }),
              QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!"));
    // Adding 51 notes goes one past the 50-note limit that the expected message names.
    for (int I = 1; I <= 51; ++I)
        NotaTeste::PreencherNFe(NFe.NotasFiscais().Add().NFe());
    EXPECT_EQ(MensagemDeErro([&] { NFe.Enviar(qint64(7)); }),
              QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. "
                             "Quantidade atual: 51"));
    // An empty XMLOriginal on the first note shows that the size check ran before signing.
    EXPECT_TRUE(NFe.NotasFiscais()[0].XMLOriginal().isEmpty()) << "assinou antes de recusar";
    // Deleting index 50 leaves exactly 50 notes, which is within the limit, so the next call gets
    // past the count check and fails on the missing DANFE component instead.
    NFe.NotasFiscais().Delete(50);
    EXPECT_EQ(MensagemDeErro([&] { NFe.Enviar(QStringLiteral("7"), true); }),
              QStringLiteral("Componente DANFE não associado."));
    EXPECT_TRUE(NFe.NotasFiscais()[0].XMLOriginal().isEmpty()) << "assinou antes de recusar";

    // A mensagem passa pelo log com "ERRO: " à frente.
    QStringList Log;
    // The log handler receives every log line; the bool it is given is ignored here.
    NFe.OnGerarLog = [&](const QString& Linha, bool&) { Log << Linha; };
    NFe.NotasFiscais().Clear();
    EXPECT_THROW(NFe.Enviar(QStringLiteral("1")), EDIDuDFeException);
    // The exception text already starts with "ERRO: " and the log adds its own prefix, so the
    // logged line carries it twice.
    EXPECT_EQ(Log, QStringList{QStringLiteral("ERRO: ERRO: Nenhuma NF-e adicionada ao Lote")});
}

// Sends, queries, voids a number range and queries the CSC against the local SEFAZ, then checks
// the status sequence and that the authorizer rejected nothing.
TEST(TesteDIDuNFe, EstadosDeCadaServicoNaOrdemContraASefazLocal)
{
    TSefazLocal Sefaz;
    NotaFiscal& Nota = Sefaz.NovaNota();
    // The send must succeed before NumID is read, since the key is taken from the sent note.
    ASSERT_TRUE(Sefaz.NFe.Enviar(QStringLiteral("5"), false, true));
    const QString Chave = Nota.NumID();

    // Com a chave, a lista é esvaziada antes da consulta.
    EXPECT_TRUE(Sefaz.NFe.Consultar(Chave));
    EXPECT_EQ(Sefaz.NFe.NotasFiscais().Count(), 0);
    EXPECT_EQ(Sefaz.NFe.WebServices().Consulta().cStat(), 100);
    EXPECT_EQ(Sefaz.NFe.WebServices().Consulta().NFeChave(), Chave);

    // Voids numbers 200 to 205 of series 1; the authorizer answers 102.
    EXPECT_TRUE(Sefaz.NFe.Inutilizar(NotaTeste::CNPJEmitente,
                                     QStringLiteral("Numeracao pulada por falha no sistema"), 24, 1,
                                     200, 205));
    EXPECT_EQ(Sefaz.NFe.WebServices().Inutilizacao().cStat(), 102);
    EXPECT_TRUE(Sefaz.NFe.AdministrarCSC(NotaTeste::CNPJEmitente.left(8),
                                         TpcnIndOperacao::ioConsultaCSC, 0, QString()));

    using S = TStatusDIDuNFe;
    // Each service enters its own state and returns to stIdle before the next one starts, in the
    // same order as the calls above.
    EXPECT_EQ(Sefaz.Estados,
              (QList<S>{S::stNFeRecepcao, S::stIdle, S::stNFeConsulta, S::stIdle,
                        S::stNFeInutilizacao, S::stIdle, S::stAdmCSCNFCe, S::stIdle}));
    EXPECT_TRUE(Sefaz.Autorizador.Falhas().isEmpty())
        << Sefaz.Autorizador.Falhas().join(u'\n').toStdString();
}

TEST(TesteDIDuNFe, SituacoesLeiautesESchemas)
{
    // Going through every code from 0 to 999 makes sure no code other than the listed ones is
    // accepted.
    for (int C = 0; C < 1000; ++C) {
        EXPECT_EQ(TDIDuNFe::CstatConfirmada(C), C == 100 || C == 150);
        EXPECT_EQ(TDIDuNFe::CstatProcessado(C), C == 100 || C == 150);
        EXPECT_EQ(TDIDuNFe::CstatCancelada(C), C == 101 || C == 135 || C == 151 || C == 155);
    }
    using V = TpcnVersaoDF;
    using M = TpcnModeloDF;
    // The result depends on the version, the model and the code given as the last argument; model
    // NFC-e with 13 becomes true only at version 4.00.
    EXPECT_FALSE(TDIDuNFe::EhAutorizacao(V::ve300, M::moNFe, 35));
    EXPECT_TRUE(TDIDuNFe::EhAutorizacao(V::ve310, M::moNFe, 13));
    EXPECT_TRUE(TDIDuNFe::EhAutorizacao(V::ve310, M::moNFCe, 35));
    EXPECT_FALSE(TDIDuNFe::EhAutorizacao(V::ve310, M::moNFCe, 13));
    EXPECT_TRUE(TDIDuNFe::EhAutorizacao(V::ve400, M::moNFCe, 13));

    using S = TSchemaNFe;
    // Where a text has both infNFe and infEvento, infNFe wins. Spaces around 110111 are still
    // recognised. Text with no known tag falls back to schNfe.
    const QList<std::pair<QByteArray, S>> Textos = {
        {"<infNFe Id=\"x\"><infEvento/>", S::schNfe},
        {"<infCanc>", S::schcancNFe},
        {"<infInut Id=\"ID\">", S::schInutNFe},
        {"<infEvento><tpEvento> 110111 </tpEvento>", S::schEnvEventoCancNFe},
        {"<infEvento><tpEvento>210240</tpEvento>", S::schEnvConfRecebto},
        {"<infEvento><tpEvento>110140</tpEvento>", S::schEnvEPEC},
        {"<infEvento><tpEvento>110110</tpEvento>", S::schEnvCCe},
        {"<retConsStatServ/>", S::schNfe}};
    for (const auto& [Texto, Esperado] : Textos)
        EXPECT_EQ(TDIDuNFe::IdentificaSchema(Texto), Esperado) << Texto.constData();

    TPastaTemporaria Pasta;
    TDIDuNFe NFe;
    ComponenteTeste::Configurar(NFe, Pasta.Caminho());
    // The comparison ignores case, so only the ending of the file name is fixed.
    EXPECT_TRUE(NFe.GerarNomeArqSchema(TLayOut::LayNfeAutorizacao, 4.0)
                    .endsWith(QStringLiteral("nfe_v4.00.xsd"), Qt::CaseInsensitive));
    EXPECT_TRUE(NFe.GerarNomeArqSchema(TLayOut::LayNfeConsulta, 4.0)
                    .endsWith(QStringLiteral("consSitNFe_v4.00.xsd"), Qt::CaseInsensitive));
    // A layout with no schema gives an empty name.
    EXPECT_EQ(NFe.GerarNomeArqSchema(TLayOut::LayURLConsultaNFCe, 4.0), QString());
    EXPECT_TRUE(NFe.GerarNomeArqSchemaEvento(S::schEnvEPEC, 1.0)
                    .endsWith(QStringLiteral("e110140NFCe_v1.00.xsd")));
    // Version 0 also gives an empty name.
    EXPECT_EQ(NFe.GerarNomeArqSchemaEvento(S::schEnvEPEC, 0), QString());

    // Em contingência SVC-AN, a seção é a da SVC-AN e não a da UF.
    double Versao = 0;
    QString URL, Servico, Acao;
    NFe.Configuracoes().Geral().SetModeloDF(TpcnModeloDF::moNFe);
    NFe.Configuracoes().Geral().SetFormaEmissao(TpcnTipoEmissao::teSVCAN);
    // The contingency form of emission decides the section, so the URL is the national SVC-AN one
    // and not the state's.
    NFe.LerServicoDeParams(TLayOut::LayNfeStatusServico, Versao, URL, Servico, Acao);
    EXPECT_EQ(URL, QStringLiteral("https://www.sefazvirtual.fazenda.gov.br/NFeStatusServico4/"
                                  "NFeStatusServico4.asmx"));
    EXPECT_EQ(NFe.LerVersaoDeParams(TLayOut::LayNfeStatusServico), QStringLiteral("4.00"));
}

/// Dígito da chave de contingência pela regra publicada do FS-DA: módulo 11 com pesos de 2 a 9
/// da direita para a esquerda.
int DigitoFSDA(const QString& Digitos35)
{
    // The loop walks from the last digit to the first. Weights run 2 to 9 and then wrap back to 2.
    // For "12": 2*2 + 1*3 = 7; 7 % 11 = 7; the digit is 11 - 7 = 4.
    int Soma = 0;
    int Peso = 2;
    for (qsizetype I = Digitos35.size() - 1; I >= 0; --I) {
        Soma += Digitos35.at(I).digitValue() * Peso;
        Peso = Peso == 9 ? 2 : Peso + 1;
    }
    const int Resto = Soma % 11;
    // A remainder of 0 or 1 would give 11 or 10, so those cases map to digit 0.
    return Resto < 2 ? 0 : 11 - Resto;
}

// Checks the 36-digit contingency key field by field, then checks the check digit against the
// local DigitoFSDA.
TEST(TesteDIDuNFe, ChaveDeContingenciaTem36DigitosEDigitoDoFSDA)
{
    TNFe Nota;
    NotaTeste::PreencherNFe(Nota, 2);
    Nota.Ide.tpEmis = TpcnTipoEmissao::teFSDA;
    // The value has half a cent: 123456.5 cents. The expected field 123456 shows that the half is
    // rounded to the even neighbour.
    Nota.Total.ICMSTot.vNF = Currency::FromDouble(1234.565);
    const QString Chave = TDIDuNFe::GerarChaveContingencia(Nota);
    ASSERT_EQ(Chave.size(), 36);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{36}$")).match(Chave).hasMatch());
    // The fixed blocks expected here come from the data that PreencherNFe fills with argument 2.
    EXPECT_EQ(Chave.left(3), QStringLiteral("355"));
    EXPECT_EQ(Chave.mid(3, 14), QStringLiteral("11444777000161"));
    EXPECT_EQ(Chave.mid(17, 14), QStringLiteral("00000000123456")) << "centavos meio para o par";
    EXPECT_EQ(Chave.mid(31, 4), QStringLiteral("1205"));
    EXPECT_EQ(Chave.right(1).toInt(), DigitoFSDA(Chave.left(35)));

    // With destination UF "EX" and normal emission, the first 17 digits become 99 followed by
    // zeros, and the check digit must still hold.
    Nota.Dest.EnderDest.UF = QStringLiteral("EX");
    Nota.Ide.tpEmis = TpcnTipoEmissao::teNormal;
    const QString Exterior = TDIDuNFe::GerarChaveContingencia(Nota);
    EXPECT_EQ(Exterior.left(17), QStringLiteral("99000000000000000"));
    EXPECT_EQ(Exterior.right(1).toInt(), DigitoFSDA(Exterior.left(35)));
}

// Sends the signed NFC-e through a local SMTP server with STARTTLS. Then it pulls the XML
// attachment, named after the key, out of the raw message and compares it byte for byte with
// XMLOriginal.
TEST(TesteDIDuNFe, NotaPorEmailComOXmlAnexadoPelaChave)
{
    TPastaTemporaria Pasta;
    TDIDuNFe NFe;
    ComponenteTeste::Configurar(NFe, Pasta.Caminho());
    NotaFiscal& Nota = NFe.NotasFiscais().Add();
    NotaTeste::PreencherNFCe(Nota.NFe());
    Nota.Assinar();
    // Without a mail component set through SetMAIL, sending fails with this message.
    EXPECT_EQ(MensagemDeErro([&] { Nota.EnviarEmail(QStringLiteral("cliente@teste.com.br"), {}); }),
              QStringLiteral("Componente DIDuMail não associado"));

    // The client trusts the server only through the test CA file passed in ArquivoCA.
    TServidorSmtpTeste Servidor(TServidorSmtpTeste::TModo::StartTls);
    TDIDuMail Mail;
    Mail.Host = QStringLiteral("127.0.0.1");
    Mail.Port = QString::number(Servidor.Porta());
    Mail.From = QStringLiteral("loja@empresa.com.br");
    Mail.SetTLS = true;
    Mail.ArquivoCA = TCertificadosTeste::Instancia().ArquivoCA();
    NFe.SetMAIL(&Mail);
    QList<TStatusDIDuNFe> Estados;
    // Records each status change, so the test can check that sending mail goes through stNFeEmail
    // and back to stIdle.
    NFe.OnStatusChange = [&] { Estados << NFe.Status(); };
    Nota.EnviarEmail(QStringLiteral("cliente@teste.com.br"), QStringLiteral("Sua NFC-e"),
                     {QStringLiteral("Obrigado pela compra.")}, false,
                     {QStringLiteral("copia@teste.com.br")});
    EXPECT_EQ(Estados, (QList<TStatusDIDuNFe>{TStatusDIDuNFe::stNFeEmail, TStatusDIDuNFe::stIdle}));

    const QList<TMensagemSmtp> Mensagens = Servidor.Mensagens(5000);
    ASSERT_EQ(Mensagens.size(), 1);
    const QByteArray& Dados = Mensagens.first().Dados;
    const QByteArray Marca = "filename=\"" + Nota.NumID().toLatin1() + "-nfe.xml\"";
    const qsizetype Posicao = Dados.indexOf(Marca);
    ASSERT_GE(Posicao, 0) << Dados.left(600).constData();
    // The attachment body starts after the blank line that ends its MIME headers. It ends at the
    // next "--" boundary, which Base64 text cannot contain. Line breaks are stripped before
    // decoding.
    const qsizetype Inicio = Dados.indexOf("\r\n\r\n", Posicao) + 4;
    const QByteArray Anexo = QByteArray::fromBase64(
        Dados.mid(Inicio, Dados.indexOf("--", Inicio) - Inicio).replace("\r\n", ""));
    EXPECT_EQ(Anexo, Nota.XMLOriginal());
    // The SMTP recipients include the copy address after the main one.
    EXPECT_EQ(Mensagens.first().Destinatarios,
              (QList<QByteArray>{"cliente@teste.com.br", "copia@teste.com.br"}));
}

} // namespace
