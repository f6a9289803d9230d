// O formulário de confirmação (sim ou não) usado pela janela principal.
#include "core/forms/TFrmMsgConfirmacao.h"
#include "ui_TFrmMsgConfirmacao.h"

#include "platform/ui/AparenciaDialogos.h"
#include "platform/ui/Cores.h"
#include "platform/ui/ProtecaoSlot.h"

#include <QApplication>
#include <QStyle>

// The dialog is built once, and each showing starts a fresh answer. The buttons only set bResposta
// and close, so after ExibirModal returns the caller reads bResposta to learn which button ended
// the dialog.
TFrmMsgConfirmacao::TFrmMsgConfirmacao(QWidget* Pai)
    : QDialog(Pai), FUi(std::make_unique<Ui::TFrmMsgConfirmacao>())
{
    FUi->setupUi(this);
    // There is no system frame, so the border comes from paintEvent through
    // DesenharMolduraDialogo, and the layout margins below keep the content inside that border.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(500, 230);
    PintarFundo(*this, Qt::white);
    PintarFundo(*FUi->Shape1, Qt::black);
    PintarFundo(*FUi->pnl_confirmar, CorDeTColor(COR_CONFIRMAR));
    PintarFundo(*FUi->pnl_cancelar, CorDeTColor(COR_CANCELAR_DIALOGO));
    PintarFonte(*FUi->btn_Confirma, Qt::white);
    PintarFonte(*FUi->btn_Cancela, Qt::white);
    EstilizarBotaoDialogo(*FUi->btn_Confirma);
    EstilizarBotaoDialogo(*FUi->btn_Cancela);
    // O conteúdo fica dentro da moldura.
    layout()->setContentsMargins(LarguraMolduraDialogo, LarguraMolduraDialogo,
                                 LarguraMolduraDialogo, LarguraMolduraDialogo);
    FUi->imgLogo->setPixmap(QApplication::windowIcon().pixmap(24, 24));
    FUi->imgConfirmacao->setPixmap(
        QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));

    // Both buttons are connected through LigarProtegido. Each handler sets bResposta before it
    // calls accept or reject, so the value is in place by the time ExibirModal returns.
    LigarProtegido(FUi->btn_Confirma, &QToolButton::clicked, this,
                   &TFrmMsgConfirmacao::btn_ConfirmaClick);
    LigarProtegido(FUi->btn_Cancela, &QToolButton::clicked, this,
                   &TFrmMsgConfirmacao::btn_CancelaClick);
}

TFrmMsgConfirmacao::~TFrmMsgConfirmacao() = default;

QLabel* TFrmMsgConfirmacao::lbl_Pergunta() const
{
    return FUi->lbl_Pergunta;
}

QLabel* TFrmMsgConfirmacao::lbl_Texto() const
{
    return FUi->lbl_Texto;
}

QLabel* TFrmMsgConfirmacao::lblCabecalho() const
{
    return FUi->lblCabecalho;
}

QFrame* TFrmMsgConfirmacao::pnl_confirmar() const
{
    return FUi->pnl_confirmar;
}

QFrame* TFrmMsgConfirmacao::pnl_cancelar() const
{
    return FUi->pnl_cancelar;
}

void TFrmMsgConfirmacao::paintEvent(QPaintEvent* Evento)
{
    QDialog::paintEvent(Evento);
    // The frame is drawn after the base painting, so the white background cannot cover it.
    DesenharMolduraDialogo(*this);
}

void TFrmMsgConfirmacao::showEvent(QShowEvent* Evento)
{
    // FormShow runs before the base showEvent, so every showing starts with bResposta false. A
    // dialog ended any way other than Confirmar, Escape for example, still reads false.
    FormShow();
    QDialog::showEvent(Evento);
}

void TFrmMsgConfirmacao::FormShow()
{
    bResposta = false;
}

void TFrmMsgConfirmacao::btn_ConfirmaClick()
{
    bResposta = true;
    accept();
}

void TFrmMsgConfirmacao::btn_CancelaClick()
{
    bResposta = false;
    reject();
}
