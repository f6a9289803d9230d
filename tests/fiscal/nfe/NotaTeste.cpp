// Notas de teste montadas pelo modelo: geração, assinatura com o certificado A1 de teste,
// validação pelos schemas oficiais e conferência pelo xmlsec1.
#include "tests/fiscal/nfe/NotaTeste.h"

#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/foundation/TDFeSSL.h"
#include "fiscal/foundation/TDIDuXmlNode.h"

#include "tests/support/Amostras.h"
#include "tests/support/TCertificadosTeste.h"
#include "tests/support/TPastaTemporaria.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace NotaTeste {

namespace {

// Fixed emission moment shared by both fillers; PreencherNFe puts dSaiEnt one hour after it. With
// the fixed cNF it keeps each generated note, and so its key and signed text, the same from run to
// run.
const QDateTime Emissao(QDate(2024, 3, 5), QTime(14, 7, 9));

// Fills the identification, issuer and freight parts that both models share. The model picks two
// values: for 65, the NFC-e print type and the Simples Nacional CRT; otherwise, portrait printing
// and the normal regime. AcrescentarItem chooses its ICMS by that CRT, so this must run before any
// item is added.
void PreencherComum(TNFe& Nota, int Modelo)
{
    Nota.infNFe.Versao = 4.00;
    TIde& Ide = Nota.Ide;
    Ide.cUF = 35;
    Ide.cNF = 10203040;
    Ide.natOp = QStringLiteral("VENDA DE MERCADORIA");
    Ide.modelo = Modelo;
    Ide.serie = 1;
    Ide.nNF = 123;
    Ide.dEmi = Emissao;
    Ide.tpNF = TpcnTipoNFe::tnSaida;
    Ide.idDest = TpcnDestinoOperacao::doInterna;
    Ide.cMunFG = 3550308;
    Ide.tpImp = Modelo == 65 ? TpcnTipoImpressao::tiNFCe : TpcnTipoImpressao::tiRetrato;
    Ide.tpEmis = TpcnTipoEmissao::teNormal;
    Ide.tpAmb = TpcnTipoAmbiente::taProducao;
    Ide.finNFe = TpcnFinalidadeNFe::fnNormal;
    Ide.indFinal = TpcnConsumidorFinal::cfConsumidorFinal;
    Ide.indPres = TpcnPresencaComprador::pcPresencial;
    Ide.procEmi = TpcnProcessoEmissao::peAplicativoContribuinte;
    Ide.verProc = QStringLiteral("Orvi 1.0");

    TEmit& Emit = Nota.Emit;
    Emit.CNPJCPF = CNPJEmitente;
    Emit.xNome = QStringLiteral("EMPRESA TESTE LTDA");
    Emit.xFant = QStringLiteral("LOJA TESTE");
    Emit.EnderEmit.xLgr = QStringLiteral("RUA DAS FLORES");
    Emit.EnderEmit.nro = QStringLiteral("100");
    Emit.EnderEmit.xBairro = QStringLiteral("CENTRO");
    Emit.EnderEmit.cMun = 3550308;
    Emit.EnderEmit.xMun = QStringLiteral("SAO PAULO");
    Emit.EnderEmit.UF = QStringLiteral("SP");
    Emit.EnderEmit.CEP = 1001000;
    Emit.EnderEmit.fone = QStringLiteral("(11) 3333-4444");
    Emit.IE = QStringLiteral("111.111.111.119");
    Emit.CRT = Modelo == 65 ? TpcnCRT::crtSimplesNacional : TpcnCRT::crtRegimeNormal;

    Nota.Transp.modFrete = TpcnModalidadeFrete::mfSemFrete;
}

} // namespace

