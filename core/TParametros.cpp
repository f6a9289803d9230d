/*
 * Loads customer records from CAD_CLIENTES into TParametrosCliente, and the current company's
 * settings from CONFIG_EMPRESAS into the global FParametros, each through a query from CriarQuery.
 * Every customer lookup resets the record first, so a customer that is not found leaves the
 * defaults from Limpar rather than earlier data.
 */
#include "core/TParametros.h"

#include "core/ObjetosGlobais.h"
#include "core/RotinasGerais.h"
#include "core/RotinasSQL.h"
#include "core/TCriptografia.h"
#include "core/TSistema.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"

namespace {

// Keeps only the characters QChar::isDigit accepts, in their original order.
QString Digitos(const QString& Texto)
{
    QString Resultado;
    for (const QChar C : Texto)
        if (C.isDigit())
            Resultado += C;
    return Resultado;
}

/// Os dígitos do texto como inteiro; 0 sem dígitos.
int SoDigitos(const QString& Texto)
{
    // QString::toInt gives 0 when the digits overflow int. For example, '12.345-678' gives
    // 12345678, but a run of eleven digits gives 0.
    return Digitos(Texto).toInt();
}

} // namespace

// IDPais and Pais get fixed values instead of zero and empty.
void TParametrosCliente::Limpar()
{
    IDCliente = 0;
    Documento.clear();
    Nome.clear();
    Endereco.clear();
    Numero.clear();
    Complemento.clear();
    Referencia.clear();
    Bairro.clear();
    Cidade.clear();
    Fone.clear();
    UF.clear();
    IDCidade = 0;
    CEP = 0;
    IDPais = 1058;
    Pais = QStringLiteral("BRASIL");
}

// Reads only the current row. An empty result leaves the values set by Limpar, and Documento is
// never changed here.
void TParametrosCliente::Preencher(TConsulta& Qry)
{
    if (Qry.Vazia())
        return;
    auto S = [&](const char* Coluna) {
        return Qry.Campo(QLatin1String(Coluna)).AsString().trimmed();
    };
    auto I = [&](const char* Coluna) { return Qry.Campo(QLatin1String(Coluna)).AsInteger(); };
    IDCliente = I("CODIGO");
    Nome = S("NOME");
    Endereco = S("END_ENDERECO");
    Numero = S("END_NUMERO");
    Complemento = S("END_COMPLEMENTO");
    Referencia = S("END_REFERENCIA");
    Bairro = S("END_BAIRRO");
    IDCidade = I("END_IDCIDADE");
    Cidade = S("END_CIDADE");
    // The area code and number are joined before the digits are taken: '(11)' and '9999-0000' give
    // '1199990000'.
    Fone = Digitos(S("DDD_FONE") + S("FONE"));
    IDUF = I("END_IDUF");
    UF = S("END_UF");
    CEP = SoDigitos(S("END_CEP"));
}

