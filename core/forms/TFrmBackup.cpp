// Cópia de segurança e restauração do banco.
#include "core/forms/TFrmBackup.h"
#include "ui_TFrmBackup.h"

#include "core/ObjetosGlobais.h"
#include "core/TBancoDados.h"
#include "core/TInfFile.h"
#include "core/forms/CaixasMensagem.h"
#include "platform/db/TBackupFirebird.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/util/Caminhos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>

// Cleared by the destructor when it points to the form being destroyed.
TFrmBackup* FrmBackup = nullptr;

TFrmBackup::TFrmBackup(QWidget* Dono)
    : TFrmBaseHeranca(Dono), FUi(std::make_unique<Ui::TFrmBackup>())
{
    FUi->setupUi(this);
    setWindowTitle(QStringLiteral("Backup e Restauração de dados"));
    LigarProtegido(FUi->btnBackup, &QPushButton::clicked, this, &TFrmBackup::btnBackupClick);
    LigarProtegido(FUi->btnRestore, &QPushButton::clicked, this, &TFrmBackup::btnRestoreClick);
    LigarProtegido(FUi->SpeedButton3, &QPushButton::clicked, this, &TFrmBackup::SpeedButton3Click);
    LigarProtegido(FUi->SpeedButton1, &QPushButton::clicked, this, &TFrmBackup::SpeedButton1Click);
    LigarProtegido(FUi->BtnSair, &QPushButton::clicked, this, &TFrmBackup::BtnSairClick);
}

TFrmBackup::~TFrmBackup()
{
    if (FrmBackup == this)
        FrmBackup = nullptr;
}

QLineEdit* TFrmBackup::EditServidor() const
{
    return FUi->EditServidor;
}
QLineEdit* TFrmBackup::EditBaseDados() const
{
    return FUi->EditBaseDados;
}
QLineEdit* TFrmBackup::EditDiretBackup() const
{
    return FUi->EditDiretBackup;
}
QLineEdit* TFrmBackup::EditArqBackup() const
{
    return FUi->EditArqBackup;
}
QPlainTextEdit* TFrmBackup::Memo1() const
{
    return FUi->Memo1;
}
QPushButton* TFrmBackup::btnBackup() const
{
    return FUi->btnBackup;
}
QPushButton* TFrmBackup::btnRestore() const
{
    return FUi->btnRestore;
}
QPushButton* TFrmBackup::BtnSair() const
{
    return FUi->BtnSair;
}

QString TFrmBackup::NomeArquivoBackup(const QString& Pasta, const QDate& Data)
{
    // Pasta must end in a slash. The name carries only the day (dd-MM-yyyy), so a second backup on
    // the same day targets the same file.
    return Pasta + QStringLiteral("Orvi ") + Data.toString(QStringLiteral("dd-MM-yyyy")) +
           QStringLiteral(".fbk");
}

void TFrmBackup::FormShow()
{
    TFrmBaseHeranca::FormShow();
    // O servidor e o banco que o programa usa, como o INI os dá.
    FUi->EditServidor->setText(FInfFile ? FInfFile->LerCaminhoServ()
                                        : QString::fromLatin1(IniPadrao::Server));
    // Without FInfFile, the IniPadrao defaults fill both the server and the database fields.
    FUi->EditBaseDados->setText(FInfFile ? FInfFile->LerCaminhoFDB() : IniPadrao::Database());
    // The default folder ends in a slash, as NomeArquivoBackup needs.
    FUi->EditDiretBackup->setText(CaminhoOrvi(QStringLiteral("Backup/")));
}

bool TFrmBackup::FormKeyDown(QKeyEvent& Tecla)
{
    // Esc goes through the Sair button so it closes just like a click. Every other key goes to the
    // base form.
    if (Tecla.key() == Qt::Key_Escape) {
        FUi->BtnSair->click();
        return true;
    }
    return TFrmBaseHeranca::FormKeyDown(Tecla);
}

void TFrmBackup::BtnSairClick()
{
    close();
}

QString TFrmBackup::SelecionarPasta(const QString& Titulo)
{
    // Empty when the operator cancels. SpeedButton3Click then keeps the current folder.
    QString Pasta = QFileDialog::getExistingDirectory(this, Titulo).trimmed();
    // A trailing slash is added because NomeArquivoBackup appends the file name directly.
    if (!Pasta.isEmpty() && !Pasta.endsWith(QLatin1Char('/')))
        Pasta += QLatin1Char('/');
    return Pasta;
}

void TFrmBackup::SpeedButton3Click()
{
    const QString Pasta = SelecionarPasta(QStringLiteral("Selecione a pasta para Backup."));
    if (!Pasta.isEmpty())
        FUi->EditDiretBackup->setText(Pasta);
}

