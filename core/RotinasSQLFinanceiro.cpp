/*
 * Reads product, client, carrier, CFOP, payment-form and fiscal data, and posts cash, bank, vault
 * and partial payable/receivable entries. Each public routine runs its body through OuPadrao with
 * its own name and a default value (lookups), or through OuLancar with its name (postings). The
 * lookups are built from a few local helpers: ColunaPorCodigo, PrimeiroTexto, Cliente and
 * ProdutoPorReferenciaOuCodigo. The CFOP, UF and administrator lookups also read FParametros, and
 * each one has a separate path for when it is absent.
 */
#include "core/RotinasSQLFinanceiro.h"

#include "core/ObjetosGlobais.h"
#include "core/RotinasSQLInterno.h"
#include "core/TCompraItemFiscal.h"
#include "core/TParametros.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConexao.h"
#include "platform/db/TConsulta.h"

#include <QDateTime>

using namespace RotinasSQL;

namespace {

// Trims and uppercases the reference. ValidaReferencia, fncReferenciaNome,
// RetornaReferenciaPrecoVenda and the TPRECO_REFERENCIAS lookups use it. GetIDProduto,
// ChecarNCMProduto and ProdutoPorReferenciaOuCodigo bind the reference exactly as received, so "
// abc" matches there only when it is stored that way.
QString ReferenciaMaiuscula(const QString& Referencia)
{
    return Referencia.trimmed().toUpper();
}

QVariant Moeda(double Valor)
{
    // Binds monetary columns as Currency instead of double. Every VLR_, VL_ and VALOR column
    // posted below goes through here.
    return QVariant::fromValue(Currency::FromDouble(Valor));
}

/// Valor acima de zero, ou nulo (a coluna fica fora do lançamento).
QVariant SeMaiorQueZero(int Valor)
{
    // Zero and negative values both become null. pContasReceberBaixaParcial binds this in its
    // delete so that IS NOT DISTINCT FROM matches rows written without CLIENTE or VENDEDOR.
    return Valor > 0 ? QVariant(Valor) : QVariant();
}

QString UFEmpresa()
{
    // The company UF. GetChecarMesmaUF and GetCFOPProduto compare the client's END_UF against this
    // value with exact string equality.
    return FParametros ? FParametros->Empresa.UF : QString();
}

/// A coluna (validada) da linha de Tabela com CODIGO = Codigo; vazio sem linha.
QString ColunaPorCodigo(const QString& Tabela, int Codigo, const QString& Coluna)
{
    // Only the column passes through ColunaDaTabela; the table name goes into the text as given.
    // The callers in this file pass fixed names (CAD_CLIENTES, CAD_TRANSPORTADORA).
    auto Qry = Abrir(QStringLiteral("SELECT %1 FROM %2 WHERE CODIGO = :CODIGO")
                         .arg(ColunaDaTabela(Tabela, Coluna), Tabela),
                     {{"CODIGO", Codigo}});
    return Qry->Vazia() ? QString() : Qry->Campo(0).AsString();
}

/// O primeiro texto do comando; vazio sem linha.
QString PrimeiroTexto(const QString& Sql, TValores Valores)
{
    // Returns column 0 of the first row, so the column order in Sql decides what comes back.
    auto Qry = Abrir(Sql, Valores);
    return Qry->Vazia() ? QString() : Qry->Campo(0).AsString();
}

/// A linha do cliente (END_UF, CFOP); vazia quando ele não existe.
std::unique_ptr<TConsulta> Cliente(int Codigo)
{
    // Each call runs the query again. GetCFOP can therefore read the same client twice: once
    // inside GetCFOPCliente and once in its own body.
    return Abrir(QStringLiteral("SELECT END_UF, CFOP FROM CAD_CLIENTES WHERE CODIGO = :CODIGO"),
                 {{"CODIGO", Codigo}});
}

} // namespace

int GetIDProduto(const QString& Referencia)
{
    return OuPadrao("GetIDProduto", 0, [&] {
        // When a reference repeats, ORDER BY CODIGO with FIRST 1 makes the lowest CODIGO win.
        // fncReferenciaNome and RetornaReferenciaPrecoVenda use the same ordering, so all three
        // pick the same product.
        auto Qry = Abrir(QStringLiteral("SELECT FIRST 1 CODIGO FROM CAD_PRODUTOS WHERE "
                                        "REFERENCIA = :REFERENCIA ORDER BY CODIGO"),
                         {{"REFERENCIA", Referencia}});
        return Qry->Vazia() ? 0 : Qry->Campo(0).AsInteger();
    });
}

