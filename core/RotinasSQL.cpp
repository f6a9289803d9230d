/*
 * Database routines for sale items, sale and order status, receivables, card entries, stock
 * movements and NFC-e numbering. They all run on the global FConexao through Conexao(), which
 * throws ERotinaSQL while FConexao is null. Queries come from CriarQuery and are bound by
 * parameter name. TColunas keeps column names and values side by side, builds INSERT or UPDATE
 * text and binds the values in the same order. TTransacaoRotina gives a routine its own
 * transaction, or a savepoint inside the caller's, and rolls back in its destructor unless Commit
 * ran. The stock routines report failures through Avisar and return false. The others run inside
 * OuPadrao or OuLancar.
 */
#include "core/RotinasSQL.h"

#include "core/ObjetosGlobais.h"
#include "core/RotinasSQLInterno.h"
#include "core/TBaseDados.h"
#include "core/TEstoqueController.h"
#include "core/TIBPTRecord.h"
#include "core/TLogError.h"
#include "core/TParametros.h"
#include "core/TSistema.h"
#include "core/TUsuario.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConexao.h"
#include "platform/db/TConsulta.h"
#include "platform/db/TTransacao.h"
#include "platform/util/Formatos.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QThread>

#include <atomic>

using namespace RotinasSQL;

namespace {

TAvisoRotina& AvisoInstalado()
{
    // The hook is empty until DefinirAvisoRotinas installs one. While it is empty, Avisar writes
    // to the error log.
    static TAvisoRotina Aviso;
    return Aviso;
}

/// Grava em USUARIOLOG quando há usuário; uma falha da gravação não interrompe a rotina.
void RegistrarAcao(const QString& Modulo, const QString& Acao)
{
    if (!FUsuario)
        return;
    try {
        // The action is written as the current FUsuario. When there is no user, the action is
        // silently not recorded.
        FUsuario->LogUsuario(Modulo, Acao);
    } catch (...) {
    }
}

QString Texto(const std::exception& E)
{
    // Messages built here with toStdString carry UTF-8, so decoding them as UTF-8 returns the
    // original accented text.
    return QString::fromUtf8(E.what());
}

/// O número de um texto; 0 quando não é numérico.
int InteiroOuZero(const QString& Texto)
{
    bool Ok = false;
    // Surrounding blanks are ignored, so " 57 " gives 57. A text such as "57A" gives 0, which then
    // becomes ReferenciaID 0 in the stock routines.
    const int N = Texto.trimmed().toInt(&Ok);
    return Ok ? N : 0;
}

/// Os quatro tributos do item (ICMS, IPI, PIS, COFINS): coluna da alíquota no produto e as
/// colunas do percentual e do valor no item.
struct TTributo
{
    const char* AliquotaProduto;
    const char* Percentual;
    const char* Valor;
};
// Product column names differ from item column names. For example, ALIQ_PIS fills PPIS and VPIS,
// and ALIQ_COFINS fills PCOFINS and VCOFINS.
constexpr TTributo Tributos[] = {{"ALIQ_ICMS", "ICMS", "VLR_ICMS"},
                                 {"ALIQ_IPI", "IPI", "VLR_IPI"},
                                 {"ALIQ_PIS", "PPIS", "VPIS"},
                                 {"ALIQ_COFINS", "PCOFINS", "VCOFINS"}};

/// Os tributos sobre o bruto. SoComAliquota: só os do produto com alíquota acima de zero
/// (os outros ficam como estão); senão, sem alíquota grava zero.
void AcrescentarTributos(TColunas& Linha, TConsulta& Produto, Currency Bruto,
                         const TIBPTRecord& IBPT, bool SoComAliquota)
{
    for (const TTributo& T : Tributos) {
        const Currency Aliquota = Produto.Campo(QLatin1String(T.AliquotaProduto)).AsCurrency();
        // In update mode, a tax without a rate is left out of Linha entirely, so the stored
        // columns keep their current values.
        if (Aliquota <= Currency() && SoComAliquota)
            continue;
        const bool Tem = Aliquota > Currency();
        Linha.Definir(QLatin1String(T.Percentual), Tem ? Aliquota : Currency());
        Linha.Definir(QLatin1String(T.Valor), Tem ? Percentual2(Bruto, Aliquota) : Currency());
    }
    // The three approximate IBPT rates and values are always written, even when they are zero and
    // even in update mode.
    const std::pair<const char*, Currency> Aproximados[] = {{"MUNICIPAL", IBPT.AliquotaMunicipal},
                                                            {"ESTADUAL", IBPT.AliquotaEstadual},
                                                            {"FEDERAL", IBPT.ALiquotaFederal}};
    for (const auto& [Esfera, Aliquota] : Aproximados) {
        Linha.Definir(QStringLiteral("IN_ALIQ_") + QLatin1String(Esfera), Aliquota);
        Linha.Definir(QStringLiteral("IN_VL_") + QLatin1String(Esfera),
                      Percentual2(Bruto, Aliquota));
    }
}

TIBPTRecord IBPTDoProduto(TConsulta& Produto)
{
    TIBPTRecord IBPT;
    // Produto must already be positioned on the product row, because NCM, EXTIPI and origin CST
    // are read from its current fields.
    IBPT.GetIBPT(Produto.Campo(QStringLiteral("ID_NCM")).AsString(),
                 Produto.Campo(QStringLiteral("EXTIPI")).AsString(),
                 Produto.Campo(QStringLiteral("ID_CST_ORIGEM")).AsInteger());
    return IBPT;
}

/// O desconto da promoção do produto sobre o bruto (zero sem promoção).
Currency DescontoPromocao(TConsulta& Produto, Currency Bruto)
{
    const Currency Promocao = Produto.Campo(QStringLiteral("PROMOCAODESCONTO")).AsCurrency();
    // A discount is applied only when PROMOCAO is exactly "SIM" and the promotion percentage is
    // positive. Any other case gives zero.
    if (Produto.Campo(QStringLiteral("PROMOCAO")).AsString() == QLatin1String("SIM") &&
        Promocao > Currency())
        return Percentual2(Bruto, Promocao);
    return Currency();
}

QVariant Moeda(Currency Valor)
{
    // Wraps the value as a Currency variant, which is the type EstaVazio and the bindings receive.
    return QVariant::fromValue(Valor);
}

} // namespace