void TFrmBackup::SpeedButton1Click()
{
    const QString Arquivo =
        QFileDialog::getOpenFileName(this, QString(), FUi->EditDiretBackup->text(),
                                     QStringLiteral("Backup do Firebird (*.fbk);;Todos (*)"));
    if (!Arquivo.isEmpty())
        FUi->EditArqBackup->setText(Arquivo);
}

void TFrmBackup::Registrar(const QString& Linha)
{
    // Processing events after each line lets the memo repaint during a long run. User input is
    // excluded, so no button starts a second operation in the middle.
    FUi->Memo1->appendPlainText(Linha);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::unique_ptr<TBackupFirebird> TFrmBackup::CriarServico(const QString& Arquivo)
{
    auto Servico = std::make_unique<TBackupFirebird>();
    Servico->DefinirServidor(FUi->EditServidor->text());
    // The port comes from key "porta" in section PARAMETROS, defaulting to IniPadrao::Porta. A
    // value that is not numeric becomes 0 through toInt.
    Servico->DefinirPorta(FInfFile ? FInfFile
                                         ->LerItemINI(QStringLiteral("PARAMETROS"),
                                                      QStringLiteral("porta"), IniPadrao::Porta)
                                         .toInt()
                                   : IniPadrao::Porta);
    Servico->DefinirUsuario(QStringLiteral("SYSDBA"));
    Servico->DefinirSenha(QString::fromLatin1(SenhaBancoPadrao));
    Servico->DefinirBanco(FUi->EditBaseDados->text().trimmed());
    Servico->DefinirArquivoBackup(Arquivo);
    // The service's progress lines reach the memo through Registrar, one line at a time.
    Servico->DefinirProgresso([this](const QString& Linha) { Registrar(Linha); });
    // The memo is cleared each time a service is created, so it shows only the current run.
    FUi->Memo1->clear();
    return Servico;
}

void TFrmBackup::btnBackupClick()
{
    const QString Arquivo = NomeArquivoBackup(FUi->EditDiretBackup->text(), QDate::currentDate());
    // No próprio processo a cópia é feita ao lado e só troca a do dia quando termina: uma
    // falha não deixa arquivo pela metade nem estraga a cópia anterior.
    const bool Local = FUi->EditServidor->text().trimmed().isEmpty();
    // An empty server field means a local backup, which writes "Orvi dd-MM-yyyy.fbk.parcial"
    // first. With a server named, the final name is used directly.
    const QString Destino = Local ? Arquivo + QStringLiteral(".parcial") : Arquivo;
    std::unique_ptr<TBackupFirebird> Servico = CriarServico(Destino);
    try {
        if (Local) {
            // The folder is checked only for local runs. This error takes the same catch path as a
            // failed backup.
            const QFileInfo Pasta(QFileInfo(Arquivo).absolutePath());
            if (!Pasta.isDir() || !Pasta.isWritable())
                throw std::runtime_error(
                    QStringLiteral("A pasta \"%1\" não existe ou não pode ser gravada.")
                        .arg(FUi->EditDiretBackup->text())
                        .toStdString());
            // Removes a partial file left by an earlier failed run before writing a new one.
            QFile::remove(Destino);
        }
        Servico->Backup();
        if (Local) {
            // QFile::rename does not overwrite, so the day's previous copy is removed first.
            // Between these two steps the only copy is the new partial file.
            QFile::remove(Arquivo);
            if (!QFile::rename(Destino, Arquivo))
                throw std::runtime_error(
                    QStringLiteral("Não foi possível gravar \"%1\".").arg(Arquivo).toStdString());
        }
    } catch (const std::exception& Erro) {
        // The partial file is removed. The day's earlier copy survives unless the failure came
        // after its removal.
        if (Local)
            QFile::remove(Destino);
        // The full error goes to the memo, while the box shows only a generic text.
        Registrar(QStringLiteral("Erro"));
        Registrar(QString::fromUtf8(Erro.what()));
        MsgErro(QStringLiteral("Erro no Backup ! Tente novamente"));
        return;
    }
    Registrar(QStringLiteral("Backup conluído com sucesso!"));
    MsgInformacao(QStringLiteral("Backup realizado com sucesso !"));
}

void TFrmBackup::btnRestoreClick()
{
    // The path is only trimmed, not checked, so a bad or empty path surfaces through Restaurar and
    // the catch below.
    std::unique_ptr<TBackupFirebird> Servico = CriarServico(FUi->EditArqBackup->text().trimmed());
    try {
        Servico->Restaurar();
    } catch (const std::exception& Erro) {
        Registrar(QStringLiteral("Erro"));
        Registrar(QString::fromUtf8(Erro.what()));
        MsgErro(QStringLiteral("Erro na Restauração do Backup ! Tente novamente"));
        return;
    }
    Registrar(QStringLiteral("Restauração realizada com sucesso!"));
    MsgInformacao(QStringLiteral("Restauração realizada com sucesso !"));
}
