// A lógica da tela de venda do PDV: ciclo da venda, entrada de itens, balança, totais e
// conclusão (pagamento, documento fiscal ou cupom, lançamentos).
#pragma once

#include "pos/TClienteRecord.h"
#include "platform/util/Currency.h"

#include <QString>

#include <functional>
#include <memory>

class TModuloPDV;
class TNFCeService;
class TConsulta;

/// O pagamento informado no diálogo de pagamento (duas casas).
struct TPagamentoPDV
{
    Currency ValorProdutos, ValorVenda, ValDesconto;
    Currency Recebido, Dinheiro, Troco, Debito, Credito, Parcelas, Cheque, PIX;
    int NumeroNotaFiscal = 0;
};

/// O que a tela de venda (TFrmPDV) faz sem janela: a tela passa as teclas e os diálogos para
/// cá. Os avisos vão por OnInformar; "aborto silencioso" é um retorno False sem aviso. Uma
/// venda é sempre localizada pelo seu CODIGO, nunca como a primeira aberta do terminal.
class TVendaPDV
{
public:
    explicit TVendaPDV(TModuloPDV& Modulo, TNFCeService* NFCeService = nullptr);
    ~TVendaPDV();

    // Diálogos da tela.
    /// Diálogo de informação (mensagem, título).
    std::function<void(const QString& Mensagem, const QString& Titulo)> OnInformar;
    /// Pergunta (título da janela, título, mensagem): True no "sim".
    std::function<bool(const QString& Janela, const QString& Titulo, const QString& Mensagem)>
        OnPerguntar;
    /// A linha de status (lbStatus).
    std::function<void(const QString& Texto)> OnStatus;
    /// O diálogo de peso manual: False quando cancelado.
    std::function<bool(double& Peso)> OnPesoManual;
    /// O diálogo de pagamento com os valores da venda: False quando cancelado.
    std::function<bool(TPagamentoPDV& Pagamento)> OnPagamento;
    /// O cupom não fiscal da venda de código dado: True quando impresso.
    std::function<bool(int Venda)> OnCupomNaoFiscal;
    /// A janela de status (título, mensagem, mostrar).
    std::function<void(const QString& Titulo, const QString& Mensagem, bool Mostrar)>
        OnExibirStatus;
    /// Os e-mails do XML ao cliente e ao contador depois do documento (falha: lança).
    std::function<void(int Venda)> OnEnviarEmails;

    // Estado da tela.
    QString vSql;
    QString vPesquisa;
    QString FCPF;
    QString FSituacaoCaixa;
    int FItemID = 0;
    bool FLeituraPeso = false;
    bool FVendaIniciada = false;
    bool FPagamentoIniciado = false;
    TClienteRecord mCliente;
    QString FNaturezaFiscal = QStringLiteral("NFCE");
    bool FTipoVendaFiscal = false;
    int mNumeroNFCe = 0;
    /// A quantidade pendente e o preço digitado ("3*", "12,50+").
    QString EditQtde = QStringLiteral("1");
    QString EditValorVenda;
    /// O CODIGO da venda em andamento (0 sem venda).
    int CodigoVenda() const { return FCodigoVenda; }

    // Terminal e caixa.
    /// Terminal fiscal, natureza fiscal e o rótulo do documento ("NFC-e", "PDV" ou "VENDA").
    QString GetInformacoes();
    void CheckTblMovimento();
    bool CheckCaixaFechado();
    bool CheckOperador();
    bool CheckCaixaAberto();
    bool CheckCertificado();
    /// "CAIXA Nº <id> | Status: <status>" do caixa aberto.
    QString DadosCaixa() const;