namespace RotinasSQL {

TConexao& Conexao()
{
    if (!FConexao)
        throw ERotinaSQL("Conexão com banco de dados não está ativa");
    return *FConexao;
}

TTransacaoRotina::TTransacaoRotina(TConexao& Conexao)
    : FConexao(Conexao), FPropria(!Conexao.EmTransacao())
{
    // The counter is shared by every instance and never resets. Each routine therefore gets a
    // distinct name, such as ROTINA_SQL_1 and then ROTINA_SQL_2, even when nested.
    static std::atomic<int> Pontos = 0;
    FPonto = QStringLiteral("ROTINA_SQL_%1").arg(++Pontos); // rotinas aninhadas não se misturam
    if (FPropria) {
        FConexao.IniciarTransacao();
    } else {
        // Dentro da transação do chamador: um ponto de retorno desfaz só o que a rotina fez.
        TConsulta(FConexao, QStringLiteral("SAVEPOINT ") + FPonto).Executar();
    }
}

TTransacaoRotina::~TTransacaoRotina()
{
    // Nothing is done after Commit, or when the transaction has already ended (for example, when
    // the caller rolled back). A savepoint rollback undoes only this routine's work and leaves the
    // caller's transaction open.
    if (FConcluida || !FConexao.EmTransacao())
        return;
    try {
        if (FPropria)
            FConexao.Rollback();
        else
            TConsulta(FConexao, QStringLiteral("ROLLBACK TO SAVEPOINT ") + FPonto).Executar();
    } catch (...) {
        // A falha original já está a caminho do chamador.
    }
}

TTransacao& TTransacaoRotina::Transacao()
{
    // This is the connection's default transaction. It is handed to code that needs an explicit
    // TTransacao, as EstornarEstoqueVenda does for MovimentarEstoque.
    return FConexao.TransacaoPadrao();
}

void TTransacaoRotina::Commit()
{
    // Releasing the savepoint keeps the changes but leaves the final commit to the caller.
    // FConcluida is set only afterwards, so if the commit throws, the destructor still rolls back.
    if (FPropria)
        FConexao.Commit();
    else
        TConsulta(FConexao, QStringLiteral("RELEASE SAVEPOINT ") + FPonto).Executar();
    FConcluida = true;
}

namespace {

std::unique_ptr<TConsulta> Preparar(const QString& Sql, TValores Valores)
{
    auto Qry = CriarQuery();
    Qry->DefinirSql(Sql);
    // Each name in Valores becomes a ":Nome" parameter of the same name. Valores is copied because
    // it is taken by value.
    for (const auto& [Nome, Valor] : Valores)
        Qry->Param(QLatin1String(Nome), Valor);
    return Qry;
}

} // namespace

std::unique_ptr<TConsulta> Abrir(const QString& Sql, TValores Valores)
{
    auto Qry = Preparar(Sql, Valores);
    Qry->Abrir();
    return Qry;
}

qint64 Executar(const QString& Sql, TValores Valores)
{
    // Returns whatever count TConsulta::Executar gives for the statement.
    return Preparar(Sql, Valores)->Executar();
}

void Inserir(const QString& Tabela, const TColunas& Linha)
{
    auto Qry = CriarQuery();
    // SqlInsert and Ligar both walk FNomes in the same order, so every ":Nome" placeholder
    // receives its own value.
    Qry->DefinirSql(Linha.SqlInsert(Tabela));
    Linha.Ligar(*Qry);
    Qry->Executar();
}

QString ColunaDaTabela(const QString& Tabela, const QString& Coluna)
{
    // The column name is trimmed and uppercased before the lookup. The stored field name is
    // trimmed in SQL, so " preco " matches the padded PRECO.
    const QString Nome = Coluna.trimmed().toUpper();
    auto Qry = Abrir(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE "
                                    "RDB$RELATION_NAME = :TABELA AND TRIM(RDB$FIELD_NAME) = "
                                    ":COLUNA"),
                     {{"TABELA", Tabela}, {"COLUNA", Nome}});
    // An empty name is rejected even though the query already ran. Only an existing column is
    // returned, quoted, for example "\"PRECO\"", ready to be spliced into SQL.
    if (Nome.isEmpty() || Qry->Campo(0).AsInteger() == 0)
        throw ERotinaSQL(
            QStringLiteral("Coluna \"%1\" não existe em %2").arg(Coluna, Tabela).toStdString());
    return QLatin1Char('"') + Nome + QLatin1Char('"');
}