bool ValidaReferencia(const QString& Referencia)
{
    return OuPadrao("ValidaReferencia", false, [&] {
        // COUNT(*) always returns one row, so Campo(0) is read without a Vazia check.
        return Abrir(QStringLiteral("SELECT COUNT(*) FROM CAD_PRODUTOS WHERE REFERENCIA = "
                                    ":REFERENCIA"),
                     {{"REFERENCIA", ReferenciaMaiuscula(Referencia)}})
                   ->Campo(0)
                   .AsInteger() > 0;
    });
}

QString fncReferenciaNome(const QString& Referencia)
{
    return OuPadrao("fncReferenciaNome", QString(), [&] {
        // The description comes back trimmed. When no product has the reference, the result is an
        // empty string.
        return PrimeiroTexto(QStringLiteral("SELECT FIRST 1 DESCRICAO FROM CAD_PRODUTOS WHERE "
                                            "REFERENCIA = :REFERENCIA ORDER BY CODIGO"),
                             {{"REFERENCIA", ReferenciaMaiuscula(Referencia)}})
            .trimmed();
    });
}

double RetornaReferenciaPrecoVenda(const QString& Referencia)
{
    return OuPadrao("RetornaReferenciaPrecoVenda", 0.0, [&] {
        auto Qry = Abrir(QStringLiteral("SELECT FIRST 1 PRC_VENDA FROM CAD_PRODUTOS WHERE "
                                        "REFERENCIA = :REFERENCIA ORDER BY CODIGO"),
                         {{"REFERENCIA", ReferenciaMaiuscula(Referencia)}});
        // Returns 0.0 when no product has the reference.
        return Qry->Vazia() ? 0.0 : Qry->Campo(0).AsDouble();
    });
}

namespace {

/// A coluna pedida do produto da referência; sem produto com a referência, a do produto cujo
/// CODIGO é a referência lida como número (0 quando não é).
std::unique_ptr<TConsulta> ProdutoPorReferenciaOuCodigo(const QString& Referencia,
                                                        const QString& Coluna)
{
    // The column is validated once and then reused in both the reference query and the code query.
    const QString Nome = ColunaDaTabela(QStringLiteral("CAD_PRODUTOS"), Coluna);
    auto Qry = Abrir(QStringLiteral("SELECT FIRST 1 %1 FROM CAD_PRODUTOS WHERE REFERENCIA = "
                                    ":REFERENCIA ORDER BY CODIGO")
                         .arg(Nome),
                     {{"REFERENCIA", Referencia}});
    if (!Qry->Vazia())
        return Qry;
    bool Numero = false;
    // Fallback when no product has the reference: "123" searches CODIGO 123, while "ABC" fails
    // toInt and searches CODIGO 0.
    const int Codigo = Referencia.trimmed().toInt(&Numero);
    return Abrir(QStringLiteral("SELECT %1 FROM CAD_PRODUTOS WHERE CODIGO = :CODIGO").arg(Nome),
                 {{"CODIGO", Numero ? Codigo : 0}});
}

} // namespace

QString GetProdutoCampo(const QString& Referencia, const QString& Coluna)
{
    return OuPadrao("GetProdutoCampo", QString(), [&] {
        auto Qry = ProdutoPorReferenciaOuCodigo(Referencia, Coluna);
        // The result is trimmed; it is empty when neither the reference query nor the code query
        // finds a row.
        return Qry->Vazia() ? QString() : Qry->Campo(0).AsString().trimmed();
    });
}

Currency GetProdutoCampoValor(const QString& Referencia, const QString& Coluna)
{
    return OuPadrao("GetProdutoCampoValor", Currency(), [&] {
        auto Qry = ProdutoPorReferenciaOuCodigo(Referencia, Coluna);
        return Qry->Vazia() ? Currency() : Qry->Campo(0).AsCurrency();
    });
}

bool ChecarNCMProduto(const QString& Referencia)
{
    return OuPadrao("ChecarNCMProduto", false, [&] {
        // The LEFT JOIN with NCM.CODIGO IS NULL selects products of the current company whose
        // ID_NCM is null or points to no CAD_NCM row. A true result therefore means some product
        // with this reference lacks a valid NCM; false means all have one, or no such product
        // exists.
        return !Abrir(QStringLiteral("SELECT P.CODIGO FROM CAD_PRODUTOS P LEFT JOIN CAD_NCM NCM ON "
                                     "NCM.CODIGO = P.ID_NCM WHERE NCM.CODIGO IS NULL AND "
                                     "P.EMPRESA=:EMPRESA AND P.REFERENCIA=:REFERENCIA"),
                      {{"EMPRESA", EmpresaAtual()}, {"REFERENCIA", Referencia}})
                    ->Vazia();
    });
}

