// Status do serviço contra a SEFAZ local: leitura, tempo médio, cabeçalho, ação SOAP e as
// respostas ruins que a autorizadora pode dar.
#include "tests/fiscal/services/SefazLocal.h"
#include "tests/support/MensagemDeErro.h"

#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/services/webservices/TNFeStatusServico.h"
#include "fiscal/services/webservices/TWebServices.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

TEST(TesteWebServicesStatus, EmOperacaoAjustaAEsperaSemCabecalhoComAcaoDoWsdl)
{
    TSefazLocal Sefaz;
    Sefaz.Autorizador.tMed = 3;
    Sefaz.NFe.Configuracoes().WebServices().SetAjustaAguardaConsultaRet(true);
    TNFeStatusServico& Status = Sefaz.NFe.WebServices().StatusServico();
    QStringList Log;
    // OnGerarLog receives one line when the call starts and one with the parsed return. The bool
    // argument is ignored here.
    Sefaz.NFe.OnGerarLog = [&Log](const QString& Linha, bool&) { Log.append(Linha); };

    ASSERT_TRUE(Status.Executar()) << Status.Msg().toStdString();
    ASSERT_EQ(Log.size(), 2);
    EXPECT_EQ(Log[0], QStringLiteral("Inicio TNFeStatusServico"));
    // Only the start of the second line is checked, up to UF. Anything the line carries after that
    // is not asserted.
    EXPECT_TRUE(Log[1].startsWith(QStringLiteral("Versão Layout: 4.00 \r\nAmbiente: 1\r\n"
                                                 "Versão Aplicativo: SEFAZ-TESTE \r\n"
                                                 "Status Código: 107\r\nStatus Descrição: "
                                                 "Serviço em Operação\r\nUF: SP\r\n")))
        << Log[1].toStdString();
    EXPECT_EQ(Status.cStat(), 107);
    EXPECT_EQ(Status.xMotivo(), QStringLiteral("Serviço em Operação"));
    EXPECT_EQ(Status.TMed(), 3);
    EXPECT_EQ(Status.cUF(), 35);
    EXPECT_EQ(Sefaz.NFe.Configuracoes().WebServices().AguardarConsultaRet(), 3000u);
    EXPECT_TRUE(Sefaz.Autorizador.Falhas().isEmpty())
        << Sefaz.Autorizador.Falhas().join(u'\n').toStdString();

    const QList<TRequisicaoRecebida> Recebidas = Sefaz.Servidor.Recebidas();
    ASSERT_EQ(Recebidas.size(), 1);
    EXPECT_FALSE(Recebidas[0].Corpo.contains("Header"));
    EXPECT_EQ(Sefaz.Autorizador.Acoes().value(0),
              QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/"
                             "nfeStatusServicoNF"));
    EXPECT_TRUE(Recebidas[0].Corpo.contains(
        "<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"));
    EXPECT_EQ(Status.HeaderElement(), QStringLiteral("nfeCabecMsg"));
    // Estados records each status change the component reported: first stNFeStatusServico, then
    // back to stIdle.
    EXPECT_EQ(Sefaz.Estados,
              (QList<TStatusDIDuNFe>{TStatusDIDuNFe::stNFeStatusServico, TStatusDIDuNFe::stIdle}));
}

TEST(TesteWebServicesStatus, HorarioDoRecebimentoSoAjustadoNaSVRS)
{
    // Uma hora e meia atrás, fora do horário de verão: a SVRS tem a hora corrigida, SP não.
    const QDateTime Antes = QDateTime::currentDateTime().addSecs(-90 * 60);
    // Runs the same status call for SP and for RS. Each run uses a fresh local server whose status
    // time is set 90 minutes back.
    for (const QString& UF : {QStringLiteral("SP"), QStringLiteral("RS")}) {
        SCOPED_TRACE(UF.toStdString());
        TSefazLocal Sefaz;
        Sefaz.Autorizador.DataHoraStatus = Antes;
        Sefaz.NFe.Configuracoes().WebServices().SetUF(UF);
        TNFeStatusServico& Status = Sefaz.NFe.WebServices().StatusServico();
        ASSERT_TRUE(Status.Executar());
        // As datas do leiaute ficam na hora de Brasília, sem fuso.
        const QDateTime Brasilia = Antes.toOffsetFromUtc(-3 * 3600);
        const QDateTime Enviada(Brasilia.date(), Brasilia.time());
        // For SP the value must come back unchanged, a difference of 0 s. For RS the value read is
        // one hour earlier, a difference of -3600 s.
        EXPECT_EQ(Enviada.secsTo(Status.dhRecbto()), UF == QLatin1String("RS") ? -3600 : 0);
    }
}