// Example with Base 2.5 (raw 25000), Fator 3.333 (raw 33330), Divisor 1 and Casas 2. Numerador is
// 833,250,000 and Unidade is 100. Denominador is 1,000,000, which gives quotient 833 and remainder
// 250,000. That remainder is below half, so Raw is 83300 and the result is 8.33.
Currency ProdutoArredondado(Currency Base, Currency Fator, qint64 Divisor, int Casas)
{
    // Base e Fator têm quatro casas: o produto exato tem oito; divide-se uma vez só.
    const __int128 Numerador = __int128(Base.Raw()) * Fator.Raw();
    qint64 Unidade = 1; // unidade da última casa mantida, em Currency::Raw
    // Casas 2 gives 100. Casas of 4 or more leaves 1, so nothing beyond the fourth decimal place
    // is kept.
    for (int I = Casas; I < 4; ++I)
        Unidade *= 10;
    const __int128 Denominador = __int128(Currency::Escala) * Divisor * Unidade;
    const bool Negativo = Numerador < 0;
    const __int128 Magnitude = Negativo ? -Numerador : Numerador;
    __int128 Quociente = Magnitude / Denominador;
    const __int128 Resto2 = (Magnitude % Denominador) * 2;
    // Half-even rounding is done on the magnitude and the sign is restored afterwards. This makes
    // -2.125 and 2.125 round to the same digits with opposite signs.
    if (Resto2 > Denominador || (Resto2 == Denominador && (Quociente % 2) != 0))
        ++Quociente;
    const qint64 Raw = qint64(Quociente) * Unidade;
    return Currency::FromRaw(Negativo ? -Raw : Raw);
}

void Avisar(const QString& Mensagem, const QString& Titulo)
{
    // An installed hook replaces the logging entirely. Nothing is written to the log in that case.
    if (AvisoInstalado()) {
        AvisoInstalado()(Mensagem, Titulo);
        return;
    }
    try {
        // Failures of the log itself are swallowed, so Avisar never throws.
        ObterLogError().Log(Mensagem, TLogSeverity::lsError);
    } catch (...) {
    }
}

QString TColunas::SqlInsert(const QString& Tabela) const
{
    QStringList Parametros;
    for (const QString& Nome : FNomes)
        Parametros << QLatin1Char(':') + Nome;
    // For names CODIGO and EMPRESA this gives "INSERT INTO T (CODIGO, EMPRESA) VALUES (:CODIGO,
    // :EMPRESA)".
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(Tabela, FNomes.join(QStringLiteral(", ")), Parametros.join(QStringLiteral(", ")));
}

QString TColunas::SqlUpdate(const QString& Tabela) const
{
    QStringList Atribuicoes;
    for (const QString& Nome : FNomes)
        Atribuicoes << QStringLiteral("%1 = :%1").arg(Nome);
    // The statement has no WHERE clause. The caller appends it, as SQLUpdateDescontoItem does with
    // ID.
    return QStringLiteral("UPDATE %1 SET %2").arg(Tabela, Atribuicoes.join(QStringLiteral(", ")));
}

void TColunas::Ligar(TConsulta& Consulta) const
{
    // FNomes and FValores are indexed together, so they must always have the same length and
    // order.
    for (int I = 0; I < FNomes.size(); ++I)
        Consulta.Param(FNomes.at(I), FValores.at(I));
}

} // namespace RotinasSQL

TConexao& ConexaoNenhuma()
{
    // A single connection that is never configured here. It is shared by every query created with
    // SemConexao and lives until the program exits.
    static TConexao SemBanco;
    return SemBanco;
}

std::unique_ptr<TConsulta> CriarQuery(bool SemConexao)
{
    // Without SemConexao, a null FConexao makes Conexao() throw before any query exists.
    return std::make_unique<TConsulta>(SemConexao ? ConexaoNenhuma() : Conexao());
}

void LiberarQuery(std::unique_ptr<TConsulta>& Query)
{
    if (!Query)
        return;
    // Errors from closing the query are swallowed, so the reset always happens and the pointer
    // ends up null.
    try {
        Query->Fechar();
    } catch (...) {
    }
    Query.reset();
}

QString LogErroSQL(const QString& Rotina, const std::exception& Falha)
{
    // The message is also returned so the caller can show it or rethrow it. It is recorded only
    // when FUsuario exists.
    const QString Mensagem = QStringLiteral("Erro em %1: %2").arg(Rotina, Texto(Falha));
    RegistrarAcao(QStringLiteral("SQL_ERRO"), Mensagem);
    return Mensagem;
}

void DefinirAvisoRotinas(TAvisoRotina Aviso)
{
    AvisoInstalado() = std::move(Aviso);
}

