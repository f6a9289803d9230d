// O que se faz com uma NFC-e já emitida, na lista de NFC-e e na tela de NFC-e emitidas do caixa:
// reenvio, cancelamento, situação, recuperação, reimpressão e inutilização de números.
#pragma once

#include "pos/EmailXML.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class TConexao;
class TDANFEVinculado;
class TDIDuDFeDANFeReport;
class TDIDuNFe;

/// Os valores de uma linha de VENDAS que as operações usam (lidos por CODIGO).
struct TVendaNFCe
{
    int Codigo = 0;
    int Empresa = 0;
    int NumeroNotaFiscal = 0;
    QString Modelo;
    QString Serie;
    QString TipoNF;
    QString Status;
    QString Operacao;
    QString Transmitido;
    /// NFE_ARQUIVO aparado.
    QString Arquivo;
    QString ChaveAcesso;
    QString ProtocoloUso;
    QString Recibo;
    QString SituacaoCodigo;
    QDate Emissao;
    /// Os tributos aproximados dos itens (soma das linhas).
    double TribFederal = 0;
    double TribEstadual = 0;
    double TribMunicipal = 0;

    /// A venda do CODIGO; nada quando não existe.
    static std::optional<TVendaNFCe> Ler(TConexao& Conexao, int Codigo);
    /// O arquivo XML (aparado) não é vazio e existe.
    bool ArquivoXMLExiste() const;
};

/// Por que uma operação não pode ser feita na venda.
enum class TRecusaNFCe
{
    Nenhuma,
    /// NFE_TRANSMITIDO já é "SIM" (reenvio).
    JaTransmitido,
    /// NFE_TRANSMITIDO não é "SIM" (cancelamento).
    NaoTransmitido,
    /// OPERACAO "CANCELADO".
    JaCancelado,
    /// STATUS "ABERTO" (cancelamento).
    NaoConcluida
};

/// A resposta da autoridade ao evento de cancelamento.
struct TRespostaCancelamento
{
    QDateTime DataEvento;
    int cStat = 0;
    QString xMotivo;
    QString nProt;
    /// 135 ou 155: o cancelamento está registrado na autoridade.
    bool Registrado() const { return cStat == 135 || cStat == 155; }
};

/// O resultado da consulta de recuperação de uma nota.
struct TResultadoRecuperacao
{
    int cStat = 0;
    QString xMotivo;
    /// 100: o XML gravado e o PDF escrito.
    QString ArquivoXML;
    QString ArquivoPDF;
    /// Outro status: "Status:\r<status>-<motivo>" (e, no 613, o que houve com o arquivo).
    QString Mensagem;
};

/// Os textos do diálogo de inutilização, como o operador os digitou.
struct TPedidoInutilizacao
{
    QString Ano;
    QString Modelo;
    QString Serie;
    QString NumeroInicial;
    QString NumeroFinal;
    QString Justificativa;
};

/// As operações de uma NFC-e emitida pelo motor do módulo de dados das NF-e, para a venda de um
/// CODIGO: a lista de NFC-e da retaguarda e a tela de NFC-e emitidas do caixa chamam as mesmas.
/// As gravações vão a VENDAS pelo CODIGO, com parâmetros. As recusas (TRecusaNFCe, arquivo
/// ausente) são conferidas pela tela, que dá a sua mensagem antes de chamar a operação.
class TOperacoesNFCe
{
public:
    TOperacoesNFCe(TDIDuNFe& NFe, TConexao& Conexao);

    /// A janela de status das operações demoradas e os avisos do e-mail ao contador.
    TAvisosEmail Avisos;
    /// O DANFCe de relatório (reimpressão e PDF da recuperação).
    TDIDuDFeDANFeReport* DANFCe = nullptr;
    /// O DANFE que o motor volta a ter depois de uma reimpressão ou PDF (nulo: nenhum).
    TDANFEVinculado* DANFENFe = nullptr;

    TDIDuNFe& NFe() const { return FNFe; }

    static TRecusaNFCe RecusaReenvio(const TVendaNFCe& Venda);
    static TRecusaNFCe RecusaCancelamento(const TVendaNFCe& Venda);

