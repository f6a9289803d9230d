// As NFC-e e vendas emitidas pelo operador no caixa aberto: reimpressão, situação,
// cancelamento e reenvio.
#pragma once

#include "pos/forms/TDialogoPDV.h"
#include "pos/nfce/TOperacoesNFCe.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class QPushButton;
class QTableView;
class TConsulta;
class TModeloConsulta;
class TOperacoesNFCe;
class TVendaPDV;

namespace Ui {
class TFrmManutencaoNFCePDV;
}

/// "NFCe Emitidas": os documentos do caixa aberto do operador (NFC-e num terminal fiscal,
/// vendas não fiscais nos outros), aberta pela tela de venda com Shift+I. Os dados do terminal
/// vêm da venda da tela (FVendaPDV; sem ela, a da tela de venda aberta); o trabalho fiscal é
/// das operações de NFC-e pelo motor do módulo de dados das NF-e.
class TFrmManutencaoNFCePDV : public TDialogoPDV
{
    Q_OBJECT
public:
    explicit TFrmManutencaoNFCePDV(QWidget* Dono = nullptr);
    ~TFrmManutencaoNFCePDV() override;

    QString mLogRegistro;
    QString FTipoNF;
    int FIDOperador = 0;
    int FIDTerminal = 0;
    /// A lógica da tela de venda: terminal fiscal, tipo fiscal e impressora.
    TVendaPDV* FVendaPDV = nullptr;
    /// Imprime o comprovante não fiscal da venda (a tela de venda, quando aberta).
    std::function<void(int Venda)> OnCupomNaoFiscal;

    TConsulta& QryNFe() const { return *FQryNFe; }
    QTableView* DBGrid1() const;
    QPushButton* btnSituacao() const;
    QPushButton* btnReenviar() const;

    void FormShow();
    bool FormKeyDown(QKeyEvent& Tecla);
    /// O arquivo XML da venda existe; senão avisa e devolve falso.
    bool VerificarArquivoXML(const TVendaNFCe& Venda);
    void btnReimprimirClick();
    void ReimprimirNFCe(const TVendaNFCe& Venda);
    void ReimprimirCupom(const TVendaNFCe& Venda);
    void btnSituacaoClick();
    void ExibirInformacao(const QString& Tipo, const QString& Arquivo);
    void btnReenviarClick();
    void ReenviarNFCe(const TVendaNFCe& Venda);
    void btnCancelarClick();
    bool CancelarNFCe(const TVendaNFCe& Venda);
    bool CancelarVendaPDV(const TVendaNFCe& Venda);

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    bool TerminalFiscal() const;
    /// A venda da linha atual, lida de novo (nada sem linha).
    std::optional<TVendaNFCe> VendaAtual() const;
    void Atualizar();
    TOperacoesNFCe& Operacoes();

    std::unique_ptr<Ui::TFrmManutencaoNFCePDV> FUi;
    std::unique_ptr<TConsulta> FQryNFe;
    TModeloConsulta* FModelo = nullptr;
    std::unique_ptr<TOperacoesNFCe> FOperacoes;
    bool FMostrada = false;
};

extern TFrmManutencaoNFCePDV* FrmManutencaoNFCePDV;