QString GetCNPJFabricante(const QString& CodigoProduto)
{
    // CodigoProduto is a product CODIGO written as text. A blank value returns empty before any
    // query; non-numeric text becomes CODIGO 0 in toInt.
    if (CodigoProduto.trimmed().isEmpty())
        return QString();
    return OuPadrao("GetCNPJFabricante", QString(), [&] {
        auto Produto = Abrir(QStringLiteral("SELECT FORNECEDOR, CODIGO_FABRICANTE FROM "
                                            "CAD_PRODUTOS WHERE CODIGO=:IDCODIGO"),
                             {{"IDCODIGO", CodigoProduto.trimmed().toInt()}});
        // With no product, or a FORNECEDOR of 0 or less, no supplier query is made.
        if (Produto->Vazia() || Produto->Campo(QStringLiteral("FORNECEDOR")).AsInteger() <= 0)
            return QString();
        QString Digitos;
        // Keeps only the digits of the supplier's CPF_CNPJ, e.g. "12.345/6-7" becomes "1234567". A
        // supplier with no row yields an empty string.
        for (const QChar C : PrimeiroTexto(
                 QStringLiteral("SELECT CPF_CNPJ FROM CAD_FORNECEDOR WHERE CODIGO = :CODIGO"),
                 {{"CODIGO", Produto->Campo(QStringLiteral("FORNECEDOR")).AsInteger()}}))
            if (C.isDigit())
                Digitos += C;
        return Digitos;
    });
}

// Builds a per-unit fiscal view of the product's latest purchase. It reads the product's
// CODIGO_FABRICANTE, then the COMPRAS_ITENS row whose PRODUTO equals that code at its newest
// DATAENTRADA. The result is null on a blank code, a blank manufacturer code or no purchase row.
std::unique_ptr<TCompraItemFiscal> GetCompraItemFiscal(const QString& CodigoProduto)
{
    if (CodigoProduto.trimmed().isEmpty())
        return nullptr;
    return OuPadrao("GetCompraItemFiscal", std::unique_ptr<TCompraItemFiscal>(), [&] {
        const QString Fabricante = PrimeiroTexto(
            QStringLiteral(
                "SELECT FIRST 1 CODIGO_FABRICANTE FROM CAD_PRODUTOS WHERE CODIGO=:IDCODIGO"),
            {{"IDCODIGO", CodigoProduto.trimmed().toInt()}});
        if (Fabricante.trimmed().isEmpty())
            return std::unique_ptr<TCompraItemFiscal>();
        // When several rows share the newest DATAENTRADA, FIRST 1 has no ORDER BY, so which row is
        // used is not fixed.
        auto Qry = Abrir(QStringLiteral("SELECT FIRST 1 * FROM COMPRAS_ITENS WHERE "
                                        "DATAENTRADA=(SELECT MAX(DATAENTRADA) FROM COMPRAS_ITENS "
                                        "WHERE PRODUTO=:SPRODUTO) AND PRODUTO=:SPRODUTO"),
                         {{"SPRODUTO", Fabricante}});
        if (Qry->Vazia())
            return std::unique_ptr<TCompraItemFiscal>();
        auto V = [&](const char* Coluna) { return Qry->Campo(QLatin1String(Coluna)).AsCurrency(); };
        auto Item = std::make_unique<TCompraItemFiscal>();
        Item->ID = Qry->Campo(QStringLiteral("CODIGO")).AsInteger();
        Item->CodFabricante = Qry->Campo(QStringLiteral("PRODUTO")).AsString();
        Item->Descricao = Qry->Campo(QStringLiteral("DESCRICAO")).AsString();
        Item->QTDE = V("QUANTIDADE");
        Item->PICMS = V("ICMS");
        // The line totals are divided by QUANTIDADE to get per-unit values, e.g. ICMS_VALOR 30
        // over QUANTIDADE 10 gives VICMS 3. When quantity is zero or less, these fields keep
        // TCompraItemFiscal's own initial values, and no division by zero occurs.
        if (Item->QTDE > Currency()) {
            Item->VICMS = V("ICMS_VALOR") / Item->QTDE;
            Item->VBCST = V("VBCST") / Item->QTDE;
            Item->VICMSST = V("VICMSST") / Item->QTDE;
            Item->VBCSTRet = V("VBCSTRET") / Item->QTDE;
            Item->VICMSSTRet = V("VICMSSTRET") / Item->QTDE;
            Item->VICMSSubstituto = V("VICMSSUBSTITUTO") / Item->QTDE;
            Item->VBCEfet = V("VBCEFET") / Item->QTDE;
            Item->VICMSEfet = V("VICMSEFET") / Item->QTDE;
        }
        // Rates and percentages apply per line and are copied without division. PICMS, read above,
        // is handled the same way.
        Item->PICMSST = V("PICMSST");
        Item->PST = V("PST");
        Item->PREDBCEfet = V("PREDBCEFET");
        Item->PICMSEfet = V("PICMSEFET");
        Item->PREDBCST = V("PREDBCST");
        return Item;
    });
}

