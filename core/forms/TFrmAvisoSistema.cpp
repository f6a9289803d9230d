// O diálogo de mensagens do sistema e as rotinas que o mostram.
#include "core/forms/TFrmAvisoSistema.h"
#include "ui_TFrmAvisoSistema.h"

#include "core/forms/TFrmStatus.h"
#include "platform/ui/AparenciaDialogos.h"
#include "platform/ui/Cores.h"
#include "platform/ui/ExibicaoDialogo.h"
#include "platform/ui/JanelaPrincipal.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/ui/TFiltroTeclas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QStyle>

// Set by MensagemSistema for the life of the dialog it shows. The destructor clears it.
TFrmAvisoSistema* FrmAvisoSistema = nullptr;

TFrmAvisoSistema::TFrmAvisoSistema(QWidget* Pai)
    : QDialog(Pai), FUi(std::make_unique<Ui::TFrmAvisoSistema>())
{
    FUi->setupUi(this);
    // Without a frame the border comes from paintEvent. The fixed size matters because FormShow
    // works out the text area from height().
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(650, 270);
    PintarFundo(*this, Qt::white);
    PintarFundo(*FUi->Shape1, Qt::black);
    PintarFonte(*FUi->Lb_Titulo_Janela, Qt::gray);
    PintarFonte(*FUi->Lb_Titulo_Mensagem, Qt::gray);
    PintarFundo(*FUi->pnl_confirmar, CorDeTColor(COR_CONFIRMAR));
    PintarFundo(*FUi->pnl_cancelar, CorDeTColor(COR_CANCELAR_DIALOGO));
    PintarFonte(*FUi->btn_Sim, Qt::white);
    PintarFonte(*FUi->btn_Nao, Qt::white);
    EstilizarBotaoDialogo(*FUi->btn_Sim);
    EstilizarBotaoDialogo(*FUi->btn_Nao);
    // A mensagem ocupa só a altura do seu texto, no alto da área que lhe cabe.
    FUi->layTexto->addStretch();
    FUi->Lb_Mensagem->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    LigarProtegido(FUi->btn_Sim, &QToolButton::clicked, this, &TFrmAvisoSistema::btn_SimClick);
    LigarProtegido(FUi->btn_Nao, &QToolButton::clicked, this, &TFrmAvisoSistema::btn_NaoClick);
    TFiltroTeclas::Registrar(this, [this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
    ConfigurarSpeedButtons(this);
}

TFrmAvisoSistema::~TFrmAvisoSistema()
{
    // Cleared only when it names this instance.
    if (FrmAvisoSistema == this) {
        FrmAvisoSistema = nullptr;
    }
}

QString TFrmAvisoSistema::NomeImagem(int Indice)
{
    // Same order as the icons in Imagem. An index outside 0..4 gives an empty name.
    static const char* const Nomes[] = {"perguntas-de", "erro", "sinal-de", "excluir", "atencao"};
    return Indice >= 0 && Indice < 5 ? QString::fromLatin1(Nomes[Indice]) : QString();
}

QPixmap TFrmAvisoSistema::Imagem(int Indice)
{
    static const QStyle::StandardPixmap Icones[] = {
        QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxCritical,
        QStyle::SP_MessageBoxInformation, QStyle::SP_TrashIcon, QStyle::SP_MessageBoxWarning};
    // An index out of range gives a null pixmap, so the icon label shows nothing.
    if (Indice < 0 || Indice >= 5) {
        return {};
    }
    return QApplication::style()->standardIcon(Icones[Indice]).pixmap(48, 48);
}

void TFrmAvisoSistema::paintEvent(QPaintEvent* Evento)
{
    QDialog::paintEvent(Evento);
    // Drawn after the base paint so the frame sits on top of the background.
    DesenharMolduraDialogo(*this);
}

void TFrmAvisoSistema::showEvent(QShowEvent* Evento)
{
    // FormShow runs before the base showEvent, so texts, heights and buttons are set before the
    // dialog first appears.
    FormShow();
    QDialog::showEvent(Evento);
}

void TFrmAvisoSistema::FormShow()
{
    // Reset on every show, so the result reads "no" unless btn_SimClick runs during this showing.
    bRespostaMSG = false;
    // Blank or whitespace-only fields fall back to defaults, so neither title and not the message
    // is ever shown empty.
    if (sTituloJanela.trimmed().isEmpty()) {
        sTituloJanela = QStringLiteral("Aviso do Sistema");
    }
    if (sTituloMensagem.trimmed().isEmpty()) {
        sTituloMensagem = QStringLiteral("Informação");
    }
    if (sMSG.trimmed().isEmpty()) {
        sMSG = QStringLiteral("Nenhuma mensagem foi definida.");
    }
    FUi->Lb_Titulo_Janela->setText(sTituloJanela);
    FUi->Lb_Titulo_Mensagem->setText(sTituloMensagem);
    // "\r" sozinho também quebra a linha no memo.
    FUi->Lb_Mensagem->setPlainText(QString(sMSG)
                                       .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                       .replace(QLatin1Char('\r'), QLatin1Char('\n')));
    setWindowTitle(sTituloJanela);
    // A área do texto vai da mensagem de uma linha até o espaço entre o título e os botões.
    layout()->activate();
    const int Area = height() - FUi->Lb_Mensagem->y() - FUi->pnl_confirmar->height() -
                     layout()->contentsMargins().bottom() - 2 * layout()->spacing();
    AjustarAlturaAoTexto(*FUi->Lb_Mensagem, Area);

    // The match ignores case. Any other value, including an empty one or "ATENÇÃO", gets index 2.
    // FormShow never chooses index 4.
    const QString Icone = sCaminhoIcone.toUpper();
    if (Icone == QLatin1String("PERGUNTA")) {
        FIndiceImagem = 0;
    } else if (Icone == QLatin1String("ERRO")) {
        FIndiceImagem = 1;
    } else if (Icone == QLatin1String("EXCLUIR")) {
        FIndiceImagem = 3;
    } else {
        FIndiceImagem = 2;
    }
    FUi->VirtualImageIcone->setPixmap(Imagem(FIndiceImagem));

    // Type "OK" in any case hides the cancel panel and relabels the confirm button. Any other type
    // shows both buttons.
    const bool SoOk = sTipo.compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0;
    FUi->pnl_cancelar->setVisible(!SoOk);
    FUi->btn_Sim->setText(SoOk ? QStringLiteral("OK (ENTER)") : QStringLiteral("SIM ( ENTER )"));
}

bool TFrmAvisoSistema::FormKeyDown(QKeyEvent& Tecla)
{
    switch (Tecla.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FUi->btn_Sim->click();
        return true;
    case Qt::Key_Escape:
        // Returns true in both cases, reporting the key as handled even when the type is "OK" and
        // nothing happens.
        if (sTipo != QLatin1String("OK")) {
            bRespostaMSG = false;
            reject();
        }
        return true;
    default:
        return false;
    }
}

void TFrmAvisoSistema::btn_SimClick()
{
    // MensagemSistema returns this flag, not the dialog result code.
    bRespostaMSG = true;
    accept();
}

void TFrmAvisoSistema::btn_NaoClick()
{
    bRespostaMSG = false;
    reject();
}

bool MensagemSistema(const QString& TituloJanela, const QString& TituloMensagem,
                     const QString& Mensagem, const QString& Icone, const QString& Tipo)
{
    // O formulário é destruído também quando mostrar falha.
    auto Form = std::make_unique<TFrmAvisoSistema>();
    // The global points to the form only while the unique_ptr holds it. Its destruction on return,
    // or on an exception, clears the global through the destructor.
    FrmAvisoSistema = Form.get();
    Form->sTituloJanela = TituloJanela;
    Form->sTituloMensagem = TituloMensagem;
    Form->sMSG = Mensagem;
    Form->sCaminhoIcone = Icone;
    Form->sTipo = Tipo;
    ExibirModal(*Form);
    // Read before the form is destroyed. It is false after No, Esc, or any other way of closing.
    return Form->bRespostaMSG;
}

bool PerguntaSistema(const QString& TituloJanela, const QString& TituloMensagem,
                     const QString& Mensagem, const QString& Icone, const QString& Tipo)
{
    // Passes every argument through unchanged.
    return MensagemSistema(TituloJanela, TituloMensagem, Mensagem, Icone, Tipo);
}

void InformacaoSistema(const QString& Mensagem, const QString& TituloMensagem)
{
    // The status window is closed before the message appears, and the guard closes it again on
    // every exit, whether a return or an exception.
    ExibirStatusProgresso(QString(), QString(), false);
    auto Fechar = qScopeGuard([] { ExibirStatusProgresso(QString(), QString(), false); });
    // The empty icon maps to the information picture in FormShow, and type "OK" shows only the OK
    // button. The answer is ignored because there is only one choice.
    MensagemSistema(QStringLiteral("INFORMA"), TituloMensagem, Mensagem, QString(),
                    QStringLiteral("OK"));
}
