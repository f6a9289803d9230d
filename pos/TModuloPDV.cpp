/*
 * Builds the point-of-sale data module: a fixed set of queries on one database connection, plus
 * the NFC-e engine, two DANFCe renderers, a receipt printer, a scale and the other device
 * components, wired together. The constructor resolves the connection, gives each query its SQL
 * and sets device defaults. It then links the ESC/POS DANFCe to the engine, reads this terminal's
 * CONFIG_TERMINAIS row and loads the e-mail settings from the global parameters. SetCertificado
 * later reconfigures the engine for NFC-e from those parameters and from columns of the terminal
 * row. Because of this, terminal-dependent choices such as the QR code version rely on LerTerminal
 * having run.
 */
#include "pos/TModuloPDV.h"

#include "core/AppConstantes.h"
#include "core/ObjetosGlobais.h"
#include "core/TBaseDados.h"
#include "core/TParametros.h"
#include "fiscal/foundation/TCertificadosConf.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "platform/db/TConexao.h"
#include "pos/ConfiguracaoFiscal.h"
#include "pos/ListaNFCe.h"

#include <QFile>

#include <stdexcept>

// Starts null; the destructor resets it only while it still points to the instance being
// destroyed.
TModuloPDV* ModuloPDV = nullptr;

namespace {

// Uses the connection passed in and falls back to the global FConexao. It throws when neither
// exists, so a module cannot be built without a database.
TConexao& ConexaoDoModulo(TConexao* Conexao)
{
    if (Conexao)
        return *Conexao;
    if (!FConexao)
        throw std::runtime_error("Conexão com banco de dados não está ativa");
    return *FConexao;
}

} // namespace

