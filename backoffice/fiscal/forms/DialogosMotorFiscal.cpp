// Os diálogos que o motor fiscal pede à camada de telas.
#include "backoffice/fiscal/forms/DialogosMotorFiscal.h"

#include "backoffice/fiscal/TdmNFe.h"
#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TFrmStatus.h"
#include "fiscal/foundation/TDFeWebService.h"
#include "fiscal/foundation/TDFeWinCrypt.h"
#include "fiscal/foundation/TDadosCertificado.h"
#include "platform/ui/TFrmSelecaoCertificado.h"

#include <QApplication>
#include <QThread>

namespace {

/// Roda na thread das telas, esperando o fim, quando o motor chama de outra thread.
template <typename TFuncao> void NaThreadDasTelas(TFuncao Funcao)
{
    // Calls directly on the interface thread, because a blocking queued call there would wait on
    // itself. From any other thread, the call waits until the interface has run the function.
    if (QThread::currentThread() == qApp->thread())
        Funcao();
    else
        QMetaObject::invokeMethod(qApp, Funcao, Qt::BlockingQueuedConnection);
}

} // namespace

// Called once at startup. Each hook below replaces whatever the engine had before.
void InstalarDialogosMotorFiscal()
{
    TDFeWinCrypt::DefinirSelecaoCertificado(
        [](const TListaCertificados& Lista, const QString& Titulo, const QString& Texto) {
            // Copies the certificate data into plain rows on the calling thread, so the dialog
            // only works with its own copy.
            QList<TLinhaCertificado> Linhas;
            for (int I = 0; I < Lista.Count(); ++I)
                Linhas.append({Lista[I].RazaoSocial(), Lista[I].CNPJ(), Lista[I].NumeroSerie(),
                               Lista[I].DataVenc()});
            // Stays -1 unless Selecionar returns an index. The blocking wait makes the result
            // visible before it is returned.
            int Escolhido = -1;
            NaThreadDasTelas([&] {
                Escolhido = TFrmSelecaoCertificado::Selecionar(Linhas, Titulo, Texto,
                                                               QApplication::activeWindow());
            });
            return Escolhido;
        });
    // Each service message waits for the operator to close the box before the engine goes on.
    TDFeWebService::DefinirExibicaoMensagem([](const QString& Mensagem) {
        NaThreadDasTelas([&] { InformacaoSistema(Mensagem, QString()); });
    });
    TdmNFe::DefinirExibirStatus(&ExibirStatus);
}
