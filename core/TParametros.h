// Parâmetros da empresa, lidos da linha de CONFIG_EMPRESAS da empresa atual.
#pragma once

#include <QDateTime>
#include <QString>

class TConexao;
class TConsulta;

/// Configuração de e-mail da empresa.
struct TEmail
{
    QString POPHost;
    int POPPorta = 0;
    QString SMTPHost;
    int SMTPPorta = 0;
    QString Usuario;
    QString Senha;
    bool SSLTSL = false;
    QString Nome;
};

struct TParametrosEmpresa
{
    int Codigo = 0;
    QDateTime DataAtividade;
    QString Nome, NomeFantasia, CNPJ, IE, IM, CNAE, Endereco, Numero, Bairro, Complemento;
    int Cep = 0;
    QString Fone, Fax, Email, Site, Contato;
    int IDCidade = 0, IDUF = 0;
    QString Cidade, UF;
    int CodigoPais = 0;
    QString NomePais;
    int REGIME_TRIB = 0;
    double REGIME_TRIBALIQ = 0;
    int IDAdm = 0, IDContabilidade = 0, IDBancoPIX = 0;
    QString ChavePIX;
};

struct TParametrosFinanceiro
{
    double Juros = 0, Cartorio = 0;
    int CobrancaDias = 0;
    QString VendaVistaBaixar;
    int DiasBloqueio = 0;
    QString PagarLancarCaixa, PagarLancarBanco, PagarComissao;
    int PagarContaCaixa = 0;
    QString PagarPlanoContas;
    int PagarComissaoVencimento = 0, PagarComissaoContaCaixa = 0, PagarComissaoCentroCusto = 0;
    QString PagarComissaoPlanoconta, ReceberLancarCaixa, ReceberLancarBanco;
    int ReceberContaCaixa = 0;
    QString ReceberPlanoContas, BalcaoLancarCaixa, SiteCotacao;
};

struct TParametrosCompra
{
    QString Planocontas;
    int CFOP = 0, Fornecedor = 0;
};

struct TParametrosAlerta
{
    QString Estoque, EstoqueNegativo, Ctareceber;
    int CtareceberDias = 0;
    QString Ctapagar;
    int CtapagarDias = 0;
    QString Pedidos, Cobranca, Validade;
    int ValidadeDias = 0;
    QString PedidosCompras;
};

struct TParametrosCFOP
{
    int VendaUFInterno = 0, VendaUFExterno = 0, DevolucaoUFLocal = 0, DevolucaoUFFora = 0,
        CompraUFLocal = 0, CompraUFFora = 0;
};

struct TParametrosNFE
{
    int Ambiente = 0;
    QString TipoDANFE, FormaEmissao, Modelo, Serie, NFCeSerie;
    int Sequencia = 0, Lote = 0, VersaoNFe = 0;
    QString CertArquivo, CertSenha, CertSerie;
    bool EnviarEmail = false;
    QString EnviarEmailContador, EmailContador, GeradorDANFE, RespTec_IDCSRT, RespTec_CSRT,
        RespTec_CNPJ, RespTec_xContato, RespTec_email, RespTec_Fone, NFEIdToken, NFETokenCSC,
        NFESSLTipo, NFETSL_TIPO, CNPJContador, ultNSU;
};

struct TParametrosLogotipo
{
    QString LogoPrincipal, LogoRelatorios;
};

/// Cliente padrão de uma venda.
class TParametrosCliente
{
public:
    int Inatividade = 0, Atrasopermitido = 0, IDCliente = 0;
    QString Documento, Nome, Endereco, Numero, Complemento, Referencia, Bairro;
    int IDCidade = 0;
    QString Cidade, Fone;
    int IDUF = 0;
    QString UF;
    int CEP = 0, IDPais = 0;
    QString Pais;

    /// Esvazia o cliente: textos vazios, códigos 0, país 1058 "BRASIL".
    void Limpar();
    /// Limpar e, com documento, o primeiro cliente cujo CPF_CNPJ é o documento como dado ou
    /// com a máscara de CPF/CNPJ.
    void GetCliente(const QString& aDocumento);
    /// Limpar e, para código 0 ou mais, o cliente com esse CODIGO.
    void GetByID(int aCliente);

private:
    void Preencher(TConsulta& Qry);
};

struct TParametrosVenda
{
    int Vendedor = 0, Cliente = 0, IDPagto = 0;
    QString Imprimefatura;
};

struct TParametrosPedidos
{
    int Entrega = 0;
    QString Baixaestoque, Mensagem;
};

struct TParametrosFrete
{
    int Padrao = 0;
};

/// Balança: vem do INI (seção BALANCA), não do banco.
struct TParametrosBalanca
{
    QString BalancaModelo, BalancaPorta;
    int BalancaTimeOut = 0, BalancaVelocidade = 0;
    QString BalancaMascara;
};

struct TParametrosPlanoContas
{
    int VendaVistaDinheiro = 0, VendaCartaoDebito = 0, VendaPIX = 0, VendasPadrao = 0,
        VendaCheque = 0, CtaReceber = 0, CtaPagar = 0, Fornecedor = 0, Comissao = 0,
        VendasCancelada = 0, PgtoJuros = 0, PgtoMulta = 0, RecebJuros = 0, RecebeMulta = 0,
        DescRecebido = 0, DescConcedido = 0;
};

/// Os parâmetros da empresa atual, lidos por GetParametros.
class TParametros
{
public:
    TParametrosEmpresa Empresa;
    TEmail Email;
    TParametrosFinanceiro Financeiro;
    TParametrosCompra Compra;
    TParametrosAlerta Alerta;
    TParametrosCFOP CFOP;
    TParametrosNFE NFE;
    TParametrosLogotipo Configuracao;
    TParametrosCliente Cliente;
    TParametrosVenda Venda;
    TParametrosPedidos Pedido;
    TParametrosFrete Frete;
    TParametrosBalanca Balanca;
    TParametrosPlanoContas PlanoContas;
};

/// Lê a linha de CONFIG_EMPRESAS da empresa atual (TSistema::Empresa) para FParametros, que é
/// criado quando falta. Falha: registro em USUARIOLOG e exceção "Erro em GetParametros: ...".
void GetParametros();
