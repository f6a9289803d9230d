// Verificação e download de atualizações do programa.
#include "core/forms/TFrmAtualiza.h"
#include "ui_TFrmAtualiza.h"

#include "core/TAtualizacaoSistema.h"
#include "core/forms/CaixasMensagem.h"
#include "core/forms/TFrmAvisoSistema.h"
#include "platform/ui/ExibicaoDialogo.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/util/Caminhos.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

// Only the destructor clears this global, and only when it points to the dialog being destroyed.
TFrmAtualiza* FrmAtualiza = nullptr;

namespace {

// Modal box with no icon and a single OK button, titled with the application display name. It is
// used for notices and failures that need no answer.
void Caixa(const QString& Texto)
{
    QMessageBox Mensagem(QMessageBox::NoIcon, QApplication::applicationDisplayName(), Texto,
                         QMessageBox::Ok);
    ExibirModal(Mensagem);
}

// Absolute executable folder with a trailing slash, so a file name can be appended directly, as
// with NomeAtualizador in InstalarAtualizacao.
QString PastaPrograma()
{
    return QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
}

/// O arquivo de versão baixado vai para a pasta do programa na árvore do Orvi, que o programa
/// sempre pode gravar (a do executável pode ser só de leitura).
QString ArquivoVersaoTemporario()
{
    // mkpath also succeeds when the folder already exists, so creating it on every call is
    // harmless and the download always has a folder to land in.
    QDir().mkpath(CaminhoOrvi(QStringLiteral("Binarios")));
    return CaminhoOrvi(QStringLiteral("Binarios/config_temp.dat"));
}

} // namespace

TFrmAtualiza::TFrmAtualiza(QWidget* Dono) : QDialog(Dono), FUi(std::make_unique<Ui::TFrmAtualiza>())
{
    FUi->setupUi(this);
    setWindowTitle(QStringLiteral("Atualizador Automático"));
    FUi->Image1->setPixmap(
        QApplication::style()->standardIcon(QStyle::SP_BrowserReload).pixmap(48, 48));
    // Both paths are worked out once here, and every later check, install and cleanup uses these
    // stored values.
    FPastaApp = PastaPrograma();
    FArquivoVersao = ArquivoVersaoTemporario();
    // The busy bar and the downloading label start hidden. The action button stays disabled until
    // Concluir enables it with the caption for the next step.
    FUi->pbDownload->hide();
    FUi->lbBaixando->hide();
    FUi->btnAtualizacao->setEnabled(false);
    FUi->lbStatus->setText(QStringLiteral("Clique em \"Verificar Atualizações\" para começar"));
    LigarProtegido(FUi->btnAtualizacao, &QPushButton::clicked, this,
                   &TFrmAtualiza::btnAtualizacaoClick);
    LigarProtegido(FUi->btnSair, &QPushButton::clicked, this, &TFrmAtualiza::btnSairClick);
}

TFrmAtualiza::~TFrmAtualiza()
{
    // The global is cleared only when it names this instance, so destroying some other instance
    // does not drop the one still registered.
    if (FrmAtualiza == this)
        FrmAtualiza = nullptr;
}

QLabel* TFrmAtualiza::lbStatus() const
{
    return FUi->lbStatus;
}
QProgressBar* TFrmAtualiza::pbDownload() const
{
    return FUi->pbDownload;
}
QPushButton* TFrmAtualiza::btnAtualizacao() const
{
    return FUi->btnAtualizacao;
}
QPushButton* TFrmAtualiza::btnSair() const
{
    return FUi->btnSair;
}

void TFrmAtualiza::showEvent(QShowEvent* Evento)
{
    QDialog::showEvent(Evento);
    // FVerificado makes the automatic check run on the first show only. Hiding and showing the
    // dialog again does not download again, and later checks come only from the button.
    if (!FVerificado) {
        FVerificado = true;
        ExecutarProtegido([this] { VerificarAtualizacoes(); });
    }
}

