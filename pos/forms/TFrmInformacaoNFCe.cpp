// A situação de uma NFC-e na autoridade.
#include "pos/forms/TFrmInformacaoNFCe.h"
#include "ui_TFrmInformacaoNFCe.h"

#include "backoffice/fiscal/TdmNFe.h"
#include "core/ObjetosGlobais.h"
#include "core/forms/TFrmFrameBarraTop.h"
#include "platform/ui/ProtecaoSlot.h"
#include "pos/nfce/TOperacoesNFCe.h"

#include <QKeyEvent>

#include <stdexcept>

// Global handle, set in the constructor and cleared by the destructor only while it still points
// to this instance.
TFrmInformacaoNFCe* FrmInformacaoNFCe = nullptr;

TFrmInformacaoNFCe::TFrmInformacaoNFCe(QWidget* Dono)
    : TDialogoPDV(Dono), FUi(std::make_unique<Ui::TFrmInformacaoNFCe>())
{
    FUi->setupUi(this);
    FrmInformacaoNFCe = this;
    setWindowFlag(Qt::FramelessWindowHint);
    FUi->FrmFrameBarraTop1->LblBarraTitulo()->setText(windowTitle());
    PintarBarraBotoes(*FUi->pnBotoes);
    LigarProtegido(FUi->btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // Focus starts on the text area.
    FFocoInicial = FUi->MemoDados;
    RegistrarTeclas([this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmInformacaoNFCe::~TFrmInformacaoNFCe()
{
    if (FrmInformacaoNFCe == this)
        FrmInformacaoNFCe = nullptr;
}

QPlainTextEdit* TFrmInformacaoNFCe::MemoDados() const
{
    return FUi->MemoDados;
}

void TFrmInformacaoNFCe::showEvent(QShowEvent* Evento)
{
    TDialogoPDV::showEvent(Evento);
    ExecutarProtegido([this] { FormShow(); });
}

void TFrmInformacaoNFCe::FormShow()
{
    // On each show the engine pointer is overwritten from the NF-e data module whenever that
    // module exists.
    if (dmNFe)
        DIDuNFe1 = &dmNFe->DIDuNFe1;
    // Only the type "STATUSNF" triggers a query; any other type shows the dialog without touching
    // the text.
    if (FTipo != QLatin1String("STATUSNF"))
        return;
    if (!DIDuNFe1 || !FConexao)
        throw std::runtime_error("Módulo de dados das NF-e não foi criado.");
    FUi->MemoDados->clear();
    TOperacoesNFCe Operacoes(*DIDuNFe1, *FConexao);
    // The status lines returned for FArquivoNFe are joined with newlines into the text area.
    FUi->MemoDados->setPlainText(Operacoes.SituacaoNFCe(FArquivoNFe).join(u'\n'));
}

bool TFrmInformacaoNFCe::FormKeyDown(QKeyEvent& Tecla)
{
    if (Tecla.key() != Qt::Key_Escape)
        return false;
    reject();
    return true;
}