int SQLInserirItemVenda(int Empresa, int Venda, int Item, Currency Quantidade, TConsulta& Produto,
                        bool SemEfeito, Currency ValorUnitario, Currency PercentualDesconto)
{
    Q_UNUSED(SemEfeito);
    return OuPadrao("SQLInserirItemVenda", 0, [&] {
        auto Campo = [&](const char* Nome) -> TCampo& {
            return Produto.Campo(QLatin1String(Nome));
        };
        const TIBPTRecord IBPT = IBPTDoProduto(Produto);
        // A value of zero or less in ValorUnitario means the product's current PRC_VENDA is used
        // instead.
        const Currency Unitario =
            ValorUnitario > Currency() ? ValorUnitario : Campo("PRC_VENDA").AsCurrency();
        // A negative quantity becomes 1, but zero stays zero and gives a zero bruto.
        const Currency Qtde = Quantidade < Currency() ? Currency(1) : Quantidade;
        const Currency Bruto = Qtde * Unitario;
        Currency Desconto = DescontoPromocao(Produto, Bruto);
        // A positive explicit percentage replaces the promotion discount, and the discount is then
        // capped at the bruto.
        if (PercentualDesconto > Currency())
            Desconto = Percentual2(Bruto, PercentualDesconto);
        if (Desconto > Bruto)
            Desconto = Bruto;
        int Cfop = Campo("CFOP_DENTRO_ESTADO").AsInteger();
        if (Cfop < 1)
            Cfop = FParametros ? FParametros->CFOP.VendaUFInterno : 0;

        // DESCONTO stores the percentage, and VLR_DESCONTO stores the amount. VLR_BRUTO is rounded
        // by ProdutoArredondado. For example, 0.333 × 3.00 gives 0.999, which is stored as 1.00.
        // VLR_TOTAL and the taxes use the unrounded bruto.
        TColunas Linha{{"CODIGO", Venda},
                       {"EMPRESA", Empresa},
                       {"ITEM", Item},
                       {"STATUS", QString(QLatin1String(""))},
                       {"ID_PRODUTO", Campo("CODIGO").AsInteger()},
                       {"CODIGOBARRA", Campo("REFERENCIA").AsString()},
                       {"BALANCA", Campo("BALANCA").Valor()},
                       {"DESCRICAO", Campo("DESCRICAO").AsString()},
                       {"UND", Campo("UNIDADE").AsString()},
                       {"QUANTIDADE", Moeda(Qtde)},
                       {"VLR_UNIT", Moeda(Unitario)},
                       {"VLR_BRUTO", Moeda(ProdutoArredondado(Qtde, Unitario, 1, 2))},
                       {"DESCONTO", Moeda(PercentualDesconto)},
                       {"VLR_DESCONTO", Moeda(Desconto)},
                       {"VLR_TOTAL", Moeda(ArredondarMeioPar(Bruto - Desconto, 2))},
                       {"VLR_CUSTO_PRODUTO", Moeda(Campo("PRC_CUSTO").AsCurrency())},
                       {"NCM", Campo("ID_NCM").Valor()},
                       {"CEST", Campo("ID_CEST").Valor()},
                       {"EXTIPI", Campo("EXTIPI").Valor()},
                       {"CFOP", Cfop}};
        // Insert mode writes zero for taxes that have no rate, so every tax column gets a value.
        AcrescentarTributos(Linha, Produto, Bruto, IBPT, false);

        Inserir(QStringLiteral("VENDAS_ITENS"), Linha);
        // 1 tells the caller the row was inserted.
        return 1;
    });
}

int SQLUpdateDescontoItem(int Venda, int Item, const QString& Referencia,
                          Currency PercentualDesconto)
{
    return OuPadrao("SQLUpdateDescontoItem", 0, [&] {
        auto Produto = CriarQuery();
        Produto->DefinirSql(QStringLiteral("SELECT * FROM CAD_PRODUTOS WHERE REFERENCIA=:CBARRA"));
        Produto->Param(QStringLiteral("CBARRA"), Referencia);
        Produto->Abrir();
        // If the barcode matches no product, 0 is returned and nothing changes.
        if (Produto->Vazia())
            return 0;
        auto Linha = CriarQuery();
        Linha->DefinirSql(QStringLiteral("SELECT * FROM VENDAS_ITENS WHERE CODIGO=:ID AND "
                                         "CODIGOBARRA=:CODIGOBARRA AND ITEM=:ITEM"));
        Linha->Param(QStringLiteral("ID"), Venda);
        Linha->Param(QStringLiteral("CODIGOBARRA"), Referencia);
        Linha->Param(QStringLiteral("ITEM"), Item);
        Linha->Abrir();
        // The same applies when the sale has no item with this number and barcode.
        if (Linha->Vazia())
            return 0;
        const TIBPTRecord IBPT = IBPTDoProduto(*Produto);

        // O bruto do próprio item (o preço com que foi vendido), não o preço atual do produto.
        const Currency Bruto = Linha->Campo(QStringLiteral("QUANTIDADE")).AsCurrency() *
                               Linha->Campo(QStringLiteral("VLR_UNIT")).AsCurrency();
        Currency Desconto = DescontoPromocao(*Produto, Bruto);
        if (PercentualDesconto > Currency())
            Desconto += Percentual2(Bruto, PercentualDesconto);
        if (Desconto > Bruto)
            Desconto = Bruto;

        TColunas Novos{{"DESCONTO", Moeda(PercentualDesconto)},
                       {"VLR_DESCONTO", Moeda(Desconto)},
                       {"VLR_TOTAL", Moeda(ArredondarMeioPar(Bruto - Desconto, 2))}};
        // Update mode leaves the stored taxes untouched for products whose rate is zero.
        AcrescentarTributos(Novos, *Produto, Bruto, IBPT, true);
        auto Qry = CriarQuery();
        Qry->DefinirSql(Novos.SqlUpdate(QStringLiteral("VENDAS_ITENS")) +
                        QStringLiteral(" WHERE ID = :ID_LINHA"));
        Novos.Ligar(*Qry);
        Qry->Param(QStringLiteral("ID_LINHA"), Linha->Campo(QStringLiteral("ID")).AsInteger());
        Qry->Executar();
        return 1;
    });
}

