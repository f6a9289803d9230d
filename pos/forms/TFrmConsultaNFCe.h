// Lista das NFC-e e vendas do PDV emitidas.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

#include <QString>

#include <memory>
#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTabWidget;
class QTableView;
class TConsulta;
class TModeloConsulta;
class TOperacoesNFCe;
struct TVendaNFCe;
namespace Ui {
class TFrmConsultaNFCe;
}

/// "NFCe": as NFC-e e os comprovantes do PDV da empresa (VIEW_VENDAS), por período, cliente,
/// situação e texto de busca, com os itens da linha. Reimprime, envia por e-mail, cancela e
/// abre a inutilização pelo motor do módulo de dados das NF-e; as gravações vão a VENDAS pelo
/// CODIGO.
class TFrmConsultaNFCe : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmConsultaNFCe(QWidget* Dono = nullptr);
    ~TFrmConsultaNFCe() override;

    TConsulta* QryVenda() const { return FQryVenda.get(); }
    TConsulta* QryItem() const { return FQryItem.get(); }
    TConsulta* QryCliente() const { return FQryCliente.get(); }

    // Componentes.
    QLineEdit* EdtEmpresa() const;
    QComboBox* CbxCliente() const;
    QDateEdit* EdtDataInicial() const;
    QDateEdit* EdtDataFinal() const;
    QPushButton* BtnFiltrar() const;
    QGroupBox* GrpLocalizar() const;
    QLineEdit* EdtLocalizar() const;
    QTabBar* TabSituacao() const;
    QTabWidget* PgcDados() const;
    QTableView* DBGridVendas() const;
    QTableView* DBGridItens() const;
    QLabel* LblChave() const;
    QLabel* LblTotal() const;
    QPushButton* BtnCancelar() const;
    QPushButton* BtnInutilizar() const;
    QPushButton* BtnRecuperar() const;
    QPushButton* BtnTransmitir() const;
    QPushButton* BtnImprimir() const;
    QPushButton* BtnEmail() const;
    QPushButton* BtnSair() const;

    int Idx = 0;
    QString vOrdem;
    QString mLogRegistro;
    int inNotaFiscal = 0;
    bool FTipoVendaFiscal = false;
    QString FNaturezaFiscal;

    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent& Tecla) override;

    void Filtrar();
    /// O clique no título de uma posição de busca (0 a 6).
    void SelecionarPosicao(int Posicao);
    void CriarPastasNFCe();
    /// Confere o arquivo XML da linha; falso (depois do aviso) quando ele não existe.
    bool VerificarArquivoXML();

    void BtnCancelarClick();
    void BtnInutilizarClick();
    void BtnRecuperarClick();
    void BtnTransmitirClick();
    void BtnImprimirClick();
    void BtnEmailClick();
    void BtnSairClick();
    bool CancelarNFCe();
    bool CancelarVendaPDV();
    /// A situação da nota da linha na autoridade, no diálogo de informações (Tipo "STATUSNF").
    void ExibirInformacao(const QString& Tipo);

private:
    void CarregarClientes();
    void AbrirItens();
    void MostrarLinha();
    /// Reabre a lista e volta à venda de CODIGO Codigo (a última linha quando ela saiu).
    void AtualizarLista(int Codigo);
    QString Texto(const char* Coluna) const;
    int Codigo() const;
    void ImprimirComprovanteTexto();
    /// A venda da linha atual lida de VENDAS.
    std::optional<TVendaNFCe> VendaAtual() const;
    void RecuperarNFCe(TOperacoesNFCe& Op, int Venda);
    /// O diálogo de informações para a nota do arquivo; a lista de notas do motor fica vazia.
    void ExibirInformacao(const QString& Tipo, const QString& Arquivo);
    /// A justificativa do cancelamento, ou nada quando o operador desistiu.
    std::optional<QString> PedirJustificativa(const TVendaNFCe& Venda);

    std::unique_ptr<Ui::TFrmConsultaNFCe> FUi;
    std::unique_ptr<TConsulta> FQryVenda;
    std::unique_ptr<TModeloConsulta> FdsVenda;
    std::unique_ptr<TConsulta> FQryItem;
    std::unique_ptr<TModeloConsulta> FdsItem;
    std::unique_ptr<TConsulta> FQryCliente;
};

extern TFrmConsultaNFCe* FrmConsultaNFCe;
