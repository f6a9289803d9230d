// Abertura do caixa do balcão: senha do operador, valor inicial e sua origem (banco ou cofre).
#include "pos/forms/TFrmAbreCaixa.h"
#include "ui_TFrmAbreCaixa.h"

#include "core/ObjetosGlobais.h"
#include "core/TBaseDados.h"
#include "core/TUsuario.h"
#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TFrmFrameBarraTop.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/ui/TFiltroTeclas.h"
#include "pos/caixa/TCaixaPDV.h"
#include "pos/forms/ContasCaixaPDV.h"
#include "pos/forms/ImpressaoPDV.h"
#include "pos/impressao/ImpressaoTexto.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

// The dialog is frameless. The value field accepts only digits and commas. Every slot runs under
// LigarProtegido.
TFrmAbreCaixa::TFrmAbreCaixa(QWidget* Pai)
    : QDialog(Pai, Qt::FramelessWindowHint), FUi(std::make_unique<Ui::TFrmAbreCaixa>())
{
    FUi->setupUi(this);
    RestringirValor(FUi->EditValor);
    LigarProtegido(FUi->btnOK, &QPushButton::clicked, this, &TFrmAbreCaixa::btnOKClick);
    LigarProtegido(FUi->btnCancelar, &QPushButton::clicked, this, &TFrmAbreCaixa::btnCancelarClick);
    LigarProtegido(FUi->rbBanco, &QRadioButton::clicked, this, &TFrmAbreCaixa::RadioGroup1Click);
    LigarProtegido(FUi->rbCofre, &QRadioButton::clicked, this, &TFrmAbreCaixa::RadioGroup1Click);
    // The key filter sees each key before the focused control does. This dialog relies on that
    // filter, not on TDialogoPDV, to keep Enter and Esc from their QDialog defaults.
    TFiltroTeclas::Registrar(this, [this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
    // The list starts with the banks. A query failure is reported instead of aborting the
    // construction.
    ExecutarProtegido([this] { CarregarContasCaixa(FUi->LbBancoCofre, TOrigemCaixa::Banco); });
}

TFrmAbreCaixa::~TFrmAbreCaixa() = default;

QLineEdit* TFrmAbreCaixa::EditID() const
{
    return FUi->EditID;
}

QLineEdit* TFrmAbreCaixa::EditNome() const
{
    return FUi->EditNome;
}

void TFrmAbreCaixa::showEvent(QShowEvent* Evento)
{
    QDialog::showEvent(Evento);
    // FormShow runs on every show, so the operator is looked up again each time the dialog
    // appears.
    FormShow();
}

void TFrmAbreCaixa::FormShow()
{
    setWindowTitle(QStringLiteral("Abertura de Caixa"));
    FUi->FrmFrameBarraTop1->LblBarraTitulo()->setText(QStringLiteral("Abertura de Caixa"));
    FTitulo = QStringLiteral("ABERTURA DE CAIXA");
    // The operator code must already be in EditID when the dialog is shown. Without it, or with an
    // unknown code, the dialog rejects itself right after showing.
    const auto Operador =
        OperadorDoDialogo(*this, FUi->EditID->text().toInt(), QStringLiteral("Atenção"));
    if (!Operador)
        return;
    // The stored cipher is kept for the password check in btnOKClick.
    FSenha = Operador->Senha;
    FUi->EditSenha->setFocus();
}

bool TFrmAbreCaixa::FormKeyDown(QKeyEvent& Tecla)
{
    switch (Tecla.key()) {
    // F2 confirms and Escape cancels through the buttons, so the same checks run as on a click.
    case Qt::Key_F2:
        FUi->btnOK->click();
        return true;
    case Qt::Key_Escape:
        FUi->btnCancelar->click();
        return true;
    // Enter and Return are swallowed so that they never close the dialog.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    // In the value field, Backspace and Delete clear the whole value instead of a single
    // character. In other fields these keys behave normally.
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        if (FUi->EditValor->hasFocus()) {
            FUi->EditValor->clear();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TFrmAbreCaixa::RadioGroup1Click()
{
    // Clicking either radio button reloads the list for the checked origin, which also clears the
    // chosen entry.
    CarregarContasCaixa(FUi->LbBancoCofre,
                        FUi->rbCofre->isChecked() ? TOrigemCaixa::Cofre : TOrigemCaixa::Banco);
}

void TFrmAbreCaixa::btnOKClick()
{
    const QString Titulo = QStringLiteral("Atenção: ") + (FUsuario ? FUsuario->Nome() : QString());
    const int ID = FUi->EditID->text().toInt();
    // The checks run in a fixed order: code, then a non-empty password, then a matching password.
    // Each failure focuses its field and leaves the dialog open.
    if (ID <= 0) {
        InformacaoSistema(QStringLiteral("Informe o campo ID Operador(a)"), Titulo);
        FUi->EditID->setFocus();
        return;
    }
    if (FUi->EditSenha->text().trimmed().isEmpty()) {
        InformacaoSistema(QStringLiteral("Informe o campo Senha"), Titulo);
        FUi->EditSenha->setFocus();
        return;
    }
    if (!CaixaPDV::SenhaConfere(FUi->EditSenha->text(), FSenha)) {
        InformacaoSistema(QStringLiteral("Senha INCORRETA."), Titulo);
        FUi->EditSenha->setFocus();
        return;
    }
    TOperacaoCaixa Abertura;
    Abertura.Valor = ValorEdit(FUi->EditValor);
    Abertura.Conta = ContaEscolhida(FUi->LbBancoCofre);
    // An account is required only for a positive value. A zero value opens the caixa with no bank
    // or safe chosen.
    if (Abertura.Valor > Currency() && Abertura.Conta <= 0) {
        InformacaoSistema(QStringLiteral("selecione o BANCO ou COFRE."), QString());
        FUi->LbBancoCofre->setFocus();
        return;
    }
    Abertura.Operador = ID;
    Abertura.NomeOperador = FUi->EditNome->text();
    Abertura.UsuarioLogado = FUsuario ? FUsuario->ID() : 0;
    Abertura.NomeUsuarioLogado = FUsuario ? FUsuario->Nome() : QString();
    Abertura.Origem = FUi->rbCofre->isChecked() ? TOrigemCaixa::Cofre : TOrigemCaixa::Banco;
    try {
        // The printer settings are read before anything is written. A failure here therefore
        // aborts with nothing recorded, and it also decides the signature width.
        const TImpressoraTerminal Terminal = LerImpressoraTerminal();
        Abertura.Terminal = NomeTerminalAtual();
        Abertura.DanfeNaImpressora = Terminal.NFCeDanfe == QLatin1String("PDV");
        // AbrirCaixa commits its own rows. From this point on, the caixa is open.
        const QString Comprovante = CaixaPDV::AbrirCaixa(Abertura);
        // O caixa já está aberto: uma falha ao reler o caixa ou ao imprimir só avisa, e nunca
        // leva o operador a abrir outro.
        try {
            if (BaseDados)
                BaseDados->QryCaixaUsuario.Reabrir();
            ImprimirComprovante(FTitulo, Comprovante);
        } catch (const std::exception& E) {
            InformacaoSistema(QStringLiteral("Caixa aberto. Erro depois da abertura: ") +
                                  QString::fromUtf8(E.what()),
                              QStringLiteral("Aviso"));
        }
        // The dialog is accepted only once the opening has succeeded, even if the refresh or the
        // printing failed. The outer catch leaves the dialog open so the operator can retry.
        accept();
    } catch (const std::exception& E) {
        InformacaoSistema(QStringLiteral("Erro ao abrir caixa: ") + QString::fromUtf8(E.what()),
                          QStringLiteral("Erro"));
    }
}

void TFrmAbreCaixa::btnCancelarClick()
{
    // Cancelling records nothing.
    reject();
}
