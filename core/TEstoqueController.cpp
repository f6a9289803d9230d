/*
 * Records stock movements and reads stock data back, translating the movement enumerations into
 * the text codes stored in MOV_ESTOQUE. Both MovimentarEstoque overloads take the controller's
 * mutex and hand off to Postar. Postar checks the quantity, locks and reads the product's balance
 * inside the given transaction, computes the new balance, applies the negative-stock rule and
 * inserts the movement row. The one-argument overload owns and commits its transaction, while the
 * other leaves commit or rollback to the caller. The query methods read through the bare
 * connection without taking the mutex.
 */
#include "core/TEstoqueController.h"

#include "core/ObjetosGlobais.h"
#include "core/TSistema.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConexao.h"
#include "platform/db/TConsulta.h"
#include "platform/db/TTransacao.h"
#include "platform/util/Currency.h"

#include <stdexcept>

namespace {

/// Quantidade com quatro casas e a vírgula decimal do programa: "2,0000".
QString Quatro(Currency Valor)
{
    // Example: 2.5 gives "2,5000", the format used in the insufficient-stock message.
    return QString::number(Valor.ToDouble(), 'f', 4).replace(QLatin1Char('.'), QLatin1Char(','));
}

[[noreturn]] void Falhar(const QString& Texto)
{
    // Every failure in this file reaches callers as std::runtime_error carrying the text.
    throw std::runtime_error(Texto.toStdString());
}

} // namespace

QString CodigoTipoMovimento(TTipoMovimento Tipo)
{
    switch (Tipo) {
    case TTipoMovimento::tmEntrada:
        return QStringLiteral("E");
    case TTipoMovimento::tmSaida:
        return QStringLiteral("S");
    case TTipoMovimento::tmAjuste:
        return QStringLiteral("A");
    case TTipoMovimento::tmTransferencia:
        return QStringLiteral("T");
    }
    // Reached only for a value outside the four enumerators, such as one cast from an integer.
    Falhar(QStringLiteral("Tipo de movimento inválido"));
}

QString CodigoSubtipoMovimento(TSubtipoMovimento Subtipo)
{
    static const char* const Codigos[] = {"COMPRA",    "VENDA",      "AJUSTE",        "PERDA",
                                          "DEVOLUCAO", "INVENTARIO", "TRANSFERENCIA", "PRODUCAO"};
    // The array is indexed by the enumerator's position, so its order must match the declaration
    // order of TSubtipoMovimento.
    return QString::fromLatin1(Codigos[int(Subtipo)]);
}

QString CodigoOrigemMovimento(TOrigemMovimento Origem)
{
    static const char* const Codigos[] = {"MANUAL",   "VENDA",      "COMPRA",
                                          "PRODUCAO", "INVENTARIO", "MIGRACAO"};
    // The same positional rule applies here: this array must follow the TOrigemMovimento order.
    return QString::fromLatin1(Codigos[int(Origem)]);
}

TEstoqueController::TEstoqueController(TConexao& AConnection) : FConnection(AConnection)
{
    try {
        TConsulta Qry(FConnection, QStringLiteral("SELECT CONF_ESTOQUENEGATIVO FROM "
                                                  "CONFIG_EMPRESAS WHERE EMPRESA = :EMPRESA"));
        Qry.Param(QStringLiteral("EMPRESA"), EmpresaAtual());
        Qry.Abrir();
        // With no row for the company, the flag keeps its default of false.
        if (!Qry.Vazia())
            FPermiteEstoqueNegativo =
                Qry.Campo(QStringLiteral("CONF_ESTOQUENEGATIVO")).AsString() ==
                QLatin1String("SIM");
    } catch (const std::exception&) {
        // Sem a configuração vale o mais seguro: controle ligado, negativo recusado.
        FPermiteEstoqueNegativo = false;
    }
    // Stock control is switched on in every case, whatever the read returned.
    FControlaEstoque = true;
}

