#include "tests/pos/AmbientePDV.h"

#include "core/ObjetosGlobais.h"
#include "core/RotinasSQLFinanceiro.h"
#include "core/TParametros.h"
#include "core/TSistema.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"

#include <QFile>
#include <QProcess>

#include <stdexcept>

TAmbientePDV::TAmbientePDV(bool Fiscal)
{
    // The global BaseDados points at this fixture's Base for its lifetime, and the destructor
    // clears it.
    Base.NomeTerminal = QStringLiteral("CAIXA01");
    BaseDados = &Base;
    // Builds a point-of-sale test fixture on a temporary database. The constructor inserts
    // terminal CAIXA01, a final consumer, NCM and IBPT rows and five products, fills the company
    // parameters, opens the CAIXA01 cash session and then calls CriarLogica. CriarLogica creates
    // the module, the NFC-e service and the sale, in that order. Each depends on the one before,
    // so they are released in reverse. The sale's prompts and dialogs are wired to fields the
    // tests set, so no user is needed. GravacaoForcada takes all three down around a gfix run on
    // the closed database and then rebuilds them.
    FSistema->SetArquivoCFG(Pasta.filePath(QStringLiteral("Orvi.ini")));
    // The Fiscal flag chooses PDVTIPOFISCAL, and the printer port is a file in the folder. Among
    // the products, 1 has a barcode, 2 is sold by weight (BALANCA 'SIM', unit KG), 3 has an NCM
    // missing from CAD_NCM, 4 has an NCM with no IBPT row and 5 has a stock of 1.
    Executar(
        QStringLiteral(
            "INSERT INTO CONFIG_TERMINAIS (NOME, EMPRESA, PDVTIPOFISCAL, NFCE_DANFE, ABRIRGAVETA, "
            "MODELOESCPOS, PORTAESCPOS, NFCE_QRCODE) VALUES ('CAIXA01', 1, '%1', 'PDV', 'NAO', "
            "'ppEscPosEpson', '%2', 2);"
            "INSERT INTO CAD_CLIENTES (CODIGO, NOME) VALUES (1, 'CONSUMIDOR FINAL');"
            "INSERT INTO CAD_NCM (CODIGO, DESCRICAO) VALUES ('10063021', 'ARROZ');"
            "INSERT INTO CAD_NCM (CODIGO, DESCRICAO) VALUES ('04069000', 'QUEIJO');"
            "INSERT INTO CAD_NCM (CODIGO, DESCRICAO) VALUES ('12345678', 'OUTROS');"
            "INSERT INTO CAD_IBPT (ID, EXTIPI, TIPO, ALIQ_NACIONAL, ALIQ_IMPORTADO, ALIQ_ESTADUAL, "
            "ALIQ_MUNICIPAL) VALUES ('10063021', '', 0, 4.2, 6, 7, 0);"
            "INSERT INTO CAD_IBPT (ID, EXTIPI, TIPO, ALIQ_NACIONAL, ALIQ_IMPORTADO, ALIQ_ESTADUAL, "
            "ALIQ_MUNICIPAL) VALUES ('04069000', '', 0, 9.8, 12, 18, 0);"
            "INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, UNIDADE, PRC_VENDA, "
            "PRC_CUSTO, ESTOQUESALDO, ATIVO, BALANCA, ID_NCM, CODIGO_BARRA, ID_CST_ORIGEM, "
            "ID_CST_ICMS, ID_CSOSN_ICMS, ID_CST_PIS, ID_CST_COFINS, ALIQ_ICMS, CFOP_DENTRO_ESTADO) "
            "VALUES (1, 1, '1001', 'ARROZ 5KG', 'UN', 25.90, 18, 100, 'SIM', 'NAO', '10063021', "
            "'7891000315507', 0, 0, 102, 49, 49, 18, 5102);"
            "INSERT INTO CAD_PRODUTOS_CODBARRAS (ID_PRODUTO, COD_BARRAS) VALUES (1, "
            "'7891000315507');"
            "INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, UNIDADE, PRC_VENDA, "
            "PRC_CUSTO, ESTOQUESALDO, ATIVO, BALANCA, ID_NCM, ID_CST_ORIGEM, ID_CST_ICMS, "
            "ID_CSOSN_ICMS, ID_CST_PIS, ID_CST_COFINS, ALIQ_ICMS, CFOP_DENTRO_ESTADO) VALUES (2, "
            "1, "
            "'2002', 'QUEIJO MINAS KG', 'KG', 40, 25, 50, 'SIM', 'SIM', '04069000', 0, 60, 500, "
            "49, "
            "49, 0, 5405);"
            "INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, UNIDADE, PRC_VENDA, "
            "ESTOQUESALDO, ID_NCM) VALUES (3, 1, '3003', 'NCM ERRADO', 'UN', 5, 10, '99999999');"
            "INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, UNIDADE, PRC_VENDA, "
            "ESTOQUESALDO, ID_NCM) VALUES (4, 1, '4004', 'SEM IBPT', 'UN', 5, 10, '12345678');"
            "INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, UNIDADE, PRC_VENDA, "
            "ESTOQUESALDO, ID_NCM, CFOP_DENTRO_ESTADO) VALUES (5, 1, '5005', 'ULTIMA UNIDADE', "
            "'UN', "
            "7.5, 1, '10063021', 5102)")
            .arg(Fiscal ? QStringLiteral("FISCAL") : QStringLiteral("NAOFISCAL"),
                 Pasta.filePath(QStringLiteral("cupom.prn"))));
    TParametrosEmpresa& E = FParametros->Empresa;
    E.Nome = QStringLiteral("LOJA UM COMERCIO LTDA");
    E.NomeFantasia = QStringLiteral("LOJA UM");
    E.CNPJ = QStringLiteral("11222333000181");
    E.IE = QStringLiteral("111111111119");
    E.Endereco = QStringLiteral("RUA DAS FLORES");
    E.Numero = QStringLiteral("100");
    E.Bairro = QStringLiteral("CENTRO");
    E.Cidade = QStringLiteral("SAO PAULO");
    E.IDCidade = 3550308;
    E.UF = QStringLiteral("SP");
    E.Cep = 1001000;
    E.Fone = QStringLiteral("1133334444");
    E.REGIME_TRIB = 3;
    FParametros->Alerta.EstoqueNegativo = QStringLiteral("NAO");
    FParametros->NFE.CertArquivo = QStringLiteral("certificado.pfx");
    // The CAIXA01 cash session is opened before CriarLogica, so the sale is built with the session
    // already in place.
    SQLAbreCaixaPDV(1, 0, QStringLiteral("CAIXA01"), 100);
    CriarLogica();
}