// Every query and the stored reference take their connection from ConexaoDoModulo, so all of them
// share one connection.
TModuloPDV::TModuloPDV(QObject* Owner, TConexao* Conexao)
    : QObject(Owner), QryVenda(ConexaoDoModulo(Conexao),
                               // A venda pelo seu CODIGO, nunca a primeira aberta do terminal.
                               QStringLiteral("SELECT * FROM VENDAS WHERE CODIGO = :CODIGO AND "
                                              "NOME_TERMINAL = :NOME_TERMINAL")),
      QryVendaItem(ConexaoDoModulo(Conexao),
                   QStringLiteral("SELECT * FROM VENDAS_ITENS WHERE CODIGO = :ID "
                                  "ORDER BY ITEM, STATUS")),
      QryPesqProd(ConexaoDoModulo(Conexao)),
      QryGetCartao(ConexaoDoModulo(Conexao),
                   QStringLiteral("SELECT ESPECIE, CARTAO_CNPJ, CARTAO_NSU, COUNT(CARTAO_NSU), "
                                  "CARTAO_BANDEIRA, FORMA_PAGTO, SUM(VALOR) AS TOTAL "
                                  "FROM FIN_CARTAO WHERE EMPRESA = :EMPRESA AND "
                                  "IDVENDA = :IDVENDA AND ESPECIE IN ('CARTAO DEBITO', "
                                  "'CARTAO CREDITO') AND QUITADO <> 'SIM' GROUP BY ESPECIE, "
                                  "CARTAO_CNPJ, CARTAO_NSU, CARTAO_BANDEIRA, FORMA_PAGTO")),
      // O ID vai como texto largo: com VARCHAR(3) o caixa 1000 não caberia.
      QryMovimento(ConexaoDoModulo(Conexao),
                   QStringLiteral("SELECT COALESCE(ID, 1) AS ID, STATUS, DATA_ABRE_CAIXA, "
                                  "ID_USUARIO, 'CAIXA Nº ' || CAST(ID AS VARCHAR(20)) || "
                                  "' | Status: ' || STATUS AS DADOS FROM VIEW_CAIXA WHERE "
                                  "EMPRESA = :EMPRESA AND STATUS = 'ABERTO' AND "
                                  "ID_USUARIO = :ID AND NOME_TERMINAL = :NOME_TERMINAL")),
      QryPedidoVenda(ConexaoDoModulo(Conexao),
                     QStringLiteral("SELECT * FROM VIEW_PEDIDOSVENDAS WHERE CODIGO = :CODIGO "
                                    "AND STATUS IN ('NAO', 'N')")),
      QryCtaReceberCheque(ConexaoDoModulo(Conexao),
                          QStringLiteral("SELECT * FROM FIN_CTARECEBER WHERE EMPRESA = :EMPRESA "
                                         "AND NOTAFISCAL = :NOTAFISCAL AND ESPECIE = 'CHEQUE'")),
      QryPedidoVendaItens(ConexaoDoModulo(Conexao),
                          QStringLiteral("SELECT REFERENCIA, DESCRICAO, VALOR_UNIT, QUANTIDADE, "
                                         "DESCONTO FROM VIEW_PEDIDOSITENS WHERE CODIGO = :CODIGO")),
      QryCtaReceberParcela(ConexaoDoModulo(Conexao),
                           QStringLiteral("SELECT * FROM FIN_CTARECEBER WHERE EMPRESA = :EMPRESA "
                                          "AND NOTAFISCAL = :NOTAFISCAL AND "
                                          "ESPECIE = 'CREDITOLOJA'")),
      QryFBProduto(ConexaoDoModulo(Conexao),
                   QStringLiteral("SELECT * FROM CAD_PRODUTOS WHERE REFERENCIA = :CBARRA")),
      QryCalcularVenda(
          ConexaoDoModulo(Conexao),
          QStringLiteral(
              "SELECT COUNT((CASE WHEN STATUS <> 'C' THEN ITEM END)) AS QTDITENS, "
              "COUNT((CASE WHEN STATUS = 'C' THEN ITEM END)) AS QTDITENSCANCELADOS, "
              "COUNT((CASE WHEN STATUS <> 'C' AND BALANCA IN ('S', 'SIM') THEN ITEM END)) AS "
              "QTDITENSBALANCA, COALESCE(SUM(VLR_DESCONTO), 0) AS VLRDESCONTO, "
              // Os valores arredondados das linhas, como o vProd da NFC-e.
              "COALESCE(SUM(VLR_BRUTO), 0) AS VALORPRODUTOS, COALESCE(SUM(VPIS), 0) AS VALORPIS, "
              "COALESCE(SUM(VCOFINS), 0) AS VALORCOFINS, COALESCE(SUM(VLR_ICMS), 0) AS "
              "VALORICMS, COALESCE(SUM(VLR_CUSTO_PRODUTO * QUANTIDADE), 0) AS VLR_CUSTO "
              "FROM VENDAS_ITENS WHERE CODIGO = :ID")),
      QryTerminal(ConexaoDoModulo(Conexao),
                  QStringLiteral("SELECT * FROM CONFIG_TERMINAIS WHERE NOME = :NOME")),
      FConexao(ConexaoDoModulo(Conexao))
{
    // These three queries get CODIGO as their auto-increment field; the others are not given one.
    QryVenda.DefinirAutoIncremento(QStringLiteral("CODIGO"));
    QryCtaReceberCheque.DefinirAutoIncremento(QStringLiteral("CODIGO"));
    QryCtaReceberParcela.DefinirAutoIncremento(QStringLiteral("CODIGO"));
    // The scale port is fixed at COM1 with monitoring on; no terminal column is read for it here.
    DIDuBAL1.SetPorta(QStringLiteral("COM1"));
    DIDuBAL1.SetMonitorarBalanca(true);
    DIDuInStore1.SetCodificacao(QStringLiteral("2CCCC0TTTTTTDV"));
    DIDuValidador1.SetTipoDocto(TDIDuValTipoDocto::docGTIN);
    // The Epson ESC/POS model is only a starting value: PrepararImpressora in TNFCeService sets
    // the model and port from the terminal row.
    DIDuPosPrinter1.SetModelo(TDIDuPosPrinterModelo::ppEscPosEpson);
    DIDuPosPrinter1.SetLinhasEntreCupons(0);
    // The ESC/POS DANFCe prints through the module's own printer until TNFCeService points it at
    // its private one.
    DIDuNFeDANFeESCPOS1.SetPosPrinter(&DIDuPosPrinter1);
    DIDuNFeDANFCeBand1.Sistema = QStringLiteral("Orvi - PDV | NFC-e 4.0");
    // The mail component is attached to the engine here; its server settings are filled by
    // SetEmailConfig.
    DIDuNFe1.SetMAIL(&DIDuMail1);
    DefinirDANFE(&DIDuNFeDANFeESCPOS1);
    // LerTerminal runs before anything calls CampoTerminal. SetEmailConfig does nothing while the
    // global parameters are not loaded.
    LerTerminal();
    SetEmailConfig();
}

