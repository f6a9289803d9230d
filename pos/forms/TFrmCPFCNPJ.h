// O documento (CPF ou CNPJ) do cliente da venda.
#pragma once

#include "pos/forms/TDialogoPDV.h"

#include <memory>

class QLineEdit;
namespace Ui {
class TFrmCPFCNPJ;
}

/// Pede o CPF ou CNPJ do cliente (só dígitos, até 14). Enter ou F5 validam e fecham com OK;
/// vazio (ou zero) também fecha com OK, sem documento. Esc cancela.
class TFrmCPFCNPJ : public TDialogoPDV
{
    Q_OBJECT
public:
    explicit TFrmCPFCNPJ(QWidget* Dono = nullptr);
    ~TFrmCPFCNPJ() override;

    QLineEdit* EditDocumento() const;

    bool FormKeyDown(QKeyEvent& Tecla);
    void ValidarDocumento();

private:
    std::unique_ptr<Ui::TFrmCPFCNPJ> FUi;
};

extern TFrmCPFCNPJ* FrmCPFCNPJ;
