// A justificativa do cancelamento de uma NFC-e.
#pragma once

#include "pos/forms/TDialogoPDV.h"

#include <QString>

#include <memory>

class QKeyEvent;
class QLabel;
class QPlainTextEdit;
namespace Ui {
class TFrmNFCeCancelar;
}

/// Pede a justificativa do cancelamento (15 caracteres ou mais, aparada) e a confirmação. Quem
/// chama define FIDVenda, FIDNF e FTipoNF, mostra modal e, com OK, lê FJustificativa. Esc e
/// "Sair (Esc)" cancelam.
class TFrmNFCeCancelar : public TDialogoPDV
{
    Q_OBJECT
public:
    explicit TFrmNFCeCancelar(QWidget* Dono = nullptr);
    ~TFrmNFCeCancelar() override;

    QString FJustificativa;
    QString mTipo;
    QString FIDVenda;
    QString FIDNF;
    QString FTipoNF;

    QPlainTextEdit* dbMemoJustificar() const;
    QLabel* painelCaracteres() const;

    void FormShow();
    bool FormKeyDown(QKeyEvent& Tecla);
    void dbMemoJustificarChange();
    void btnConfirmarClick();
    void Sair();

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    std::unique_ptr<Ui::TFrmNFCeCancelar> FUi;
};

extern TFrmNFCeCancelar* FrmNFCeCancelar;
