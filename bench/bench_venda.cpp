// Um item entrando na venda do balcão: saída do estoque pelo controlador, linha do item e
// totais relidos, cada item numa transação; embutido e pelo servidor, com e sem gravação
// forçada. Ao lado, os mesmos comandos pelo isql-fb no mesmo banco (o custo do próprio motor).
#include "core/ObjetosGlobais.h"
#include "core/RotinasSQL.h"
#include "core/TFrmAtualizaBanco.h"
#include "core/TParametros.h"
#include "core/TSistema.h"
#include "core/TUsuario.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "tests/support/TBancoTeste.h"
#include "tests/support/TServidorFirebirdTeste.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

// This is the number of items per sale, both in the routine loop and in each sale of the isql-fb
// script.
constexpr int ItensPorVenda = 50;

// Runs gfix -write with sync or async. A timeout of 30 s or a nonzero exit throws with the merged
// output.
void Gfix(const QString& Arquivo, bool GravacaoForcada)
{
    QProcess Gfix;
    Gfix.setProcessChannelMode(QProcess::MergedChannels);
    Gfix.start(QStringLiteral("gfix"),
               {QStringLiteral("-write"),
                GravacaoForcada ? QStringLiteral("sync") : QStringLiteral("async"),
                QStringLiteral("-user"), QStringLiteral("SYSDBA"), Arquivo});
    if (!Gfix.waitForFinished(30000) || Gfix.exitCode() != 0)
        throw std::runtime_error("gfix falhou: " + Gfix.readAll().toStdString());
}

/// Banco no nível atual com a empresa, o produto (com IBPT e muito estoque) e o usuário logado,
/// aberto embutido ou pelo servidor particular, com a gravação forçada pedida.
class TBalcao
{
public:
    // The order matters. First the update, then the seed rows. Then the connection is closed, gfix
    // runs on the file, and the connection is reopened, either embedded or through the private
    // server.
    TBalcao(bool PeloServidor, bool GravacaoForcada)
    {
        // The update form is built on the test connection and dropped when the constructor ends.
        TFrmAtualizaBanco Atualizacao(Banco.Conexao());
        // The product's REFERENCIA is the barcode later queried, its ID_NCM matches the CAD_IBPT
        // row, and CONF_ESTOQUENEGATIVO is 'NAO'.
        Banco.Executar(QStringLiteral(
            "INSERT INTO CONFIG_EMPRESAS (EMPRESA, RAZAO_SOCIAL, END_UF, NFE_CFOP_DENTRO_ET, "
            "CONF_ESTOQUENEGATIVO) VALUES (1, 'LOJA', 'SP', 5102, 'NAO');"
            "INSERT INTO CAD_IBPT (ID, EXTIPI, TIPO, ALIQ_NACIONAL, ALIQ_IMPORTADO, "
            "ALIQ_ESTADUAL, ALIQ_MUNICIPAL) VALUES ('22030000', '', 0, 13.45, 20.1, 18, 0);"
            "INSERT INTO CAD_PRODUTOS (CODIGO, REFERENCIA, DESCRICAO, UNIDADE, PRC_VENDA, "
            "PRC_CUSTO, ID_NCM, ALIQ_ICMS, ALIQ_PIS, ALIQ_COFINS, ESTOQUESALDO) VALUES (1, "
            "'7891000100103', 'CERVEJA LATA 350ML', 'UN', 4.99, 3.1, '22030000', 18, 1.65, 7.6, "
            "100000000)"));
        Banco.Conexao().Desconectar();
        Gfix(Banco.Arquivo(), GravacaoForcada);
        // In server mode a separate remote TConexao is opened and Banco's own connection stays
        // closed. In embedded mode Banco's connection is reopened.
        if (PeloServidor) {
            Servidor = std::make_unique<TServidorFirebirdTeste>();
            Remota = std::make_unique<TConexao>();
            Servidor->Configurar(*Remota, Banco.Arquivo());
            Remota->Conectar();
        } else {
            Banco.Conexao().Conectar();
        }
    }

