// Cópia de segurança e restauração do banco.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

#include <QDate>

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TBackupFirebird;
namespace Ui {
class TFrmBackup;
}

/// Backup do banco num arquivo "Orvi dd-mm-aaaa.fbk" da pasta escolhida e restauração de um
/// banco a partir de um arquivo desses, pelo serviço de backup do Firebird (no processo quando
/// o servidor está vazio, por TCP nos outros casos). As linhas do serviço vão para o memo.
class TFrmBackup : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmBackup(QWidget* Dono = nullptr);
    ~TFrmBackup() override;

    /// Pasta + "Orvi dd-mm-aaaa.fbk": um arquivo por dia.
    static QString NomeArquivoBackup(const QString& Pasta, const QDate& Data);

    // Componentes.
    QLineEdit* EditServidor() const;
    QLineEdit* EditBaseDados() const;
    QLineEdit* EditDiretBackup() const;
    QLineEdit* EditArqBackup() const;
    QPlainTextEdit* Memo1() const;
    QPushButton* btnBackup() const;
    QPushButton* btnRestore() const;
    QPushButton* BtnSair() const;

    void FormShow() override;
    bool FormKeyDown(QKeyEvent& Tecla) override;
    void btnBackupClick();
    void btnRestoreClick();
    void SpeedButton3Click();
    void SpeedButton1Click();
    void BtnSairClick();
    /// O seletor de pastas do sistema: a pasta com a barra final, ou vazio quando cancelado.
    QString SelecionarPasta(const QString& Titulo);

private:
    /// Prepara um serviço com as caixas e o INI (porta, senha do banco) e liga o memo a ele.
    std::unique_ptr<TBackupFirebird> CriarServico(const QString& Arquivo);
    void Registrar(const QString& Linha);

    std::unique_ptr<Ui::TFrmBackup> FUi;
};

extern TFrmBackup* FrmBackup;