void TAmbientePDV::CriarLogica()
{
    Modulo = std::make_unique<TModuloPDV>();
    // The global ModuloPDV is a non-owning pointer to the module that Modulo owns.
    ModuloPDV = Modulo.get();
    Servico = std::make_unique<TNFCeService>(*Modulo, &Base, FUsuario, FParametros);
    Venda = std::make_unique<TVendaPDV>(*Modulo, Servico.get());
    // Each message is recorded as "Titulo|Mensagem" so tests can check both parts.
    Venda->OnInformar = [this](const QString& Mensagem, const QString& Titulo) {
        Mensagens << Titulo + QLatin1Char('|') + Mensagem;
    };
    // Every question gets the current value of Resposta, whatever it asks.
    Venda->OnPerguntar = [this](const QString&, const QString&, const QString&) {
        return Resposta;
    };
    // A negative PesoManual cancels the weight prompt by returning false.
    Venda->OnPesoManual = [this](double& Peso) {
        Peso = PesoManual;
        return PesoManual >= 0;
    };
    // With no Pagamento handler set, the payment is refused.
    Venda->OnPagamento = [this](TPagamentoPDV& P) { return Pagamento && Pagamento(P); };
    Venda->GetInformacoes();
    Venda->PrepararPesquisaProduto();
}

TAmbientePDV::~TAmbientePDV()
{
    // The order is the reverse of creation, since Venda holds Modulo and Servico, and Servico
    // holds Modulo.
    Venda.reset();
    Servico.reset();
    Modulo.reset();
    BaseDados = nullptr;
}

int TAmbientePDV::NovaVenda()
{
    Venda->NovaVenda();
    return Venda->CodigoVenda();
}

QVariant TAmbientePDV::Coluna(const QString& Nome, int Codigo)
{
    // Codigo 0 selects the current sale. The column name goes straight into the SQL text.
    return Valor(QStringLiteral("SELECT %1 FROM VENDAS WHERE CODIGO = %2")
                     .arg(Nome)
                     .arg(Codigo ? Codigo : Venda->CodigoVenda()));
}

double TAmbientePDV::Saldo(int Produto)
{
    return Valor(QStringLiteral("SELECT ESTOQUESALDO FROM CAD_PRODUTOS WHERE CODIGO = %1")
                     .arg(Produto))
        .toDouble();
}

void TAmbientePDV::ConfigurarBalanca(const QString& Modelo, const QString& Porta, int Velocidade)
{
    QFile Ini(FSistema->ArquivoCFG());
    Ini.open(QIODevice::WriteOnly);
    // Opening with WriteOnly truncates the file, so this replaces the whole configuration, not
    // just the [BALANCA] section.
    Ini.write(QStringLiteral("[BALANCA]\nModelo=%1\nPorta=%2\nTimeOut=2000\nBaudrate=%3\n"
                             "MascaraBalanca=2CCCC0TTTTTTDV\n")
                  .arg(Modelo, Porta)
                  .arg(Velocidade)
                  .toUtf8());
}

void TAmbientePDV::GravacaoForcada(bool Ligada)
{
    // All logic objects are released and the connection closed before gfix runs, so nothing is
    // using the database.
    Venda.reset();
    Servico.reset();
    Modulo.reset();
    Banco.Conexao().Desconectar();
    QProcess Gfix;
    Gfix.setProcessChannelMode(QProcess::MergedChannels);
    Gfix.start(QStringLiteral("gfix"),
               {QStringLiteral("-write"), Ligada ? QStringLiteral("sync") : QStringLiteral("async"),
                QStringLiteral("-user"), QStringLiteral("SYSDBA"), Banco.Arquivo()});
    // It throws if gfix is still running after 30 seconds or exits with a nonzero code. Because
    // the channels are merged, the message includes both output and errors.
    if (!Gfix.waitForFinished(30000) || Gfix.exitCode() != 0)
        throw std::runtime_error("gfix falhou: " + Gfix.readAll().toStdString());
    // The connection is reopened before the logic is rebuilt, since CriarLogica gets its
    // information from the database.
    Banco.Conexao().Conectar();
    CriarLogica();
}
