// O fechamento da venda: as formas de pagamento, o troco e o que falta receber.
#pragma once

#include "pos/forms/TDialogoPDV.h"
#include "platform/util/Currency.h"

#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QGroupBox;
namespace Ui {
class TFrmPgtoPDV;
}

/// A tela de pagamento da venda. Guarda um total por forma (dinheiro com troco, cartões,
/// crediário, cheque, PIX) e mostra o que se paga, o recebido, o que falta e o troco. F5 fecha
/// com OK quando nada falta; F11 limpa os pagamentos (todas as formas juntas); Esc ou "Sair"
/// perguntam e saem limpando. Os totais voltam para a tela de venda pelos campos.
class TFrmPgtoPDV : public TDialogoPDV
{
    Q_OBJECT
public:
    explicit TFrmPgtoPDV(QWidget* Dono = nullptr);
    ~TFrmPgtoPDV() override;

    QLabel* lblPagar() const;
    QLabel* lblRecebido() const;
    QLabel* lblDesconto() const;
    QLabel* lblReceber() const;
    QLabel* lblTroco() const;
    QGroupBox* grpTroco() const;
    QGroupBox* grpDesconto() const;
    QPlainTextEdit* MemRecebimento() const;

    void FormShow();
    bool FormKeyDown(QKeyEvent& Tecla);
    void CalcularTotais();
    void LimparValores();
    /// Pede um valor pelo diálogo de valor; 0 quando nada falta receber ou o operador cancela.
    Currency InformarValor(const QString& Caption, bool Cartao, Currency Valor,
                           const QString& Tipo);
    void ReceberDinheiro();
    /// F7: confere a conta PIX da empresa e o saldo antes de ReceberPIX.
    void btnPIXClick();
    /// Pede o valor e mostra o QR Code do PIX; o valor confirmado soma ao FPIX.
    void ReceberPIX();
    void ConcluirPagamento();
    /// F11: pergunta e limpa todos os pagamentos da venda.
    void btnLimpPagamentoClick();
    void LimparPagamentos();
    void btnSairClick();
    void ReabrirVenda();

    Currency mReceber;
    int FIDVenda = 0;
    Currency FValorProdutos;
    Currency FValorVenda;
    Currency FRecebido;
    Currency FDinheiro;
    Currency FDebito;
    Currency FCredito;
    Currency FParcelas;
    Currency FTroco;
    Currency FValDesconto;
    Currency FCheque;
    Currency FPIX;
    QString FFormaPagtoParcela;
    int NumeroNotaFiscal = 0;

    /// Apaga da venda os cartões, os títulos e todas as colunas de pagamento (a tela de venda
    /// liga à sua rotina).
    std::function<void()> OnLimparPagamentos;
    /// Relê a venda e os itens do módulo de dados.
    std::function<void()> OnReabrirVenda;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    std::unique_ptr<Ui::TFrmPgtoPDV> FUi;
};

extern TFrmPgtoPDV* FrmPgtoPDV;