void SQLCancelarItemVenda(int Venda, int Item, const QString& CodigoBarra, const QString& SemEfeito)
{
    Q_UNUSED(SemEfeito);
    OuLancar("SQLCancelarItemVenda", [&] {
        // Remaining items keep their numbers, leaving a gap until SQLUpdateNumItem runs.
        Executar(QStringLiteral("DELETE FROM VENDAS_ITENS WHERE CODIGO=:ID AND "
                                "CODIGOBARRA=:CODIGOBARRA AND ITEM=:ITEM"),
                 {{"ID", Venda}, {"CODIGOBARRA", CodigoBarra}, {"ITEM", Item}});
    });
}

void SQLUpdateNumItem(int Venda)
{
    // Non-positive sales are ignored without touching the database.
    if (Venda <= 0)
        return;
    OuLancar("SQLUpdateNumItem", [&] {
        TTransacaoRotina Transacao(Conexao());
        auto Itens = CriarQuery();
        Itens->DefinirSql(
            QStringLiteral("SELECT ID, ITEM FROM VENDAS_ITENS WHERE CODIGO=:ID ORDER BY ITEM, ID"));
        Itens->Param(QStringLiteral("ID"), Venda);
        Itens->Abrir();
        auto Renumerar = CriarQuery();
        Renumerar->DefinirSql(QStringLiteral("UPDATE VENDAS_ITENS SET ITEM=:ITEM WHERE ID=:ID"));
        int Numero = 0;
        for (Itens->Primeiro(); !Itens->Eof(); Itens->Proximo()) {
            ++Numero;
            // Rows already in place are skipped. For example, items 1, 3 and 4 become 1, 2 and 3
            // with only two updates.
            if (Itens->Campo(QStringLiteral("ITEM")).AsInteger() == Numero)
                continue;
            Renumerar->Param(QStringLiteral("ITEM"), Numero);
            Renumerar->Param(QStringLiteral("ID"), Itens->Campo(QStringLiteral("ID")).AsInteger());
            Renumerar->Executar();
        }
        // The renumbering commits as a whole, or is rolled back as a whole by the destructor.
        Transacao.Commit();
    });
}

void SQLExcluirVenda(int Venda)
{
    // Only sale 0 is skipped here. Negative numbers still run the delete.
    if (Venda == 0)
        return;
    OuLancar("SQLExcluirVenda", [&] {
        Executar(QStringLiteral("DELETE FROM VENDAS WHERE CODIGO=:ID"), {{"ID", Venda}});
    });
}

void SQLUpdateVendaStatus(int Venda, const QString& Status)
{
    if (Venda == 0)
        return;
    OuLancar("SQLUpdateVendaStatus", [&] {
        TTransacaoRotina Transacao(Conexao());
        Executar(QStringLiteral("UPDATE VENDAS SET STATUS=:VSTATUS WHERE CODIGO=:IDVENDA"),
                 {{"VSTATUS", Status}, {"IDVENDA", Venda}});
        // A CANCELADO status also sets OPERACAO, inside the same transaction or savepoint as the
        // status change.
        if (Status == QLatin1String("CANCELADO"))
            Executar(QStringLiteral("UPDATE VENDAS SET OPERACAO=:VOPERACAO WHERE CODIGO=:IDVENDA"),
                     {{"VOPERACAO", QStringLiteral("CANCELADO")}, {"IDVENDA", Venda}});
        Transacao.Commit();
    });
}

void SQLUpdateVendaIDCliente(int Venda, int Cliente, const QString& Documento)
{
    if (Venda == 0)
        return;
    OuLancar("SQLUpdateVendaIDCliente", [&] {
        Executar(QStringLiteral("UPDATE VENDAS SET ID_CLIENTE = :IDCLIENTE, CLIENTE_CPFCNPJ = "
                                ":CDOCUMENTO WHERE CODIGO=:IDVENDA"),
                 {{"IDCLIENTE", Cliente > 0 ? QVariant(Cliente) : QVariant()},
                  {"CDOCUMENTO", Documento.isEmpty() ? QVariant() : QVariant(Documento)},
                  {"IDVENDA", Venda}});
    });
}

void SQLUpdatePedidoStatus(int Pedido, const QString& Situacao)
{
    if (Pedido == 0)
        return;
    OuLancar("SQLUpdatePedidoStatus", [&] {
        Executar(QStringLiteral("UPDATE PEDIDOS SET SITUACAO=:SITUACAO WHERE CODIGO=:CODIGO"),
                 {{"SITUACAO", Situacao}, {"CODIGO", Pedido}});
    });
}

void SQLExcluirCtaReceber(int Venda)
{
    if (Venda <= 0)
        return;
    OuLancar("SQLExcluirCtaReceber", [&] {
        // The company comes from EmpresaAtual(), which is 1 while FSistema does not exist.
        Executar(QStringLiteral(
                     "DELETE FROM FIN_CTARECEBER WHERE EMPRESA=:EMPRESA AND IDVENDA=:IDVENDA"),
                 {{"EMPRESA", EmpresaAtual()}, {"IDVENDA", Venda}});
    });
}