TEstoqueController::TEstoqueController(TConexao& AConnection, bool APermiteEstoqueNegativo,
                                       bool AControlaEstoque)
    : FConnection(AConnection), FPermiteEstoqueNegativo(APermiteEstoqueNegativo),
      FControlaEstoque(AControlaEstoque)
{
}

void TEstoqueController::MovimentarEstoque(const TMovimentacaoEstoque& Movimentacao)
{
    // The mutex serializes calls made on the same controller object. Calls from other connections
    // are held back by the row lock in Postar instead.
    std::lock_guard<std::mutex> Trava(FCriticalSection);
    TTransacao Transacao(FConnection); // desfaz no destrutor se não confirmada
    Postar(Transacao, Movimentacao, QString());
    // Reached only if Postar returned without throwing; an exception skips the commit and leaves
    // rollback to the transaction's destructor.
    Transacao.Commit();
}

void TEstoqueController::MovimentarEstoque(TTransacao& Transacao,
                                           const TMovimentacaoEstoque& Movimentacao,
                                           const QString& Origem)
{
    // Only Postar runs under the mutex. The commit happens later, in the caller, after the mutex
    // is released.
    std::lock_guard<std::mutex> Trava(FCriticalSection);
    Postar(Transacao, Movimentacao, Origem);
}