TEST(TesteWebServicesStatus, RespostasDiferentesOuRuins)
{
    // Each case holds the defect the authorizer injects, whether Executar should succeed, and the
    // expected start of the error. An empty start accepts any message.
    struct TCaso
    {
        TDefeitoResposta Defeito;
        bool Ok;
        QString Inicio;
    };
    const QString Inativo =
        QStringLiteral("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente "
                       "novamente.");
    // Prefixed, uppercase and escaped responses must still parse to cStat 107. An empty body and a
    // non-XML body give the read error. HTTP 500, SOAP fault and a closed connection only have to
    // throw.
    const TCaso Casos[] = {
        {TDefeitoResposta::Prefixado, true, {}},
        {TDefeitoResposta::Maiusculo, true, {}},
        {TDefeitoResposta::Escapado, true, {}},
        {TDefeitoResposta::CorpoVazio, false,
         QStringLiteral("Erro ao obter resposta do webservice.")},
        {TDefeitoResposta::NaoXml, false, QStringLiteral("Erro ao obter resposta do webservice.")},
        {TDefeitoResposta::Http500, false, {}},
        {TDefeitoResposta::SoapFault, false, {}},
        {TDefeitoResposta::Fechar, false, {}},
    };
    for (const TCaso& Caso : Casos) {
        SCOPED_TRACE(int(Caso.Defeito));
        // A new server is created per case, so one defect cannot affect the next case.
        TSefazLocal Sefaz;
        Sefaz.Autorizador.Defeito = Caso.Defeito;
        TNFeStatusServico& Status = Sefaz.NFe.WebServices().StatusServico();
        if (Caso.Ok) {
            EXPECT_TRUE(Status.Executar());
            EXPECT_EQ(Status.cStat(), 107);
            continue;
        }
        const QString Erro = MensagemDeErro([&] { Status.Executar(); });
        // MensagemDeErro returns this text when nothing was thrown. The assertion therefore checks
        // that the failure arrived as an exception.
        EXPECT_NE(Erro, QStringLiteral("(nenhuma exceção)"));
        if (!Caso.Inicio.isEmpty()) {
            EXPECT_TRUE(Erro.startsWith(Caso.Inicio)) << Erro.toStdString();
        }
        // After any failure the component must be back at stIdle.
        EXPECT_EQ(Sefaz.NFe.Status(), TStatusDIDuNFe::stIdle);
    }
}

TEST(TesteWebServicesStatus, ServidorParadoEsgotaOTempo)
{
    TSefazLocal Sefaz;
    Sefaz.NFe.Configuracoes().WebServices().SetTimeOut(1000);
    Sefaz.Autorizador.Defeito = TDefeitoResposta::Atraso;
    Sefaz.Autorizador.AtrasoMs = 4000;
    QElapsedTimer Relogio;
    Relogio.start();
    const QString Erro =
        MensagemDeErro([&] { Sefaz.NFe.WebServices().StatusServico().Executar(); });
    EXPECT_EQ(Erro, QStringLiteral("Connection Time Out"));
    EXPECT_LT(Relogio.elapsed(), 3900);
}

TEST(TesteWebServicesStatus, TempoMedioDefineAPrimeiraEsperaDoRecibo)
{
    TSefazLocal Sefaz(TpcnModeloDF::moNFe);
    Sefaz.Autorizador.tMed = 2;
    Sefaz.Autorizador.Consultas105 = 0;
    Sefaz.NFe.Configuracoes().WebServices().SetAjustaAguardaConsultaRet(true);
    // The status call must run before Enviar, because it is what stores tMed into the wait
    // setting.
    ASSERT_TRUE(Sefaz.NFe.WebServices().StatusServico().Executar());
    Sefaz.NovaNota(1);

    // A espera avisa o componente em fatias curtas, para a janela se redesenhar.
    int Avisos = 0;
    Sefaz.NFe.OnStatusChange = [&Avisos] { ++Avisos; };
    QElapsedTimer Relogio;
    Relogio.start();
    ASSERT_TRUE(Sefaz.NFe.Enviar(QStringLiteral("11"), false, false));
    EXPECT_GE(Relogio.elapsed(), 2000);
    EXPECT_LT(Relogio.elapsed(), 6000);
    // Ten or more notices during a wait of about 2 s means each slice is roughly 200 ms or
    // shorter.
    EXPECT_GE(Avisos, 10);
    EXPECT_EQ(Sefaz.Autorizador.Payloads().size(), 3); // status, lote e uma consulta
}