void SQLExcluirCtaCartao(int Venda)
{
    if (Venda <= 0)
        return;
    OuLancar("SQLExcluirCtaCartao", [&] {
        Executar(
            QStringLiteral("DELETE FROM FIN_CARTAO WHERE EMPRESA=:EMPRESA AND IDVENDA=:IDVENDA"),
            {{"EMPRESA", EmpresaAtual()}, {"IDVENDA", Venda}});
    });
}

void SQLExcluirCtaCartao2(int Venda, const QString& NSU)
{
    if (Venda <= 0)
        return;
    OuLancar("SQLExcluirCtaCartao2", [&] {
        // The NSU narrows the delete to a single card entry of the sale.
        Executar(QStringLiteral("DELETE FROM FIN_CARTAO WHERE EMPRESA=:EMPRESA AND "
                                "IDVENDA=:IDVENDA AND CARTAO_NSU=:CARTAO_NSU"),
                 {{"EMPRESA", EmpresaAtual()}, {"IDVENDA", Venda}, {"CARTAO_NSU", NSU}});
    });
}

void CancelarParcelas(int Venda)
{
    OuLancar("CancelarParcelas", [&] {
        const QString Onde = QStringLiteral(
            " WHERE IDVENDA = :IDVENDA AND (MOTIVO_BAIXA IS NULL OR MOTIVO_BAIXA <> 999)");
        auto Contar = CriarQuery();
        Contar->DefinirSql(QStringLiteral("SELECT COUNT(*) AS TOTAL FROM FIN_CTARECEBER") + Onde);
        Contar->Param(QStringLiteral("IDVENDA"), Venda);
        Contar->Abrir();
        // When there are no open installments, the routine returns without updating anything.
        if (Contar->Campo(QStringLiteral("TOTAL")).AsInteger() == 0)
            return;
        Executar(QStringLiteral("UPDATE FIN_CTARECEBER SET QUITADO = :QUITADO, DATA_PAGTO = "
                                ":DATA_CANCELAMENTO, VALOR_PAGO = 0, VALOR_SALDO = 0, "
                                "MOTIVO_BAIXA = 999, OBSERVACAO = COALESCE(OBSERVACAO, '') || "
                                "' - CANCELADO VENDA ID:' || CAST(:IDVENDA AS VARCHAR(12)) || "
                                "' EM ' || CAST(:DATA_HORA_CANCELAMENTO AS VARCHAR(20))") +
                     Onde,
                 {{"QUITADO", QStringLiteral("CENCELADO")},
                  {"DATA_CANCELAMENTO", QDate::currentDate()},
                  {"IDVENDA", Venda},
                  {"DATA_HORA_CANCELAMENTO", FormatarDataHora(QDateTime::currentDateTime())}});
    });
}

bool EstornarEstoqueVenda(int Venda, const QString& Origem, const QString& Motivo)
{
    try {
        TTransacaoRotina Transacao(Conexao());
        // A venda travada: dois terminais que cancelam a mesma venda passam um de cada vez, e o
        // segundo encontra a devolução do primeiro.
        auto Trava = CriarQuery();
        Trava->DefinirSql(
            QStringLiteral("SELECT CODIGO FROM VENDAS WHERE CODIGO = :ID FOR UPDATE WITH LOCK"));
        Trava->Param(QStringLiteral("ID"), Venda);
        Trava->Abrir();
        auto Itens = CriarQuery();
        Itens->DefinirSql(QStringLiteral("SELECT ID_PRODUTO, QUANTIDADE, VLR_UNIT FROM "
                                         "VENDAS_ITENS WHERE CODIGO = :ID ORDER BY ITEM"));
        Itens->Param(QStringLiteral("ID"), Venda);
        Itens->Abrir();
        // A sale without items returns false. The destructor then rolls back, which releases the
        // lock.
        if (Itens->Vazia())
            return false;
        auto Devolvida = CriarQuery();
        Devolvida->DefinirSql(QStringLiteral(
            "SELECT COUNT(*) FROM MOV_ESTOQUE WHERE NUMERO_DOCUMENTO = :VENDA AND "
            "SUBTIPO_MOVIMENTO = 'DEVOLUCAO' AND DOCUMENTO STARTING WITH 'CANCEL-'"));
        Devolvida->Param(QStringLiteral("VENDA"), QString::number(Venda));
        Devolvida->Abrir();
        if (Devolvida->Campo(0).AsInteger() > 0)
            return true; // o estoque desta venda já voltou

        const QString OrigemMaiuscula = Origem.toUpper();
        TMovimentacaoEstoque Mov;
        Mov.TipoMovimento = TTipoMovimento::tmEntrada;
        Mov.SubtipoMovimento = TSubtipoMovimento::stDevolucao;
        // With Origem "nfce" and Venda 57, this gives "CANCEL-NFCE-57". That value starts with
        // CANCEL-, so the check above finds it on a second run.
        Mov.Documento = QStringLiteral("CANCEL-%1-%2").arg(OrigemMaiuscula).arg(Venda);
        Mov.NumeroDocumento = QString::number(Venda);
        Mov.Observacao = QStringLiteral("%1 - %2 (ID: %3) - Terminal: %4 - Usuario: %5 - Data: %6")
                             .arg(Motivo, Origem)
                             .arg(Venda)
                             .arg(BaseDados ? BaseDados->NomeTerminal : QString(),
                                  FUsuario ? FUsuario->Nome() : QString(),
                                  FormatarDataHora(QDateTime::currentDateTime()));
        Mov.UsuarioID = FUsuario ? FUsuario->ID() : 0;
        Mov.OrigemMovimento = TOrigemMovimento::omVenda;
        Mov.ReferenciaID = Venda;
        TEstoqueController Controlador(Conexao(), true, true);
        auto Existe = CriarQuery();
        Existe->DefinirSql(QStringLiteral("SELECT COUNT(*) FROM CAD_PRODUTOS WHERE CODIGO = :ID"));
        for (Itens->Primeiro(); !Itens->Eof(); Itens->Proximo()) {
            Mov.ProdutoID = Itens->Campo(QStringLiteral("ID_PRODUTO")).AsInteger();
            Mov.Quantidade = Itens->Campo(QStringLiteral("QUANTIDADE")).AsDouble();
            Mov.ValorUnitario = Itens->Campo(QStringLiteral("VLR_UNIT")).AsDouble();
            // The query is closed before it is rebound, so each product gets a fresh count.
            Existe->Fechar();
            Existe->Param(QStringLiteral("ID"), Mov.ProdutoID);
            Existe->Abrir();
            // Produto que já não existe, ou item sem quantidade: nada a devolver.
            if (Existe->Campo(0).AsInteger() == 0 || Mov.Quantidade <= 0)
                continue;
            // Every movement goes into the routine's transaction. They are committed together, and
            // a failure on any item undoes all the earlier items.
            Controlador.MovimentarEstoque(Transacao.Transacao(), Mov, OrigemMaiuscula);
        }
        Transacao.Commit();
        return true;
    } catch (const std::exception& E) {
        // The failure is reported, not thrown. The destructor has already rolled back by the time
        // this runs.
        Avisar(QStringLiteral("Erro ao cancelar estoque: ") + Texto(E), QStringLiteral("Erro"));
        return false;
    }
}

