// O pagamento por PIX estático: o QR Code do valor e a confirmação do operador.
#pragma once

#include "pos/forms/TDialogoPDV.h"
#include "pos/pix/TDIDuPixCD.h"
#include "platform/util/Currency.h"

#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace Ui {
class TFrmPagamentoPIXPDV;
}

/// Mostra o código PIX estático do valor (QR Code e texto) com a chave e os dados da empresa e
/// espera o operador confirmar que o cliente pagou; nenhum banco é consultado e nada é gravado.
/// Enter, F5 ou "Confirma" confirmam depois que o código foi gerado; Esc ou "Sair" cancelam.
class TFrmPagamentoPIXPDV : public TDialogoPDV
{
    Q_OBJECT
public:
    explicit TFrmPagamentoPIXPDV(QWidget* Dono = nullptr);
    ~TFrmPagamentoPIXPDV() override;

    /// Verdadeiro quando o operador confirmou o pagamento. Valor zero ou negativo só avisa.
    static bool ExibirPagamentoPIX(int AIDVenda, const QString& AInfoAdicional, Currency AValor,
                                   QWidget* Dono = nullptr);

    QLabel* imgQRE() const;
    QLineEdit* fleQREValor() const;
    QLineEdit* edtQREInfoAdicional() const;
    QPlainTextEdit* mQRE() const;
    QPushButton* btnConfirma() const;
    QPushButton* btnSair() const;

    void FormShow();
    bool FormKeyDown(QKeyEvent& Tecla);
    void ExibirValor();
    void ValidarDados();
    void ConfigurarPIX();
    void GerarQRCode();
    void LimparQRCode();
    void ExibirErro(const QString& Mensagem);
    void btnConfirmaClick();

    Currency FValorReceber;
    int FIDVenda = 0;
    QString FInfoAdicional;
    bool FQRCodeGerado = false;

    TDIDuPixCD DIDuPixCD1;
    TDIDuPSPBancoDoBrasil DIDuPSPBancoDoBrasil1;

protected:
    void showEvent(QShowEvent* Evento) override;
    void done(int Resultado) override;

private:
    std::unique_ptr<Ui::TFrmPagamentoPIXPDV> FUi;
};
