// Sangria do caixa do balcão: o dinheiro sai do caixa aberto para um banco ou cofre.
#include "pos/forms/TFrmRetiradaPDV.h"
#include "ui_TFrmRetiradaPDV.h"

#include "core/ObjetosGlobais.h"
#include "core/TBaseDados.h"
#include "core/TUsuario.h"
#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TFrmFrameBarraTop.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/ui/TFiltroTeclas.h"
#include "platform/util/Currency.h"
#include "pos/forms/ContasCaixaPDV.h"
#include "pos/forms/ImpressaoPDV.h"
#include "pos/impressao/ImpressaoTexto.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

// Records a cash withdrawal (sangria) or, through TFrmReforcoCaixaPDV, a cash reinforcement on the
// open register, both in this one dialog chosen by FTipo. On each show, CarregarOperador looks up
// the operator whose ID the caller put in EditID and keeps that operator's stored password in
// FSenha. btnOkClick checks the typed password, the amount and the bank or safe account in
// LbBancoCofre. It then finds the open register for the logged user and terminal, posts the
// movement and prints the receipt. The radio buttons switch the account list between bank and
// safe.
TFrmRetiradaPDV::TFrmRetiradaPDV(QWidget* Pai) : TFrmRetiradaPDV(TTipoMovimentoCaixa::Sangria, Pai)
{
}