namespace {

/// Grava o movimento na transação explícita do chamador, se houver; senão numa própria.
void Postar(TEstoqueController& Controlador, const TMovimentacaoEstoque& Mov)
{
    TConexao& C = Conexao();
    // When the caller has an open transaction, the movement joins it, so it is committed or undone
    // along with the caller's work.
    if (C.EmTransacao())
        Controlador.MovimentarEstoque(C.TransacaoPadrao(), Mov);
    else
        Controlador.MovimentarEstoque(Mov);
}

} // namespace

bool EstornarEstoqueItem(int Produto, const QString& Venda, int Item, double Quantidade,
                         double ValorUnitario, int Usuario)
{
    try {
        TMovimentacaoEstoque Mov;
        Mov.ProdutoID = Produto;
        Mov.Quantidade = Quantidade;
        Mov.ValorUnitario = ValorUnitario;
        Mov.TipoMovimento = TTipoMovimento::tmEntrada;
        Mov.SubtipoMovimento = TSubtipoMovimento::stDevolucao;
        Mov.Documento = QStringLiteral("CANCELAMENTO-ITEM");
        // For Venda "57" and Item 3, this gives "57-ITEM-3".
        Mov.NumeroDocumento = Venda + QStringLiteral("-ITEM-") + QString::number(Item);
        Mov.Observacao = QStringLiteral("Cancelamento do item %1 da venda %2").arg(Item).arg(Venda);
        Mov.UsuarioID = Usuario;
        Mov.OrigemMovimento = TOrigemMovimento::omVenda;
        Mov.ReferenciaID = InteiroOuZero(Venda);
        Mov.LocalEstoque = QStringLiteral("LOJA");
        TEstoqueController Controlador(
            Conexao(), FParametros && FParametros->Alerta.EstoqueNegativo == QLatin1String("SIM"),
            true);
        Postar(Controlador, Mov);
        return true;
    } catch (const std::exception& E) {
        Avisar(QStringLiteral("Erro ao estornar estoque: ") + Texto(E), QString());
        return false;
    }
}

bool MovimentarEstoqueVenda(int Produto, const QString& Venda, int Usuario, double Quantidade,
                            double ValorUnitario, const QString& Origem)
{
    try {
        TMovimentacaoEstoque Mov;
        Mov.ProdutoID = Produto;
        Mov.Quantidade = Quantidade;
        Mov.ValorUnitario = ValorUnitario;
        Mov.TipoMovimento = TTipoMovimento::tmSaida;
        Mov.SubtipoMovimento = TSubtipoMovimento::stVenda;
        Mov.Documento = QStringLiteral("VENDA-") + Origem;
        Mov.NumeroDocumento = Venda;
        Mov.Observacao = QStringLiteral("Venda realizada via ") + Origem;
        Mov.UsuarioID = Usuario;
        Mov.OrigemMovimento = TOrigemMovimento::omVenda;
        Mov.ReferenciaID = InteiroOuZero(Venda);
        Mov.LocalEstoque = QStringLiteral("LOJA");
        TEstoqueController Controlador(Conexao());
        Postar(Controlador, Mov);
        return true;
    } catch (const std::exception& E) {
        Avisar(QStringLiteral("Erro ao movimentar estoque: ") + Texto(E), QString());
        return false;
    }
}

