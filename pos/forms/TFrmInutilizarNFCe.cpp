// A inutilização de uma faixa de números de NFC-e na autoridade.
#include "pos/forms/TFrmInutilizarNFCe.h"
#include "ui_TFrmInutilizarNFCe.h"

#include "backoffice/fiscal/TdmNFe.h"
#include "core/ObjetosGlobais.h"
#include "core/TSistema.h"
#include "core/forms/CaixasMensagem.h"
#include "core/forms/TFrmFrameBarraTop.h"
#include "platform/ui/ProtecaoSlot.h"
#include "pos/nfce/TOperacoesNFCe.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include <stdexcept>

// Global handle, cleared by the destructor only while it still points to this instance.
TFrmInutilizarNFCe* FrmInutilizarNFCe = nullptr;

namespace {

// Builds the request from the six fields in the aggregate's order: year, model, series, first
// number, last number, justification.
TPedidoInutilizacao Pedido(const Ui::TFrmInutilizarNFCe& Ui)
{
    return {Ui.edtAno->text(),        Ui.edtModelo->text(),   Ui.edtSerie->text(),
            Ui.edtNumInicial->text(), Ui.edtNumFinal->text(), Ui.edtJustificativa->text()};
}

} // namespace

TFrmInutilizarNFCe::TFrmInutilizarNFCe(QWidget* Dono)
    : TDialogoPDV(Dono), FUi(std::make_unique<Ui::TFrmInutilizarNFCe>())
{
    FUi->setupUi(this);
    FrmInutilizarNFCe = this;
    setWindowFlag(Qt::FramelessWindowHint);
    FUi->FrmFrameBarraTop1->LblBarraTitulo()->setText(windowTitle());
    // Only year and model get a digits-only validator; series and the numbers are checked later by
    // ValidarInutilizacao.
    for (QLineEdit* Digitos : {FUi->edtAno, FUi->edtModelo})
        Digitos->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    PintarBarraBotoes(*FUi->pnBotoes);
    LigarProtegido(FUi->btnOk, &QPushButton::clicked, this, &TFrmInutilizarNFCe::btnOkClick);
    LigarProtegido(FUi->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Focus begins on the first number, because the caller fills model, series, year and
    // justification.
    FFocoInicial = FUi->edtNumInicial;
    RegistrarTeclas([this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmInutilizarNFCe::~TFrmInutilizarNFCe()
{
    if (FrmInutilizarNFCe == this)
        FrmInutilizarNFCe = nullptr;
}

QLineEdit* TFrmInutilizarNFCe::edtAno() const
{
    return FUi->edtAno;
}
QLineEdit* TFrmInutilizarNFCe::edtSerie() const
{
    return FUi->edtSerie;
}
QLineEdit* TFrmInutilizarNFCe::edtNumInicial() const
{
    return FUi->edtNumInicial;
}
QLineEdit* TFrmInutilizarNFCe::edtNumFinal() const
{
    return FUi->edtNumFinal;
}
QLineEdit* TFrmInutilizarNFCe::edtModelo() const
{
    return FUi->edtModelo;
}
QLineEdit* TFrmInutilizarNFCe::edtJustificativa() const
{
    return FUi->edtJustificativa;
}

bool TFrmInutilizarNFCe::FormKeyDown(QKeyEvent& Tecla)
{
    if (Tecla.key() != Qt::Key_Escape)
        return false;
    reject();
    return true;
}

void TFrmInutilizarNFCe::btnOkClick()
{
    const TPedidoInutilizacao P = Pedido(*FUi);
    // Validation failures are shown to the operator, and in that case the authority is never
    // contacted.
    if (const QString Erro = ValidarInutilizacao(P); !Erro.isEmpty()) {
        MsgInformacao(Erro);
        return;
    }
    if (!dmNFe || !FConexao)
        throw std::runtime_error("Módulo de dados das NF-e não foi criado.");
    InutilizarNFCe(dmNFe->DIDuNFe1, *FConexao, P);
    // The success message is reached only if InutilizarNFCe returns without throwing. The dialog
    // stays open for another range.
    MsgInformacao(QStringLiteral("Inutilizado com sucesso!"));
}

void TFrmInutilizarNFCe::MarcarNumerosInutilizados()
{
    const TPedidoInutilizacao P = Pedido(*FUi);
    // This uses the same validation as btnOkClick, but a failure is thrown instead of shown.
    if (const QString Erro = ValidarInutilizacao(P); !Erro.isEmpty())
        throw std::runtime_error(Erro.toStdString());
    ::MarcarNumerosInutilizados(*FConexao, EmpresaAtual(), P.Modelo.toInt(), P.Serie.toInt(),
                                P.NumeroInicial.toInt(), P.NumeroFinal.toInt());
}
