// A assinatura eletrônica: o usuário logado digita de novo a senha para assumir uma ação.
#include "core/forms/TFrmAutenticarAcao.h"
#include "ui_TFrmAutenticarAcao.h"

#include "core/ObjetosGlobais.h"
#include "core/TUsuario.h"
#include "core/forms/TFrmAvisoSistema.h"
#include "platform/ui/ExibicaoDialogo.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/ui/TFiltroTeclas.h"

#include <QKeyEvent>

TFrmAutenticarAcao::TFrmAutenticarAcao(QWidget* Pai)
    : QDialog(Pai), FUi(std::make_unique<Ui::TFrmAutenticarAcao>())
{
    FUi->setupUi(this);
    // With no logged-in user the name field stays blank.
    if (FUsuario)
        FUi->EditUsuario->setText(FUsuario->Nome());
    LigarProtegido(FUi->BtnConfirmar, &QPushButton::clicked, this,
                   &TFrmAutenticarAcao::BtnConfirmarClick);
    LigarProtegido(FUi->BtnCancelar, &QPushButton::clicked, this,
                   &TFrmAutenticarAcao::BtnCancelarClick);
    // Enter and Esc go through FormKeyDown to the buttons, so they follow the same path as a
    // click.
    TFiltroTeclas::Registrar(this, [this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmAutenticarAcao::~TFrmAutenticarAcao() = default;

QLineEdit* TFrmAutenticarAcao::EditUsuario() const
{
    return FUi->EditUsuario;
}

QLineEdit* TFrmAutenticarAcao::EditSenha() const
{
    return FUi->EditSenha;
}

QPushButton* TFrmAutenticarAcao::BtnConfirmar() const
{
    return FUi->BtnConfirmar;
}

QPushButton* TFrmAutenticarAcao::BtnCancelar() const
{
    return FUi->BtnCancelar;
}

void TFrmAutenticarAcao::showEvent(QShowEvent* Evento)
{
    QDialog::showEvent(Evento);
    FormShow();
}

void TFrmAutenticarAcao::FormShow()
{
    // Runs on every show. The user name is already filled in, so typing starts in the password
    // field.
    FUi->EditSenha->setFocus();
}

bool TFrmAutenticarAcao::FormKeyDown(QKeyEvent& Tecla)
{
    switch (Tecla.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FUi->BtnConfirmar->click();
        return true;
    case Qt::Key_Escape:
        FUi->BtnCancelar->click();
        return true;
    default:
        return false;
    }
}

void TFrmAutenticarAcao::BtnConfirmarClick()
{
    // Both sides are upper-cased before comparing, so an entry of "abc" matches a stored "ABC".
    const QString Senha = FUsuario ? FUsuario->Senha().toUpper() : QString();
    if (FUi->EditSenha->text().toUpper() != Senha) {
        InformacaoSistema(QStringLiteral("Senha incorreta"), QStringLiteral("ATENÇÃO"));
        // A wrong password keeps the dialog open and puts focus back on the field for another try.
        FUi->EditSenha->setFocus();
        return;
    }
    accept();
}

void TFrmAutenticarAcao::BtnCancelarClick()
{
    reject();
}

bool TFrmAutenticarAcao::Autenticar()
{
    try {
        // A parentless dialog on the stack, destroyed on return. Any exception while building or
        // showing it counts as not authenticated.
        TFrmAutenticarAcao Dialogo;
        return ExibirModal(Dialogo) == QDialog::Accepted;
    } catch (const std::exception&) {
        return false;
    }
}