bool ValidaReferenciaTabela(int Tabela, const QString& Referencia)
{
    return OuPadrao("ValidaReferenciaTabela", false, [&] {
        // Checks whether the reference exists in price table Tabela. The reference is normalized
        // first, and COUNT(*) always yields one row.
        return Abrir(QStringLiteral("SELECT COUNT(*) AS RETORNO FROM TPRECO_REFERENCIAS WHERE "
                                    "CODIGO=:NCODIGO AND REFERENCIA=:REFERENCIA"),
                     {{"NCODIGO", Tabela}, {"REFERENCIA", ReferenciaMaiuscula(Referencia)}})
                   ->Campo(0)
                   .AsInteger() > 0;
    });
}

double RetornaReferenciaPrecoTabela(int Tabela, const QString& Referencia)
{
    return OuPadrao("RetornaReferenciaPrecoTabela", 0.0, [&] {
        // When the reference repeats within the table, the row with the lowest ID wins; the result
        // is 0.0 without a row.
        auto Qry = Abrir(QStringLiteral("SELECT FIRST 1 PRC_VENDA FROM TPRECO_REFERENCIAS WHERE "
                                        "CODIGO=:NCODIGO AND REFERENCIA=:REFERENCIA ORDER BY ID"),
                         {{"NCODIGO", Tabela}, {"REFERENCIA", ReferenciaMaiuscula(Referencia)}});
        return Qry->Vazia() ? 0.0 : Qry->Campo(0).AsDouble();
    });
}

QString GetClienteCampo(int Cliente, const QString& Coluna)
{
    return OuPadrao("GetClienteCampo", QString(), [&] {
        // The value is trimmed; Cliente_Endereco instead uppercases without trimming.
        return ColunaPorCodigo(QStringLiteral("CAD_CLIENTES"), Cliente, Coluna).trimmed();
    });
}

QString Cliente_Endereco(int Cliente, const QString& Coluna)
{
    return OuPadrao("Cliente_Endereco", QString(), [&] {
        return ColunaPorCodigo(QStringLiteral("CAD_CLIENTES"), Cliente, Coluna).toUpper();
    });
}

QString GetTransportadoraCampo(int Transportadora, const QString& Coluna)
{
    return OuPadrao("GetTransportadoraCampo", QString(), [&] {
        return ColunaPorCodigo(QStringLiteral("CAD_TRANSPORTADORA"), Transportadora, Coluna)
            .trimmed();
    });
}

bool ChecarCreditoCliente(int Cliente)
{
    return OuPadrao("ChecarCreditoCliente", false, [&] {
        // True only when BLOQUEADO is exactly "S" or "SIM": the comparison is case-sensitive and
        // untrimmed. A client with no row yields an empty string and so false.
        const QString Bloqueado = PrimeiroTexto(
            QStringLiteral("SELECT BLOQUEADO FROM CAD_CLIENTES WHERE CODIGO = :CODIGO"),
            {{"CODIGO", Cliente}});
        return Bloqueado == QLatin1String("S") || Bloqueado == QLatin1String("SIM");
    });
}

bool GetChecarMesmaUF(int Cliente)
{
    // A client code of 0 or less returns true without any query. A client with no row also counts
    // as the same UF.
    if (Cliente <= 0)
        return true;
    return OuPadrao("GetChecarMesmaUF", true, [&] {
        auto Qry = ::Cliente(Cliente);
        return Qry->Vazia() || Qry->Campo(QStringLiteral("END_UF")).AsString() == UFEmpresa();
    });
}

int GetCFOPCliente(int Cliente)
{
    return OuPadrao("GetCFOPCliente", 0, [&] {
        auto Qry = ::Cliente(Cliente);
        // Returns 0 when the client does not exist.
        return Qry->Vazia() ? 0 : Qry->Campo(QStringLiteral("CFOP")).AsInteger();
    });
}

int GetCFOPProduto(int Cliente, int Produto)
{
    return OuPadrao("GetCFOPProduto", 0, [&] {
        auto Dono = ::Cliente(Cliente);
        if (Dono->Vazia())
            return 0;
        // Column 0 is CFOP_DENTRO_ESTADO and column 1 is CFOP_FORA_ESTADO. A client in the
        // company's UF gets column 0; any other END_UF gets column 1. A missing client or product
        // gives 0.
        const bool Fora = Dono->Campo(QStringLiteral("END_UF")).AsString() != UFEmpresa();
        auto Qry = Abrir(QStringLiteral("SELECT CFOP_DENTRO_ESTADO, CFOP_FORA_ESTADO FROM "
                                        "CAD_PRODUTOS WHERE CODIGO = :CODIGO"),
                         {{"CODIGO", Produto}});
        return Qry->Vazia() ? 0 : Qry->Campo(Fora ? 1 : 0).AsInteger();
    });
}