TModuloPDV::~TModuloPDV()
{
    // Compares with this before clearing, so destroying a module that is not the registered one
    // leaves the global intact.
    if (ModuloPDV == this)
        ModuloPDV = nullptr;
}

void TModuloPDV::LerTerminal()
{
    // The query is closed before its parameter changes. Without BaseDados it opens with an empty
    // terminal name.
    QryTerminal.Fechar();
    QryTerminal.Param(QStringLiteral("NOME"), BaseDados ? BaseDados->NomeTerminal : QString());
    QryTerminal.Abrir();
}

QString TModuloPDV::NomeTerminal() const
{
    return BaseDados ? BaseDados->NomeTerminal : QString();
}

QVariant TModuloPDV::CampoTerminal(const QString& Coluna) const
{
    // Casts away const so the query's state checks and field lookup can be called from a const
    // method; the row is only read.
    auto& Q = const_cast<TConsulta&>(QryTerminal);
    // A closed query or one with no row yields an invalid QVariant, which callers turn into 0 or
    // an empty string with toInt or toString.
    if (!Q.Ativa() || Q.Vazia())
        return {};
    // A null from ProcurarCampo means the column is absent, which also yields an invalid QVariant.
    TCampo* Campo = Q.ProcurarCampo(Coluna);
    return Campo ? Campo->Valor() : QVariant();
}

void TModuloPDV::SetEmailConfig()
{
    if (!FParametros)
        return;
    const TEmail& Email = FParametros->Email;
    DIDuMail1.Host = Email.SMTPHost;
    DIDuMail1.Port = QString::number(Email.SMTPPorta);
    DIDuMail1.Username = Email.Usuario;
    DIDuMail1.Password = Email.Senha;
    // The sender address reuses the SMTP user name.
    DIDuMail1.From = Email.Usuario;
    // One parameter flag drives both SSL and TLS.
    DIDuMail1.SetSSL = Email.SSLTSL;
    DIDuMail1.SetTLS = Email.SSLTSL;
    DIDuMail1.ReadingConfirmation = false;
    DIDuMail1.FromName = Email.Nome;
}

void TModuloPDV::CriarPastasNFCe()
{
    CriarPastasMotorNFCe(DIDuNFe1);
}

void TModuloPDV::DefinirDANFE(TDIDuDFeDANFeReport* Danfe)
{
    DIDuNFe1.SetDANFE(Danfe);
}

TDIDuDFeDANFeReport* TModuloPDV::DANFE() const
{
    // Null when the engine holds no DANFE or one of another type, so every caller must check the
    // result.
    return dynamic_cast<TDIDuDFeDANFeReport*>(DIDuNFe1.DANFE());
}

