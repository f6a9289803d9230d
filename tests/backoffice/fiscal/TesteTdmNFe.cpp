// O módulo de dados das NF-e: o motor configurado pela empresa, a contingência, o e-mail, o
// DANFE da NF-e e a janela de status.
#include "backoffice/fiscal/TdmNFe.h"

#include "core/ObjetosGlobais.h"
#include "core/TParametros.h"
#include "fiscal/foundation/TCertificadosConf.h"
#include "fiscal/foundation/TDFeSSL.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "pos/RotinasAuxiliares.h"
#include "printing/danfe_report/TDIDuNFeDANFeRL.h"
#include "tests/core/AmbienteRotinas.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/MensagemDeErro.h"
#include "tests/support/TPortasTeste.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

/// O banco da empresa 1, o drive numa pasta temporária e a internet numa escuta de loopback.
struct TAmbienteNFe
{
    // Members are built first in declaration order, so the database, the temporary drive, the
    // loopback listener and the module all exist before this body sets the environment and the
    // parameters.
    TAmbienteNFe()
    {
        // The tests expect every NF-e path under <Drive>/Orvi/, so no real drive is touched.
        qputenv("ORVI_DRIVE", Drive.path().toUtf8());
        // The global test address points the internet check at the loopback listener. The
        // contingency test later swaps the port for a closed one.
        EnderecoTesteInternet = {QStringLiteral("127.0.0.1"), quint16(Internet.Porta())};
        // Normal emission. The contingency test shows that "2" forces contingency.
        FParametros->NFE.FormaEmissao = QStringLiteral("1");
        // The first test expects this value to yield the homologation environment.
        FParametros->NFE.Ambiente = 1;
        FParametros->NFE.CertArquivo = QStringLiteral("/certificados/empresa.pfx");
        FParametros->NFE.CertSenha = QStringLiteral("segredo");
        FParametros->Empresa.UF = QStringLiteral("SP");
        FParametros->Email.SMTPHost = QStringLiteral("smtp.loja.com.br");
        FParametros->Email.SMTPPorta = 587;
        FParametros->Email.Usuario = QStringLiteral("loja@loja.com.br");
        FParametros->Email.SSLTSL = true;
        // The CSC id and code are read back by the first test. The SSL and TLS texts select the
        // crypt library and the TLS version.
        Empresa(QStringLiteral("NFCE_QRCODE = '2', NFCE_IDCSC = '000001', NFCE_CSC = 'CSC123', "
                               "NFE_SSL_TIPO = 'openssl', NFE_TSL_TIPO = 'LT_TLSV1_2'"));
        // Records each status call in order: "title|text" when the window is shown, "fechada" when
        // it is closed.
        TdmNFe::DefinirExibirStatus(
            [this](const QString& Titulo, const QString& Texto, bool Mostrar) {
                Status << (Mostrar ? Titulo + u'|' + Texto : QStringLiteral("fechada"));
            });
    }
    ~TAmbienteNFe()
    {
        // The callback captures this, so it is cleared before Status and the module are destroyed.
        TdmNFe::DefinirExibirStatus({});
        // Removes the variable so later tests do not see the temporary drive.
        qunsetenv("ORVI_DRIVE");
    }
    void Empresa(const QString& Valores)
    {
        // Valores is a SET list used as given, e.g. "NFE_SSL_TIPO = NULL". Only company 1 changes.
        A.Executar(QStringLiteral("UPDATE CONFIG_EMPRESAS SET %1 WHERE EMPRESA = 1").arg(Valores));
    }

    // Declared first, so the database is built before the module and destroyed after it.
    TAmbienteRotinas A;
    QTemporaryDir Drive;
    TEscutaTCP Internet;
    TdmNFe Modulo;
    QStringList Status;
};

} // namespace