int GetCFOP(int Cliente)
{
    // A client CFOP above 0 wins. Otherwise the default sale CFOP from FParametros is chosen:
    // VendaUFInterno when END_UF equals the company UF, VendaUFExterno when it differs. The result
    // is 0 without the client or without parameters.
    const int DoCliente = GetCFOPCliente(Cliente);
    if (DoCliente > 0)
        return DoCliente;
    return OuPadrao("GetCFOP", 0, [&] {
        auto Qry = ::Cliente(Cliente);
        if (Qry->Vazia() || !FParametros)
            return 0;
        return Qry->Campo(QStringLiteral("END_UF")).AsString() == UFEmpresa()
                   ? FParametros->CFOP.VendaUFInterno
                   : FParametros->CFOP.VendaUFExterno;
    });
}

QString GetCFOPDescricao(int CFOP)
{
    return OuPadrao("GetCFOPDescricao", QString(), [&] {
        // The description is uppercased and cut to its first 60 characters; GetCFOPDetalhe
        // uppercases without cutting.
        return PrimeiroTexto(
                   QStringLiteral("SELECT DESCRICAO FROM CAD_CFOP WHERE CODIGO = :CODIGO"),
                   {{"CODIGO", CFOP}})
            .toUpper()
            .left(60);
    });
}

QString GetCFOPDetalhe(int CFOP)
{
    return OuPadrao("GetCFOPDetalhe", QString(), [&] {
        return PrimeiroTexto(QStringLiteral("SELECT DETALHE FROM CAD_CFOP WHERE CODIGO = :CODIGO"),
                             {{"CODIGO", CFOP}})
            .toUpper();
    });
}

QString GetNomeAdm(int Administrador)
{
    return OuPadrao("GetNomeAdm", QString(), [&] {
        // A code of 0 or less falls back to the company's IDAdm, or to 0 when FParametros is
        // absent.
        const int Codigo =
            Administrador > 0 ? Administrador : (FParametros ? FParametros->Empresa.IDAdm : 0);
        return PrimeiroTexto(
            QStringLiteral("SELECT NOME FROM ADMINISTRADOR WHERE CODIGO = :CODIGO"),
            {{"CODIGO", Codigo}});
    });
}

QString GetCNPJContador(int Contador)
{
    return OuPadrao("GetCNPJContador", QString(), [&] {
        return PrimeiroTexto(QStringLiteral("SELECT CNPJ FROM CONTADOR WHERE CODIGO = :CODIGO"),
                             {{"CODIGO", Contador}});
    });
}

QString GetTipoPagamento(int FormaPagamento)
{
    return OuPadrao("GetTipoPagamento", QString(), [&] {
        // The result is uppercased, unlike GetFormaPagamento, which returns NOME as stored.
        return PrimeiroTexto(QStringLiteral("SELECT TIPO_PAGAMENTO FROM CAD_FORMAPAGTO WHERE "
                                            "CODIGO = :CODIGO"),
                             {{"CODIGO", FormaPagamento}})
            .toUpper();
    });
}

QString GetFormaPagamento(int FormaPagamento)
{
    return OuPadrao("GetFormaPagamento", QString(), [&] {
        return PrimeiroTexto(
            QStringLiteral("SELECT NOME FROM CAD_FORMAPAGTO WHERE CODIGO = :CODIGO"),
            {{"CODIGO", FormaPagamento}});
    });
}

Currency SQLGetValorParcelas(int Venda, const QString& Especie)
{
    // A sale of 0 or less returns zero without a query. Only parcels of the current company and
    // the given ESPECIE are summed.
    if (Venda <= 0)
        return Currency();
    return OuPadrao("SQLGetValorParcelas", Currency(), [&] {
        return Abrir(QStringLiteral("SELECT SUM(VALOR) AS VALOR FROM FIN_CTARECEBER WHERE "
                                    "EMPRESA=:EMPRESA AND IDVENDA=:IDVENDA AND ESPECIE=:ESPECIE"),
                     {{"EMPRESA", EmpresaAtual()}, {"IDVENDA", Venda}, {"ESPECIE", Especie}})
            ->Campo(0)
            .AsCurrency();
    });
}

