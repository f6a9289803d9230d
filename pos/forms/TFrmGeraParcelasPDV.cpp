// O diálogo das parcelas do crediário da venda.
#include "pos/forms/TFrmGeraParcelasPDV.h"
#include "ui_TFrmGeraParcelasPDV.h"

#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TFrmFrameBarraTop.h"
#include "pos/TModuloPDV.h"
#include "pos/forms/TFrmProcuraCadastroPDV.h"
#include "pos/forms/TModeloEdicaoPDV.h"
#include "platform/ui/ExibicaoDialogo.h"
#include "platform/ui/Cores.h"
#include "platform/ui/ProtecaoSlot.h"

#include <QIntValidator>
#include <QKeyEvent>

// Set by the constructor and cleared by the destructor only while it still points to this
// instance.
TFrmGeraParcelasPDV* FrmGeraParcelasPDV = nullptr;

TFrmGeraParcelasPDV::TFrmGeraParcelasPDV(TModuloPDV& Modulo, QWidget* Dono)
    : TDialogoPDV(Dono), TParcelasCrediarioPDV(Modulo),
      FUi(std::make_unique<Ui::TFrmGeraParcelasPDV>())
{
    FUi->setupUi(this);
    FrmGeraParcelasPDV = this;
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(599, 511);
    PintarFundo(*this, Qt::white);
    PintarBarraBotoes(*FUi->pnBotoes);
    // The crediário logic base reports messages and asks questions through these callbacks, which
    // send them to the system dialogs.
    OnInformar = [](const QString& Mensagem, const QString& Titulo) {
        InformacaoSistema(Mensagem, Titulo);
    };
    OnPerguntar = [](const QString& Janela, const QString& Titulo, const QString& Mensagem,
                     const QString& Icone, const QString& Tipo) {
        return PerguntaSistema(Janela, Titulo, Mensagem, Icone, Tipo);
    };
    // Digits only, within int range. An empty field still reads as 0 through toInt.
    FUi->EditCliente->setValidator(new QIntValidator(0, 999999999, this));
    FUi->EditPagamento->setValidator(new QIntValidator(0, 999999999, this));
    // The model is built over QryCtaReceber with VENCIMENTO, DOCUMENTO and VALOR. DATA appears in
    // the grid below but is not in this list.
    FModelo = new TModeloEdicaoPDV(
        &QryCtaReceber,
        {QStringLiteral("VENCIMENTO"), QStringLiteral("DOCUMENTO"), QStringLiteral("VALOR")}, this);
    // Each edit in the grid is passed to GravarParcela.
    LigarGradeEdicao(FUi->grdParcelas, FModelo, [this] { GravarParcela(); });
    ColunasGradePDV(FUi->grdParcelas, FModelo,
                    {{QStringLiteral("DATA"), QStringLiteral("Data")},
                     {QStringLiteral("VENCIMENTO"), QStringLiteral("*Vencimento")},
                     {QStringLiteral("DOCUMENTO"), QStringLiteral("Doc | Parcela")},
                     {QStringLiteral("VALOR"), QStringLiteral("Valor")}});
    LigarProtegido(FUi->EditCliente, &QLineEdit::editingFinished, this,
                   &TFrmGeraParcelasPDV::EditClienteExit);
    LigarProtegido(FUi->EditPagamento, &QLineEdit::editingFinished, this,
                   &TFrmGeraParcelasPDV::EditPagamentoExit);
    LigarProtegido(FUi->btnProcurarCliente, &QPushButton::clicked, this,
                   &TFrmGeraParcelasPDV::ProcurarCliente);
    LigarProtegido(FUi->btnProcurarPagamento, &QPushButton::clicked, this,
                   &TFrmGeraParcelasPDV::ProcurarFormaPagto);
    LigarProtegido(FUi->btnGerarParcelas, &QPushButton::clicked, this,
                   &TFrmGeraParcelasPDV::btnGerarParcelasClick);
    LigarProtegido(FUi->btnGravar, &QPushButton::clicked, this,
                   &TFrmGeraParcelasPDV::btnGravarClick);
    LigarProtegido(FUi->btnExcluir, &QPushButton::clicked, this,
                   &TFrmGeraParcelasPDV::btnExcluirClick);
    LigarProtegido(FUi->btnSair, &QPushButton::clicked, this, &TFrmGeraParcelasPDV::btnSairClick);
    // Closing without any button therefore counts as rejected.
    setResult(QDialog::Rejected);
    RegistrarTeclas([this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmGeraParcelasPDV::~TFrmGeraParcelasPDV()
{
    // As grades largam as consultas antes que a lógica (base) as destrua.
    DesligarGradePDV(FUi->grdParcelas);
    // Cleared only while it still points to this instance.
    if (FrmGeraParcelasPDV == this)
        FrmGeraParcelasPDV = nullptr;
}

QLineEdit* TFrmGeraParcelasPDV::EditCliente() const
{
    return FUi->EditCliente;
}
QLineEdit* TFrmGeraParcelasPDV::EditNomeCliente() const
{
    return FUi->EditNomeCliente;
}
QLineEdit* TFrmGeraParcelasPDV::EditPagamento() const
{
    return FUi->EditPagamento;
}
QLineEdit* TFrmGeraParcelasPDV::EditNomeFormaPagto() const
{
    return FUi->EditNomeFormaPagto;
}
QTableView* TFrmGeraParcelasPDV::grdParcelas() const
{
    return FUi->grdParcelas;
}

void TFrmGeraParcelasPDV::showEvent(QShowEvent* Evento)
{
    TDialogoPDV::showEvent(Evento);
    // showEvent is not a connected slot, so FormShow goes through ExecutarProtegido, the same
    // wrapper LigarProtegido gives the buttons.
    ExecutarProtegido([this] { FormShow(); });
}

void TFrmGeraParcelasPDV::FormShow()
{
    // Runs first because Titulo, Cliente, FormaPagto and the names are read right after it.
    PrepararExibicao();
    FUi->FrmFrameBarraTop1->LblBarraTitulo()->setText(Titulo());
    // A code of zero or less shows an empty field.
    FUi->EditCliente->setText(Cliente() > 0 ? QString::number(Cliente()) : QString());
    FUi->EditPagamento->setText(FormaPagto() > 0 ? QString::number(FormaPagto()) : QString());
    MostrarNomes();
    FUi->EditCliente->setFocus();
}

void TFrmGeraParcelasPDV::MostrarNomes()
{
    FUi->EditNomeCliente->setText(NomeCliente());
    FUi->EditNomeFormaPagto->setText(NomeFormaPagto());
}

bool TFrmGeraParcelasPDV::FormKeyDown(QKeyEvent& Tecla)
{
    switch (Tecla.key()) {
    case Qt::Key_F3:
        btnGerarParcelasClick();
        return true;
    case Qt::Key_F8:
        // F8 searches only for the focused field. Elsewhere the key is consumed and nothing
        // happens.
        if (focusWidget() == FUi->EditCliente)
            ProcurarCliente();
        else if (focusWidget() == FUi->EditPagamento)
            ProcurarFormaPagto();
        return true;
    case Qt::Key_F5:
        btnGravarClick();
        return true;
    case Qt::Key_F11:
        btnExcluirClick();
        return true;
    case Qt::Key_Escape:
        btnSairClick();
        return true;
    default:
        return false;
    }
}

void TFrmGeraParcelasPDV::EditClienteExit()
{
    // Empty or invalid text becomes 0 through toInt and is still passed to DefinirCliente.
    DefinirCliente(FUi->EditCliente->text().toInt());
    MostrarNomes();
}

void TFrmGeraParcelasPDV::EditPagamentoExit()
{
    DefinirFormaPagto(FUi->EditPagamento->text().toInt());
    MostrarNomes();
}

void TFrmGeraParcelasPDV::ProcurarCliente()
{
    // Lists active clients. A null ATIVO counts as active, because COALESCE turns it into 'SIM'.
    TFrmProcuraCadastroPDV Procura(
        FModulo.Conexao(),
        QStringLiteral("SELECT CODIGO, NOME FROM CAD_CLIENTES WHERE COALESCE(ATIVO, 'SIM') <> "
                       "'NAO'"),
        {{QStringLiteral("CODIGO"), QStringLiteral("Código:"), true},
         {QStringLiteral("NOME"), QStringLiteral("Nome:"), false}},
        this);
    // A cancelled search, or a code of zero or less, leaves the field unchanged.
    if (ExibirModal(Procura) != QDialog::Accepted || Procura.Codigo <= 0)
        return;
    FUi->EditCliente->setText(QString::number(Procura.Codigo));
    // setText does not emit editingFinished, so the exit handler is called directly.
    EditClienteExit();
}

void TFrmGeraParcelasPDV::ProcurarFormaPagto()
{
    TFrmProcuraCadastroPDV Procura(
        FModulo.Conexao(),
        QStringLiteral("SELECT CODIGO, NOME FROM CAD_FORMAPAGTO WHERE TIPO_PAGAMENTO IN "
                       "('FPCREDITOLOJA', 'FBOLETO')"),
        {{QStringLiteral("CODIGO"), QStringLiteral("Código"), true},
         {QStringLiteral("NOME"), QStringLiteral("Nome:"), false}},
        this);
    if (ExibirModal(Procura) != QDialog::Accepted || Procura.Codigo <= 0)
        return;
    FUi->EditPagamento->setText(QString::number(Procura.Codigo));
    EditPagamentoExit();
}

void TFrmGeraParcelasPDV::btnGerarParcelasClick()
{
    // O que foi digitado e ainda não saiu do campo também vale.
    EditClienteExit();
    EditPagamentoExit();
    // Generation uses the client and payment form just read from the fields.
    GerarParcelasVenda();
}

void TFrmGeraParcelasPDV::btnGravarClick()
{
    // Only the client is read again before saving. The payment form keeps its last applied value.
    EditClienteExit();
    if (Gravar())
        accept();
}

void TFrmGeraParcelasPDV::btnExcluirClick()
{
    // The dialog closes only when the logic reports that the installments were deleted.
    if (ExcluirParcelas())
        reject();
}

void TFrmGeraParcelasPDV::btnSairClick()
{
    // Sair decides whether leaving is allowed, so Escape can leave the dialog open.
    if (Sair())
        reject();
}

// Every close path (accept, reject, or Escape through btnSairClick) ends here, so Fechar runs once
// the base has finished the close.
void TFrmGeraParcelasPDV::done(int Resultado)
{
    TDialogoPDV::done(Resultado);
    Fechar();
}