TEST(TdmNFe, SetCertificadosConfiguraOMotorDaNFeDaEmpresa)
{
    TAmbienteNFe N;
    // Constructing the module makes the global dmNFe point at it.
    EXPECT_EQ(dmNFe, &N.Modulo);
    N.Modulo.SetCertificados();
    TConfiguracoesNFe& Conf = N.Modulo.DIDuNFe1.Configuracoes();
    EXPECT_EQ(Conf.Geral().ModeloDF(), TpcnModeloDF::moNFe);
    EXPECT_EQ(Conf.Geral().VersaoDF(), TpcnVersaoDF::ve400);
    EXPECT_EQ(Conf.Geral().VersaoQRCode(), TpcnVersaoQrCode::veqr200);
    EXPECT_EQ(Conf.Geral().IdCSC(), QStringLiteral("000001"));
    EXPECT_EQ(Conf.Geral().CSC(), QStringLiteral("CSC123"));
    EXPECT_EQ(Conf.Certificados().ArquivoPFX(), QStringLiteral("/certificados/empresa.pfx"));
    EXPECT_EQ(Conf.WebServices().UF(), QStringLiteral("SP"));
    EXPECT_EQ(Conf.WebServices().Ambiente(), TpcnTipoAmbiente::taHomologacao);
    // The timeout and the retry count come from SetCertificados itself, not from the company row.
    EXPECT_EQ(Conf.WebServices().TimeOut(), 18000);
    EXPECT_EQ(Conf.WebServices().Tentativas(), 10);
    EXPECT_EQ(Conf.Geral().FormaEmissao(), TpcnTipoEmissao::teNormal);
    EXPECT_FALSE(N.Modulo.FContigencia);
    const QString Orvi = N.Drive.path() + QStringLiteral("/Orvi/");
    EXPECT_EQ(Conf.Arquivos().PathNFe, Orvi + QStringLiteral("NFE/GERADAS"));
    EXPECT_EQ(Conf.Arquivos().PathInu, Orvi + QStringLiteral("NFE/INUTILIZADAS"));
    EXPECT_EQ(Conf.Arquivos().PathEvento, Orvi + QStringLiteral("NFE/EVENTOS"));
    EXPECT_EQ(Conf.Geral().SSLCryptLib(), TSSLCryptLib::cryOpenSSL);
    EXPECT_EQ(N.Modulo.DIDuNFe1.SSL().SSLType(), TSSLType::LT_TLSv1_2);
    EXPECT_EQ(N.Modulo.DIDuMail1.Host, QStringLiteral("smtp.loja.com.br"));
    EXPECT_EQ(N.Modulo.DIDuMail1.Port, QStringLiteral("587"));
    EXPECT_EQ(N.Modulo.DIDuMail1.From, QStringLiteral("loja@loja.com.br"));
    // The single SSLTSL parameter turns on both SSL and TLS for the mail.
    EXPECT_TRUE(N.Modulo.DIDuMail1.SetSSL && N.Modulo.DIDuMail1.SetTLS);

    // O texto do SSL vazio escolhe o WinCrypt; o do TLS em minúsculas fica com todas as versões.
    N.Empresa(QStringLiteral("NFE_SSL_TIPO = NULL, NFE_TSL_TIPO = 'lt_tlsv1_2'"));
    // Conf is a reference into the same motor, so it shows the reconfigured values.
    N.Modulo.SetCertificados();
    EXPECT_EQ(Conf.Geral().SSLCryptLib(), TSSLCryptLib::cryWinCrypt);
    EXPECT_EQ(N.Modulo.DIDuNFe1.SSL().SSLType(), TSSLType::LT_all);
}

TEST(TdmNFe, ContingenciaPeloParametroOuSemInternet)
{
    TAmbienteNFe N;
    struct TCaso
    {
        const char* FormaEmissao;
        bool Internet;
        bool Contingencia;
    };
    // Normal with internet gives no contingency. Form "2" gives contingency even online. Form "1"
    // with no listener also gives contingency.
    for (const TCaso Caso :
         {TCaso{"1", true, false}, TCaso{"2", true, true}, TCaso{"1", false, true}}) {
        FParametros->NFE.FormaEmissao = QString::fromLatin1(Caso.FormaEmissao);
        // The closed port has nothing listening, so the internet check fails.
        EnderecoTesteInternet.Porta =
            quint16(Caso.Internet ? N.Internet.Porta() : TEscutaTCP::PortaFechada());
        N.Modulo.SetCertificados();
        // Prints the form code so a failure shows which case broke.
        EXPECT_EQ(N.Modulo.FContigencia, Caso.Contingencia) << Caso.FormaEmissao;
        EXPECT_EQ(N.Modulo.DIDuNFe1.Configuracoes().Geral().FormaEmissao(),
                  Caso.Contingencia ? TpcnTipoEmissao::teContingencia : TpcnTipoEmissao::teNormal);
    }
}