void TModuloPDV::SetCertificado(bool TipoVendaFiscal)
{
    if (!FParametros)
        return;
    const TParametrosNFE& P = FParametros->NFE;
    const QString Arquivo = P.CertArquivo.trimmed();
    // The warning needs a configured file name, a fiscal terminal, a missing file and an installed
    // handler. Configuration continues either way.
    if (!Arquivo.isEmpty() && TipoVendaFiscal && !QFile::exists(Arquivo) && OnInformar)
        OnInformar(QStringLiteral("Atenção: Certificado digital não encontrado. \r\nInforme "
                                  "Certificado e senha no sistema Orvi\r\n1. Menu "
                                  "Configurações.\r\n2. Certificado e Email.\r\n--Certificado "
                                  "Digital--"),
                   QStringLiteral("Certificado digital"));
    // The old certificate and any loaded notes are dropped before the new settings are applied.
    DIDuNFe1.SSL().DescarregarCertificado();
    DIDuNFe1.NotasFiscais().Clear();
    if (TDIDuDFeDANFeReport* Danfe = DANFE())
        Danfe->SetTipoDANFE(TpcnTipoImpressao::tiRetrato);
    TConfiguracoesNFe& Conf = DIDuNFe1.Configuracoes();
    Conf.Geral().SetModeloDF(TpcnModeloDF::moNFCe);
    Conf.Geral().SetVersaoDF(TpcnVersaoDF::ve400);
    // NFCE_QRCODE equal to 1 selects QR version 1.00. Any other value, including 0 from a missing
    // row or column, selects 2.00.
    Conf.Geral().SetVersaoQRCode(CampoTerminal(QStringLiteral("NFCE_QRCODE")).toInt() == 1
                                     ? TpcnVersaoQrCode::veqr100
                                     : TpcnVersaoQrCode::veqr200);
    Conf.Certificados().SetArquivoPFX(P.CertArquivo);
    Conf.Certificados().SetNumeroSerie(P.CertSerie);
    Conf.Certificados().SetSenha(P.CertSenha.toUtf8());
    Conf.Geral().SetIdCSC(P.NFEIdToken);
    Conf.Geral().SetCSC(P.NFETokenCSC);
    // Ambiente 0 is production; every other value selects homologation.
    Conf.WebServices().SetAmbiente(P.Ambiente == 0 ? TpcnTipoAmbiente::taProducao
                                                   : TpcnTipoAmbiente::taHomologacao);
    Conf.WebServices().SetUF(FParametros->Empresa.UF);
    // These are the wait, timeout, retry interval and retry count the engine uses for web-service
    // calls, with the wait before result queries left adjustable.
    Conf.WebServices().SetAguardarConsultaRet(5000);
    Conf.WebServices().SetTimeOut(18000);
    Conf.WebServices().SetIntervaloTentativas(3000);
    Conf.WebServices().SetTentativas(10);
    Conf.WebServices().SetAjustaAguardaConsultaRet(true);
    Conf.WebServices().SetVisualizar(false);
    Conf.Geral().SetExibirErroSchema(false);
    Conf.Geral().SetFormatoAlerta(QStringLiteral("[ %TAGNIVEL%%TAG% ] %DESCRICAO% - %MSG%"));
    // Sem tipo gravado nos parâmetros fica o OpenSSL, que lê o arquivo A1 nesta plataforma.
    ConfigurarTipoSSL(DIDuNFe1,
                      P.NFESSLTipo.trimmed().isEmpty() ? QStringLiteral("OPENSSL") : P.NFESSLTipo);
    ConfigurarTLS(DIDuNFe1, P.NFETSL_TIPO);
    const QStringList Pastas = PastasNFCe();
    // The sixth folder (index 5) is the PDF output for both DANFCe kinds. With fewer than six
    // folders the PDF paths are left as they were.
    if (Pastas.size() >= 6) {
        DIDuNFeDANFeESCPOS1.SetPathPDF(Pastas.at(5));
        DIDuNFeDANFCeBand1.SetPathPDF(Pastas.at(5));
    }
}