// The document is compared both as given (trimmed) and as FormatarCPFCNPJ formats it, so rows
// stored with or without the mask both match. Documento keeps the untrimmed argument.
void TParametrosCliente::GetCliente(const QString& aDocumento)
{
    Limpar();
    if (aDocumento.isEmpty())
        return;
    Documento = aDocumento;
    auto Qry = CriarQuery();
    Qry->DefinirSql(QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE ((CAD_CLIENTES.CPF_CNPJ = "
                                   ":DOCUMENTO) or (CAD_CLIENTES.CPF_CNPJ = :MASCARA))"));
    Qry->Param(QStringLiteral("DOCUMENTO"), aDocumento.trimmed());
    Qry->Param(QStringLiteral("MASCARA"), FormatarCPFCNPJ(aDocumento));
    Qry->Abrir();
    Preencher(*Qry);
}

void TParametrosCliente::GetByID(int aCliente)
{
    Limpar();
    // Negative codes skip the query, but zero is still looked up.
    if (aCliente < 0)
        return;
    auto Qry = CriarQuery();
    Qry->DefinirSql(QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE CODIGO = :CODIGO"));
    Qry->Param(QStringLiteral("CODIGO"), aCliente);
    Qry->Abrir();
    Preencher(*Qry);
}

void GetParametros()
{
    // FParametros is created only on the first call; later calls overwrite its fields one by one.
    if (!FParametros)
        FParametros = new TParametros;
    try {
        auto Qry = CriarQuery();
        Qry->DefinirSql(
            QStringLiteral(" SELECT * FROM CONFIG_EMPRESAS   WHERE                         "
                           "  EMPRESA=:EMPRESA    "));
        Qry->Param("EMPRESA", EmpresaAtual());
        Qry->Abrir();
        auto S = [&](const char* Coluna) { return Qry->Campo(Coluna).AsString(); };
        auto I = [&](const char* Coluna) { return Qry->Campo(Coluna).AsInteger(); };
        TParametros& P = *FParametros;

        P.Empresa.Codigo = I("EMPRESA");
        P.Empresa.Nome = S("RAZAO_SOCIAL");
        P.Empresa.NomeFantasia = S("NOME_FANTASIA");
        P.Empresa.CNPJ = S("CNPJ");
        // A blank state registration becomes 'ISENTO', while a filled one keeps its untrimmed
        // text.
        P.Empresa.IE =
            S("INSC_ESTADUAL").trimmed().isEmpty() ? QStringLiteral("ISENTO") : S("INSC_ESTADUAL");
        P.Empresa.IM = S("INSC_MUNICIPAL");
        P.Empresa.Endereco = S("END_ENDERECO");
        P.Empresa.Numero = S("END_NUMERO");
        P.Empresa.Bairro = S("END_BAIRRO");
        P.Empresa.Complemento = S("END_COMPLEMENTO");
        P.Empresa.Cep = SoDigitos(S("END_CEP"));
        P.Empresa.Fone = S("TELEFONE");
        P.Empresa.Email = S("EMAIL");
        P.Empresa.Site = S("SITE");
        P.Empresa.IDCidade = I("END_IDCIDADE");
        P.Empresa.IDUF = I("END_IDUF");
        P.Empresa.Cidade = S("END_CIDADE");
        P.Empresa.UF = S("END_UF");
        P.Empresa.CodigoPais = I("END_IDPAIS");
        P.Empresa.NomePais = S("END_NOMEPAIS");
        P.Empresa.REGIME_TRIB = I("REGIME_TRIB");
        P.Empresa.IDAdm = I("FK_ADMINISTRADOR");
        P.Empresa.IDContabilidade = I("FK_CONTADOR");
        P.Empresa.IDBancoPIX = I("PIX_IDBANCO");
        P.Empresa.ChavePIX = S("PIX_CHAVE");
        P.Alerta.EstoqueNegativo = S("CONF_ESTOQUENEGATIVO");
        P.CFOP.VendaUFInterno = I("NFE_CFOP_DENTRO_ET");
        P.CFOP.VendaUFExterno = I("NFE_CFOP_FORA_ET");
        bool AmbienteOk = false;
        // Ambiente is 0 whenever the column is not a number after trimming.
        P.NFE.Ambiente = S("NFE_AMBIENTE").trimmed().toInt(&AmbienteOk);
        if (!AmbienteOk)
            P.NFE.Ambiente = 0;
        P.NFE.TipoDANFE = S("NFE_TIPODANFE");
        P.NFE.FormaEmissao = S("NFE_FORMAEMISSAO");
        P.NFE.Modelo = S("NFE_MODELO");
        P.NFE.Serie = S("NFE_SERIE");
        P.NFE.Sequencia = I("NFE_SEQUENCIA");
        P.NFE.Lote = I("NFE_LOTE");
        // VersaoNFe, GeradorDANFE and NFCeSerie are fixed here instead of read from the row.
        P.NFE.VersaoNFe = 3;
        P.NFE.EnviarEmail = S("EMAIL_NFE_ENVIA") == QLatin1String("SIM");
        P.NFE.CertArquivo = S("NFE_CERTIFICADO_LOCAL");
        // The column holds the certificate password in the form that
        // TCriptografia::Descriptografar reverses.
        P.NFE.CertSenha = TCriptografia::Descriptografar(S("NFE_CERTIFICADO_SENHA"));
        P.NFE.CertSerie = S("NFE_CERTIFICADO_NUMSERIE");
        P.NFE.GeradorDANFE = QStringLiteral("BANDREPORT");
        P.NFE.ultNSU = S("NFE_ULTNSU");
        P.NFE.NFCeSerie = QStringLiteral("1");
        P.NFE.NFEIdToken = S("NFCE_IDCSC");
        P.NFE.NFETokenCSC = S("NFCE_CSC");
        P.NFE.NFESSLTipo = S("NFE_SSL_TIPO");
        P.NFE.NFETSL_TIPO = S("NFE_TSL_TIPO");
        P.NFE.EnviarEmailContador = S("EMAIL_ENVIA_XML");
        P.NFE.EmailContador = S("EMAIL_ENVIA_XML_EMAIL");
        P.Configuracao.LogoRelatorios = S("NFE_IMG_LOGO");
        P.Venda.Vendedor = I("FK_VENDPADRAO");
        P.Venda.Cliente = I("FK_CLIENTEPADRAO");
        P.Email.POPHost = S("EMAIL_POP3HOST").trimmed();
        P.Email.POPPorta = I("EMAIL_POP3PORTA");
        P.Email.SMTPHost = S("EMAIL_SMTPHOST").trimmed();
        P.Email.SMTPPorta = I("EMAIL_SMTPPORTA");
        P.Email.Usuario = S("EMAIL_USUARIO").trimmed();
        P.Email.Senha = S("EMAIL_SENHA").trimmed();
        P.Email.SSLTSL = S("EMAIL_SSLTSL") == QLatin1String("SIM");
        P.Email.Nome = S("EMAIL_NOME").trimmed();
        // An empty sender name falls back to the user name.
        if (P.Email.Nome.isEmpty())
            P.Email.Nome = P.Email.Usuario;
        P.Frete.Padrao = I("NFE_FRETEPADRAO");
        P.PlanoContas.VendasPadrao = I("PLA_CONTAS_VENDASPADRAO");
        P.PlanoContas.VendasCancelada = I("PLA_CONTAS_VENDACANCELADA");
        P.PlanoContas.Fornecedor = I("PLA_CONTAS_FORNECEDOR");
        P.PlanoContas.Comissao = I("PLA_CONTAS_COMISSAO");
        P.PlanoContas.RecebJuros = I("PLA_CONTAS_RECEBJUROS");
        P.PlanoContas.RecebeMulta = I("PLA_CONTAS_RECEBEMULTA");
        P.PlanoContas.PgtoJuros = I("PLA_CONTAS_PGTOJUROS");
        P.PlanoContas.PgtoMulta = I("PLA_CONTAS_PGTOMULTA");
        P.PlanoContas.DescRecebido = I("PLA_CONTAS_DESC_RECEBIDO");
        P.PlanoContas.DescConcedido = I("PLA_CONTAS_DESC_CONCEDIDO");
    } catch (const std::exception& E) {
        // Any std::exception, including one from the decryption, becomes ERotinaSQL with the text
        // LogErroSQL builds. Fields assigned before the failure keep their new values.
        throw ERotinaSQL(LogErroSQL(QStringLiteral("GetParametros"), E).toStdString());
    }
}