// Appends one unit at 10.00 and adds it to running totals that nothing resets, so vProd and vNF
// grow by 10 per call. Under Simples Nacional the item gets CSOSN 102 with no ICMS values.
// Otherwise it gets CST 00 with base 10, rate 18 and ICMS 1.80, which are also summed into vBC and
// vICMS. Two normal-regime items give vBC 20.00, vICMS 3.60 and vNF 20.00.
void AcrescentarItem(TNFe& Nota, int N)
{
    TDetCollectionItem& Item = Nota.Det.New();
    TProd& Prod = Item.Prod;
    Prod.nItem = N;
    Prod.cProd = QString::number(N);
    Prod.cEAN = QStringLiteral("7891000315507");
    // Every description has accented letters and an ampersand, which the writer has to escape for
    // the output to parse and validate.
    Prod.xProd = QStringLiteral("PRODUTO DE TESTE %1 AÇÚCAR & CAFÉ").arg(N);
    Prod.NCM = QStringLiteral("22021000");
    Prod.CFOP = QStringLiteral("5102");
    Prod.uCom = QStringLiteral("UN");
    Prod.qCom = Currency(1);
    Prod.vUnCom = 10;
    Prod.vProd = Currency(10);
    Prod.cEANTrib = Prod.cEAN;
    Prod.uTrib = QStringLiteral("UN");
    Prod.qTrib = Currency(1);
    Prod.vUnTrib = 10;
    TImposto& Imposto = Item.Imposto;
    // Reads the CRT already set by PreencherComum; changing CRT later redoes neither the item nor
    // the totals.
    if (Nota.Emit.CRT == TpcnCRT::crtSimplesNacional) {
        Imposto.ICMS.CSOSN = TpcnCSOSNIcms::csosn102;
    } else {
        Imposto.ICMS.CST = TpcnCSTIcms::cst00;
        Imposto.ICMS.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
        Imposto.ICMS.vBC = Currency(10);
        Imposto.ICMS.pICMS = Currency(18);
        Imposto.ICMS.vICMS = Currency::FromDouble(1.80);
        Nota.Total.ICMSTot.vBC = Nota.Total.ICMSTot.vBC + Currency(10);
        Nota.Total.ICMSTot.vICMS = Nota.Total.ICMSTot.vICMS + Currency::FromDouble(1.80);
    }
    Imposto.PIS.CST = TpcnCstPis::pis07;
    Imposto.COFINS.CST = TpcnCstCofins::cof07;
    Nota.Total.ICMSTot.vProd = Nota.Total.ICMSTot.vProd + Currency(10);
    Nota.Total.ICMSTot.vNF = Nota.Total.ICMSTot.vNF + Currency(10);
}

// Order matters. The common fill sets CRT before the items read it, and the payment comes last
// because vPag copies the accumulated vNF. With Itens at zero there is no det and the cash payment
// is 0.00.
void PreencherNFCe(TNFe& Nota, int Itens)
{
    PreencherComum(Nota, 65);
    for (int N = 1; N <= Itens; ++N)
        AcrescentarItem(Nota, N);
    TpagCollectionItem& Pag = Nota.pag.New();
    Pag.tPag = TpcnFormaPagamento::fpDinheiro;
    Pag.vPag = Nota.Total.ICMSTot.vNF;
    Nota.InfAdic.infCpl = QStringLiteral("OBRIGADO PELA PREFERENCIA");
}

// Same order as PreencherNFCe, but with model 55 and a taxpayer recipient; the boleto payment at
// sight also copies vNF after the items.
void PreencherNFe(TNFe& Nota, int Itens)
{
    PreencherComum(Nota, 55);
    Nota.Ide.indFinal = TpcnConsumidorFinal::cfNao;
    Nota.Ide.dSaiEnt = Emissao.addSecs(3600);
    TDest& Dest = Nota.Dest;
    Dest.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    Dest.xNome = QStringLiteral("CLIENTE TESTE SA");
    Dest.EnderDest.xLgr = QStringLiteral("AVENIDA PAULISTA");
    Dest.EnderDest.nro = QStringLiteral("1000");
    Dest.EnderDest.xBairro = QStringLiteral("BELA VISTA");
    Dest.EnderDest.cMun = 3550308;
    Dest.EnderDest.xMun = QStringLiteral("SAO PAULO");
    Dest.EnderDest.UF = QStringLiteral("SP");
    Dest.EnderDest.CEP = 1310100;
    Dest.indIEDest = TpcnindIEDest::inContribuinte;
    Dest.IE = QStringLiteral("114.814.878.119");
    Dest.Email = QStringLiteral("compras@cliente.com.br");
    for (int N = 1; N <= Itens; ++N)
        AcrescentarItem(Nota, N);
    TpagCollectionItem& Pag = Nota.pag.New();
    Pag.indPag = TpcnIndicadorPagamento::ipVista;
    Pag.tPag = TpcnFormaPagamento::fpBoletoBancario;
    Pag.vPag = Nota.Total.ICMSTot.vNF;
}

