// O formulário base da maioria das telas: registro de uso e liberação ao fechar.
#include "core/forms/TFrmBaseHeranca.h"
#include "ui_TFrmBaseHeranca.h"

#include "core/ObjetosGlobais.h"
#include "core/TUsuario.h"
#include "platform/ui/Cores.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/ui/TFiltroTeclas.h"
#include "platform/util/Formatos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QShowEvent>

// Global pointer to a form of this class; the destructor clears it only while it still points at
// this instance.
TFrmBaseHeranca* FrmBaseHeranca = nullptr;

TFrmBaseHeranca::TFrmBaseHeranca(QWidget* Pai)
    : QWidget(Pai), FUi(std::make_unique<Ui::TFrmBaseHeranca>())
{
    FUi->setupUi(this);
    PintarFundo(*this, Qt::white);
    // Only forms without a parent are centred; embedded forms keep their layout position.
    if (!Pai) {
        // Sozinha, a tela abre no centro da área de trabalho.
        if (QScreen* Tela = QGuiApplication::primaryScreen()) {
            // A rectangle of the form's size centred on the available area; for an 800x600 form on
            // a 1920x1040 area at the origin, the top-left becomes (560, 220).
            QRect Area(QPoint(), size());
            Area.moveCenter(Tela->availableGeometry().center());
            move(Area.topLeft());
        }
    }
    // Key presses reach the virtual FormKeyDown, so descendants get them by overriding it.
    TFiltroTeclas::Registrar(this, [this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmBaseHeranca::~TFrmBaseHeranca()
{
    if (FrmBaseHeranca == this) {
        FrmBaseHeranca = nullptr;
    }
}

QString TFrmBaseHeranca::NomeClasse() const
{
    return QString::fromLatin1(metaObject()->className());
}

QString TFrmBaseHeranca::NomeFormularioLog() const
{
    const QString Titulo = windowTitle().trimmed();
    return Titulo.isEmpty() ? NomeClasse() : Titulo;
}

void TFrmBaseHeranca::FormShow()
{
    FTimeAbertura = QDateTime::currentDateTime();
    if (FUsuario) {
        const QString Nome = NomeFormularioLog();
        FUsuario->LogUsuario(Nome, QStringLiteral("Acessou o formulário: ") + Nome);
    }
}

void TFrmBaseHeranca::FormClose()
{
    if (FUsuario) {
        // Minutes since FormShow; closes under 0.1 minute (6 seconds) are not logged.
        const double Minutos =
            double(FTimeAbertura.msecsTo(QDateTime::currentDateTime())) / (60.0 * 1000.0);
        if (Minutos >= 0.1) {
            const QString Nome = NomeFormularioLog();
            FUsuario->LogUsuario(Nome,
                                 QStringLiteral("Fechou o formulário: %1 (Tempo de uso: %2 min)")
                                     .arg(Nome, FormatarNumero(Minutos, 1, false)));
        }
    }
    // The form is deleted once this close event is accepted.
    setAttribute(Qt::WA_DeleteOnClose);
}

bool TFrmBaseHeranca::FormKeyDown(QKeyEvent&)
{
    return false;
}

void TFrmBaseHeranca::showEvent(QShowEvent* Evento)
{
    QWidget::showEvent(Evento);
    // Uma vez por abertura: não ao restaurar a janela minimizada nem a cada volta à aba.
    if (!Evento->spontaneous() && !FAberto) {
        FAberto = true;
        ExecutarProtegido([this] { FormShow(); });
    }
}

void TFrmBaseHeranca::closeEvent(QCloseEvent* Evento)
{
    ExecutarProtegido([this] { FormClose(); });
    FAberto = false;
    Evento->accept();
}

// Returns an empty string when the application has no active window.
QString TituloFormularioAtivo()
{
    QWidget* Ativa = QApplication::activeWindow();
    return Ativa ? Ativa->windowTitle() : QString();
}
