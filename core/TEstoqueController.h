// Movimentos de estoque (MOV_ESTOQUE) com o saldo do produto sob trava de linha.
#pragma once

#include <QDate>
#include <QString>

#include <memory>
#include <mutex>

class TConexao;
class TConsulta;
class TTransacao;

enum class TTipoMovimento
{
    tmEntrada,      ///< "E": saldo + quantidade
    tmSaida,        ///< "S": saldo - quantidade
    tmAjuste,       ///< "A": o saldo passa a ser a quantidade
    tmTransferencia ///< "T": saldo - quantidade
};

enum class TSubtipoMovimento
{
    stCompra,
    stVenda,
    stAjuste,
    stPerda,
    stDevolucao,
    stInventario,
    stTransferencia,
    stProducao
};

enum class TOrigemMovimento
{
    omManual,
    omVenda,
    omCompra,
    omProducao,
    omInventario,
    omMigracao
};

/// Os códigos gravados em MOV_ESTOQUE para as enumerações.
QString CodigoTipoMovimento(TTipoMovimento Tipo);
QString CodigoSubtipoMovimento(TSubtipoMovimento Subtipo);
QString CodigoOrigemMovimento(TOrigemMovimento Origem);

/// Um movimento de estoque a gravar.
struct TMovimentacaoEstoque
{
    int ProdutoID = 0;
    /// Quantidade movimentada; num ajuste, o novo saldo.
    double Quantidade = 0;
    TTipoMovimento TipoMovimento = TTipoMovimento::tmEntrada;
    TSubtipoMovimento SubtipoMovimento = TSubtipoMovimento::stAjuste;
    double ValorUnitario = 0;
    QString Documento;
    QString NumeroDocumento;
    QString Observacao;
    int UsuarioID = 0;
    QString Lote;
    /// Data inválida: sem validade.
    QDate DataValidade;
    /// Zero ou menos: sem centro de custo.
    int CentroCusto = 0;
    QString LocalEstoque;
    TOrigemMovimento OrigemMovimento = TOrigemMovimento::omManual;
    /// Zero ou menos: sem registro de origem.
    int ReferenciaID = 0;
};

/// Grava movimentos de estoque: cada um lê o saldo do produto com trava da linha
/// (SELECT ... FOR UPDATE WITH LOCK), confere contra as regras, insere a linha de MOV_ESTOQUE
/// (EMPRESA = a empresa atual) e o gatilho do banco leva o novo saldo a CAD_PRODUTOS. Usado pelas
/// rotinas de venda, pelo balanço e pela entrada de compras, um por operação.
class TEstoqueController
{
public:
    /// Lê CONF_ESTOQUENEGATIVO da empresa atual: com a linha, controle ligado e saldo negativo
    /// só com "SIM"; sem a linha (ou falha da leitura), controle ligado e negativo recusado.
    explicit TEstoqueController(TConexao& AConnection);
    TEstoqueController(TConexao& AConnection, bool APermiteEstoqueNegativo, bool AControlaEstoque);

    bool PermiteEstoqueNegativo() const { return FPermiteEstoqueNegativo; }
    void SetPermiteEstoqueNegativo(bool Valor) { FPermiteEstoqueNegativo = Valor; }
    bool ControlaEstoque() const { return FControlaEstoque; }
    void SetControlaEstoque(bool Valor) { FControlaEstoque = Valor; }

    /// Grava o movimento numa transação própria e a confirma. Falha: desfaz e lança
    /// std::runtime_error com o motivo ("Estoque insuficiente. Disponível: ...", "Produto %d não
    /// encontrado", a falha do banco); nada fica gravado.
    void MovimentarEstoque(const TMovimentacaoEstoque& Movimentacao);
    /// Grava o movimento na transação do chamador, que confirma ou desfaz (vários movimentos
    /// tudo-ou-nada). A trava do produto vale até o fim dessa transação. Origem não vazia é o
    /// código gravado em ORIGEM_MOVIMENTO no lugar do da enumeração (o estorno de uma venda
    /// grava a origem dela: "PDV", "NFCE", "NFE").
    void MovimentarEstoque(TTransacao& Transacao, const TMovimentacaoEstoque& Movimentacao,
                           const QString& Origem = QString());

    /// ESTOQUESALDO do produto; 0 quando ele não existe.
    double ConsultarEstoqueDisponivel(int ProdutoID);
    double ConsultarSaldo(int ProdutoID) { return ConsultarEstoqueDisponivel(ProdutoID); }
    /// Ajuste manual: o saldo passa a NovoSaldo (zero também).
    void AjustarEstoque(int ProdutoID, double NovoSaldo, const QString& Motivo, int UsuarioID);
    /// Os movimentos do produto entre as datas, mais recentes primeiro (consulta aberta).
    std::unique_ptr<TConsulta> ObterMovimentacoes(int ProdutoID, const QDate& DataInicio,
                                                  const QDate& DataFim);
    /// Produtos ativos no estoque mínimo ou abaixo dele (consulta aberta).
    std::unique_ptr<TConsulta> ObterProdutosBaixoEstoque();
    /// True quando o ESTOQUESALDO de todo produto difere no máximo 0,01 do SALDO_ATUAL do seu
    /// último movimento (sem movimentos: de zero).
    bool ValidarIntegridadeEstoque();

private:
    void Postar(TTransacao& Transacao, const TMovimentacaoEstoque& Movimentacao,
                const QString& Origem);

    TConexao& FConnection;
    std::mutex FCriticalSection;
    bool FPermiteEstoqueNegativo = false;
    bool FControlaEstoque = true;
};
