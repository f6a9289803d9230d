// A justificativa do cancelamento de uma NFC-e.
#include "pos/forms/TFrmNFCeCancelar.h"
#include "ui_TFrmNFCeCancelar.h"

#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TFrmFrameBarraTop.h"
#include "platform/ui/ProtecaoSlot.h"

#include <QKeyEvent>

// Collects and confirms the reason for cancelling a fiscal document. The constructor wires the
// buttons and the text box through the protected connection helper and registers F5 and Esc as
// keys. On show, FormShow builds the title from FTipoNF and the zero-padded FIDNF and fills the
// character counter. btnConfirmarClick refuses texts shorter than 15 trimmed characters, then asks
// for confirmation, and it stores FJustificativa only right before accept(). The global pointer
// tracks the latest instance and is cleared only by that same instance's destructor.
TFrmNFCeCancelar* FrmNFCeCancelar = nullptr;

TFrmNFCeCancelar::TFrmNFCeCancelar(QWidget* Dono)
    : TDialogoPDV(Dono), FUi(std::make_unique<Ui::TFrmNFCeCancelar>())
{
    FUi->setupUi(this);
    FrmNFCeCancelar = this;
    setWindowFlag(Qt::FramelessWindowHint);
    FUi->FrmFrameBarraTop1->LblBarraTitulo()->setText(windowTitle());
    PintarBarraBotoes(*FUi->pnBotoes);
    LigarProtegido(FUi->btnConfirmar, &QPushButton::clicked, this,
                   &TFrmNFCeCancelar::btnConfirmarClick);
    LigarProtegido(FUi->btnSair, &QPushButton::clicked, this, &TFrmNFCeCancelar::Sair);
    LigarProtegido(FUi->dbMemoJustificar, &QPlainTextEdit::textChanged, this,
                   &TFrmNFCeCancelar::dbMemoJustificarChange);
    FFocoInicial = FUi->dbMemoJustificar;
    RegistrarTeclas([this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmNFCeCancelar::~TFrmNFCeCancelar()
{
    // Another dialog may have taken the global pointer since this one was created, so it is
    // cleared only while it still points here.
    if (FrmNFCeCancelar == this)
        FrmNFCeCancelar = nullptr;
}

QPlainTextEdit* TFrmNFCeCancelar::dbMemoJustificar() const
{
    return FUi->dbMemoJustificar;
}

QLabel* TFrmNFCeCancelar::painelCaracteres() const
{
    return FUi->painelCaracteres;
}

void TFrmNFCeCancelar::showEvent(QShowEvent* Evento)
{
    TDialogoPDV::showEvent(Evento);
    ExecutarProtegido([this] { FormShow(); });
}

void TFrmNFCeCancelar::FormShow()
{
    // Example: an FIDNF of " 42 " becomes "000042". A value longer than six characters is kept
    // whole, because rightJustified does not truncate by default.
    const QString Numero = FIDNF.trimmed().rightJustified(6, u'0');
    // Only "NFCE" and "SAT" set mTipo. Any other type keeps the previous mTipo, which starts
    // empty, so the title and the warning text then lack the document label.
    if (FTipoNF == QLatin1String("NFCE"))
        mTipo = QStringLiteral("NFC-e Número: ") + Numero;
    else if (FTipoNF == QLatin1String("SAT"))
        mTipo = QStringLiteral("SAT Número: ") + Numero;
    setWindowTitle(mTipo + QStringLiteral(" | Cancelar "));
    FUi->FrmFrameBarraTop1->LblBarraTitulo()->setText(windowTitle());
    // Fills the counter for any text already present when the dialog appears.
    dbMemoJustificarChange();
}

bool TFrmNFCeCancelar::FormKeyDown(QKeyEvent& Tecla)
{
    switch (Tecla.key()) {
    case Qt::Key_F5:
        btnConfirmarClick();
        return true;
    case Qt::Key_Escape:
        Sair();
        return true;
    default:
        return false;
    }
}

void TFrmNFCeCancelar::dbMemoJustificarChange()
{
    FUi->painelCaracteres->setText(
        QStringLiteral(" caracteres: ") +
        QString::number(FUi->dbMemoJustificar->toPlainText().trimmed().size()));
}

void TFrmNFCeCancelar::btnConfirmarClick()
{
    const QString Titulo = QStringLiteral("Cancelar Documento Fiscal");
    const QString Texto = FUi->dbMemoJustificar->toPlainText().trimmed();
    // The check uses the trimmed text, as the counter label does, so leading and trailing spaces
    // never count toward the 15 characters.
    if (Texto.size() < 15) {
        InformacaoSistema(
            QStringLiteral("Escreva uma justificativa válida para o cancelamento da ") + mTipo +
                QStringLiteral(".\r\nO minimo é 15 caracteres."),
            Titulo);
        return;
    }
    // Answering no closes the dialog as rejected instead of going back to editing, and
    // FJustificativa keeps its earlier value.
    if (PerguntaSistema(Titulo, Titulo, QStringLiteral("Tem certeza que deseja CANCELAR?"),
                        QStringLiteral("PERGUNTA"), QStringLiteral("PERGUNTA"))) {
        FJustificativa = Texto;
        accept();
    } else
        reject();
}

void TFrmNFCeCancelar::Sair()
{
    reject();
}
