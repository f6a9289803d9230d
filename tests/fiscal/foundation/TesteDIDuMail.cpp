// E-mail pelo SMTP: mensagem MIME, destinatários, TLS, autenticação e as falhas do servidor.
#include "fiscal/foundation/EDIDuException.h"
#include "fiscal/foundation/TDIDuMail.h"

#include "tests/support/MensagemDeErro.h"
#include "tests/support/TCertificadosTeste.h"
#include "tests/support/TPastaTemporaria.h"
#include "tests/support/TServidorSmtpTeste.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

/// O valor do cabeçalho da mensagem (primeira ocorrência); vazio quando não há.
QByteArray Cabecalho(const QByteArray& Mensagem, const QByteArray& Nome)
{
    // Headers end at the first blank line; splitting on '\n' leaves a '\r' that trimmed() removes,
    // and names match without regard to case.
    const QByteArray Cabecalhos = Mensagem.left(Mensagem.indexOf("\r\n\r\n"));
    for (const QByteArray& Linha : Cabecalhos.split('\n'))
        if (Linha.toLower().startsWith(Nome.toLower() + ":"))
            return Linha.mid(Nome.size() + 1).trimmed();
    return {};
}

/// O conteúdo decodificado da parte com o cabeçalho dado ("filename=\"x\"" ou
/// "text/plain"); vazio quando não há.
QByteArray Parte(const QByteArray& Mensagem, const QByteArray& Marca)
{
    const qsizetype Posicao = Mensagem.indexOf(Marca);
    if (Posicao < 0)
        return {};
    // The body starts after the part's own blank line and runs to the next "--", taken as the MIME
    // boundary; the body is expected in base64 and line breaks are removed before decoding.
    const qsizetype Inicio = Mensagem.indexOf("\r\n\r\n", Posicao) + 4;
    const qsizetype Fim = Mensagem.indexOf("--", Inicio);
    return QByteArray::fromBase64(Mensagem.mid(Inicio, Fim - Inicio).replace("\r\n", ""));
}

void Configurar(TDIDuMail& Mail, const TServidorSmtpTeste& Servidor)
{
    Mail.Host = QStringLiteral("127.0.0.1");
    Mail.Port = QString::number(Servidor.Porta());
    Mail.From = QStringLiteral("loja@empresa.com.br");
    Mail.FromName = QStringLiteral("Loja Teste");
    Mail.TimeOut = 5000;
    // The test CA file lets TLS connections to the local server pass certificate checks.
    Mail.ArquivoCA = TCertificadosTeste::Instancia().ArquivoCA();
}

