// O diálogo das parcelas de um pagamento em cartão de débito ou crédito.
#include "pos/forms/TFrmGerarParcelaCartao.h"
#include "ui_TFrmGerarParcelaCartao.h"

#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TFrmFrameBarraTop.h"
#include "pos/forms/TModeloEdicaoPDV.h"
#include "platform/db/TCampo.h"
#include "platform/db/TModeloConsulta.h"
#include "platform/ui/Cores.h"
#include "platform/ui/ProtecaoSlot.h"

#include <QItemSelectionModel>
#include <QKeyEvent>

// Global handle to the open instance. The constructor sets it, and the destructor clears it only
// while it still points to this dialog, so destroying an older instance leaves a newer one's
// handle alone.
TFrmGerarParcelaCartao* FrmGerarParcelaCartao = nullptr;

namespace {

/// O foco está dentro de uma grade (o Enter é do editor dela).
bool FocoNaGrade(QWidget* Foco)
{
    // Walks from the focused widget up through its parents, so a cell editor nested inside a table
    // view still counts as being in the grid.
    for (QWidget* W = Foco; W; W = W->parentWidget())
        if (qobject_cast<QAbstractItemView*>(W))
            return true;
    return false;
}

} // namespace

// The form supplies the widgets and the message callbacks, while the TParcelasCartaoPDV base owns
// the queries the grids show (QryBandeira, QryFatura, QryCartao).
TFrmGerarParcelaCartao::TFrmGerarParcelaCartao(TModuloPDV& Modulo, QWidget* Dono)
    : TDialogoPDV(Dono), TParcelasCartaoPDV(Modulo),
      FUi(std::make_unique<Ui::TFrmGerarParcelaCartao>())
{
    FUi->setupUi(this);
    FrmGerarParcelaCartao = this;
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    PintarFundo(*this, Qt::white);
    FUi->FrmFrameBarraTop1->LblBarraTitulo()->setText(
        QStringLiteral("Cartão de Crédito ou Debito | Parcelas"));
    PintarBarraBotoes(*FUi->pnBotoes);
    // The base reports and asks through these two callbacks; here both go to the system message
    // boxes.
    OnInformar = [](const QString& Mensagem, const QString& Titulo) {
        InformacaoSistema(Mensagem, Titulo);
    };
    OnPerguntar = [](const QString& Janela, const QString& Titulo, const QString& Mensagem,
                     const QString& Icone, const QString& Tipo) {
        return PerguntaSistema(Janela, Titulo, Mensagem, Icone, Tipo);
    };
    // The brand combo is filled once, in query order, so combo index N matches query row N;
    // btnParcelarClick relies on this when it moves QryBandeira with IrPara.
    for (QryBandeira.Primeiro(); !QryBandeira.Eof(); QryBandeira.Proximo())
        FUi->LbBandeira->addItem(QryBandeira.Campo(QStringLiteral("BANDEIRA")).AsString());
    // Rewinds the brand query to its first row, which matches the combo index 0 that FormShow
    // selects.
    QryBandeira.Primeiro();

    FModeloFatura = new TModeloConsulta(&QryFatura, this);
    FUi->grdFatura->setModel(FModeloFatura);
    FUi->grdFatura->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FUi->grdFatura->setSelectionBehavior(QAbstractItemView::SelectRows);
    ColunasGradePDV(FUi->grdFatura, FModeloFatura,
                    {{QStringLiteral("QTD_TRANSACOES"), QStringLiteral("Qtd Par.")},
                     {QStringLiteral("NOME_FORMA_PAGTO"), QStringLiteral("Tipo")},
                     {QStringLiteral("NOME_BANDEIRA"), QStringLiteral("Bandeira")},
                     {QStringLiteral("CARTAO_NSU"), QStringLiteral("NSU")},
                     {QStringLiteral("VALOR_TOTAL"), QStringLiteral("Valor")}});
    // Choosing another invoice row moves QryFatura there and reloads that invoice's installments.
    // The row comparison skips the reload when the query already sits on that row.
    connect(FUi->grdFatura->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& Atual) {
                ExecutarProtegido([&] {
                    if (Atual.isValid() && Atual.row() != QryFatura.Linha()) {
                        QryFatura.IrPara(Atual.row());
                        AbrirParcelasFatura();
                    }
                });
            });
    // VENCIMENTO is the only field passed to the editing model, which matches the "Data do
    // Crédito" column. The callback posts QryCartao only while it is in editing state, so calling
    // it with nothing pending does nothing.
    FModeloParcelas = new TModeloEdicaoPDV(&QryCartao, {QStringLiteral("VENCIMENTO")}, this);
    LigarGradeEdicao(FUi->grdParcelas, FModeloParcelas, [this] {
        if (QryCartao.Estado() == TEstadoConsulta::Editando)
            QryCartao.Gravar();
    });
    ColunasGradePDV(FUi->grdParcelas, FModeloParcelas,
                    {{QStringLiteral("DOCUMENTO"), QStringLiteral("Parcela")},
                     {QStringLiteral("VENCIMENTO"), QStringLiteral("Data do Crédito")},
                     {QStringLiteral("VALOR"), QStringLiteral("Valor Parcela")}});
    // The dialog opens on the invoice tab.
    FUi->pgcParcelas->setCurrentWidget(FUi->tabFatura);

    LigarProtegido(FUi->btnParcelar, &QPushButton::clicked, this,
                   &TFrmGerarParcelaCartao::btnParcelarClick);
    LigarProtegido(FUi->btnGravar, &QPushButton::clicked, this,
                   &TFrmGerarParcelaCartao::btnGravarClick);
    LigarProtegido(FUi->btnExcluir, &QPushButton::clicked, this,
                   &TFrmGerarParcelaCartao::btnExcluirClick);
    LigarProtegido(FUi->btnSair, &QPushButton::clicked, this,
                   &TFrmGerarParcelaCartao::btnSairClick);
    // The result starts as Rejected, so leaving without a successful F5 reports that nothing was
    // recorded.
    setResult(QDialog::Rejected);
    // Every key press passes through FormKeyDown; a true result consumes the key.
    RegistrarTeclas([this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmGerarParcelaCartao::~TFrmGerarParcelaCartao()
{
    // As grades largam as consultas antes que a lógica (base) as destrua.
    DesligarGradePDV(FUi->grdFatura);
    DesligarGradePDV(FUi->grdParcelas);
    // The global handle is cleared only if it still refers to this instance.
    if (FrmGerarParcelaCartao == this)
        FrmGerarParcelaCartao = nullptr;
}

QComboBox* TFrmGerarParcelaCartao::LbFormaPagamento() const
{
    return FUi->LbFormaPagamento;
}
QComboBox* TFrmGerarParcelaCartao::LbBandeira() const
{
    return FUi->LbBandeira;
}
QLineEdit* TFrmGerarParcelaCartao::EditNSU() const
{
    return FUi->EditNSU;
}
QTableView* TFrmGerarParcelaCartao::grdFatura() const
{
    return FUi->grdFatura;
}
QTableView* TFrmGerarParcelaCartao::grdParcelas() const
{
    return FUi->grdParcelas;
}
QTabWidget* TFrmGerarParcelaCartao::pgcParcelas() const
{
    return FUi->pgcParcelas;
}

void TFrmGerarParcelaCartao::showEvent(QShowEvent* Evento)
{
    TDialogoPDV::showEvent(Evento);
    // FormShow runs on every show, so the payment forms are re-read each time the dialog appears.
    ExecutarProtegido([this] { FormShow(); });
}

void TFrmGerarParcelaCartao::FormShow()
{
    PrepararExibicao();
    FUi->FrmFrameBarraTop1->LblBarraTitulo()->setText(Titulo());
    // The combo is rebuilt from dsFormaPagto on each show, with CODIGO as the item data. When
    // dsFormaPagto is null, the combo stays empty.
    FUi->LbFormaPagamento->clear();
    if (dsFormaPagto) {
        dsFormaPagto->Reabrir();
        for (dsFormaPagto->Primeiro(); !dsFormaPagto->Eof(); dsFormaPagto->Proximo())
            FUi->LbFormaPagamento->addItem(
                dsFormaPagto->Campo(QStringLiteral("NOME")).AsString(),
                dsFormaPagto->Campo(QStringLiteral("CODIGO")).AsInteger());
    }
    // Selects the form whose code equals mIDFPagto. findData returns -1 when the code is absent,
    // which leaves no selection, and btnParcelarClick then passes form 0.
    FUi->LbFormaPagamento->setCurrentIndex(FUi->LbFormaPagamento->findData(mIDFPagto));
    FUi->LbBandeira->setCurrentIndex(QryBandeira.Vazia() ? -1 : 0);
    FUi->LbFormaPagamento->setFocus();
}

bool TFrmGerarParcelaCartao::FormKeyDown(QKeyEvent& Tecla)
{
    switch (Tecla.key()) {
    case Qt::Key_F3:
        btnParcelarClick();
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
    // Outside a grid, Enter moves focus to the next field like Tab. Inside a grid, returning false
    // leaves the key to the cell editor.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (FocoNaGrade(focusWidget()))
            return false;
        focusNextChild();
        return true;
    default:
        return false;
    }
}

void TFrmGerarParcelaCartao::btnParcelarClick()
{
    // With no form selected, the code 0 goes to Parcelar.
    const int Forma = FUi->LbFormaPagamento->currentIndex() >= 0
                          ? FUi->LbFormaPagamento->currentData().toInt()
                          : 0;
    if (FUi->LbBandeira->currentIndex() >= 0)
        QryBandeira.IrPara(FUi->LbBandeira->currentIndex());
    bool FocarForma = false;
    // Parcelar works on the QryBandeira row positioned above and can set FocarForma to send focus
    // back to the payment-form combo.
    Parcelar(Forma, FUi->EditNSU->text().trimmed(), &FocarForma);
    if (FocarForma)
        FUi->LbFormaPagamento->setFocus();
}

void TFrmGerarParcelaCartao::btnGravarClick()
{
    // The dialog closes as Accepted only when Gravar succeeds; otherwise it stays open.
    if (Gravar())
        accept();
}

void TFrmGerarParcelaCartao::btnExcluirClick()
{
    ExcluirParcelas();
}

void TFrmGerarParcelaCartao::btnSairClick()
{
    // Sair decides whether leaving is allowed; when it refuses, the dialog stays open.
    if (Sair())
        reject();
}

void TFrmGerarParcelaCartao::done(int Resultado)
{
    TDialogoPDV::done(Resultado);
    // The queries are closed after the base finishes the dialog, whichever path (accept, reject or
    // Esc) ended it.
    FecharConsultas();
}
