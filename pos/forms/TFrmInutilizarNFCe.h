// A inutilização de uma faixa de números de NFC-e na autoridade.
#pragma once

#include "pos/forms/TDialogoPDV.h"

#include <memory>

class QKeyEvent;
class QLineEdit;
namespace Ui {
class TFrmInutilizarNFCe;
}

/// Inutiliza na autoridade a faixa de números dos campos, pelo motor do módulo de dados das
/// NF-e, e marca os números nas vendas. Quem chama preenche os campos (modelo, série, ano e
/// justificativa) e mostra modal; o diálogo fica aberto depois de cada envio. "Cancelar" e Esc
/// fecham.
class TFrmInutilizarNFCe : public TDialogoPDV
{
    Q_OBJECT
public:
    explicit TFrmInutilizarNFCe(QWidget* Dono = nullptr);
    ~TFrmInutilizarNFCe() override;

    QLineEdit* edtAno() const;
    QLineEdit* edtSerie() const;
    QLineEdit* edtNumInicial() const;
    QLineEdit* edtNumFinal() const;
    QLineEdit* edtModelo() const;
    QLineEdit* edtJustificativa() const;

    bool FormKeyDown(QKeyEvent& Tecla);
    void btnOkClick();
    /// Marca os números da faixa nas vendas da empresa atual (modelo e série dos campos).
    void MarcarNumerosInutilizados();

private:
    std::unique_ptr<Ui::TFrmInutilizarNFCe> FUi;
};

extern TFrmInutilizarNFCe* FrmInutilizarNFCe;