TEST(TdmNFe, TipoDeSSLDesconhecidoLancaSemMexerNoEmail)
{
    TAmbienteNFe N;
    N.Empresa(QStringLiteral("NFE_SSL_TIPO = 'SCHANNEL'"));
    // Captured so the test can show that the failed call left the SSL type unchanged.
    const TSSLType Antes = N.Modulo.DIDuNFe1.SSL().SSLType();
    EXPECT_EQ(MensagemDeErro([&] { N.Modulo.SetCertificados(); }),
              QStringLiteral("Tipo de SSL não reconhecido: SCHANNEL"));
    // The mail host keeps its earlier value, so the throw happens before the e-mail settings are
    // copied.
    EXPECT_EQ(N.Modulo.DIDuMail1.Host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(N.Modulo.DIDuNFe1.SSL().SSLType(), Antes);
}

TEST(TdmNFe, DANFEDaNFeCriadoUmaVezELigadoAoMotor)
{
    TAmbienteNFe N;
    // The second motor is bound to the DANFCe band report from construction.
    EXPECT_EQ(N.Modulo.DIDuNFe2.DANFE(), &N.Modulo.DIDuNFeDANFCeBand1);
    // The NF-e DANFE does not exist until DANFENFe is first called.
    EXPECT_EQ(N.Modulo.DANFE_BandReport, nullptr);
    TDANFEVinculado* Vinculado = N.Modulo.DANFENFe();
    TDIDuNFeDANFeRL* Danfe = N.Modulo.DANFE_BandReport.get();
    EXPECT_EQ(Vinculado, Danfe);
    ASSERT_NE(Danfe, nullptr);
    EXPECT_EQ(N.Modulo.DIDuNFe1.DANFE(), Danfe);
    EXPECT_EQ(Danfe->PosCanhoto, TPosRecibo::prRodape);
    EXPECT_EQ(Danfe->PathPDF(), N.Drive.path() + QStringLiteral("/Orvi/NFE/PDF/"));
    // Outro DANFE ligado depois fica: a configuração não volta a ligar o dela.
    N.Modulo.DIDuNFe1.SetDANFE(&N.Modulo.DIDuNFeDANFCeBand1);
    N.Modulo.SetDANFEConfig();
    EXPECT_EQ(N.Modulo.DANFENFe(), Danfe);
    EXPECT_EQ(N.Modulo.DIDuNFe1.DANFE(), &N.Modulo.DIDuNFeDANFCeBand1);
}

TEST(TdmNFe, EstadoDoMotorNaJanelaEnviandoNFe)
{
    TAmbienteNFe N;
    // Both motors feed the same window. Idle and the CSC administration state each close it, so
    // five calls give five entries.
    N.Modulo.DIDuNFe1.SetStatus(TStatusDIDuNFe::stNFeEvento);
    N.Modulo.DIDuNFe2.SetStatus(TStatusDIDuNFe::stNFeConsulta);
    N.Modulo.DIDuNFe1.SetStatus(TStatusDIDuNFe::stNFeInutilizacao);
    N.Modulo.DIDuNFe1.SetStatus(TStatusDIDuNFe::stIdle);
    N.Modulo.DIDuNFe1.SetStatus(TStatusDIDuNFe::stAdmCSCNFCe);
    EXPECT_EQ(N.Status, QStringList({QStringLiteral("Enviando NF-e|Enviando evento..."),
                                     QStringLiteral("Enviando NF-e|Consultando NFe..."),
                                     QStringLiteral("Enviando NF-e|Enviando pedido de "
                                                    "inutilização..."),
                                     QStringLiteral("fechada"), QStringLiteral("fechada")}));
}