int GerarNumeroNFCe(int Empresa)
{
    constexpr int Tentativas = 5;
    QString UltimaFalha;
    for (int Tentativa = 1; Tentativa <= Tentativas; ++Tentativa) {
        int Numero = 0;
        try {
            // Transação própria e curta: o número fica tomado mesmo que o chamador desista, e a
            // linha da empresa não fica travada para os outros terminais.
            TTransacao Transacao(Conexao());
            // The increment and the read happen in a single statement, so two terminals can never
            // receive the same number.
            TConsulta Qry(Transacao, QStringLiteral("UPDATE CONFIG_EMPRESAS SET NFCE_SEQUENCIA = "
                                                    "NFCE_SEQUENCIA + 1 WHERE EMPRESA = :EMPRESA "
                                                    "RETURNING NFCE_SEQUENCIA"));
            Qry.Param(QStringLiteral("EMPRESA"), Empresa);
            // When no row is updated, the company is missing. That failure lands in the catch
            // below like any other and is retried.
            if (Qry.Executar() == 0)
                throw ERotinaSQL(QStringLiteral("Empresa ID %1 não encontrada na tabela "
                                                "CONFIG_EMPRESAS")
                                     .arg(Empresa)
                                     .toStdString());
            Numero = Qry.Campo(0).AsInteger();
            Transacao.Commit();
        } catch (const std::exception& E) {
            UltimaFalha = Texto(E);
            RegistrarAcao(QStringLiteral("NUMERACAO"),
                          QStringLiteral("Tentativa %1 - Erro ao gerar número NFCe: %2")
                              .arg(Tentativa)
                              .arg(UltimaFalha));
            if (Tentativa < Tentativas)
                QThread::msleep(QRandomGenerator::global()->bounded(100, 300));
            continue;
        }
        // This check sits outside the try, so a non-positive number is thrown at once, without
        // retrying.
        if (Numero <= 0)
            throw ERotinaSQL("Número NFCe inválido gerado");
        RegistrarAcao(
            QStringLiteral("NUMERACAO"),
            QStringLiteral("NFCe número %1 gerado para empresa %2").arg(Numero).arg(Empresa));
        return Numero;
    }
    // After five failed attempts, the message carries only the last failure's text.
    throw ERotinaSQL(QStringLiteral("Erro ao obter número NFCe após %1 tentativas: %2")
                         .arg(Tentativas)
                         .arg(UltimaFalha)
                         .toStdString());
}

void GetNumeroultNSU(const QString& UltNSU)
{
    OuPadrao("GetNumeroultNSU", 0, [&] {
        auto Qry = CriarQuery();
        Qry->DefinirSql(QStringLiteral("UPDATE CONFIG_EMPRESAS SET NFE_ULTNSU = :NFE_ULTNSU "
                                       "WHERE EMPRESA = :EMPRESA RETURNING NFE_ULTNSU"));
        Qry->Param(QStringLiteral("NFE_ULTNSU"), UltNSU);
        Qry->Param(QStringLiteral("EMPRESA"), EmpresaAtual());
        // The in-memory value is updated only when a company row was changed, and it takes the
        // text as stored.
        if (Qry->Executar() > 0 && FParametros)
            FParametros->NFE.ultNSU = Qry->Campo(0).AsString();
        return 0;
    });
}

void prcRegistrarUltimaVenda(int Cliente, const QString& Origem)
{
    OuLancar("prcRegistrarUltimaVenda", [&] {
        const QString OrigemMaiuscula = Origem.toUpper();
        QString Data;
        // Only the exact texts "PEDIDO" and "NFE" are accepted. Any other Origem throws before the
        // update.
        if (Origem == QLatin1String("PEDIDO"))
            Data = QStringLiteral("(SELECT MAX(PEDIDOS.DATA) AS DATA FROM PEDIDOS WHERE "
                                  "PEDIDOS.EMPRESA=:NEMPRESA AND PEDIDOS.CLIENTE=:NCLIENTE)");
        else if (Origem == QLatin1String("NFE"))
            Data = QStringLiteral("(SELECT MAX(VENDAS.EMISSAO) AS EMISSAO FROM VENDAS WHERE "
                                  "VENDAS.EMPRESA=:NEMPRESA AND VENDAS.ID_CLIENTE=:NCLIENTE)");
        else
            throw ERotinaSQL(
                QStringLiteral("Origem da última venda inválida: %1").arg(Origem).toStdString());
        // The spliced subquery is fixed text chosen above. The company, client and origin still go
        // in as parameters.
        Executar(
            QStringLiteral("UPDATE CAD_CLIENTES SET ULTIMAVENDA_DATA = %1, "
                           "ULTIMAVENDA_ORIGEM=:SORIGEM WHERE CODIGO=:NCLIENTE")
                .arg(Data),
            {{"SORIGEM", OrigemMaiuscula}, {"NEMPRESA", EmpresaAtual()}, {"NCLIENTE", Cliente}});
    });
}

void GetFaturaNFe(TConsulta& Consulta, int Empresa, int Venda)
{
    OuLancar("GetFaturaNFe", [&] {
        // The query is closed first so the caller's object can be reused. On success it is left
        // open, on the invoices ordered by issue date, due date and document.
        Consulta.Fechar();
        Consulta.DefinirSql(QStringLiteral(
            "SELECT * FROM VIEW_FATURAS WHERE EMPRESA=:EMPRESA AND ID_VENDA=:IDVENDA ORDER BY "
            "DATA_EMISSAO, VENCIMENTO, DOCUMENTO"));
        Consulta.Param(QStringLiteral("EMPRESA"), Empresa);
        Consulta.Param(QStringLiteral("IDVENDA"), Venda);
        Consulta.Abrir();
    });
}