void TEstoqueController::Postar(TTransacao& Transacao, const TMovimentacaoEstoque& Movimentacao,
                                const QString& Origem)
{
    const Currency Quantidade = Currency::FromDouble(Movimentacao.Quantidade);
    // Converting the type first throws on an out-of-range value before any database work, which
    // lets the switch below omit a default.
    const QString Tipo = CodigoTipoMovimento(Movimentacao.TipoMovimento);
    const bool Ajuste = Movimentacao.TipoMovimento == TTipoMovimento::tmAjuste;
    // Um ajuste leva o saldo ao valor dado, e zerar o estoque é um ajuste válido.
    if (FControlaEstoque && (Ajuste ? Quantidade < Currency() : Quantidade <= Currency()))
        Falhar(QStringLiteral("Quantidade deve ser maior que zero"));

    // The row lock makes other transactions that move the same product wait until this transaction
    // ends, so Anterior stays current until the insert.
    TConsulta Saldo(Transacao, QStringLiteral("SELECT ESTOQUESALDO FROM CAD_PRODUTOS WHERE "
                                              "CODIGO = :produto_id FOR UPDATE WITH LOCK"));
    Saldo.Param(QStringLiteral("produto_id"), Movimentacao.ProdutoID);
    Saldo.Abrir();
    // An unknown product fails before anything is inserted.
    if (Saldo.Vazia())
        Falhar(QStringLiteral("Produto %1 não encontrado").arg(Movimentacao.ProdutoID));
    const Currency Anterior = Saldo.Campo(0).AsCurrency();
    Currency Atual;
    switch (Movimentacao.TipoMovimento) {
    case TTipoMovimento::tmEntrada:
        Atual = Anterior + Quantidade;
        break;
    case TTipoMovimento::tmAjuste:
        Atual = Quantidade;
        break;
    case TTipoMovimento::tmSaida:
    case TTipoMovimento::tmTransferencia:
        // A transfer reduces the balance exactly as a sale does. Example: Anterior 5, Quantidade 7
        // gives Atual -2.
        Atual = Anterior - Quantidade;
        break;
    }
    // With Atual -2 and negative stock refused, this throws "Estoque insuficiente. Disponível:
    // 5,0000, Solicitado: 7,0000". When control is off, neither this check nor the quantity check
    // applies, so an entry of -3 on a balance of 10 is recorded as 7.
    if (FControlaEstoque && Atual < Currency() && !FPermiteEstoqueNegativo)
        Falhar(QStringLiteral("Estoque insuficiente. Disponível: %1, Solicitado: %2")
                   .arg(Quatro(Anterior), Quatro(Quantidade)));

    TConsulta Inserir(
        Transacao,
        QStringLiteral(
            "INSERT INTO MOV_ESTOQUE (EMPRESA, PRODUTO_CODIGO, TIPO_MOVIMENTO, "
            "SUBTIPO_MOVIMENTO, QUANTIDADE, SALDO_ANTERIOR, SALDO_ATUAL, VALOR_UNITARIO, "
            "VALOR_TOTAL, DOCUMENTO, NUMERO_DOCUMENTO, OBSERVACAO, USUARIO_ID, LOTE, "
            "DATA_VALIDADE, CENTRO_CUSTO, LOCAL_ESTOQUE, ORIGEM_MOVIMENTO, REFERENCIA_ID, "
            "CANCELADO) VALUES (:empresa, :produto_id, :tipo_mov, :subtipo_mov, :quantidade, "
            ":saldo_ant, :saldo_atual, :valor_unit, :valor_total, :documento, :num_doc, "
            ":observacao, :usuario_id, :lote, :data_val, :centro_custo, :local_estoque, "
            ":origem_mov, :referencia_id, :cancelado)"));
    const Currency Unitario = Currency::FromDouble(Movimentacao.ValorUnitario);
    Inserir.Param(QStringLiteral("empresa"), EmpresaAtual());
    Inserir.Param(QStringLiteral("produto_id"), Movimentacao.ProdutoID);
    Inserir.Param(QStringLiteral("tipo_mov"), Tipo);
    Inserir.Param(QStringLiteral("subtipo_mov"),
                  CodigoSubtipoMovimento(Movimentacao.SubtipoMovimento));
    Inserir.Param(QStringLiteral("quantidade"), Quantidade);
    Inserir.Param(QStringLiteral("saldo_ant"), Anterior);
    Inserir.Param(QStringLiteral("saldo_atual"), Atual);
    Inserir.Param(QStringLiteral("valor_unit"), Unitario);
    // Quantity times unit price, for example 2 × 3,50 = 7,00. For an adjustment the quantity is
    // the new balance, so this is that balance's value.
    Inserir.Param(QStringLiteral("valor_total"), Quantidade * Unitario);
    Inserir.Param(QStringLiteral("documento"), Movimentacao.Documento);
    Inserir.Param(QStringLiteral("num_doc"), Movimentacao.NumeroDocumento);
    Inserir.Param(QStringLiteral("observacao"), Movimentacao.Observacao);
    Inserir.Param(QStringLiteral("usuario_id"), Movimentacao.UsuarioID);
    Inserir.Param(QStringLiteral("lote"), Movimentacao.Lote);
    // An invalid date is written as NULL rather than as a date value.
    Inserir.Param(QStringLiteral("data_val"), Movimentacao.DataValidade.isValid()
                                                  ? QVariant(Movimentacao.DataValidade)
                                                  : QVariant());
    Inserir.Param(QStringLiteral("centro_custo"),
                  Movimentacao.CentroCusto > 0 ? QVariant(Movimentacao.CentroCusto) : QVariant());
    Inserir.Param(QStringLiteral("local_estoque"), Movimentacao.LocalEstoque);
    // A non-empty Origem text from the caller replaces the enumeration's code.
    Inserir.Param(QStringLiteral("origem_mov"),
                  Origem.isEmpty() ? CodigoOrigemMovimento(Movimentacao.OrigemMovimento) : Origem);
    Inserir.Param(QStringLiteral("referencia_id"),
                  Movimentacao.ReferenciaID > 0 ? QVariant(Movimentacao.ReferenciaID) : QVariant());
    Inserir.Param(QStringLiteral("cancelado"),
                  Movimentacao.SubtipoMovimento == TSubtipoMovimento::stDevolucao
                      ? QStringLiteral("SIM")
                      : QStringLiteral("NAO"));
    Inserir.Executar();
}

