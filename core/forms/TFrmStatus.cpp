// A janela de status das operações demoradas, e as rotinas que a mostram e fecham.
#include "core/forms/TFrmStatus.h"
#include "ui_TFrmStatus.h"

#include "core/forms/TFrmFrameBarraTop.h"
#include "platform/ui/Cores.h"
#include "platform/ui/ExibicaoDialogo.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>

// There is a single status window. ExibirStatus or ExibirStatusProgresso creates it when needed,
// and its destructor sets this back to null.
TFrmStatus* FrmStatus = nullptr;

TFrmStatus::TFrmStatus(QWidget* Pai) : QWidget(Pai), FUi(std::make_unique<Ui::TFrmStatus>())
{
    FUi->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    PintarFundo(*this, Qt::black);
    // The inner panel takes the application's window color, so it stands out from the black fill
    // of the window.
    PintarFundo(*FUi->pnStatus, QGuiApplication::palette().color(QPalette::Window));
    setFixedSize(800, 100);
}

TFrmStatus::~TFrmStatus()
{
    if (FrmStatus == this) {
        FrmStatus = nullptr;
    }
}

TFrmFrameBarraTop* TFrmStatus::FrmFrameBarraTop1() const
{
    return FUi->FrmFrameBarraTop1;
}

QLabel* TFrmStatus::lblStatus() const
{
    return FUi->lblStatus;
}

QProgressBar* TFrmStatus::pgbStatus() const
{
    return FUi->pgbStatus;
}

void TFrmStatus::Centralizar()
{
    if (QScreen* Tela = QGuiApplication::primaryScreen()) {
        QRect Area = QRect(QPoint(), size());
        // Centers on the available geometry, the screen minus areas reserved by the desktop, not
        // on the whole screen as the splash does.
        Area.moveCenter(Tela->availableGeometry().center());
        move(Area.topLeft());
    }
}

namespace {

// Needs FrmStatus to exist; both callers create it first. RegistrarExibicao is given the fixed
// name "TFrmStatus".
void MostrarStatus(const QString& Titulo, const QString& Mensagem)
{
    FrmStatus->FrmFrameBarraTop1()->LblBarraTitulo()->setText(Titulo);
    FrmStatus->lblStatus()->setText(Mensagem);
    FrmStatus->Centralizar();
    FrmStatus->show();
    FrmStatus->raise();
    RegistrarExibicao(*FrmStatus, QStringLiteral("TFrmStatus"));
}

} // namespace

void ExibirStatus(const QString& Titulo, const QString& Mensagem, bool Mostrar)
{
    // The guard runs processEvents on every exit, including exceptions, so the window gets painted
    // even if the caller then blocks on long work.
    auto Processar = qScopeGuard([] { QCoreApplication::processEvents(); });
    if (Mostrar) {
        if (!FrmStatus) {
            FrmStatus = new TFrmStatus;
        }
        // The plain status hides the progress bar. The progress variant leaves its visibility as
        // it is.
        FrmStatus->pgbStatus()->setVisible(false);
        MostrarStatus(Titulo, Mensagem);
    } else if (FrmStatus) {
        FrmStatus->hide();
    }
}

void ExibirStatusProgresso(const QString& Titulo, const QString& Mensagem, bool Mostrar)
{
    // Pending events are handled before the window changes as well as after.
    QCoreApplication::processEvents();
    auto Processar = qScopeGuard([] { QCoreApplication::processEvents(); });
    if (Mostrar) {
        if (!FrmStatus) {
            FrmStatus = new TFrmStatus;
        }
        FrmStatus->pgbStatus()->setMinimum(0);
        MostrarStatus(Titulo, Mensagem);
    } else if (FrmStatus) {
        FrmStatus->hide();
        // This frees the window, so the next call builds a new one.
        delete FrmStatus; // o destrutor esvazia a global
    }
}
