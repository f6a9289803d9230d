// Ponto de entrada do Orvi: tela de abertura, registro das telas e a janela principal.
#include "backoffice/finance/TBaseDashboard.h"
#include "backoffice/finance/forms/RegistroFormulariosFinanceiro.h"
#include "backoffice/finance/forms/TFrmDashboard.h"
#include "backoffice/fiscal/TdmNFe.h"
#include "backoffice/fiscal/forms/DialogosMotorFiscal.h"
#include "backoffice/fiscal/forms/RegistroFormulariosFiscal.h"
#include "backoffice/registrations/forms/RegistroFormulariosCadastros.h"
#include "backoffice/registrations/forms/TFrmCadEmpresa.h"
#include "core/AppConstantes.h"
#include "core/forms/RegistroFormularios.h"
#include "core/Processo.h"
#include "core/RotinasSQL.h"
#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TFrmPrincipal.h"
#include "core/forms/TFrmSplash.h"
#include "platform/report/forms/TFrmVisualizacaoRelatorio.h"
#include "platform/ui/EncerramentoPorSinal.h"
#include "pos/forms/RegistroFormulariosPDV.h"

#include <QApplication>
#include <QLabel>

namespace {

/// Liga a janela principal aos módulos de dados e telas das camadas de cima.
TLigacoesPrincipal Ligacoes()
{
    TLigacoesPrincipal L;
    L.CriarDataModules = [](QObject* Dono) {
        new TdmNFe(Dono);
        new TBaseDashboard(Dono);
    };
    L.SetCertificados = [] {
        if (dmNFe)
            dmNFe->SetCertificados();
    };
    L.AtualizarGrafico = [](QWidget* Painel) {
        if (auto* Dashboard = qobject_cast<TFrmDashboard*>(Painel))
            Dashboard->AtualizarGrafico();
    };
    L.NovaEmpresa = [](QWidget* Cadastro) {
        auto* Empresa = qobject_cast<TFrmCadEmpresa*>(Cadastro);
        if (!Empresa)
            return;
        FrmCadEmpresa = Empresa;
        Empresa->QryParametros.Fechar();
        Empresa->QryParametros.Param(QStringLiteral("EMPRESA"), -1);
        Empresa->QryParametros.Abrir();
        Empresa->QryParametros.Inserir();
    };
    // A verificação de atualização do programa ainda não existe: o Timer2 não faz nada.
    return L;
}

} // namespace

int main(int argc, char* argv[])
{
    // Antes de qualquer thread: desligamento da máquina ou Ctrl+C fecham o sistema direito.
    InstalarEncerramentoPorSinal([] {
        if (FrmPrincipal)
            FrmPrincipal->ForcarFechamento();
        TerminarProcesso(0);
    });
    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvi"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvi"));
    InicializarPastas();

    FrmSplash = new TFrmSplash;
    FrmSplash->show();
    FrmSplash->LblBarraTitulo()->setText(QStringLiteral("[iniciando...]"));
    QApplication::processEvents();

    // A visualização e o diálogo de impressão dos relatórios (o DANFCe em bobina, os DANFE).
    RegistrarVisualizacaoRelatorio();
    RegistrarFormulariosCore();
    RegistrarFormulariosPDV();
    RegistrarFormulariosFiscal();
    RegistrarFormulariosCadastros();
    RegistrarFormulariosFinanceiro();
    InstalarDialogosMotorFiscal();
    // Os avisos das rotinas de estoque aparecem ao operador, não só no log.
    DefinirAvisoRotinas([](const QString& Mensagem, const QString& Titulo) {
        InformacaoSistema(Mensagem, Titulo);
    });
    TFrmPrincipal::DefinirLigacoes(Ligacoes());

    // A janela vive até o processo terminar (ForcarFechamento ou FinalizarAplicacao).
    FrmPrincipal = new TFrmPrincipal;
    FrmPrincipal->FormCreate();
    QApplication::processEvents();
    FrmPrincipal->showMaximized();
    return App.exec();
}