double TEstoqueController::ConsultarEstoqueDisponivel(int ProdutoID)
{
    TConsulta Qry(FConnection, QStringLiteral("SELECT ESTOQUESALDO FROM CAD_PRODUTOS WHERE "
                                              "CODIGO = :produto_id"));
    Qry.Param(QStringLiteral("produto_id"), ProdutoID);
    Qry.Abrir();
    // An unknown product reads as 0, the same as one with a zero balance.
    return Qry.Vazia() ? 0 : Qry.Campo(0).AsDouble();
}

void TEstoqueController::AjustarEstoque(int ProdutoID, double NovoSaldo, const QString& Motivo,
                                        int UsuarioID)
{
    TMovimentacaoEstoque Mov;
    Mov.ProdutoID = ProdutoID;
    Mov.Quantidade = NovoSaldo;
    Mov.TipoMovimento = TTipoMovimento::tmAjuste;
    Mov.SubtipoMovimento = TSubtipoMovimento::stAjuste;
    // NovoSaldo becomes the movement quantity. Zero passes the ajuste check, while a negative
    // value fails it when control is on.
    Mov.Documento = QStringLiteral("AJUSTE-MANUAL");
    Mov.Observacao = Motivo;
    Mov.UsuarioID = UsuarioID;
    Mov.OrigemMovimento = TOrigemMovimento::omManual;
    MovimentarEstoque(Mov);
}

std::unique_ptr<TConsulta>
TEstoqueController::ObterMovimentacoes(int ProdutoID, const QDate& DataInicio, const QDate& DataFim)
{
    // The query is returned already open, and the caller owns it.
    auto Qry = std::make_unique<TConsulta>(
        FConnection,
        QStringLiteral("SELECT m.*, p.REFERENCIA, p.DESCRICAO FROM MOV_ESTOQUE m INNER JOIN "
                       "CAD_PRODUTOS p ON p.CODIGO = m.PRODUTO_CODIGO WHERE m.PRODUTO_CODIGO = "
                       ":produto_id AND m.DATA_MOVIMENTO BETWEEN :data_inicio AND :data_fim "
                       "ORDER BY m.DATA_MOVIMENTO DESC, m.HORA_MOVIMENTO DESC, m.ID DESC"));
    Qry->Param(QStringLiteral("produto_id"), ProdutoID);
    Qry->Param(QStringLiteral("data_inicio"), DataInicio);
    Qry->Param(QStringLiteral("data_fim"), DataFim);
    Qry->Abrir();
    return Qry;
}

std::unique_ptr<TConsulta> TEstoqueController::ObterProdutosBaixoEstoque()
{
    auto Qry = std::make_unique<TConsulta>(
        FConnection,
        QStringLiteral("SELECT * FROM CAD_PRODUTOS WHERE ESTOQUESALDO <= ESTOQUEMINIMO AND "
                       "ESTOQUEMINIMO > 0 AND ATIVO = 'SIM' ORDER BY ESTOQUESALDO"));
    Qry->Abrir();
    return Qry;
}

bool TEstoqueController::ValidarIntegridadeEstoque()
{
    // O saldo do produto é o SALDO_ATUAL do seu último movimento (o gatilho o copia); ajustes e
    // devoluções entram nele como estão.
    TConsulta Qry(
        FConnection,
        QStringLiteral("SELECT COUNT(*) AS DIVERGENCIAS FROM CAD_PRODUTOS p WHERE "
                       "ABS(COALESCE(p.ESTOQUESALDO, 0) - COALESCE((SELECT FIRST 1 m.SALDO_ATUAL "
                       "FROM MOV_ESTOQUE m WHERE m.PRODUTO_CODIGO = p.CODIGO ORDER BY m.ID DESC), "
                       "0)) > 0.01"));
    Qry.Abrir();
    // COUNT(*) always returns exactly one row, so reading field 0 never meets an empty result.
    return Qry.Campo(0).AsInteger() == 0;
}
