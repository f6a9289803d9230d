// Fechamento de um caixa do balcão: os valores por espécie, a situação "FECHADO" e o comprovante.
#include "pos/forms/TFrmFecharCaixa.h"
#include "ui_TFrmFecharCaixa.h"

#include "core/ObjetosGlobais.h"
#include "core/TUsuario.h"
#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TFrmFrameBarraTop.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/ui/TFiltroTeclas.h"
#include "pos/caixa/TCaixaPDV.h"
#include "pos/forms/ImpressaoPDV.h"

#include <QKeyEvent>
#include <QLabel>

TFrmFecharCaixa::TFrmFecharCaixa(QWidget* Pai)
    : QDialog(Pai, Qt::FramelessWindowHint), FUi(std::make_unique<Ui::TFrmFecharCaixa>())
{
    FUi->setupUi(this);
    FUi->FrmFrameBarraTop1->LblBarraTitulo()->setText(QStringLiteral("Fechar Caixa"));
    // Stays false until a close succeeds, so every exit that is not a success reports false.
    Resultado = false;
    LigarProtegido(FUi->BtnSalvar, &QPushButton::clicked, this, &TFrmFecharCaixa::BtnSalvarClick);
    LigarProtegido(FUi->BtnCancelar, &QPushButton::clicked, this,
                   &TFrmFecharCaixa::BtnCancelarClick);
    TFiltroTeclas::Registrar(this, [this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmFecharCaixa::~TFrmFecharCaixa() = default;

QLineEdit* TFrmFecharCaixa::Edit(const char* Nome) const
{
    // Looks up a child widget by its object name and returns null when no such child exists.
    return findChild<QLineEdit*>(QLatin1String(Nome));
}

bool TFrmFecharCaixa::FormKeyDown(QKeyEvent& Tecla)
{
    switch (Tecla.key()) {
    case Qt::Key_F5:
        FUi->BtnSalvar->click();
        return true;
    case Qt::Key_Escape:
    case Qt::Key_F4:
        FUi->BtnCancelar->click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return and Enter are consumed: they neither save nor move focus.
        return true;
    default:
        return false;
    }
}

void TFrmFecharCaixa::BtnSalvarClick()
{
    TFechamentoCaixa Fechamento;
    bool Ok = false;
    // For example, " 3 " gives 3, while "abc" or "0" is rejected before any closing is attempted.
    Fechamento.Caixa = FUi->EditNumeroCaixa->text().trimmed().toInt(&Ok);
    if (!Ok || Fechamento.Caixa <= 0) {
        InformacaoSistema(QStringLiteral("Número do caixa inválido."), QStringLiteral("Erro"));
        return;
    }
    // Without a logged-in user, the close is recorded with ID 0 and an empty name.
    Fechamento.UsuarioLogado = FUsuario ? FUsuario->ID() : 0;
    Fechamento.NomeUsuarioLogado = FUsuario ? FUsuario->Nome() : QString();
    Fechamento.Dinheiro = ValorEdit(FUi->EditDinheiro);
    Fechamento.Cartao = ValorEdit(FUi->EditCartao);
    Fechamento.Cheque = ValorEdit(FUi->EditCheque);
    Fechamento.Prazo = ValorEdit(FUi->EditPrazo);
    QString Comprovante;
    try {
        // ECaixaPDV is caught before the general std::exception handler, so it shows its own
        // title. Either failure leaves the dialog open.
        Comprovante = CaixaPDV::FecharCaixa(Fechamento);
    } catch (const ECaixaPDV& E) {
        InformacaoSistema(QString::fromUtf8(E.what()), E.Titulo());
        Resultado = false;
        return;
    } catch (const std::exception& E) {
        InformacaoSistema(QStringLiteral("Erro ao fechar caixa: ") + QString::fromUtf8(E.what()),
                          QStringLiteral("Erro"));
        Resultado = false;
        return;
    }
    // Já fechado: a falha de impressão é avisada, e o caixa continua fechado.
    try {
        ImprimirComprovante(QStringLiteral("FECHAMENTO DE CAIXA"), Comprovante);
    } catch (const std::exception& E) {
        InformacaoSistema(QStringLiteral("Erro ao fechar caixa: ") + QString::fromUtf8(E.what()),
                          QStringLiteral("Erro"));
    }
    // This is true even when printing failed, because the cash register was already closed.
    Resultado = true;
    accept();
}

void TFrmFecharCaixa::BtnCancelarClick()
{
    Resultado = false;
    reject();
}
