// As operações de NFC-e emitidas como as telas as usam: o motor do módulo de dados das NF-e.
#include "pos/forms/OperacoesNFCeTela.h"

#include "backoffice/fiscal/TdmNFe.h"
#include "core/ObjetosGlobais.h"
#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TFrmStatus.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "platform/ui/ExibicaoDialogo.h"
#include "pos/forms/TFrmInformacaoNFCe.h"
#include "pos/nfce/TOperacoesNFCe.h"

#include <stdexcept>

std::unique_ptr<TOperacoesNFCe> CriarOperacoesNFCe()
{
    // Both the NF-e data module and the connection must exist. Otherwise the function throws
    // before building anything.
    if (!dmNFe || !FConexao)
        throw std::runtime_error("Módulo de dados das NF-e não foi criado.");
    auto Op = std::make_unique<TOperacoesNFCe>(dmNFe->DIDuNFe1, *FConexao);
    // Status messages go to the status window and information messages go to the system message
    // box.
    Op->Avisos.Status = &ExibirStatus;
    Op->Avisos.Informar = &InformacaoSistema;
    Op->DANFCe = &dmNFe->DIDuNFeDANFCeBand1;
    Op->DANFENFe = dmNFe->DANFENFe();
    return Op;
}

void ExibirInformacaoNFCe(QWidget* Dono, const QString& Tipo, const QString& Arquivo)
{
    // Limpar runs when the function exits, normally or by exception. Because it is declared before
    // the dialog, it clears the engine's note list after the dialog is destroyed. It checks dmNFe
    // again at that point.
    struct TLimpar
    {
        ~TLimpar()
        {
            if (dmNFe)
                dmNFe->DIDuNFe1.NotasFiscais().Clear();
        }
    } Limpar;
    TFrmInformacaoNFCe Informacao(Dono);
    Informacao.FTipo = Tipo;
    // The file path is trimmed before the dialog uses it.
    Informacao.FArquivoNFe = Arquivo.trimmed();
    ExibirModal(Informacao);
}