void GravarProdutoCaminhoFoto(int Produto, const QString& Caminho)
{
    OuLancar("GravarProdutoCaminhoFoto", [&] {
        // Keeps one photo path per product: the old rows are deleted, then one row is inserted.
        // Commit is reached only after both statements succeed; an exception from either skips it.
        TTransacaoRotina Transacao(Conexao());
        Executar(QStringLiteral("DELETE FROM CAD_PRODUTOS_FOTOS WHERE CODIGO=:IDPRODUTO"),
                 {{"IDPRODUTO", Produto}});
        Executar(QStringLiteral(" INSERT INTO CAD_PRODUTOS_FOTOS (CODIGO, FOTO_PATH) VALUES "
                                "(:CODIGO, :FOTO_PATH) "),
                 {{"CODIGO", Produto}, {"FOTO_PATH", Caminho}});
        Transacao.Commit();
    });
}

void SQLAbreCaixaPDV(int Usuario, int Vendedor, const QString& NomeTerminal, double ValorAbertura)
{
    OuLancar("SQLAbreCaixaPDV", [&] {
        // Agora is read once, so the date and the time come from the same instant. The time is
        // rebuilt from hour, minute and second, which drops the milliseconds.
        const QDateTime Agora = QDateTime::currentDateTime();
        const QTime Hora = Agora.time();
        TColunas Linha{{"ID_USUARIO", Usuario},
                       {"DATA_ABRE_CAIXA", Agora},
                       {"HORA_ABRE_CAIXA", QTime(Hora.hour(), Hora.minute(), Hora.second())},
                       {"VLR_ABRE_CAIXA", Moeda(ValorAbertura)},
                       {"STATUS", QStringLiteral("ABERTO")},
                       {"ENVIADASERVIDOR", QStringLiteral("NAO")},
                       {"EMPRESA", EmpresaAtual()},
                       {"NOME_TERMINAL", NomeTerminal.left(200)},
                       {"VLR_CAIXA_DINHEIRO", 0},
                       {"VLR_CAIXA_CARTAO", 0},
                       {"VLR_CAIXA_CHEQUE", 0},
                       {"VLR_CAIXA_PRAZO", 0},
                       {"VLR_VENDA_BRUTA", 0},
                       {"CONFERIDO_COFRE", QStringLiteral("NAO")}};
        // ID_VENDEDOR is only set for a seller above 0; otherwise the column stays out of the
        // insert.
        if (Vendedor > 0)
            Linha.Definir(QStringLiteral("ID_VENDEDOR"), Vendedor);
        Inserir(QStringLiteral("CAIXA"), Linha);
    });
}

void SQLInserirControleCaixa(int Venda, int NotaFiscal, int Cliente, const QString& NomeTerminal,
                             int Usuario, double NaoArmazenado, double Debito, double Credito,
                             const QString& NaoArmazenadoTexto, const QString& Especie,
                             const QString& Efetivado, int PlanoContas,
                             const QString& TipoMovimento, const QString& DC,
                             const QString& Historico, int BandeiraCartao, int Caixa,
                             int FormaPagamento)
{
    Q_UNUSED(NaoArmazenado);
    Q_UNUSED(NaoArmazenadoTexto);
    OuLancar("SQLInserirControleCaixa", [&] {
        // Holds the transaction from the lock below through the insert, so the register cannot be
        // closed in between. The lock lasts until Commit.
        TTransacaoRotina Transacao(Conexao());
        // O caixa travado enquanto o movimento entra: o fechamento espera, e um caixa fechado
        // não recebe mais nada.
        if (Abrir(QStringLiteral("SELECT ID FROM CAIXA WHERE ID = :ID AND STATUS = 'ABERTO' FOR "
                                 "UPDATE WITH LOCK"),
                  {{"ID", Caixa}})
                ->Vazia())
            throw ERotinaSQL("Caixa está fechado: Abra o Caixa");
        // The date is taken once, so DATA, MES and ANO agree even if the clock passes midnight
        // during the routine.
        const QDate Hoje = QDate::currentDate();
        // Caixa fills both CONTACAIXA and ID_CAIXA. DOCUMENTO and PLN_CONTA are written as text,
        // and DOCUMENTO receives the sale number even when it is 0.
        TColunas Linha{{"EMPRESA", EmpresaAtual()},
                       {"DATA", Hoje},
                       {"DOCUMENTO", QString::number(Venda)},
                       {"CONTACAIXA", Caixa},
                       {"ID_CAIXA", Caixa},
                       {"PLN_CONTA", QString::number(PlanoContas)},
                       {"DC", DC},
                       {"HISTORICO", Historico},
                       {"VLR_CREDITO", Moeda(Credito)},
                       {"VLR_DEBITO", Moeda(Debito)},
                       {"MES", Hoje.month()},
                       {"ANO", Hoje.year()},
                       {"EFETIVADO", Efetivado},
                       {"ID_USUARIO", Usuario},
                       {"ESPECIE", Especie},
                       {"NOME_TERMINAL", NomeTerminal},
                       {"TIPO_MOVIMENTO", TipoMovimento}};
        const std::pair<const char*, int> Opcionais[] = {{"FORMA_PAGTO", FormaPagamento},
                                                         {"ID_VENDA", Venda},
                                                         {"ID_BANDCARTAO", BandeiraCartao},
                                                         {"ID_CLIENTE", Cliente}};
        // Each optional identifier is set only when it is above 0; otherwise the column is left
        // out of the insert.
        for (const auto& [Coluna, Valor] : Opcionais)
            if (Valor > 0)
                Linha.Definir(QLatin1String(Coluna), Valor);
        // NOTAFISCAL is written as text and only for a number above 0.
        if (NotaFiscal > 0)
            Linha.Definir(QStringLiteral("NOTAFISCAL"), QString::number(NotaFiscal));
        Inserir(QStringLiteral("CAIXA_MOVIMENTO"), Linha);
        Transacao.Commit();
    });
}