    // Remota exists only in server mode, so this picks the remote or the embedded connection
    // accordingly.
    TConexao& Conexao() { return Remota ? *Remota : Banco.Conexao(); }
    /// Solta a conexão (o isql-fb embutido precisa do arquivo só para ele).
    void Soltar() { Conexao().Desconectar(); }

    /// A linha de comando do isql-fb para este banco.
    QStringList ArgumentosIsql() const
    {
        QStringList Args{QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")};
        if (Servidor)
            Args << QStringLiteral("-password") << TServidorFirebirdTeste::Senha()
                 << QStringLiteral("127.0.0.1/%1:%2").arg(Servidor->Porta()).arg(Banco.Arquivo());
        else
            Args << Banco.Arquivo();
        return Args;
    }

    // Members are built in this order before the constructor body runs and are destroyed in
    // reverse: Remota first, then Servidor, then Banco.
    TBancoTeste Banco{true};
    std::unique_ptr<TServidorFirebirdTeste> Servidor;
    std::unique_ptr<TConexao> Remota;
};

/// Os globais da sessão do caixa sobre a conexão dada.
class TSessao
{
public:
    // The globals must exist before FUsuario and FSistema are touched. GetParametros runs last,
    // once the connection, user ID 1 and company 1 are in place.
    explicit TSessao(TConexao& Conexao)
    {
        CriarObjetosGlobais();
        FConexao = &Conexao;
        FUsuario->SetID(1);
        FSistema->SetEmpresa(1);
        GetParametros();
    }
    // The destructor releases the globals that the constructor created.
    ~TSessao() { LiberarObjetosGlobais(); }
};

int NovaVenda(TConexao& Conexao)
{
    // RETURNING CODIGO yields the new sale's key, read from field 0.
    TConsulta Venda(Conexao, QStringLiteral("INSERT INTO VENDAS (EMPRESA, STATUS, OPERACAO) "
                                            "VALUES (1, 'ABERTO', 'SAIDA') RETURNING CODIGO"));
    Venda.Executar();
    return Venda.Campo(0).AsInteger();
}

void AdicionarItem(benchmark::State& Estado, bool PeloServidor, bool GravacaoForcada)
{
    TBalcao Balcao(PeloServidor, GravacaoForcada);
    TConexao& C = Balcao.Conexao();
    TSessao Sessao(C);
    // Both queries are built once. Each iteration closes them, binds the parameter again and
    // reopens them.
    TConsulta Produto(C, QStringLiteral("SELECT * FROM CAD_PRODUTOS WHERE REFERENCIA=:CBARRA"));
    TConsulta Totais(C, QStringLiteral("SELECT COUNT(*), SUM(QUANTIDADE), SUM(VLR_BRUTO), "
                                       "SUM(VLR_DESCONTO), SUM(VLR_TOTAL) FROM VENDAS_ITENS WHERE "
                                       "CODIGO = :ID AND STATUS <> 'C'"));
    int Venda = NovaVenda(C);
    int Item = 0;
    for (auto _ : Estado) {
        // A new sale is opened outside the timing every 50 items.
        if (Item == ItensPorVenda) {
            Estado.PauseTiming();
            Venda = NovaVenda(C);
            Item = 0;
            Estado.ResumeTiming();
        }
        // Each item runs in its own transaction, committed at the end of the iteration. On failure
        // the loop breaks before Commit.
        C.IniciarTransacao();
        Produto.Fechar();
        Produto.Param(QStringLiteral("CBARRA"), QStringLiteral("7891000100103"));
        Produto.Abrir();
        // Both steps must succeed: the stock movement returns true and the insert returns 1.
        // ++Item numbers the items 1 to 50 within each sale.
        if (!MovimentarEstoqueVenda(1, QString::number(Venda), 1, 1, 4.99, QStringLiteral("PDV")) ||
            SQLInserirItemVenda(1, Venda, ++Item, Currency(1), Produto, false, Currency(),
                                Currency()) != 1) {
            Estado.SkipWithError("o item não entrou");
            break;
        }
        Totais.Fechar();
        Totais.Param(QStringLiteral("ID"), Venda);
        Totais.Abrir();
        // Reading SUM(VLR_TOTAL), field 4, makes the totals actually be fetched.
        benchmark::DoNotOptimize(Totais.Campo(4).AsCurrency());
        C.Commit();
    }
}

/// Os comandos que as rotinas mandam para um item, com os valores no texto.
QString ComandosDoItem(int Venda, int Item)
{
    // These are literal copies of the routines' commands. %1 is the sale code, used in several
    // places, and %2 is the item number.
    return QStringLiteral(
               "SET TRANSACTION READ WRITE WAIT READ COMMITTED RECORD_VERSION;\n"
               "SELECT * FROM CAD_PRODUTOS WHERE REFERENCIA='7891000100103';\n"
               "SELECT CONF_ESTOQUENEGATIVO FROM CONFIG_EMPRESAS WHERE EMPRESA = 1;\n"
               "SELECT ESTOQUESALDO FROM CAD_PRODUTOS WHERE CODIGO = 1 FOR UPDATE WITH LOCK;\n"
               "INSERT INTO MOV_ESTOQUE (EMPRESA, PRODUTO_CODIGO, TIPO_MOVIMENTO, "
               "SUBTIPO_MOVIMENTO, QUANTIDADE, SALDO_ANTERIOR, SALDO_ATUAL, VALOR_UNITARIO, "
               "VALOR_TOTAL, DOCUMENTO, NUMERO_DOCUMENTO, OBSERVACAO, USUARIO_ID, LOTE, "
               "DATA_VALIDADE, CENTRO_CUSTO, LOCAL_ESTOQUE, ORIGEM_MOVIMENTO, REFERENCIA_ID, "
               "CANCELADO) VALUES (1, 1, 'S', 'VENDA', 1, 100000000, 99999999, 4.99, 4.99, "
               "'VENDA-PDV', '%1', 'Venda realizada via PDV', 1, '', NULL, NULL, 'LOJA', 'VENDA', "
               "%1, 'NAO');\n"
               "SELECT FIRST 1 ID, EXTIPI, ALIQ_NACIONAL, ALIQ_IMPORTADO, ALIQ_ESTADUAL, "
               "ALIQ_MUNICIPAL FROM CAD_IBPT WHERE ID = '22030000' AND EXTIPI = '' ORDER BY "
               "TIPO;\n"
               "INSERT INTO VENDAS_ITENS (CODIGO, EMPRESA, ITEM, STATUS, ID_PRODUTO, CODIGOBARRA, "
               "BALANCA, DESCRICAO, UND, QUANTIDADE, VLR_UNIT, VLR_BRUTO, DESCONTO, VLR_DESCONTO, "
               "VLR_TOTAL, VLR_CUSTO_PRODUTO, NCM, CEST, EXTIPI, CFOP, ICMS, VLR_ICMS, IPI, "
               "VLR_IPI, PPIS, VPIS, PCOFINS, VCOFINS, IN_ALIQ_MUNICIPAL, IN_VL_MUNICIPAL, "
               "IN_ALIQ_ESTADUAL, IN_VL_ESTADUAL, IN_ALIQ_FEDERAL, IN_VL_FEDERAL) VALUES (%1, 1, "
               "%2, '', 1, '7891000100103', 'NAO', 'CERVEJA LATA 350ML', 'UN', 1, 4.99, 4.99, 0, "
               "0, 4.99, 3.1, '22030000', NULL, NULL, 5102, 18, 0.9, 0, 0, 1.65, 0.08, 7.6, "
               "0.38, 0, 0, 18, 0.9, 13.45, 0.67);\n"
               "SELECT COUNT(*), SUM(QUANTIDADE), SUM(VLR_BRUTO), SUM(VLR_DESCONTO), "
               "SUM(VLR_TOTAL) FROM VENDAS_ITENS WHERE CODIGO = %1 AND STATUS <> 'C';\n"
               "COMMIT;\n")
        .arg(Venda)
        .arg(Item);
}

// Output is discarded and the script goes through stdin. closeWriteChannel ends the input so that
// isql-fb finishes. A timeout of 600 s, a nonzero exit or any text on stderr throws. The elapsed
// nanoseconds include starting the process.
qint64 RodarIsql(const TBalcao& Balcao, const QString& Script)
{
    QProcess Isql;
    Isql.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer Relogio;
    Relogio.start();
    Isql.start(QStringLiteral("isql-fb"), Balcao.ArgumentosIsql());
    Isql.write(Script.toUtf8());
    Isql.closeWriteChannel();
    if (!Isql.waitForFinished(600000) || Isql.exitCode() != 0)
        throw std::runtime_error("isql-fb falhou: " + Isql.readAllStandardError().toStdString());
    const QByteArray Erros = Isql.readAllStandardError();
    if (!Erros.trimmed().isEmpty())
        throw std::runtime_error("isql-fb: " + Erros.toStdString());
    return Relogio.nsecsElapsed();
}

/// O mesmo trabalho pelo isql-fb: o tempo de um roteiro de Vendas x 50 itens menos o de um
/// roteiro só com a abertura das vendas, dividido pelos itens.
void AdicionarItemIsql(benchmark::State& Estado, bool PeloServidor, bool GravacaoForcada)
{
    // The benchmark's own connection is released once, before any isql-fb run, and stays closed.
    TBalcao Balcao(PeloServidor, GravacaoForcada);
    Balcao.Soltar();
    constexpr int Vendas = 4;
    // Codigo only grows across iterations. With Vendas = 4, the first iteration uses codes 1001 to
    // 1004 and the second uses 1005 to 1008.
    int Codigo = 1000;
    for (auto _ : Estado) {
        QString Abertura, Itens;
        for (int V = 0; V < Vendas; ++V) {
            ++Codigo;
            Abertura += QStringLiteral("INSERT INTO VENDAS (CODIGO, EMPRESA, STATUS, OPERACAO) "
                                       "VALUES (%1, 1, 'ABERTO', 'SAIDA');\nCOMMIT;\n")
                            .arg(Codigo);
            for (int I = 1; I <= ItensPorVenda; ++I)
                Itens += ComandosDoItem(Codigo, I);
        }
        // The baseline opens the same sales and then deletes every code above Codigo - Vendas. In
        // the first iteration that is codes above 1000, so 1001 to 1004 are deleted and can be
        // inserted again by the full script.
        const qint64 SoAbertura = RodarIsql(
            Balcao, Abertura + QStringLiteral("DELETE FROM VENDAS WHERE CODIGO > %1;\nCOMMIT;\n")
                                   .arg(Codigo - Vendas));
        // The full script opens the same four sales and adds 4 × 50 items.
        const qint64 Tudo = RodarIsql(Balcao, Abertura + Itens);
        // The difference removes process start-up and the opening of the sales. It is converted to
        // seconds and divided by 200 items, and that becomes the manual iteration time.
        Estado.SetIterationTime(double(Tudo - SoAbertura) / 1e9 / (Vendas * ItensPorVenda));
    }
}

} // namespace

// Each of the four settings runs twice: once through the routines and once through isql-fb with
// manual time, 2 iterations and 3 repetitions.
BENCHMARK_CAPTURE(AdicionarItem, Embutido_GravacaoForcada, false, true)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);
BENCHMARK_CAPTURE(AdicionarItemIsql, Embutido_GravacaoForcada, false, true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2)
    ->Repetitions(3);
BENCHMARK_CAPTURE(AdicionarItem, Embutido_SemGravacaoForcada, false, false)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);
BENCHMARK_CAPTURE(AdicionarItemIsql, Embutido_SemGravacaoForcada, false, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2)
    ->Repetitions(3);
BENCHMARK_CAPTURE(AdicionarItem, Servidor_GravacaoForcada, true, true)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);
BENCHMARK_CAPTURE(AdicionarItemIsql, Servidor_GravacaoForcada, true, true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2)
    ->Repetitions(3);
BENCHMARK_CAPTURE(AdicionarItem, Servidor_SemGravacaoForcada, true, false)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);
BENCHMARK_CAPTURE(AdicionarItemIsql, Servidor_SemGravacaoForcada, true, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2)
    ->Repetitions(3);

BENCHMARK_MAIN();
