// Rotinas SQL compartilhadas: a convenção comum e os lançamentos de venda, itens, estorno de
// estoque e numeração. As consultas e lançamentos financeiros ficam em RotinasSQLFinanceiro.h.
#pragma once

#include "platform/util/Currency.h"

#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

class TConexao;
class TConsulta;

/// Falha de uma rotina SQL, já com o texto "Erro em <rotina>: <motivo>".
class ERotinaSQL : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Cria uma consulta sobre a conexão compartilhada (FConexao); sem conexão com SemConexao.
std::unique_ptr<TConsulta> CriarQuery(bool SemConexao = false);
/// Fecha a consulta (falha ao fechar é ignorada), libera-a e esvazia a variável.
void LiberarQuery(std::unique_ptr<TConsulta>& Query);
/// A conexão das consultas criadas com CriarQuery(true): nunca conectada.
TConexao& ConexaoNenhuma();

/// Monta "Erro em <Rotina>: <motivo>", grava-o em USUARIOLOG (módulo "SQL_ERRO") quando há
/// usuário (falha dessa gravação é ignorada) e devolve a mensagem.
QString LogErroSQL(const QString& Rotina, const std::exception& Falha);

/// Quem mostra ao operador os avisos das rotinas de estoque (mensagem, título): a camada de
/// telas instala InformacaoSistema. Sem ele o aviso vai para o arquivo de log.
using TAvisoRotina = std::function<void(const QString& Mensagem, const QString& Titulo)>;
void DefinirAvisoRotinas(TAvisoRotina Aviso);

// Todas usam a conexão compartilhada. As que gravam várias linhas o fazem numa transação: a
// transação explícita que o chamador tiver aberto na conexão (ele confirma) ou uma própria.
// "Lança": ERotinaSQL "Erro em <rotina>: ..." depois do registro em USUARIOLOG.

/// Insere o item Item da venda com preço, desconto (promoção ou percentual), tributos e tributos
/// aproximados (IBPT) do produto, a linha atual de Produto (CAD_PRODUTOS). Quantidade negativa
/// vale 1; ValorUnitario zero usa o PRC_VENDA. SemEfeito não é usado. 1 inserido, 0 falhou.
int SQLInserirItemVenda(int Empresa, int Venda, int Item, Currency Quantidade, TConsulta& Produto,
                        bool SemEfeito, Currency ValorUnitario, Currency PercentualDesconto);
/// Refaz desconto (promoção do produto + percentual), total e tributos do item sobre o bruto
/// do próprio item (QUANTIDADE x VLR_UNIT). 1 feito; 0 sem produto da referência, sem o item ou
/// em falha.
int SQLUpdateDescontoItem(int Venda, int Item, const QString& Referencia,
                          Currency PercentualDesconto);
/// Exclui o item pela venda, código de barras e número. Lança.
void SQLCancelarItemVenda(int Venda, int Item, const QString& CodigoBarra,
                          const QString& SemEfeito);
/// Renumera os itens da venda 1, 2, 3... na ordem atual. Lança.
void SQLUpdateNumItem(int Venda);
void SQLExcluirVenda(int Venda);
/// "CANCELADO" também vai para OPERACAO. Lança.
void SQLUpdateVendaStatus(int Venda, const QString& Status);
/// Cliente zero ou menos e documento vazio gravam nulo. Lança.
void SQLUpdateVendaIDCliente(int Venda, int Cliente, const QString& Documento);
void SQLUpdatePedidoStatus(int Pedido, const QString& Situacao);
/// Os títulos a receber / os cartões da venda na empresa atual. Lançam.
void SQLExcluirCtaReceber(int Venda);
void SQLExcluirCtaCartao(int Venda);
void SQLExcluirCtaCartao2(int Venda, const QString& NSU);
/// Cancela as parcelas em aberto da venda (QUITADO "CENCELADO", MOTIVO_BAIXA 999); as já
/// canceladas ficam como estão. Lança.
void CancelarParcelas(int Venda);
/// Devolve ao estoque todos os itens da venda, numa transação: ou todos voltam ou nenhum, e
/// uma venda já devolvida não volta de novo (False). False sem itens; em falha avisa
/// "Erro ao cancelar estoque: ..." (título "Erro") e devolve False.
bool EstornarEstoqueVenda(int Venda, const QString& Origem, const QString& Motivo);
/// Devolve ao estoque um item cancelado. Falha: aviso "Erro ao estornar estoque: ..." e False.
bool EstornarEstoqueItem(int Produto, const QString& Venda, int Item, double Quantidade,
                         double ValorUnitario, int Usuario);
/// Tira do estoque um item vendido, com as regras da empresa atual. Falha: aviso
/// "Erro ao movimentar estoque: ..." e False; nada fica gravado.
bool MovimentarEstoqueVenda(int Produto, const QString& Venda, int Usuario, double Quantidade,
                            double ValorUnitario, const QString& Origem);
/// O próximo número de NFC-e da empresa (incremento e leitura num só comando, confirmado na
/// hora). Tenta cinco vezes; depois lança "Erro ao obter número NFCe após 5 tentativas: ...".
int GerarNumeroNFCe(int Empresa);
/// Grava o último NSU da distribuição de DF-e na linha da empresa atual e o copia para
/// FParametros. Falha: só o registro.
void GetNumeroultNSU(const QString& UltNSU);
/// Data e origem ("PEDIDO" ou "NFE") da última venda do cliente. Lança.
void prcRegistrarUltimaVenda(int Cliente, const QString& Origem);
/// Abre na consulta do chamador as parcelas (VIEW_FATURAS) da venda. Lança.
void GetFaturaNFe(TConsulta& Consulta, int Empresa, int Venda);