void TFrmAtualiza::ApagarArquivoVersao()
{
    // Having no file is not an error, so this can be called from every exit path.
    if (QFile::exists(FArquivoVersao))
        QFile::remove(FArquivoVersao);
}

void TFrmAtualiza::Concluir(const QString& Status, const QString& Botao)
{
    // Every outcome of a check ends here: the status text, a button caption naming what a click
    // will do next, and the button enabled again.
    FUi->lbStatus->setText(Status);
    FUi->btnAtualizacao->setText(Botao);
    FUi->btnAtualizacao->setEnabled(true);
}

void TFrmAtualiza::VerificarAtualizacoes()
{
    FUi->lbStatus->setText(QStringLiteral("Verificando atualizações..."));
    // A range of 0..0 makes the bar show an endless busy animation, because the download size is
    // not known.
    FUi->pbDownload->setRange(0, 0); // marquise
    FUi->pbDownload->show();
    FUi->btnAtualizacao->setEnabled(false);
    // Lets the status text and busy bar repaint before the blocking download. User input is
    // excluded, so no clicks are handled in the middle of the check.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Reset before anything can fail, so that an error leaves the button in check-again mode and
    // no older download URL is installed.
    FTemAtualizacao = false;
    try {
        // The earlier copy is deleted first, so what is read below cannot be left over from a
        // previous check.
        ApagarArquivoVersao();
        if (!BaixarArquivo(URLAtualizacao(), FArquivoVersao)) {
            Concluir(QStringLiteral("Erro ao verificar atualizações. Verifique sua conexão."),
                     QStringLiteral("Tentar Novamente"));
        } else if (const QStringList Linhas = LerArquivoVersao(FArquivoVersao);
                   Linhas.size() < 2 || Linhas[0].isEmpty()) {
            Concluir(QStringLiteral("Arquivo de configuração inválido."),
                     QStringLiteral("Tentar Novamente"));
        } else if (VersaoMaisNova(Linhas[0], VersaoSistema())) {
            // This is the only branch that fills the version fields and sets FTemAtualizacao.
            // InstalarAtualizacao depends on both.
            FVersaoServidor = Linhas[0];
            FURLDownload = Linhas[1];
            FVersaoAtual = VersaoSistema();
            FTemAtualizacao = true;
            Concluir(QStringLiteral("Nova versão disponível: %1 (atual: %2)")
                         .arg(FVersaoServidor, FVersaoAtual),
                     QStringLiteral("Baixar e Instalar"));
        } else {
            Concluir(
                QStringLiteral("Você já possui a versão mais recente: %1").arg(VersaoSistema()),
                QStringLiteral("Verificar Novamente"));
        }
    } catch (const std::exception& Erro) {
        // Exceptions from the download or the parsing land here. FTemAtualizacao stays false, so
        // the next click checks again.
        Concluir(QStringLiteral("Erro ao verificar atualizações: ") +
                     QString::fromUtf8(Erro.what()),
                 QStringLiteral("Tentar Novamente"));
    }
    // The catch does not return, so the busy bar is hidden on every path, the error path included.
    FUi->pbDownload->hide();
}

void TFrmAtualiza::btnAtualizacaoClick()
{
    // One button with two roles: after a check that found an update it installs, and in every
    // other state ("Tentar Novamente", "Verificar Novamente") it checks again.
    if (FTemAtualizacao)
        InstalarAtualizacao();
    else
        VerificarAtualizacoes();
}