// Function-local statics give one signer per process, configured on the first call and reused by
// Assinar, ErroSchema and the tests. Pronto is set only after CarregarCertificado returns, so if
// loading throws, the next call configures the signer again. The same password is passed to PFX
// and to SetSenha.
TDFeSSL& Assinador()
{
    static TDFeSSL SSL;
    static bool Pronto = false;
    if (!Pronto) {
        SSL.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        SSL.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
        SSL.SetDadosPFX(TCertificadosTeste::Instancia().Empresa().PFX("1234"));
        SSL.SetSenha("1234");
        SSL.CarregarCertificado();
        Pronto = true;
    }
    return SSL;
}

QByteArray Assinar(const QByteArray& Xml)
{
    // Signs the infNFe element inside NFe. Exceptions from the signer reach the caller, and
    // GerarAssinarValidar turns them into an error text.
    return Assinador().Assinar(Xml, QStringLiteral("NFe"), QStringLiteral("infNFe"));
}

QString ErroSchema(const QByteArray& Xml, const QString& Schema)
{
    QString Erro;
    if (Assinador().Validar(Xml, Schema, Erro))
        return {};
    // A validation failure with no message still yields a non-empty text, so an empty result
    // always means the schema accepted the text.
    return Erro.isEmpty() ? QStringLiteral("inválido, sem mensagem") : Erro;
}

// Checks the signature with the external xmlsec1, trusting only the test CA. The text goes to a
// file in a temporary folder that lives until return, so the file exists while xmlsec1 runs.
// --id-attr names the Id attribute of the namespaced infNFe element, so the signed reference can
// be resolved by Id. Success needs a normal exit with code 0. Otherwise the result is the merged
// stdout and stderr, or a fixed text when xmlsec1 printed nothing.
QString ErroXmlSec(const QByteArray& Xml)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xmlsec1")).isEmpty())
        return QStringLiteral("xmlsec1 ausente");
    TPastaTemporaria Pasta;
    const QString Arquivo = Pasta.Arquivo(QStringLiteral("assinado.xml"));
    QFile Gravador(Arquivo);
    if (!Gravador.open(QIODevice::WriteOnly))
        return QStringLiteral("não gravou ") + Arquivo;
    Gravador.write(Xml);
    Gravador.close();
    QProcess Processo;
    Processo.setProcessChannelMode(QProcess::MergedChannels);
    Processo.start(QStringLiteral("xmlsec1"),
                   {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"),
                    TCertificadosTeste::Instancia().ArquivoCA(), QStringLiteral("--id-attr:Id"),
                    QStringLiteral("http://www.portalfiscal.inf.br/nfe:infNFe"), Arquivo});
    Processo.waitForFinished(60000);
    const QString Saida = QString::fromUtf8(Processo.readAll());
    if (Processo.exitStatus() == QProcess::NormalExit && Processo.exitCode() == 0)
        return {};
    return Saida.isEmpty() ? QStringLiteral("xmlsec1 recusou") : Saida;
}

// Parses the signed text and takes NFe as either the root itself or a child of a wrapping root, in
// any namespace. NFe's Signature child goes to LerAssinatura with the note's signature record;
// nullptr goes instead when NFe or Signature is missing.
void CopiarAssinatura(const QByteArray& Assinado, TNFe& Nota)
{
    TDIDuXmlDocument Documento;
    Documento.LoadFromXml(Assinado);
    const TDIDuXmlNode* Raiz = Documento.Root();
    const TDIDuXmlNode* NFe =
        Raiz->LocalName() == QLatin1String("NFe") ? Raiz : Raiz->Childrens().FindAnyNs("NFe");
    LerAssinatura(NFe ? NFe->Childrens().FindAnyNs(QStringLiteral("Signature")) : nullptr,
                  Nota.signature);
}