    /// Reenvia a nota emitida offline (um lote com a nota do arquivo, síncrono), grava o
    /// resultado na venda (AtualizarVenda) e manda o XML ao contador. A recusa ou a falha da
    /// autoridade lança a exceção do motor e a venda fica como estava.
    void ReenviarNFCe(const TVendaNFCe& Venda);
    /// Grava na venda o resultado da nota 0 do motor: arquivo, chave, protocolo (também como
    /// recibo), status e motivo, validado "SIM"; confirmada (100 ou 150): transmitido e STATUS
    /// "SIM", senão "NAO".
    void AtualizarVenda(int Codigo);

    /// Envia o evento de cancelamento da nota do arquivo com a justificativa e devolve a
    /// resposta do evento. Nada é gravado aqui; falhas de transporte lançam.
    TRespostaCancelamento CancelarNFCe(const TVendaNFCe& Venda, const QString& Justificativa);
    /// Grava o cancelamento registrado na venda (OPERACAO, STATUS e situação "CANCELADO", código
    /// "3", dados do evento, conta do plano). False quando a venda não existe; falha do banco
    /// lança e nada é gravado.
    bool GravarCancelamento(int Codigo, const TRespostaCancelamento& Resposta, int PlanoContas);
    /// O cancelamento de uma venda não fiscal: OPERACAO e situação "CANCELADO" e a data; a conta
    /// do plano só quando dada. False quando a venda não existe.
    bool GravarCancelamentoPDV(int Codigo, std::optional<int> PlanoContas);
    /// Depois de um cancelamento: o estoque volta e os títulos e cartões da venda são excluídos.
    /// Falhas lançam.
    static void ConcluirCancelamento(int Codigo);

    /// As linhas da situação da nota do arquivo na autoridade (a lista de notas do motor fica
    /// vazia depois, também em falha).
    QStringList SituacaoNFCe(const QString& Arquivo);

    /// Consulta a situação da nota do arquivo da venda. 100: grava o XML com o protocolo, a
    /// venda ("100", chave, protocolo, arquivo) e o PDF do DANFCe. 613: a chave da venda passa a
    /// ser a da autoridade, e o arquivo é renomeado junto com NFE_ARQUIVO (nenhum dos dois muda
    /// quando o arquivo não pode ser renomeado). Sem arquivo lança.
    TResultadoRecuperacao RecuperarNFCe(const TVendaNFCe& Venda);

    /// Imprime o DANFCe da nota do arquivo (o cancelado com Cancelado) pelo DANFCe de relatório.
    /// Protocolo, recibo e chave da venda entram só onde a nota os deixou vazios, a não ser com
    /// Sempre. O motor volta ao DANFENFe também em falha; a impressão fica no log do usuário.
    void ReimprimirNFCe(const TVendaNFCe& Venda, bool Cancelado, bool Sempre = false);

private:
    /// Esvazia a lista de notas do motor e carrega o arquivo; falha lança "Arquivo XML não foi
    /// encontrado.".
    void CarregarNota(const QString& Arquivo);
    void RestaurarDANFE();

    TDIDuNFe& FNFe;
    TConexao& FConexao;
};

/// A mensagem que recusa o pedido de inutilização (justificativa curta, número que não é
/// número), ou vazio quando ele pode ser enviado.
QString ValidarInutilizacao(const TPedidoInutilizacao& Pedido);
/// Inutiliza a faixa na autoridade com o CNPJ da empresa atual e marca os números
/// (MarcarNumerosInutilizados). Um pedido inválido lança a mensagem de ValidarInutilizacao sem
/// nada enviar. Recusa da autoridade lança a mensagem dela; com 563 os números são marcados
/// antes.
void InutilizarNFCe(TDIDuNFe& NFe, TConexao& Conexao, const TPedidoInutilizacao& Pedido);
/// Marca cada número da faixa na empresa: a venda do modelo e da série dados com esse número
/// ganha o código "I" e a chave "CHAVE NÃO GERADA"; sem ela é inserida uma linha que guarda o
/// número. Vendas de outro modelo ou série ficam como estão.
void MarcarNumerosInutilizados(TConexao& Conexao, int Empresa, int Modelo, int Serie, int Inicial,
                               int Final);
