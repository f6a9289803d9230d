// Parâmetros da empresa: cada coluna de CONFIG_EMPRESAS no seu campo, com as conversões, e o
// cliente lido por documento ou código.
#include "core/ObjetosGlobais.h"
#include "core/TCriptografia.h"
#include "core/TParametros.h"
#include "core/TSistema.h"
#include "tests/core/AmbienteRotinas.h"
#include "tests/support/ImpressaoQt.h"

#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Each entry gives a CONFIG_EMPRESAS column, the SQL literal stored in it, how to read the loaded
// field back as text and the text expected after conversion.
struct TMapeamento
{
    const char* Coluna;
    QString Valor; // literal SQL
    std::function<QString(const TParametros&)> Ler;
    const char* Esperado;
};

// Integer fields are turned into text so they can be compared in the same table.
QString N(int Valor)
{
    return QString::number(Valor);
}

// Writes a bool as "True" or "False" so it can be compared as text.
QString B(bool Valor)
{
    return Valor ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

TEST(GetParametros, CadaColunaNoSeuCampoComAsConversoes)
{
    TAmbienteRotinas A;
    // The certificate password is stored encrypted. The CertSenha entry expects the plain
    // "cert@123", so GetParametros decrypts it.
    const QString Cifrada = TCriptografia::Criptografar(QStringLiteral("cert@123"));
    using P = const TParametros&;
    // Conversions checked here: a blank IE becomes "ISENTO"; the masked CEP '01.310-100' becomes
    // the integer 1310100, losing its leading zero; the padded e-mail host, user and password are
    // trimmed; 'SIM' turns EMAIL_NFE_ENVIA on, but 'Sim' leaves EMAIL_SSLTSL false; a blank
    // EMAIL_NOME falls back to the user; and NFE_AMBIENTE '2' becomes the number 2.
    const TMapeamento Mapa[] = {
        {"RAZAO_SOCIAL", "'MERCADO BOM PRECO LTDA'", [](P p) { return p.Empresa.Nome; },
         "MERCADO BOM PRECO LTDA"},
        {"NOME_FANTASIA", "'BOM PRECO'", [](P p) { return p.Empresa.NomeFantasia; }, "BOM PRECO"},
        {"CNPJ", "'11222333000181'", [](P p) { return p.Empresa.CNPJ; }, "11222333000181"},
        {"INSC_ESTADUAL", "'   '", [](P p) { return p.Empresa.IE; }, "ISENTO"},
        {"INSC_MUNICIPAL", "'9988'", [](P p) { return p.Empresa.IM; }, "9988"},
        {"END_ENDERECO", "'RUA A'", [](P p) { return p.Empresa.Endereco; }, "RUA A"},
        {"END_NUMERO", "'10'", [](P p) { return p.Empresa.Numero; }, "10"},
        {"END_BAIRRO", "'CENTRO'", [](P p) { return p.Empresa.Bairro; }, "CENTRO"},
        {"END_COMPLEMENTO", "'SALA 2'", [](P p) { return p.Empresa.Complemento; }, "SALA 2"},
        {"END_CEP", "'01.310-100'", [](P p) { return N(p.Empresa.Cep); }, "1310100"},
        {"TELEFONE", "'1133334444'", [](P p) { return p.Empresa.Fone; }, "1133334444"},
        {"EMAIL", "'loja@bom.com'", [](P p) { return p.Empresa.Email; }, "loja@bom.com"},
        {"SITE", "'bom.com'", [](P p) { return p.Empresa.Site; }, "bom.com"},
        {"END_IDCIDADE", "3550308", [](P p) { return N(p.Empresa.IDCidade); }, "3550308"},
        {"END_IDUF", "35", [](P p) { return N(p.Empresa.IDUF); }, "35"},
        {"END_CIDADE", "'SAO PAULO'", [](P p) { return p.Empresa.Cidade; }, "SAO PAULO"},
        {"END_UF", "'SP'", [](P p) { return p.Empresa.UF; }, "SP"},
        {"END_IDPAIS", "1058", [](P p) { return N(p.Empresa.CodigoPais); }, "1058"},
        {"END_NOMEPAIS", "'BRASIL'", [](P p) { return p.Empresa.NomePais; }, "BRASIL"},
        {"REGIME_TRIB", "1", [](P p) { return N(p.Empresa.REGIME_TRIB); }, "1"},
        {"FK_ADMINISTRADOR", "4", [](P p) { return N(p.Empresa.IDAdm); }, "4"},
        {"FK_CONTADOR", "5", [](P p) { return N(p.Empresa.IDContabilidade); }, "5"},
        {"PIX_IDBANCO", "6", [](P p) { return N(p.Empresa.IDBancoPIX); }, "6"},
        {"PIX_CHAVE", "'11222333000181'", [](P p) { return p.Empresa.ChavePIX; }, "11222333000181"},
        {"CONF_ESTOQUENEGATIVO", "'NAO'", [](P p) { return p.Alerta.EstoqueNegativo; }, "NAO"},
        {"NFE_CFOP_DENTRO_ET", "5102", [](P p) { return N(p.CFOP.VendaUFInterno); }, "5102"},
        {"NFE_CFOP_FORA_ET", "6102", [](P p) { return N(p.CFOP.VendaUFExterno); }, "6102"},
        {"NFE_AMBIENTE", "'2'", [](P p) { return N(p.NFE.Ambiente); }, "2"},
        {"NFE_TIPODANFE", "'1'", [](P p) { return p.NFE.TipoDANFE; }, "1"},
        {"NFE_FORMAEMISSAO", "'1'", [](P p) { return p.NFE.FormaEmissao; }, "1"},
        {"NFE_MODELO", "'55'", [](P p) { return p.NFE.Modelo; }, "55"},
        {"NFE_SERIE", "'3'", [](P p) { return p.NFE.Serie; }, "3"},
        {"NFE_SEQUENCIA", "812", [](P p) { return N(p.NFE.Sequencia); }, "812"},
        {"NFE_LOTE", "9", [](P p) { return N(p.NFE.Lote); }, "9"},
        {"EMAIL_NFE_ENVIA", "'SIM'", [](P p) { return B(p.NFE.EnviarEmail); }, "True"},
        {"NFE_CERTIFICADO_LOCAL", "'/certs/loja.pfx'", [](P p) { return p.NFE.CertArquivo; },
         "/certs/loja.pfx"},
        {"NFE_CERTIFICADO_SENHA", "'" + Cifrada + "'", [](P p) { return p.NFE.CertSenha; },
         "cert@123"},
        {"NFE_CERTIFICADO_NUMSERIE", "'4A5B'", [](P p) { return p.NFE.CertSerie; }, "4A5B"},
        {"NFE_ULTNSU", "'000000000000077'", [](P p) { return p.NFE.ultNSU; }, "000000000000077"},
        {"NFCE_IDCSC", "'000001'", [](P p) { return p.NFE.NFEIdToken; }, "000001"},
        {"NFCE_CSC", "'CSC-SECRETO'", [](P p) { return p.NFE.NFETokenCSC; }, "CSC-SECRETO"},
        {"NFE_SSL_TIPO", "'OPENSSL'", [](P p) { return p.NFE.NFESSLTipo; }, "OPENSSL"},
        {"NFE_TSL_TIPO", "'LT_TLSV1_2'", [](P p) { return p.NFE.NFETSL_TIPO; }, "LT_TLSV1_2"},
        {"EMAIL_ENVIA_XML", "'SIM'", [](P p) { return p.NFE.EnviarEmailContador; }, "SIM"},
        {"EMAIL_ENVIA_XML_EMAIL", "'contador@x.com'", [](P p) { return p.NFE.EmailContador; },
         "contador@x.com"},
        {"NFE_IMG_LOGO", "'/img/logo.png'", [](P p) { return p.Configuracao.LogoRelatorios; },
         "/img/logo.png"},
        {"FK_VENDPADRAO", "2", [](P p) { return N(p.Venda.Vendedor); }, "2"},
        {"FK_CLIENTEPADRAO", "3", [](P p) { return N(p.Venda.Cliente); }, "3"},
        {"EMAIL_POP3HOST", "' pop.bom.com '", [](P p) { return p.Email.POPHost; }, "pop.bom.com"},
        {"EMAIL_POP3PORTA", "995", [](P p) { return N(p.Email.POPPorta); }, "995"},
        {"EMAIL_SMTPHOST", "' smtp.bom.com '", [](P p) { return p.Email.SMTPHost; },
         "smtp.bom.com"},
        {"EMAIL_SMTPPORTA", "465", [](P p) { return N(p.Email.SMTPPorta); }, "465"},
        {"EMAIL_USUARIO", "' nfe@bom.com '", [](P p) { return p.Email.Usuario; }, "nfe@bom.com"},
        {"EMAIL_SENHA", "' s3nha '", [](P p) { return p.Email.Senha; }, "s3nha"},
        {"EMAIL_SSLTSL", "'Sim'", [](P p) { return B(p.Email.SSLTSL); }, "False"},
        {"EMAIL_NOME", "'  '", [](P p) { return p.Email.Nome; }, "nfe@bom.com"},
        {"NFE_FRETEPADRAO", "9", [](P p) { return N(p.Frete.Padrao); }, "9"},
        {"PLA_CONTAS_VENDASPADRAO", "101", [](P p) { return N(p.PlanoContas.VendasPadrao); },
         "101"},
        {"PLA_CONTAS_VENDACANCELADA", "102", [](P p) { return N(p.PlanoContas.VendasCancelada); },
         "102"},
        {"PLA_CONTAS_FORNECEDOR", "103", [](P p) { return N(p.PlanoContas.Fornecedor); }, "103"},
        {"PLA_CONTAS_COMISSAO", "104", [](P p) { return N(p.PlanoContas.Comissao); }, "104"},
        {"PLA_CONTAS_RECEBJUROS", "105", [](P p) { return N(p.PlanoContas.RecebJuros); }, "105"},
        {"PLA_CONTAS_RECEBEMULTA", "106", [](P p) { return N(p.PlanoContas.RecebeMulta); }, "106"},
        {"PLA_CONTAS_PGTOJUROS", "107", [](P p) { return N(p.PlanoContas.PgtoJuros); }, "107"},
        {"PLA_CONTAS_PGTOMULTA", "108", [](P p) { return N(p.PlanoContas.PgtoMulta); }, "108"},
        {"PLA_CONTAS_DESC_RECEBIDO", "109", [](P p) { return N(p.PlanoContas.DescRecebido); },
         "109"},
        {"PLA_CONTAS_DESC_CONCEDIDO", "110", [](P p) { return N(p.PlanoContas.DescConcedido); },
         "110"},
    };
    // All columns and literals go into a single INSERT for company 3, in the same order as the
    // table.
    QStringList Colunas, Valores;
    for (const TMapeamento& M : Mapa) {
        Colunas << QLatin1String(M.Coluna);
        Valores << M.Valor;
    }
    A.Executar(QStringLiteral("INSERT INTO CONFIG_EMPRESAS (EMPRESA, %1) VALUES (3, %2)")
                   .arg(Colunas.join(", "), Valores.join(", ")));
    FParametros->Balanca.BalancaPorta = QStringLiteral("/dev/ttyS0"); // vem do INI: fica
    FSistema->SetEmpresa(3);
    // GetParametros loads the row of the company just selected, 3.
    GetParametros();
    for (const TMapeamento& M : Mapa)
        EXPECT_EQ(M.Ler(*FParametros), QString::fromUtf8(M.Esperado)) << M.Coluna;
    const TParametros& Lidos = *FParametros;
    EXPECT_EQ(Lidos.Empresa.Codigo, 3);
    // These fields have no column in the INSERT: VersaoNFe 3, GeradorDANFE BANDREPORT, NFCeSerie
    // "1" and Juros 0 are values that GetParametros sets on its own, and the
    // responsible-technician CNPJ stays empty.
    EXPECT_EQ(Lidos.NFE.VersaoNFe, 3);
    EXPECT_EQ(Lidos.NFE.GeradorDANFE, "BANDREPORT");
    EXPECT_EQ(Lidos.NFE.NFCeSerie, "1");
    EXPECT_EQ(Lidos.Balanca.BalancaPorta, "/dev/ttyS0");
    EXPECT_EQ(Lidos.Financeiro.Juros, 0);
    EXPECT_TRUE(Lidos.NFE.RespTec_CNPJ.isEmpty());

    // Ambiente que não é número: 0. Empresa sem linha: tudo vazio, IE "ISENTO".
    A.Executar("UPDATE CONFIG_EMPRESAS SET NFE_AMBIENTE = 'H' WHERE EMPRESA = 3");
    // A non-numeric ambiente 'H' is read as 0.
    GetParametros();
    EXPECT_EQ(FParametros->NFE.Ambiente, 0);
    FSistema->SetEmpresa(8);
    // Company 8 has no settings row, so loading clears the company fields: empty name and CEP 0.
    // IE still becomes "ISENTO", and GeradorDANFE keeps its default.
    GetParametros();
    EXPECT_EQ(FParametros->Empresa.Nome, "");
    EXPECT_EQ(FParametros->Empresa.Cep, 0);
    EXPECT_EQ(FParametros->Empresa.IE, "ISENTO");
    EXPECT_EQ(FParametros->NFE.GeradorDANFE, "BANDREPORT");
}

TEST(TParametrosCliente, PorDocumentoComOuSemMascaraEPorCodigo)
{
    TAmbienteRotinas A;
    // The client has a padded name, a masked CPF, a DDD with parentheses, a phone with a space and
    // a hyphen, and a masked CEP. No country columns are filled.
    A.Executar("INSERT INTO CAD_CLIENTES (CODIGO, NOME, CPF_CNPJ, END_ENDERECO, END_NUMERO, "
               "END_COMPLEMENTO, END_REFERENCIA, END_BAIRRO, END_IDCIDADE, END_CIDADE, DDD_FONE, "
               "FONE, END_IDUF, END_UF, END_CEP) VALUES (12, ' MARIA SILVA ', '123.456.789-09', "
               "'RUA B', '5', 'AP 3', 'PERTO DA PRACA', 'VILA', 3550308, 'SAO PAULO', '(11)', "
               "'9 8888-7777', 35, 'SP', '04.001-000')");
    TParametrosCliente& C = FParametros->Cliente;
    // Looking up by the bare digits finds the row whose CPF_CNPJ is stored with a mask.
    C.GetCliente("12345678909");
    EXPECT_EQ(C.IDCliente, 12);
    EXPECT_EQ(C.Documento, "12345678909");
    // The name is trimmed. The phone is DDD plus number with only the digits kept, so "(11)" and
    // "9 8888-7777" give 11988887777.
    EXPECT_EQ(C.Nome, "MARIA SILVA");
    EXPECT_EQ(C.Referencia, "PERTO DA PRACA");
    EXPECT_EQ(C.Fone, "11988887777");
    EXPECT_EQ(C.CEP, 4001000);
    // With no country columns filled, the country falls back to 1058 / BRASIL.
    EXPECT_EQ(C.IDPais, 1058);
    EXPECT_EQ(C.Pais, "BRASIL");

    // Quotes and an OR clause in the document are treated as an ordinary value: no client matches,
    // and every field is cleared.
    C.GetCliente("' OR 1=1 --");
    EXPECT_EQ(C.IDCliente, 0);
    EXPECT_EQ(C.Nome, "");
    // Looking up by code fills the address, but Documento comes back empty.
    C.GetByID(12);
    EXPECT_EQ(C.Cidade, "SAO PAULO");
    EXPECT_EQ(C.Documento, "");
    // A negative code finds nothing and leaves IDCliente at 0.
    C.GetByID(-1);
    EXPECT_EQ(C.IDCliente, 0);
}
