// O diálogo dos cheques que pagam a venda.
#include "pos/forms/TFrmReceberChequePDV.h"
#include "ui_TFrmReceberChequePDV.h"

#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TFrmFrameBarraTop.h"
#include "pos/forms/TModeloEdicaoPDV.h"
#include "platform/ui/Cores.h"
#include "platform/ui/ProtecaoSlot.h"

#include <QIntValidator>
#include <QKeyEvent>

TFrmReceberChequePDV* FrmReceberChequePDV = nullptr;

// The cheque logic lives in TChequesVendaPDV, built on the module. This dialog supplies its notice
// and totals callbacks.
TFrmReceberChequePDV::TFrmReceberChequePDV(TModuloPDV& Modulo, QWidget* Dono)
    : TDialogoPDV(Dono), TChequesVendaPDV(Modulo), FUi(std::make_unique<Ui::TFrmReceberChequePDV>())
{
    FUi->setupUi(this);
    FrmReceberChequePDV = this;
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    PintarFundo(*this, Qt::white);
    FUi->FrmFrameBarraTop1->LblBarraTitulo()->setText(QStringLiteral("Recebiemnto de Cheque"));
    PintarBarraBotoes(*FUi->pnBotoes);
    OnInformar = [](const QString& Mensagem, const QString& Titulo) {
        InformacaoSistema(Mensagem, Titulo);
    };
    OnTotais = [this] { MostrarTotais(); };
    // The client code accepts whole numbers from 0 to 999999999.
    FUi->EditCliente->setValidator(new QIntValidator(0, 999999999, this));
    const QStringList Colunas{QStringLiteral("CHQ_BANCO"),
                              QStringLiteral("CHQ_AGENCIA"),
                              QStringLiteral("CHQ_CONTA_CORRENTE"),
                              QStringLiteral("DOCUMENTO"),
                              QStringLiteral("CHQ_EMITENTE"),
                              QStringLiteral("VENCIMENTO"),
                              QStringLiteral("VALOR")};
    // The editing model exposes seven columns of QryCtaReceberCheque. The grid gets GravarCheque
    // as its save action.
    FModelo = new TModeloEdicaoPDV(&QryCtaReceberCheque, Colunas, this);
    LigarGradeEdicao(FUi->grdCheques, FModelo, [this] { GravarCheque(); });
    ColunasGradePDV(FUi->grdCheques, FModelo,
                    {{QStringLiteral("CHQ_BANCO"), QStringLiteral("Banco")},
                     {QStringLiteral("CHQ_AGENCIA"), QStringLiteral("Agência")},
                     {QStringLiteral("CHQ_CONTA_CORRENTE"), QStringLiteral("C/ Corrente")},
                     {QStringLiteral("DOCUMENTO"), QStringLiteral("Nº Cheque")},
                     {QStringLiteral("CHQ_EMITENTE"), QStringLiteral("Emitente")},
                     {QStringLiteral("VENCIMENTO"), QStringLiteral("Vencimento")},
                     {QStringLiteral("VALOR"), QStringLiteral("Valor")}});
    // The client is applied when the box loses focus or Enter is pressed.
    LigarProtegido(FUi->EditCliente, &QLineEdit::editingFinished, this,
                   &TFrmReceberChequePDV::EditClienteExit);
    LigarProtegido(FUi->btnGravar, &QPushButton::clicked, this,
                   &TFrmReceberChequePDV::btnGravarClick);
    LigarProtegido(FUi->btnSair, &QPushButton::clicked, this, &TFrmReceberChequePDV::btnSairClick);
    setResult(QDialog::Rejected);
    RegistrarTeclas([this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmReceberChequePDV::~TFrmReceberChequePDV()
{
    // As grades largam as consultas antes que a lógica (base) as destrua.
    DesligarGradePDV(FUi->grdCheques);
    if (FrmReceberChequePDV == this)
        FrmReceberChequePDV = nullptr;
}

QLineEdit* TFrmReceberChequePDV::EditCliente() const
{
    return FUi->EditCliente;
}
QLineEdit* TFrmReceberChequePDV::EditNomeCliente() const
{
    return FUi->EditNomeCliente;
}
QLabel* TFrmReceberChequePDV::lblTotais() const
{
    return FUi->lblTotais;
}
QTableView* TFrmReceberChequePDV::grdCheques() const
{
    return FUi->grdCheques;
}

void TFrmReceberChequePDV::showEvent(QShowEvent* Evento)
{
    TDialogoPDV::showEvent(Evento);
    ExecutarProtegido([this] { FormShow(); });
}

void TFrmReceberChequePDV::FormShow()
{
    PrepararExibicao();
    // A client of 0 or less shows an empty box.
    FUi->EditCliente->setText(Cliente() > 0 ? QString::number(Cliente()) : QString());
    FUi->EditNomeCliente->setText(NomeCliente());
    FUi->grdCheques->setFocus();
}

// The current column is kept when there is one. Otherwise the loop stops at the first visible
// column; with columns 0 and 1 hidden, it picks 2. The row comes from the query's current record.
void TFrmReceberChequePDV::MostrarLinhaAtual()
{
    int Coluna = FUi->grdCheques->currentIndex().column();
    for (int C = 0; Coluna < 0 && C < FModelo->columnCount(); ++C)
        if (!FUi->grdCheques->isColumnHidden(C))
            Coluna = C;
    FUi->grdCheques->setCurrentIndex(FModelo->index(QryCtaReceberCheque.Linha(), Coluna));
}

void TFrmReceberChequePDV::MostrarTotais()
{
    FUi->lblTotais->setText(TextoTotais());
}

bool TFrmReceberChequePDV::FormKeyDown(QKeyEvent& Tecla)
{
    const bool NaGrade = focusWidget() == FUi->grdCheques;
    switch (Tecla.key()) {
    case Qt::Key_F5:
        btnGravarClick();
        return true;
    case Qt::Key_Escape:
        // Esc with a cell editor open goes to the editor to cancel the edit. With only the grid
        // itself focused, Esc closes the dialog, since a widget is not its own ancestor.
        if (FUi->grdCheques->isAncestorOf(focusWidget()))
            return false; // o Esc do editor da célula
        btnSairClick();
        return true;
    // Insert saves the current cheque and appends a new one, but only from the grid.
    case Qt::Key_Insert:
        if (!NaGrade)
            return false;
        GravarCheque();
        NovoCheque();
        MostrarLinhaAtual();
        return true;
    // With 3 rows, Down on row 2 opens a new cheque, while on row 1 it moves normally.
    case Qt::Key_Down:
        // Na última linha (ou na nova) a seta grava e abre outro cheque.
        if (!NaGrade || (QryCtaReceberCheque.Estado() != TEstadoConsulta::Inserindo &&
                         QryCtaReceberCheque.Linha() < QryCtaReceberCheque.QuantidadeLinhas() - 1))
            return false;
        GravarCheque();
        NovoCheque();
        MostrarLinhaAtual();
        return true;
    case Qt::Key_Delete:
        // Only Ctrl+Delete in the grid deletes, after confirmation. A plain Delete is passed on.
        if (!NaGrade || !(Tecla.modifiers() & Qt::ControlModifier))
            return false;
        if (PerguntaSistema(QStringLiteral("Confirmação"), QString(),
                            QStringLiteral("Excluir o cheque?"), QStringLiteral("PERGUNTA"),
                            QStringLiteral("EXCLUIR"))) {
            ExcluirCheque();
        }
        return true;
    default:
        return false;
    }
}

void TFrmReceberChequePDV::EditClienteExit()
{
    // Empty or non-numeric text gives 0.
    DefinirCliente(FUi->EditCliente->text().toInt());
    FUi->EditNomeCliente->setText(NomeCliente());
}

void TFrmReceberChequePDV::btnGravarClick()
{
    // The dialog closes with OK only when Gravar succeeds; otherwise it stays open.
    if (Gravar())
        accept();
}

void TFrmReceberChequePDV::btnSairClick()
{
    reject();
}

// Every close, whether by OK, cancel or Esc, goes through here, so Fechar always runs after the
// base finishes the dialog.
void TFrmReceberChequePDV::done(int Resultado)
{
    TDialogoPDV::done(Resultado);
    Fechar();
}
