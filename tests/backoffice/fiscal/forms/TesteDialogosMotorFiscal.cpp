// Os diálogos que a partida instala no motor fiscal, chamados pelo próprio motor.
#include "backoffice/fiscal/forms/DialogosMotorFiscal.h"
#include "fiscal/foundation/TConfiguracoes.h"
#include "fiscal/foundation/TDFeSSL.h"
#include "fiscal/foundation/TDFeWebService.h"
#include "fiscal/foundation/TDFeWinCrypt.h"
#include "fiscal/foundation/TDIDuDFe.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "platform/ui/TRespostasDialogo.h"
#include "tests/platform/ui/AplicacaoTeste.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/TCertificadosTeste.h"
#include "tests/support/TPastaTemporaria.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

/// Um serviço que só registra uma mensagem com exibição pedida, como os serviços fazem.
class TServicoMensagem : public TDFeWebService
{
public:
    using TDFeWebService::TDFeWebService;
    // Passes true to FazerLog. Whether that opens a dialog then depends on the component's
    // Visualizar setting, as the second test checks.
    void Registrar(const QString& Mensagem) { FazerLog(Mensagem, true); }
};

class DialogosMotorFiscal : public ::testing::Test
{
protected:
    // The test application is created once for the whole suite, before any widget is built.
    static void SetUpTestSuite() { AplicacaoTeste(); }
    void SetUp() override { InstalarDialogosMotorFiscal(); }
    // Both hooks are static setters, so they are reset to nullptr here. Otherwise a later test
    // would still reach the dialogs installed for this one.
    void TearDown() override
    {
        TDFeWinCrypt::DefinirSelecaoCertificado(nullptr);
        TDFeWebService::DefinirExibicaoMensagem(nullptr);
    }

    TPastaTemporaria Pasta;
    // In these tests, Teclar queues the keys that answer the next dialog and Registros lists each
    // dialog that opened.
    TRespostasDialogo Respostas;
};

TEST_F(DialogosMotorFiscal, SelecaoDoCertificadoDaPastaPelaTela)
{
    const TCertificadoGerado& Empresa = TCertificadosTeste::Instancia().Empresa();
    // The generated company certificate is written as a PFX with password 1234 into the
    // certificate folder. The selection dialog is expected to list it from there.
    ASSERT_TRUE(QDir().mkpath(TDFeWinCrypt::PastaCertificados()));
    QFile Arquivo(TDFeWinCrypt::PastaCertificados() + QStringLiteral("/empresa.pfx"));
    ASSERT_TRUE(Arquivo.open(QIODevice::WriteOnly));
    Arquivo.write(Empresa.PFX("1234"));
    Arquivo.close();

    TDFeSSL SSL;
    SSL.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
    SSL.SetModuloPKCS11(Pasta.Arquivo(QStringLiteral("sem-modulo.so")));
    SSL.SetSenha("1234");
    // Escape cancels, and SelecionarCertificado returns an empty string. Return accepts the listed
    // certificate and returns its serial number.
    for (const bool Cancelar : {true, false}) {
        SCOPED_TRACE(Cancelar);
        // Cleared each round, so each round must see exactly one dialog record.
        Respostas.Limpar();
        Respostas.Teclar({Cancelar ? Qt::Key_Escape : Qt::Key_Return});
        EXPECT_EQ(SSL.SelecionarCertificado(), Cancelar ? QString() : Empresa.NumeroSerie);
        ASSERT_EQ(Respostas.Registros().size(), 1);
        const TRegistroDialogo& R = Respostas.Registros()[0];
        EXPECT_EQ(R.Classe, "TFrmSelecaoCertificado");
        EXPECT_EQ(R.Titulo, "Selecione um Certificado");
        EXPECT_TRUE(R.Textos.contains("Selecione o Certificado que deseja utilizar:"))
            << R.Textos.join(" | ").toStdString();
    }
}

TEST_F(DialogosMotorFiscal, MensagemDoServicoComVisualizarLigado)
{
    TDIDuDFe Componente;
    TServicoMensagem Servico(Componente);
    Servico.Registrar(QStringLiteral("sem visualizar"));
    // With Visualizar not yet set, the same call opens no dialog.
    EXPECT_TRUE(Respostas.Registros().isEmpty());

    // Switching Visualizar on in the component's web service settings makes the next message open
    // a TFrmAvisoSistema carrying its text.
    Componente.Configuracoes().WebServices().SetVisualizar(true);
    Servico.Registrar(QStringLiteral("Lote recebido com sucesso"));
    ASSERT_EQ(Respostas.Registros().size(), 1);
    EXPECT_EQ(Respostas.Registros()[0].Classe, "TFrmAvisoSistema");
    EXPECT_TRUE(Respostas.Registros()[0].Textos.contains("Lote recebido com sucesso"))
        << Respostas.Registros()[0].Textos.join(" | ").toStdString();
}

} // namespace