void SQLInserirValorBanco(const QString& Efetivado, int PlanoContas, const QString& DC,
                          double NaoArmazenado, double Debito, double Credito,
                          const QString& Historico, const QString& Documento,
                          const QString& NomeTerminal, int ContaCorrente, int Usuario)
{
    Q_UNUSED(NaoArmazenado);
    OuLancar("SQLInserirValorBanco", [&] {
        // A single insert with no transaction of its own. The four date columns, MES and ANO all
        // come from the same Hoje.
        const QDate Hoje = QDate::currentDate();
        const TColunas Linha{{"EMPRESA", EmpresaAtual()},
                             {"DATA", Hoje},
                             {"DATA_VENCIMENTO", Hoje},
                             {"DATA_CRIACAO", Hoje},
                             {"DATA_ATUALIZACAO", Hoje},
                             {"DOCUMENTO", Documento},
                             {"CTA_CORRENTE", ContaCorrente},
                             {"PLN_CONTA", QString::number(PlanoContas)},
                             {"DC", DC},
                             {"HISTORICO", Historico},
                             {"VLR_CREDITO", Moeda(Credito)},
                             {"VLR_DEBITO", Moeda(Debito)},
                             {"MES", Hoje.month()},
                             {"ANO", Hoje.year()},
                             {"EFETIVADO", Efetivado},
                             {"ID_USUARIO", Usuario},
                             {"NOME_TERMINAL", NomeTerminal}};
        Inserir(QStringLiteral("CONTA_CORRENTE_MOVIMENTO"), Linha);
    });
}

void SQLInserirValorCofre(const QString& Conferido, const QString& Caixa, const QString& DC,
                          double NaoArmazenado, double Debito, double Credito,
                          const QString& Historico, const QString& Especie,
                          const QString& NomeTerminal, int Cofre, int Usuario)
{
    Q_UNUSED(NaoArmazenado);
    OuLancar("SQLInserirValorCofre", [&] {
        const QDate Hoje = QDate::currentDate();
        bool Numero = false;
        // " 12 " is read as 12, while "12a" or an empty string raises before any row is written.
        const int IdCaixa = Caixa.trimmed().toInt(&Numero);
        if (!Numero)
            throw ERotinaSQL(
                QStringLiteral("Número do caixa inválido: \"%1\"").arg(Caixa).toStdString());
        const TColunas Linha{{"ID_EMPRESA", EmpresaAtual()},
                             {"DATA_LANCAMENTO", Hoje},
                             {"DATA_VENCIMENTO", Hoje},
                             {"ESPECIE", Especie},
                             {"ID_COFRE", Cofre},
                             {"ID_CAIXA", IdCaixa},
                             {"DC", DC},
                             {"HISTORICO", Historico},
                             {"VL_CREDITO", Moeda(Credito)},
                             {"VL_DEBITO", Moeda(Debito)},
                             {"CONFERIDO", Conferido},
                             {"ID_USUARIO", Usuario},
                             {"NOME_TERMINAL", NomeTerminal}};
        Inserir(QStringLiteral("COFRE_MOVIMENTO"), Linha);
    });
}

void SQLExcluirCaixaCofre(int Caixa, int Empresa)
{
    // A register code of 0 or less returns without deleting anything. The company filter uses the
    // Empresa argument, not EmpresaAtual.
    if (Caixa <= 0)
        return;
    OuLancar("SQLExcluirCaixaCofre", [&] {
        Executar(QStringLiteral("DELETE FROM COFRE_MOVIMENTO WHERE ID_EMPRESA=:ID_EMPRESA AND "
                                "ID_CAIXA=:ID_CAIXA"),
                 {{"ID_EMPRESA", Empresa}, {"ID_CAIXA", Caixa}});
    });
}