TNota::TNota() = default;

// Runs the writer bound to Nota at construction. It returns the serialized document even when
// GerarXml reports failure, so callers still get the text and the alerts. The writer can change
// the model (in the IPI test cEnq becomes 999), yet there a second call gives the same text.
QByteArray TNota::Gerar(bool* Ok)
{
    const bool Resultado = Escritor.GerarXml();
    if (Ok)
        *Ok = Resultado;
    return Escritor.Document().Xml();
}

// Steps run in order: generate and sign, save the sample, check the schema, then run xmlsec1. A
// signing exception ends early with an empty result, an "assinatura:" message and no sample.
// xmlsec1 runs only when the schema accepted the text, so Erro holds the first problem, and a
// missing xmlsec1 does not count as one. The Ok flag of Gerar is not checked here, and the
// writer's alerts stay in Alertas().
QByteArray TNota::GerarAssinarValidar(const QString& NomeAmostra, QString& Erro,
                                      const QString& Schema)
{
    Erro.clear();
    QByteArray Assinado;
    try {
        Assinado = Assinar(Gerar());
    } catch (const std::exception& Falha) {
        Erro = QStringLiteral("assinatura: ") + QString::fromUtf8(Falha.what());
        return {};
    }
    // The sample is saved before validation, so a note that fails the schema or xmlsec1 can still
    // be opened.
    GravarAmostra(NomeAmostra + QStringLiteral(".xml"), Assinado);
    Erro = ErroSchema(Assinado, Schema);
    if (Erro.isEmpty()) {
        const QString XmlSec = ErroXmlSec(Assinado);
        if (!XmlSec.isEmpty() && XmlSec != QLatin1String("xmlsec1 ausente"))
            Erro = QStringLiteral("xmlsec1: ") + XmlSec;
    }
    return Assinado;
}

TXmlLido::TXmlLido(const QByteArray& Xml)
{
    FDocumento.LoadFromXml(Xml);
}

// Splits the path at '/' and requires the first part to equal the root's local name. It then
// descends one child per part, matching local names in any namespace, and any part that finds
// nothing ends the walk with nullptr. For "NFe/infNFe/det/imposto" the root must be NFe, and
// infNFe, det and imposto are looked up below it in turn.
const TDIDuXmlNode* TXmlLido::No(const QString& Caminho) const
{
    const QStringList Partes = Caminho.split(QLatin1Char('/'));
    const TDIDuXmlNode* Atual = FDocumento.Root();
    if (!Atual || Atual->LocalName() != Partes.first())
        return nullptr;
    for (qsizetype I = 1; I < Partes.size() && Atual; ++I)
        Atual = Atual->Childrens().FindAnyNs(Partes.at(I));
    return Atual;
}

QString TXmlLido::Texto(const QString& Caminho) const
{
    const TDIDuXmlNode* N = No(Caminho);
    // The sentinel makes a missing element fail an EXPECT_EQ with a visible "<ausente>" instead of
    // looking like empty content.
    return N ? N->Content() : QStringLiteral("<ausente>");
}

QStringList TXmlLido::Filhos(const QString& Caminho) const
{
    QStringList Nomes;
    // Only element children count, so text and other node kinds are skipped. A missing path and an
    // element without element children both give an empty list.
    if (const TDIDuXmlNode* N = No(Caminho))
        for (const TDIDuXmlNode* Filho : N->Childrens())
            if (Filho->NodeType() == TDIDuXmlNodeType::ntElement)
                Nomes.append(Filho->LocalName());
    return Nomes;
}

int TXmlLido::Quantos(const QString& Caminho, const QString& Nome) const
{
    const TDIDuXmlNode* N = No(Caminho);
    // Counts direct children with that local name in any namespace; 0 when the path resolves to
    // nothing.
    return N ? int(N->Childrens().FindAllAnyNs(Nome).size()) : 0;
}

QString TXmlLido::Atributo(const QString& Caminho, const QString& Nome) const
{
    return LerAtributo(No(Caminho), Nome);
}

} // namespace NotaTeste