    // Ciclo da venda.
    void NovaVenda();
    void IniciarVenda(bool aPedidoVenda);
    bool ExisteVendaPendente(int& Codigo);
    void RestaurarVenda(int Codigo);
    /// Devolve o estoque, exclui cartões, títulos, itens e a venda numa transação.
    bool ExcluirVenda(int Codigo, const QString& Motivo);
    void LimparPagamentos();
    /// Reabre a venda pelo CODIGO e os itens; False (com aviso) quando ela sumiu.
    bool ReabrirTabela();
    void AbrirItensVenda();
    void CalcularTotais();
    void EncerrarVenda();
    bool CancelarVenda();
    /// A venda de QryVenda tem linha (sair pergunta antes de cancelar).
    bool VendaPendenteNaTela() const;

    // Itens.
    void PrepararPesquisaProduto();
    void PesquisarProduto(const QString& Termo);
    /// Enter no campo do produto: o produto de referência ou código de barras igual ao texto,
    /// senão uma etiqueta de peso, senão a primeira linha da pesquisa.
    bool AdicionarItem(const QString& Texto);
    /// "*": o texto vira a quantidade pendente (False e aviso com 7 caracteres ou mais).
    bool InformarQuantidade(const QString& Texto);
    /// "+": o texto vira o preço digitado.
    void InformarPrecoDigitado(const QString& Texto);
    bool VerificarPesoItem();
    void ConfigurarBalanca();
    /// "/": pesa a linha atual e a troca por uma com o peso lido.
    bool PesarItem();
    double InformarPesoManual();
    /// F4: cancela o item de número dado devolvendo o estoque.
    bool ExcluirItem(int Item);
    void CancelarItemVenda(int Venda, int Item, const QString& Descricao,
                           const QString& CodigoBarra);
    /// F11: remove a primeira linha com o código de barras, devolvendo o estoque dela.
    bool RemoverItemCodigoBarras(const QString& CodigoBarra);
    /// Shift+D: desconto percentual na linha atual.
    bool DescontoItem(double Percentual);
    /// F9: o documento do cliente (vazio limpa).
    void InformarCPF(const QString& Documento);
    void GravarVendedor(int Vendedor);

    // Pedido de venda.
    bool ImportarItensPedido(int Pedido);
    void AplicarDadosPedido(int Pedido);

    // Conclusão.
    /// F5 inteiro: confere, abre o pagamento (OnPagamento), grava-o, numera, emite a NFC-e ou o
    /// cupom e faz os lançamentos. True quando a venda foi concluída.
    bool ConcluirVenda();
    TPagamentoPDV PagamentoAtual() const;
    /// Grava o pagamento na venda; False (com aviso) quando o recebido é menor que o total.
    bool GravarPagamento(const TPagamentoPDV& Pagamento);
    /// Número da NFC-e: o já sorteado ou um novo. False (com aviso) em falha.
    bool ObterNumeroNFCe();
    /// Lançamentos de caixa, cliente, pedido faturado e gaveta, depois do documento.
    void EtapasFinais();
    void AbrirGaveta();
    /// A impressora de cupom do terminal (gaveta e DANFCe até a emissão ligar a sua).
    void NFCePreparaImpressora();

private:
    void Informar(const QString& Mensagem, const QString& Titulo = QString()) const;
    bool Perguntar(const QString& Janela, const QString& Titulo, const QString& Mensagem) const;
    void Status(const QString& Texto) const;
    void AbrirVenda(int Codigo);
    bool TemItens() const;
    bool LinhaBalanca() const;
    /// Saída de estoque e linha do item numa transação; False (com aviso) quando algo falha.
    bool InserirItem(double Quantidade, Currency Preco, Currency Desconto);
    /// A referência do produto do texto; Peso > 0 quando o texto é uma etiqueta de peso.
    QString LocalizarProduto(const QString& Texto, double& Peso);
    /// Devolve o estoque da linha atual e a exclui (mesma transação do chamador).
    bool RetirarLinhaAtual();
    bool PodeAlterarItens();

    TModuloPDV& FModulo;
    TNFCeService* FNFCeService;
    int FCodigoVenda = 0;
    std::unique_ptr<TConsulta> FGravarTotais;
    std::unique_ptr<TConsulta> FProdutoExato;
};