void SQLUpdateCofreConferido(int Caixa, const QString& Conferido)
{
    // Only 0 is skipped; negative codes still run the update. Unlike SQLExcluirCaixaCofre, the
    // update is not filtered by company.
    if (Caixa == 0)
        return;
    OuLancar("SQLUpdateCofreConferido", [&] {
        Executar(QStringLiteral("UPDATE COFRE_MOVIMENTO SET CONFERIDO=:CONFERIDO WHERE "
                                "ID_CAIXA=:ID_CAIXA"),
                 {{"CONFERIDO", Conferido}, {"ID_CAIXA", Caixa}});
    });
}

void pContasPagarBaixaParcial(int Fornecedor, const QString& NotaFiscal, const QString& Documento,
                              const QDate& Data, const QDate& Vencimento, double Valor,
                              const QString& PlanoContas, int FormaPagamento,
                              const QString& Historico, const QString& Operacao)
{
    OuLancar("pContasPagarBaixaParcial", [&] {
        // Operacao "D" deletes; any other value inserts a new complementary parcel. The delete
        // ignores NotaFiscal, Vencimento and Valor.
        if (Operacao == QLatin1String("D")) {
            // Só a parcela complementar da empresa atual: o título original nunca é excluído.
            Executar(QStringLiteral(" delete from fin_ctapagar  where data=:data and "
                                    "fornecedor=:fornecedor and documento=:documento and "
                                    "complementar='SIM' and empresa=:empresa"),
                     {{"data", Data},
                      {"fornecedor", Fornecedor},
                      {"documento", Documento},
                      {"empresa", EmpresaAtual()}});
            return;
        }
        // COMPLEMENTAR here is 'SIM', which is the value the delete above matches.
        const TColunas Linha{{"EMPRESA", EmpresaAtual()},
                             {"FORNECEDOR", Fornecedor},
                             {"DATA", Data},
                             {"VENCIMENTO", Vencimento},
                             {"NOTAFISCAL", NotaFiscal},
                             {"DOCUMENTO", Documento},
                             {"VALOR", Moeda(Valor)},
                             {"PLANO_CONTAS", PlanoContas},
                             {"FORMA_PAGTO", FormaPagamento},
                             {"HISTORICO", Historico},
                             {"COMPLEMENTAR", QStringLiteral("SIM")}};
        Inserir(QStringLiteral("FIN_CTAPAGAR"), Linha);
    });
}

void pContasReceberBaixaParcial(int Cliente, int Vendedor, const QString& NotaFiscal,
                                const QDate& Data, const QDate& Vencimento,
                                const QString& Documento, double Valor, const QString& PlanoContas,
                                int FormaPagamento, const QString& Operacao)
{
    OuLancar("pContasReceberBaixaParcial", [&] {
        // Insert and delete both use the suffixed document, so a delete with the same Documento
        // finds the row it inserted, e.g. "123" becomes "123-(P)".
        const QString Parcela = Documento + QStringLiteral("-(P)");
        if (Operacao == QLatin1String("D")) {
            // Cliente ou vendedor 0 é "sem": casa com a coluna vazia; só a parcela complementar.
            Executar(QStringLiteral(" delete from fin_ctareceber  where data=:data and cliente "
                                    "is not distinct from :cliente and vendedor is not distinct "
                                    "from :vendedor and documento=:documento and "
                                    "complementar='S' and empresa=:empresa"),
                     {{"data", Data},
                      {"cliente", SeMaiorQueZero(Cliente)},
                      {"vendedor", SeMaiorQueZero(Vendedor)},
                      {"documento", Parcela},
                      {"empresa", EmpresaAtual()}});
            return;
        }
        // The receivables marker is 'S', not the 'SIM' used for payables.
        TColunas Linha{{"EMPRESA", EmpresaAtual()},
                       {"DATA", Data},
                       {"VENCIMENTO", Vencimento},
                       {"NOTAFISCAL", NotaFiscal},
                       {"DOCUMENTO", Parcela},
                       {"VALOR", Moeda(Valor)},
                       {"PLANO_CONTAS", PlanoContas},
                       {"FORMA_PAGTO", FormaPagamento},
                       {"HISTORICO", QStringLiteral("(PARCELA COMPLEMENTAR) ") + Documento},
                       {"COMPLEMENTAR", QStringLiteral("S")}};
        // A client or seller of 0 or less leaves the column null. Those are the rows the delete
        // matches by binding null through SeMaiorQueZero.
        if (Cliente > 0)
            Linha.Definir(QStringLiteral("CLIENTE"), Cliente);
        if (Vendedor > 0)
            Linha.Definir(QStringLiteral("VENDEDOR"), Vendedor);
        Inserir(QStringLiteral("FIN_CTARECEBER"), Linha);
    });
}
