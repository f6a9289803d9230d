// Rotinas SQL compartilhadas: consultas de um valor (produto, tabela de preço, cliente,
// transportadora, CFOP, cadastros) e lançamentos de caixa, cofre, banco e parcelas
// complementares. A convenção comum está em RotinasSQL.h.
#pragma once

#include "platform/util/Currency.h"

#include <QDate>
#include <QString>

#include <memory>

class TCompraItemFiscal;

// Consultas: nunca lançam. Sem linha, ou em falha (registrada em USUARIOLOG), dão o padrão:
// 0, False, texto vazio. "Referência em maiúsculas" é a referência aparada e em maiúsculas.
// As que recebem um nome de coluna só aceitam uma coluna da tabela; outro texto dá o padrão.

/// CODIGO do produto com a REFERENCIA dada como está (qualquer empresa).
int GetIDProduto(const QString& Referencia);
/// Algum produto tem a referência (em maiúsculas).
bool ValidaReferencia(const QString& Referencia);
/// DESCRICAO aparada do produto da referência (em maiúsculas).
QString fncReferenciaNome(const QString& Referencia);
/// PRC_VENDA do produto da referência (em maiúsculas).
double RetornaReferenciaPrecoVenda(const QString& Referencia);
/// A coluna, como texto aparado, do produto da referência; quando isso dá vazio e nenhum
/// produto tem a referência, a do produto cujo CODIGO é a referência lida como número.
QString GetProdutoCampo(const QString& Referencia, const QString& Coluna);
/// A coluna como valor, do produto da referência ou, sem ele, do CODIGO igual à referência.
Currency GetProdutoCampoValor(const QString& Referencia, const QString& Coluna);
/// O produto da empresa atual com a referência tem um NCM que falta em CAD_NCM.
bool ChecarNCMProduto(const QString& Referencia);
/// Só os dígitos do CPF_CNPJ do fornecedor do produto.
QString GetCNPJFabricante(const QString& CodigoProduto);
/// Os valores fiscais da última compra do produto (por unidade); nulo sem compra ou sem o
/// código do fabricante.
std::unique_ptr<TCompraItemFiscal> GetCompraItemFiscal(const QString& CodigoProduto);
/// A tabela de preço tem a referência (em maiúsculas).
bool ValidaReferenciaTabela(int Tabela, const QString& Referencia);
/// PRC_VENDA da referência (em maiúsculas) na tabela de preço.
double RetornaReferenciaPrecoTabela(int Tabela, const QString& Referencia);
/// A coluna do cliente como texto aparado.
QString GetClienteCampo(int Cliente, const QString& Coluna);
/// A coluna do cliente em maiúsculas (sem aparar).
QString Cliente_Endereco(int Cliente, const QString& Coluna);
/// A coluna da transportadora como texto aparado.
QString GetTransportadoraCampo(int Transportadora, const QString& Coluna);
/// O cliente está bloqueado (BLOQUEADO "S" ou "SIM").
bool ChecarCreditoCliente(int Cliente);
/// O cliente é do estado da empresa; também True para cliente 0, inexistente ou em falha.
bool GetChecarMesmaUF(int Cliente);
/// O CFOP do cadastro do cliente.
int GetCFOPCliente(int Cliente);
/// O CFOP do produto para o cliente: fora ou dentro do estado da empresa; 0 sem o cliente.
int GetCFOPProduto(int Cliente, int Produto);
/// O CFOP do cliente ou, sem ele, o de venda dos parâmetros pelo estado do cliente; 0 sem o
/// cliente.
int GetCFOP(int Cliente);
/// DESCRICAO do CFOP em maiúsculas, até 60 caracteres.
QString GetCFOPDescricao(int CFOP);
/// DETALHE do CFOP em maiúsculas.
QString GetCFOPDetalhe(int CFOP);
/// NOME do administrador; 0 ou menos é o da empresa (FParametros).
QString GetNomeAdm(int Administrador);
QString GetCNPJContador(int Contador);
/// TIPO_PAGAMENTO da forma de pagamento, em maiúsculas.
QString GetTipoPagamento(int FormaPagamento);
/// NOME da forma de pagamento.
QString GetFormaPagamento(int FormaPagamento);
/// Soma dos títulos a receber da venda com a espécie, na empresa atual.
Currency SQLGetValorParcelas(int Venda, const QString& Especie);

// Lançamentos: lançam ERotinaSQL "Erro em <rotina>: ..." e não gravam nada em falha.

/// Troca o caminho da foto do produto (exclui e insere numa transação).
void GravarProdutoCaminhoFoto(int Produto, const QString& Caminho);
/// Abre um caixa (CAIXA "ABERTO") do usuário no terminal; vendedor só quando acima de 0.
void SQLAbreCaixaPDV(int Usuario, int Vendedor, const QString& NomeTerminal, double ValorAbertura);
/// Um movimento do caixa Caixa, que precisa estar aberto ("Caixa está fechado: Abra o
/// Caixa"). NaoArmazenado e NaoArmazenadoTexto não são gravados; venda, nota, cliente,
/// bandeira e forma de pagamento só quando acima de 0.
void SQLInserirControleCaixa(int Venda, int NotaFiscal, int Cliente, const QString& NomeTerminal,
                             int Usuario, double NaoArmazenado, double Debito, double Credito,
                             const QString& NaoArmazenadoTexto, const QString& Especie,
                             const QString& Efetivado, int PlanoContas,
                             const QString& TipoMovimento, const QString& DC,
                             const QString& Historico, int BandeiraCartao, int Caixa,
                             int FormaPagamento);
/// Um movimento da conta corrente, datado de hoje.
void SQLInserirValorBanco(const QString& Efetivado, int PlanoContas, const QString& DC,
                          double NaoArmazenado, double Debito, double Credito,
                          const QString& Historico, const QString& Documento,
                          const QString& NomeTerminal, int ContaCorrente, int Usuario);
/// Um movimento do cofre, datado de hoje; Conferido vai para CONFERIDO.
void SQLInserirValorCofre(const QString& Conferido, const QString& Caixa, const QString& DC,
                          double NaoArmazenado, double Debito, double Credito,
                          const QString& Historico, const QString& Especie,
                          const QString& NomeTerminal, int Cofre, int Usuario);
/// Exclui os movimentos do cofre do caixa na empresa dada.
void SQLExcluirCaixaCofre(int Caixa, int Empresa);
/// Marca CONFERIDO em todos os movimentos do cofre do caixa.
void SQLUpdateCofreConferido(int Caixa, const QString& Conferido);
/// Parcela complementar de um título a pagar (COMPLEMENTAR "SIM"): Operacao "D" exclui a da
/// data, fornecedor e documento na empresa atual; outra insere.
void pContasPagarBaixaParcial(int Fornecedor, const QString& NotaFiscal, const QString& Documento,
                              const QDate& Data, const QDate& Vencimento, double Valor,
                              const QString& PlanoContas, int FormaPagamento,
                              const QString& Historico, const QString& Operacao);
/// Parcela complementar de um título a receber (documento + "-(P)", COMPLEMENTAR "S"):
/// Operacao "D" exclui a da data, cliente e vendedor (0 é sem) e documento; outra insere.
void pContasReceberBaixaParcial(int Cliente, int Vendedor, const QString& NotaFiscal,
                                const QDate& Data, const QDate& Vencimento,
                                const QString& Documento, double Valor, const QString& PlanoContas,
                                int FormaPagamento, const QString& Operacao);
