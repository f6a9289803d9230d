// A situação de uma NFC-e na autoridade.
#pragma once

#include "pos/forms/TDialogoPDV.h"

#include <QString>

#include <memory>

class QKeyEvent;
class QPlainTextEdit;
class TDIDuNFe;
namespace Ui {
class TFrmInformacaoNFCe;
}

/// Mostra a situação da nota do arquivo FArquivoNFe na autoridade ("STATUSNF"), consultada ao
/// aparecer pelo motor do módulo de dados das NF-e. Esc e "Sair (Esc)" fecham.
class TFrmInformacaoNFCe : public TDialogoPDV
{
    Q_OBJECT
public:
    explicit TFrmInformacaoNFCe(QWidget* Dono = nullptr);
    ~TFrmInformacaoNFCe() override;

    QString FTipo;
    QString FArquivoNFe;
    /// O motor da consulta: o do módulo de dados, definido ao aparecer.
    TDIDuNFe* DIDuNFe1 = nullptr;

    QPlainTextEdit* MemoDados() const;

    void FormShow();
    bool FormKeyDown(QKeyEvent& Tecla);

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    std::unique_ptr<Ui::TFrmInformacaoNFCe> FUi;
};

extern TFrmInformacaoNFCe* FrmInformacaoNFCe;