TEST(TesteDIDuMail, MensagemComDestinatariosCorposEAnexos)
{
    TServidorSmtpTeste Servidor;
    TPastaTemporaria Pasta;
    const QString ArquivoAnexo = Pasta.Arquivo(QStringLiteral("danfe.pdf"));
    QFile Arquivo(ArquivoAnexo);
    ASSERT_TRUE(Arquivo.open(QIODevice::WriteOnly));
    Arquivo.write("%PDF-1.4 conteudo");
    Arquivo.close();

    TDIDuMail Mail;
    Configurar(Mail, Servidor);
    QList<TEtapaEmail> Etapas;
    // The callback records each stage in order for the final comparison.
    Mail.OnMailProcess = [&](TEtapaEmail Etapa) { Etapas << Etapa; };
    Mail.AddAddress(QStringLiteral("cliente@teste.com.br"));
    Mail.AddCC(QStringLiteral("copia@teste.com.br"));
    // The BCC address must appear among the envelope recipients but nowhere in the message data.
    Mail.AddBCC(QStringLiteral("contador@teste.com.br"));
    Mail.AddReplyTo(QStringLiteral("resposta@empresa.com.br"));
    Mail.SetSubject(QStringLiteral("NFC-e nº 123 — Açúcar"));
    Mail.SetBody(QStringLiteral("<b>Segue</b> a nota"));
    Mail.SetAltBody(QStringLiteral("Segue a nota"));
    Mail.AddAttachment("<NFe>ção</NFe>", QStringLiteral("3524-nfe.xml"));
    Mail.AddAttachmentFile(ArquivoAnexo);
    Mail.Send();

    const QList<TMensagemSmtp> Mensagens = Servidor.Mensagens(5000);
    ASSERT_EQ(Mensagens.size(), 1);
    const TMensagemSmtp& Recebida = Mensagens.first();
    EXPECT_EQ(Recebida.Remetente, "loja@empresa.com.br");
    EXPECT_EQ(
        Recebida.Destinatarios,
        (QList<QByteArray>{"cliente@teste.com.br", "copia@teste.com.br", "contador@teste.com.br"}));
    EXPECT_FALSE(Recebida.Cifrada);
    const QByteArray& Dados = Recebida.Dados;
    EXPECT_EQ(Cabecalho(Dados, "To"), "cliente@teste.com.br");
    EXPECT_EQ(Cabecalho(Dados, "Cc"), "copia@teste.com.br");
    EXPECT_EQ(Cabecalho(Dados, "Reply-To"), "resposta@empresa.com.br");
    EXPECT_FALSE(Dados.contains("contador@teste.com.br")) << "cópia oculta aparece na mensagem";
    EXPECT_EQ(Cabecalho(Dados, "From"), "Loja Teste <loja@empresa.com.br>");
    // Non-ASCII subjects are sent as a UTF-8 base64 encoded word.
    EXPECT_EQ(Cabecalho(Dados, "Subject"),
              "=?UTF-8?B?" + QStringLiteral("NFC-e nº 123 — Açúcar").toUtf8().toBase64() + "?=");
    EXPECT_FALSE(Cabecalho(Dados, "Date").isEmpty());
    EXPECT_EQ(Parte(Dados, "text/plain"), "Segue a nota");
    EXPECT_EQ(Parte(Dados, "text/html"), "<b>Segue</b> a nota");
    EXPECT_EQ(Parte(Dados, "filename=\"3524-nfe.xml\""), "<NFe>ção</NFe>");
    // The attachment added from memory gets its content type from its .xml name.
    EXPECT_TRUE(Dados.contains("Content-Type: application/xml; name=\"3524-nfe.xml\""));
    EXPECT_EQ(Parte(Dados, "filename=\"danfe.pdf\""), "%PDF-1.4 conteudo");

    // Each stage runs once in this fixed order on a successful send.
    EXPECT_EQ(Etapas, (QList<TEtapaEmail>{TEtapaEmail::emInicio, TEtapaEmail::emCabecalho,
                                          TEtapaEmail::emPartesMime, TEtapaEmail::emInicioEnvio,
                                          TEtapaEmail::emDestinatarios, TEtapaEmail::emCopias,
                                          TEtapaEmail::emCopiasOcultas,
                                          TEtapaEmail::emResponderPara, TEtapaEmail::emDados,
                                          TEtapaEmail::emLogout, TEtapaEmail::emConcluido}));
}

TEST(TesteDIDuMail, StartTlsESmtpsComAutenticacao)
{
    struct TCaso
    {
        TServidorSmtpTeste::TModo Modo;
        bool SetSSL;
        bool SetTLS;
    };
    for (const TCaso& Caso : {TCaso{TServidorSmtpTeste::TModo::StartTls, false, true},
                              TCaso{TServidorSmtpTeste::TModo::StartTls, true, true},
                              TCaso{TServidorSmtpTeste::TModo::Smtps, true, false}}) {
        // The first two cases share a mode and differ only in SetSSL, so mode × 10 + SetSSL tells
        // all three apart.
        SCOPED_TRACE(int(Caso.Modo) * 10 + int(Caso.SetSSL));
        TServidorSmtpTeste Servidor(Caso.Modo);
        Servidor.ExigirLogin("loja@empresa.com.br", "s3nh@");
        TDIDuMail Mail;
        Configurar(Mail, Servidor);
        Mail.SetSSL = Caso.SetSSL;
        Mail.SetTLS = Caso.SetTLS;
        Mail.Username = QStringLiteral("loja@empresa.com.br");
        Mail.Password = QStringLiteral("s3nh@");
        Mail.AddAddress(QStringLiteral("cliente@teste.com.br"));
        Mail.SetSubject(QStringLiteral("Nota"));
        Mail.SetBody(QStringLiteral("Segue"));
        Mail.Send();
        const QList<TMensagemSmtp> Mensagens = Servidor.Mensagens(5000);
        ASSERT_EQ(Mensagens.size(), 1);
        // Each case must encrypt, whether through STARTTLS or implicit TLS, before the login the
        // server requires.
        EXPECT_TRUE(Mensagens.first().Cifrada);
        EXPECT_EQ(Mensagens.first().Usuario, "loja@empresa.com.br");
        EXPECT_EQ(Mensagens.first().Senha, "s3nh@");
    }
}