void TFrmAtualiza::InstalarAtualizacao()
{
    // Guards direct calls. From the button this method is reached only when FTemAtualizacao is
    // already true.
    if (!FTemAtualizacao) {
        Caixa(QStringLiteral("Nenhuma atualização disponível."));
        return;
    }
    if (!PerguntarSimNao(
            QApplication::applicationDisplayName(),
            QStringLiteral("Deseja atualizar para a versão %1?\r\n\r\nVersão atual: "
                           "%2\r\nNova versão: %1\r\n\r\nO sistema será fechado durante a "
                           "atualização.")
                .arg(FVersaoServidor, FVersaoAtual)))
        return;
    FUi->lbStatus->setText(QStringLiteral("Preparando atualização..."));
    // The updater must sit next to the executable in FPastaApp. If it is not there, the dialog
    // stays open and reports the name it looked for.
    const QString Programa = FPastaApp + QString::fromLatin1(NomeAtualizador);
    if (!QFile::exists(Programa)) {
        const QString Nome = QString::fromLatin1(NomeAtualizador);
        FUi->lbStatus->setText(QStringLiteral("%1 não encontrado!").arg(Nome));
        Caixa(QStringLiteral("Arquivo %1 não encontrado!\r\nReinstale o sistema ou entre em "
                             "contato com o suporte.")
                  .arg(Nome));
        return;
    }
    try {
        FUi->lbStatus->setText(QStringLiteral("Iniciando atualizador..."));
        // The version file is deleted only after the updater has started. If IniciarAtualizador
        // throws, the error goes to the status line and a box, and the system keeps running.
        IniciarAtualizador(FPastaApp, FURLDownload);
        FUi->lbStatus->setText(QStringLiteral("Fechando sistema para atualização..."));
        ApagarArquivoVersao();
        EncerrarParaAtualizar();
    } catch (const std::exception& Erro) {
        const QString Texto =
            QStringLiteral("Erro ao executar atualizador: ") + QString::fromUtf8(Erro.what());
        FUi->lbStatus->setText(Texto);
        Caixa(Texto);
    }
}

void TFrmAtualiza::btnSairClick()
{
    // Closing leaves no downloaded version file behind.
    ApagarArquivoVersao();
    close();
}

void VerificarAtualizacaoAutomatica()
{
    // Sem endereço configurado não há o que verificar: nenhum aviso a cada partida.
    const QString Url = URLAtualizacao();
    if (Url.isEmpty())
        return;
    const QString Pasta = PastaPrograma();
    // This is the same temporary file the dialog uses, so a check here overwrites whatever the
    // dialog last downloaded.
    const QString Arquivo = ArquivoVersaoTemporario();
    if (!BaixarArquivo(Url, Arquivo)) {
        Caixa(QStringLiteral("Erro ao verificar atualizações. Verifique sua conexão."));
        return;
    }
    try {
        const QStringList Linhas = LerArquivoVersao(Arquivo);
        const QString Atual = VersaoSistema();
        // The operator is asked only when the file has a URL line and its first line is newer. A
        // one-line file or a version that is not newer falls through quietly to the removal at the
        // end.
        if (Linhas.size() > 1 && VersaoMaisNova(Linhas[0], Atual) &&
            PerguntaSistema(QStringLiteral("Atualização do Sistema"),
                            QStringLiteral("Nova versão disponível!\r\n\r\n"),
                            QStringLiteral("Versão atual: ") + Atual + QStringLiteral("\r\n") +
                                QStringLiteral("Nova versão: ") + Linhas[0] +
                                QStringLiteral("\r\n\r\nDeseja atualizar agora?"),
                            QStringLiteral("PERGUNTA"), QStringLiteral("PERGUNTA"))) {
            // A false result is reported as the updater missing, and then the function falls
            // through to delete the file.
            if (IniciarAtualizador(Pasta, Linhas[1])) {
                QFile::remove(Arquivo);
                EncerrarParaAtualizar();
                return;
            }
            MsgInformacao(
                QStringLiteral("%1 não encontrado!").arg(QString::fromLatin1(NomeAtualizador)));
        }
    } catch (const std::exception& Erro) {
        Caixa(QStringLiteral("Erro ao verificar atualizações: ") + QString::fromUtf8(Erro.what()));
    }
    // Reached after a declined prompt, when no newer version exists, when the updater is missing,
    // or after an exception. Only the successful start at EncerrarParaAtualizar skips it.
    QFile::remove(Arquivo);
}
