// E-mail do XML da venda ao cliente e ao contador, num servidor SMTP de loopback.
#include "core/ObjetosGlobais.h"
#include "core/TParametros.h"
#include "fiscal/foundation/TDIDuMail.h"
#include "fiscal/services/componente/TDIDuNFe.h"
#include "pos/EmailXML.h"
#include "tests/pos/AmbienteCaixa.h"
#include "tests/support/NotaExemplo.h"
#include "tests/support/TServidorSmtpTeste.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a sample NFC-e XML in a temporary folder, clients 7 (email padded with spaces)
// and 8 (no email), and sales 10, 11 and 12. Automatic sending is off, mail goes to the loopback
// SMTP server, and every notice lands in Mostrados as "title|message", "status|title|message" or
// "fecha|title".
class EmailXML : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile Xml(Pasta.filePath("nfce.xml"));
        ASSERT_TRUE(Xml.open(QIODevice::WriteOnly));
        Xml.write(NotaExemplo(1));
        Xml.close();
        // Sale 10 has the XML path padded with spaces, sale 11 belongs to the client without
        // email, and sale 12 points at a file that was never written.
        A.Executar(
            QStringLiteral("INSERT INTO CAD_CLIENTES (CODIGO, NOME, EMAIL) VALUES (7, 'ANA', "
                           "' ana@cliente.com.br ');"
                           "INSERT INTO CAD_CLIENTES (CODIGO, NOME) VALUES (8, 'BETO');"
                           "INSERT INTO VENDAS (CODIGO, EMPRESA, ID_CLIENTE, NUMERO_NOTAFISCAL, "
                           "NFE_ARQUIVO) VALUES (10, 1, 7, 321, ' %1 ');"
                           "INSERT INTO VENDAS (CODIGO, EMPRESA, ID_CLIENTE, NUMERO_NOTAFISCAL, "
                           "NFE_ARQUIVO) VALUES (11, 1, 8, 322, '%1');"
                           "INSERT INTO VENDAS (CODIGO, EMPRESA, ID_CLIENTE, NUMERO_NOTAFISCAL, "
                           "NFE_ARQUIVO) VALUES (12, 1, 7, 323, '%2')")
                .arg(Pasta.filePath("nfce.xml"), Pasta.filePath("nao-existe.xml")));
        FParametros->Empresa.NomeFantasia = "LOJA UM";
        FParametros->NFE.EnviarEmail = false;
        Mail.Host = "127.0.0.1";
        Mail.Port = QString::number(Servidor.Porta());
        Mail.From = "loja@empresa.com.br";
        // The engine is given this mail component, so the host and port set above apply to what
        // EnviarXMLCliente and EnviarXMLContador send.
        NFe.SetMAIL(&Mail);
        Avisos.Informar = [this](const QString& M, const QString& T) { Mostrados << T + "|" + M; };
        Avisos.Status = [this](const QString& T, const QString& M, bool Mostrar) {
            Mostrados << (Mostrar ? "status|" + T + "|" + M : "fecha|" + T);
        };
    }

    TAmbienteCaixa A;
    QTemporaryDir Pasta;
    TServidorSmtpTeste Servidor;
    TDIDuMail Mail;
    TDIDuNFe NFe;
    TAvisosEmail Avisos;
    QStringList Mostrados;
};

} // namespace

TEST_F(EmailXML, AoClienteSoComEnvioLigadoOuForcado)
{
    // With sending off and the force flag false, nothing is shown or sent.
    EnviarXMLCliente(10, NFe, false, Avisos);
    EXPECT_TRUE(Mostrados.isEmpty());
    EXPECT_TRUE(Servidor.Mensagens(300).isEmpty());

    // The force flag sends even with sending off in the parameters.
    EnviarXMLCliente(10, NFe, true, Avisos);
    const auto Mensagens = Servidor.Mensagens(5000);
    ASSERT_EQ(Mensagens.size(), 1);
    // The client's email reaches the server with its spaces trimmed.
    EXPECT_EQ(Mensagens[0].Destinatarios, QList<QByteArray>{"ana@cliente.com.br"});
    EXPECT_TRUE(Mensagens[0].Dados.contains(
        "filename=\"35240311222333000181650010000000011000000019-nfe.xml\""));
    // The note number is zero-padded to six digits (321 becomes "000321"); the status notice is
    // shown before sending and closed after.
    EXPECT_EQ(Mostrados,
              (QStringList{"status|Enviando Nota Fiscal por email|Aguarde.... enviando XML da NF: "
                           "\"000321\" para o email: \"ana@cliente.com.br\"",
                           "fecha|Enviando Nota Fiscal por email"}));
}

TEST_F(EmailXML, SemEnderecoSemArquivoOuSemServidorNadaEnvia)
{
    FParametros->NFE.EnviarEmail = true;
    // Sale 11 stops at the missing email and sale 12 at the missing file, each with one notice and
    // no message.
    EnviarXMLCliente(11, NFe, false, Avisos);
    EnviarXMLCliente(12, NFe, false, Avisos);
    EXPECT_EQ(Mostrados,
              (QStringList{"E-Mail|Cliente não tem email cadastrado. \r\n\r\nNão foi "
                           "possivel enviar XML da Nota Fiscal por email.",
                           "E-Mail|Arquivo XML não foi gerado para enviar por e-mail."}));
    // A blank host stops even a forced send, with no new notice and nothing at the server.
    Mail.Host = " ";
    EnviarXMLCliente(10, NFe, true, Avisos);
    EXPECT_EQ(Mostrados.size(), 2);
    EXPECT_TRUE(Servidor.Mensagens(300).isEmpty());
}

TEST_F(EmailXML, AoContadorDosParametros)
{
    // "NAO" turns the accountant copy off, even with an address filled in.
    FParametros->NFE.EnviarEmailContador = "NAO";
    FParametros->NFE.EmailContador = "contador@escritorio.com.br";
    EnviarXMLContador(10, NFe, 0, Avisos);
    EXPECT_TRUE(Servidor.Mensagens(300).isEmpty());

    FParametros->NFE.EnviarEmailContador = "SIM";
    FParametros->NFE.EmailContador.clear();
    // "SIM" with no address gives the notice and sends nothing.
    EnviarXMLContador(10, NFe, 0, Avisos);
    ASSERT_EQ(Mostrados.size(), 1);
    EXPECT_TRUE(Mostrados[0].startsWith("E-Mail|Email não cadastrado nas configurações."));

    FParametros->NFE.EmailContador = "contador@escritorio.com.br";
    EnviarXMLContador(10, NFe, 0, Avisos);
    const auto Mensagens = Servidor.Mensagens(5000);
    ASSERT_EQ(Mensagens.size(), 1);
    EXPECT_EQ(Mensagens[0].Destinatarios, QList<QByteArray>{"contador@escritorio.com.br"});
    // The accountant copy closes its own status title after sending.
    EXPECT_TRUE(Mostrados.contains("fecha|Enviando Nota Fiscal para contabilidade por email"));
}