TEST(TesteDIDuMail, FalhasTrazemAMensagemDoServidor)
{
    {
        TServidorSmtpTeste Servidor(TServidorSmtpTeste::TModo::StartTls);
        Servidor.ExigirLogin("loja@empresa.com.br", "certa");
        TDIDuMail Mail;
        Configurar(Mail, Servidor);
        Mail.SetTLS = true;
        Mail.Username = QStringLiteral("loja@empresa.com.br");
        Mail.Password = QStringLiteral("errada");
        Mail.AddAddress(QStringLiteral("cliente@teste.com.br"));
        bool Erro = false;
        // The callback notes whether the emErro stage ran before Send raised its error.
        Mail.OnMailProcess = [&](TEtapaEmail Etapa) {
            Erro = Erro || Etapa == TEtapaEmail::emErro;
        };
        // MensagemDeErro returns the text of the error Send raises, which must include the
        // server's 535 reply.
        const QString Mensagem = MensagemDeErro([&] { Mail.Send(); });
        EXPECT_TRUE(Mensagem.startsWith(QStringLiteral("Erro ao enviar e-mail: ")))
            << qPrintable(Mensagem);
        EXPECT_TRUE(Mensagem.contains(QStringLiteral("535 5.7.8 Usuario ou senha invalidos")))
            << qPrintable(Mensagem);
        EXPECT_TRUE(Erro);
        // After a failed login no message reaches the server.
        EXPECT_TRUE(Servidor.Mensagens().isEmpty());
    }
    {
        TServidorSmtpTeste Servidor;
        // A rejected recipient's reply text is carried into the error message.
        Servidor.RecusarDestinatario("nao.existe@teste.com.br", "550 5.1.1 Caixa inexistente");
        TDIDuMail Mail;
        Configurar(Mail, Servidor);
        Mail.AddAddress(QStringLiteral("nao.existe@teste.com.br"));
        const QString Mensagem = MensagemDeErro([&] { Mail.Send(); });
        EXPECT_TRUE(Mensagem.contains(QStringLiteral("550 5.1.1 Caixa inexistente")))
            << qPrintable(Mensagem);
    }
    {
        // Sem a autoridade de teste nas confiadas, o certificado do servidor é recusado.
        TServidorSmtpTeste Servidor(TServidorSmtpTeste::TModo::Smtps);
        TDIDuMail Mail;
        Configurar(Mail, Servidor);
        Mail.ArquivoCA.clear();
        Mail.SetSSL = true;
        Mail.AddAddress(QStringLiteral("cliente@teste.com.br"));
        EXPECT_TRUE(MensagemDeErro([&] {
                        Mail.Send();
                    }).startsWith(QStringLiteral("Erro ao enviar e-mail: ")));
        EXPECT_TRUE(Servidor.Mensagens().isEmpty());
    }
    {
        TServidorSmtpTeste Servidor;
        // The server stops replying; a short TimeOut and a single attempt must end Send well
        // inside five seconds.
        Servidor.Travar();
        TDIDuMail Mail;
        Configurar(Mail, Servidor);
        Mail.TimeOut = 800;
        Mail.Attempts = 1;
        Mail.AddAddress(QStringLiteral("cliente@teste.com.br"));
        QElapsedTimer Relogio;
        Relogio.start();
        const QString Mensagem = MensagemDeErro([&] { Mail.Send(); });
        EXPECT_TRUE(Mensagem.startsWith(QStringLiteral("Erro ao enviar e-mail: ")))
            << qPrintable(Mensagem);
        EXPECT_LT(Relogio.elapsed(), 5000);
    }
    {
        TDIDuMail Mail;
        Mail.Host = QStringLiteral("127.0.0.1");
        // The missing recipient is reported with its exact text.
        EXPECT_EQ(MensagemDeErro([&] { Mail.Send(); }),
                  QStringLiteral("Erro ao enviar e-mail: nenhum destinatário informado."));
        Mail.AddAddress(QStringLiteral("a@b.com"));
        Mail.AddAttachmentFile(QStringLiteral("/nao/existe.pdf"));
        // With a recipient present, the missing attachment path is the next error and appears in
        // the message.
        EXPECT_EQ(MensagemDeErro([&] { Mail.Send(); }),
                  QStringLiteral("Erro ao enviar e-mail: anexo não encontrado: /nao/existe.pdf"));
    }
}

} // namespace