TFrmRetiradaPDV::TFrmRetiradaPDV(TTipoMovimentoCaixa Tipo, QWidget* Pai)
    : QDialog(Pai, Qt::FramelessWindowHint), FUi(std::make_unique<Ui::TFrmRetiradaPDV>()),
      FTipo(Tipo)
{
    FUi->setupUi(this);
    // The same title text goes to both the window title and the custom title bar.
    const QString Titulo = Tipo == TTipoMovimentoCaixa::Sangria
                               ? QStringLiteral("Retirada do Caixa")
                               : QStringLiteral("Reforço de Caixa");
    setWindowTitle(Titulo);
    FUi->FrmFrameBarraTop1->LblBarraTitulo()->setText(Titulo);
    RestringirValor(FUi->EditValor);
    LigarProtegido(FUi->btnOk, &QPushButton::clicked, this, &TFrmRetiradaPDV::btnOkClick);
    LigarProtegido(FUi->btnCancelar, &QPushButton::clicked, this,
                   &TFrmRetiradaPDV::btnCancelarClick);
    LigarProtegido(FUi->rbBanco, &QRadioButton::clicked, this, &TFrmRetiradaPDV::RadioGroup1Click);
    LigarProtegido(FUi->rbCofre, &QRadioButton::clicked, this, &TFrmRetiradaPDV::RadioGroup1Click);
    TFiltroTeclas::Registrar(this, [this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
    // The account list starts with bank accounts, and the user's register query is reopened only
    // when BaseDados exists.
    ExecutarProtegido([this] {
        CarregarContasCaixa(FUi->LbBancoCofre, TOrigemCaixa::Banco);
        if (BaseDados)
            BaseDados->QryCaixaUsuario.Reabrir();
    });
}

TFrmRetiradaPDV::~TFrmRetiradaPDV() = default;

QLineEdit* TFrmRetiradaPDV::EditID() const
{
    return FUi->EditID;
}

QLineEdit* TFrmRetiradaPDV::EditNome() const
{
    return FUi->EditNome;
}

QLineEdit* TFrmRetiradaPDV::EditValor() const
{
    return FUi->EditValor;
}

void TFrmRetiradaPDV::showEvent(QShowEvent* Evento)
{
    QDialog::showEvent(Evento);
    // The operator is reloaded on every show, so EditID must be filled before the dialog is shown.
    CarregarOperador();
    FUi->EditSenha->setFocus();
}

void TFrmRetiradaPDV::CarregarOperador()
{
    const auto Operador =
        OperadorDoDialogo(*this, FUi->EditID->text().toInt(), QStringLiteral("Erro"));
    // With no operator found, FSenha keeps its earlier value and the name field is left alone.
    if (!Operador)
        return;
    FSenha = Operador->Senha;
    // Only the reinforcement fills the name from the operator record; a withdrawal keeps whatever
    // name the caller set.
    if (FTipo == TTipoMovimentoCaixa::Reforco)
        FUi->EditNome->setText(Operador->UserName);
}

bool TFrmRetiradaPDV::FormKeyDown(QKeyEvent& Tecla)
{
    switch (Tecla.key()) {
    case Qt::Key_F2:
        FUi->btnOk->click();
        return true;
    case Qt::Key_Escape:
        FUi->btnCancelar->click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is consumed and does nothing, so it neither confirms nor closes the dialog.
        return true;
    default:
        return false;
    }
}

void TFrmRetiradaPDV::RadioGroup1Click()
{
    CarregarContasCaixa(FUi->LbBancoCofre,
                        FUi->rbCofre->isChecked() ? TOrigemCaixa::Cofre : TOrigemCaixa::Banco);
}

void TFrmRetiradaPDV::btnOkClick()
{
    TOperacaoCaixa Operacao;
    // The amount is rounded by ArredondarMeioPar to 4 places before the checks, so the value
    // checked is the one posted.
    Operacao.Valor = ArredondarMeioPar(ValorEdit(FUi->EditValor), 4);
    // The checks run in order: blank password, amount, matching password, chosen account. Each
    // failure shows a message, focuses the field at fault and returns before anything is posted.
    if (FUi->EditSenha->text().trimmed().isEmpty()) {
        InformacaoSistema(QStringLiteral("Informe o campo Senha"), QString());
        FUi->EditSenha->setFocus();
        return;
    }
    if (Operacao.Valor <= Currency()) {
        InformacaoSistema(QStringLiteral("Informe o campo Valor"), QString());
        FUi->EditValor->setFocus();
        return;
    }
    if (!CaixaPDV::SenhaConfere(FUi->EditSenha->text(), FSenha)) {
        InformacaoSistema(QStringLiteral("Senha incorreta."), QString());
        FUi->EditSenha->setFocus();
        return;
    }
    Operacao.Conta = ContaEscolhida(FUi->LbBancoCofre);
    // A value of zero or less from ContaEscolhida means no bank or safe was picked.
    if (Operacao.Conta <= 0) {
        InformacaoSistema(QStringLiteral("Selecione o BANCO ou COFRE."), QStringLiteral("Atenção"));
        FUi->LbBancoCofre->setFocus();
        return;
    }
    Operacao.Operador = FUi->EditID->text().toInt();
    Operacao.NomeOperador = FUi->EditNome->text();
    // Without FUsuario the logged user is 0, and that 0 is what the open-register lookup below
    // receives.
    Operacao.UsuarioLogado = FUsuario ? FUsuario->ID() : 0;
    Operacao.NomeUsuarioLogado = FUsuario ? FUsuario->Nome() : QString();
    Operacao.Origem = FUi->rbCofre->isChecked() ? TOrigemCaixa::Cofre : TOrigemCaixa::Banco;
    const bool Sangria = FTipo == TTipoMovimentoCaixa::Sangria;
    const QString Falha = Sangria ? QStringLiteral("Erro ao realizar sangria: \r")
                                  : QStringLiteral("Erro ao realizar suprimento: ");
    try {
        Operacao.Terminal = NomeTerminalAtual();
        // This is true only when the terminal's NFCeDanfe setting is exactly "PDV".
        Operacao.DanfeNaImpressora = LerImpressoraTerminal().NFCeDanfe == QLatin1String("PDV");
        const auto Caixa = CaixaPDV::LerCaixaAberto(Operacao.UsuarioLogado, Operacao.Terminal);
        // With no open register this throws, the outer handler shows the message with the failure
        // prefix, and the dialog stays open.
        if (!Caixa)
            throw ECaixaPDV(QStringLiteral("Caixa está fechado: Abra o Caixa"));
        // LancarMovimento posts the movement and returns the receipt text printed next.
        const QString Comprovante = CaixaPDV::LancarMovimento(FTipo, Operacao, *Caixa);
        // Já lançado: uma falha de impressão não deve levar a lançar de novo.
        try {
            ImprimirComprovante(CaixaPDV::TituloMovimento(FTipo), Comprovante);
        } catch (const std::exception& E) {
            // A print failure is only reported, and the dialog still closes with OK below.
            InformacaoSistema(Falha + QString::fromUtf8(E.what()), QStringLiteral("Erro"));
        }
        accept();
    } catch (const std::exception& E) {
        // Any failure before the movement is posted leaves the dialog open, so the user can
        // correct the input and retry.
        InformacaoSistema(Falha + QString::fromUtf8(E.what()), QStringLiteral("Erro"));
    }
}

void TFrmRetiradaPDV::btnCancelarClick()
{
    reject();
}

// The reinforcement reuses every step of the withdrawal; only the movement type passed to the base
// differs.
TFrmReforcoCaixaPDV::TFrmReforcoCaixaPDV(QWidget* Pai)
    : TFrmRetiradaPDV(TTipoMovimentoCaixa::Reforco, Pai)
{
}
