// Uma NF-e ou NFC-e da lista de notas: geração, assinatura, validação, gravação e e-mail.
#include "fiscal/services/notas/NotaFiscal.h"

#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/foundation/TRespTecConf.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/foundation/TDFeSSL.h"
#include "fiscal/foundation/TDIDuXmlDocument.h"
#include "fiscal/foundation/TDIDuXmlNode.h"
#include "fiscal/nfe/escrita/TNFeXmlWriter.h"
#include "fiscal/nfe/leitura/TNFeXmlReader.h"
#include "fiscal/nfe/modelo/TNFe.h"
#include "fiscal/services/componente/EDIDuNFeException.h"
#include "fiscal/services/componente/TDANFEVinculado.h"
#include "fiscal/services/componente/TDIDuNFe.h"
#include "fiscal/services/notas/TNFeIniReader.h"
#include "fiscal/services/notas/TNFeIniWriter.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "fiscal/services/notas/TextoXmlUTF8.h"
#include "fiscal/services/regras/TRegrasNegocioNFe.h"

#include "platform/util/TTimeZoneConf.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Line break used to join the writer's alerts in GerarXML and the parts of the validation messages
// in Validar and VerificarAssinatura.
const QString CRLF = QStringLiteral("\r\n");

// Returns the folder unchanged when it is empty or already ends in '/' or the native separator;
// otherwise it appends the native separator. An empty folder therefore makes
// CalcularNomeArquivoCompleto return the bare file name.
QString ComSeparador(const QString& Pasta)
{
    if (Pasta.isEmpty() || Pasta.endsWith(u'/') || Pasta.endsWith(QDir::separator()))
        return Pasta;
    return Pasta + QDir::separator();
}

} // namespace

// A QBuffer has its data cleared and is rewound to position 0. A QFile is truncated to size 0. Any
// other device is left as it is, so a later write lands after its current contents.
void EsvaziarFluxo(QIODevice& AStream)
{
    if (auto* Buffer = qobject_cast<QBuffer*>(&AStream)) {
        Buffer->buffer().clear();
        Buffer->seek(0);
    } else if (auto* Arquivo = qobject_cast<QFile*>(&AStream)) {
        Arquivo->resize(0);
    }
}

// The writer, the readers and the INI reader and writer are all bound to the one FNFe model, so
// FNFe must exist before them. Model code, layout version, environment and emission form are
// copied from the configuration only here. Configuration changes made after the note is created do
// not reach it.
NotaFiscal::NotaFiscal(TNotasFiscais& Collection2)
    : FColecao(Collection2), FNFe(std::make_unique<TNFe>()),
      FConfiguracoes(Collection2.Configuracoes())
{
    FNFeW = std::make_unique<TNFeXmlWriter>(*FNFe);
    FNFeR = std::make_unique<TNFeXmlReader>(FNFe.get());
    FNFeIniR = std::make_unique<TNFeIniReader>(*FNFe);
    FNFeIniW = std::make_unique<TNFeIniWriter>(*FNFe);

    TNFe& Nota = *FNFe;
    Nota.Ide.tpNF = TpcnTipoNFe::tnSaida;
    Nota.Ide.indPag = TpcnIndicadorPagamento::ipVista;
    Nota.Ide.verProc = QStringLiteral("DIDuNFe");
    Nota.Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
    Nota.Emit.EnderEmit.cPais = 1058;
    Nota.Emit.EnderEmit.nro = QStringLiteral("SEM NUMERO");
    Nota.Dest.EnderDest.xPais = QStringLiteral("BRASIL");
    Nota.Dest.EnderDest.cPais = 1058;
    Nota.Ide.modelo = FConfiguracoes.Geral().ModeloDFCodigo();
    Nota.infNFe.Versao = TpcnVersaoDFToDbl(FConfiguracoes.Geral().VersaoDF());
    Nota.Ide.tpAmb = FConfiguracoes.WebServices().Ambiente();
    Nota.Ide.tpEmis = FConfiguracoes.Geral().FormaEmissao();
}

NotaFiscal::~NotaFiscal() = default;

TDIDuNFe& NotaFiscal::Componente() const
{
    return FColecao.DIDuNFe();
}

int NotaFiscal::Index() const
{
    return FColecao.IndexOf(*this);
}

QString NotaFiscal::PrefixoModelo() const
{
    // Model 65 gives "NFCe"; every other model gives "NFe".
    return FNFe->Ide.modelo == 65 ? QStringLiteral("NFCe") : QStringLiteral("NFe");
}

// Propriedades

void NotaFiscal::SetXMLOriginal(const QByteArray& AValue)
{
    // Empty input stays empty instead of being converted. When the text already carries a
    // signature, the signed copy tracks it. Otherwise the signed copy is cleared, so the next
    // XMLAssinado() call signs again.
    FXMLOriginal = AValue.isEmpty() ? QByteArray() : XmlEmUTF8(AValue);
    if (XmlContemAssinatura(FXMLOriginal))
        FXMLAssinado = FXMLOriginal;
    else
        FXMLAssinado.clear();
}

QByteArray NotaFiscal::XMLAssinado()
{
    // Signing is lazy. Assinar regenerates the XML from the model, so an unsigned XML that was
    // loaded is replaced by one generated from the model.
    if (FXMLAssinado.isEmpty())
        Assinar();
    return FXMLAssinado;
}

int NotaFiscal::cStat() const
{
    return FNFe->procNFe.cStat();
}

QString NotaFiscal::Msg() const
{
    return FNFe->procNFe.xMotivo();
}

bool NotaFiscal::Confirmada() const
{
    return TDIDuNFe::CstatConfirmada(cStat());
}

bool NotaFiscal::Processada() const
{
    return TDIDuNFe::CstatProcessado(cStat());
}

bool NotaFiscal::Cancelada() const
{
    return TDIDuNFe::CstatCancelada(cStat());
}

QString NotaFiscal::NumID() const
{
    // Keeps only the digits, so an Id such as "NFe3519..." yields "3519...". An empty Id yields an
    // empty string, which CalcularNomeArquivoCompleto rejects.
    return QString(FNFe->infNFe.ID).remove(QRegularExpression(QStringLiteral("[^0-9]")));
}

// Geração, assinatura e validação

QByteArray NotaFiscal::GerarXML()
{
    // The previous Id is kept so the method can tell whether generating changed the access key,
    // and so the file name.
    const QString IdAnterior = FNFe->infNFe.ID;

    TNFeXmlWriterOptions& Opcoes = FNFeW->Opcoes();
    TGeralConfNFe& Geral = FConfiguracoes.Geral();
    Opcoes.SetFormatoAlerta(Geral.FormatoAlerta());
    Opcoes.SetRetirarAcentos(Geral.RetirarAcentos());
    Opcoes.SetRetirarEspacos(Geral.RetirarEspacos());
    Opcoes.SetIdentarXML(Geral.IdentarXML());
    Opcoes.CamposFatObrigatorios = Geral.CamposFatObrigatorios();
    Opcoes.ForcarGerarTagRejeicao938 = Geral.ForcarGerarTagRejeicao938();
    Opcoes.ForcarGerarTagRejeicao906 = Geral.ForcarGerarTagRejeicao906();
    Opcoes.NormatizarMunicipios = FConfiguracoes.Arquivos().NormatizarMunicipios;
    Opcoes.PathArquivoMunicipios = FConfiguracoes.Arquivos().PathArquivoMunicipios;
    Opcoes.SetQuebraLinha(FConfiguracoes.WebServices().QuebradeLinha());
    // Assigns the configured time-zone settings to the object returned by TimeZoneConf() before
    // the writer runs.
    TimeZoneConf() = FConfiguracoes.WebServices().TimeZoneConf();
    FNFeW->SetIdCSRT(FConfiguracoes.RespTec().IdCSRT());
    FNFeW->SetCSRT(FConfiguracoes.RespTec().CSRT());

    FNFeW->GerarXml();
    // Stored through SetXMLOriginal, so the signed copy is kept only if the generated text
    // contains a signature.
    SetXMLOriginal(FNFeW->Document().Xml());

    // When a file name was already set and the key changed, only the name is rebuilt and the
    // folder is kept. For example, "/x/123-nfe.xml" with new digits 456 becomes "/x/456-nfe.xml".
    if (!FNomeArq.isEmpty() && FNFe->infNFe.ID != IdAnterior)
        FNomeArq = CalcularNomeArquivoCompleto(QString(), QFileInfo(FNomeArq).path());

    // The alerts are replaced on every generation. They are later appended to the schema error in
    // Validar.
    FAlertas = FNFeW->ListaDeAlertas().join(CRLF);
    return FXMLOriginal;
}

void NotaFiscal::Assinar()
{
    TDFeSSL& SSL = Componente().SSL();
    // The certificate's CNPJ is checked against the issuer only when AntesDeAssinar returns false.
    if (!SSL.AntesDeAssinar())
        SSL.ValidarCNPJCertificado(FNFe->Emit.CNPJCPF);

    // The freshly generated XML is what gets signed, not the stored original. The signed result
    // becomes both the original and the signed text.
    const QByteArray Texto = XmlEmUTF8(GerarXML());
    const QByteArray Assinado = SSL.Assinar(Texto, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    FXMLAssinado = Assinado;
    FXMLOriginal = Assinado;

    // Finds the NFe element, either as the root or as a child of the root. Its Signature element
    // is copied into the model; a null node is passed when no NFe element is found.
    TDIDuXmlDocument Documento;
    Documento.LoadFromXml(Assinado);
    const TDIDuXmlNode* Raiz = Documento.Root();
    const TDIDuXmlNode* NoNFe =
        (Raiz && Raiz->LocalName() == QLatin1String("NFe"))
            ? Raiz
            : (Raiz ? Raiz->Childrens().FindAnyNs(QStringLiteral("NFe")) : nullptr);
    LerAssinatura(NoNFe ? NoNFe->Childrens().FindAnyNs(QStringLiteral("Signature")) : nullptr,
                  FNFe->signature);

    // For an NFC-e, the QR code is built from the model, plus urlChave when the version is 4.0 or
    // higher. The XML is then generated again, and that output replaces the original and signed
    // texts through SetXMLOriginal.
    if (FNFe->Ide.modelo == 65) {
        FNFe->infNFeSupl.qrCode = Componente().GetURLQRCode(*FNFe);
        if (FNFe->infNFe.Versao >= 4.0)
            FNFe->infNFeSupl.urlChave = Componente().GetURLConsultaNFCe(
                FNFe->Ide.cUF, FNFe->Ide.tpAmb, FNFe->infNFe.Versao);
        GerarXML();
    }

    // Saving here happens only when saving is enabled and not limited to processed notes. Without
    // a stored name, the computed name is used, which throws when there is no Id.
    TArquivosConfNFe& Arquivos = FConfiguracoes.Arquivos();
    if (Arquivos.Salvar() && !Arquivos.SalvarApenasNFeProcessadas)
        Componente().Gravar(FNomeArq.isEmpty() ? CalcularNomeArquivoCompleto() : FNomeArq,
                            FXMLAssinado, QString(), true);
}

bool NotaFiscal::ValidarRegrasdeNegocios(const QDateTime& Agora)
{
    // An invalid Agora, which is the default value, falls back to DataHoraAtualDFe.
    const QDateTime Referencia = Agora.isValid() ? Agora : DataHoraAtualDFe(Componente());
    TRegrasNegocioNFe Regras(*FNFe, FConfiguracoes.Geral().FormaEmissao(),
                             FConfiguracoes.WebServices().Ambiente(),
                             FConfiguracoes.WebServices().UFCodigo(), Referencia);
    const QStringList Erros = Regras.Validar();
    // Cleared first, so a passing check leaves it empty. For two failed rules on note 15 it
    // becomes the header ending in "15\r\n", followed by each rule and "\r\n".
    FErroRegrasdeNegocios.clear();
    if (Erros.isEmpty())
        return true;
    FErroRegrasdeNegocios = QStringLiteral("Erro(s) nas Regras de negócios da nota: ") +
                            QString::number(FNFe->Ide.nNF) + QStringLiteral("\r\n");
    for (const QString& Linha : Erros)
        FErroRegrasdeNegocios += Linha + QStringLiteral("\r\n");
    return false;
}

void NotaFiscal::Validar()
{
    // Prefers the signed text and falls back to the original.
    QByteArray Texto = FXMLAssinado.isEmpty() ? FXMLOriginal : FXMLAssinado;
    bool Ok = false;
    const TpcnVersaoDF Versao = DblToTpcnVersaoDF(Ok, FNFe->infNFe.Versao);
    const TpcnModeloDF Modelo = FNFe->Ide.modelo == 65 ? TpcnModeloDF::moNFCe : TpcnModeloDF::moNFe;
    // Picks the authorisation or reception schema from the version, model and UF.
    const bool Autorizacao = TDIDuNFe::EhAutorizacao(Versao, Modelo, FNFe->Ide.cUF);
    // An empty extraction means no NFe element in the given namespace. That case leaves Valido
    // false and sets its own message.
    Texto =
        ExtrairElementoComNamespace(Texto, QStringLiteral("NFe"), Componente().GetNameSpaceURI());

    QString MsgErro;
    bool Valido = false;
    if (Texto.isEmpty())
        MsgErro = QStringLiteral("NFe não encontrada no XML");
    else
        Valido = Componente().SSL().Validar(
            Texto,
            Componente().GerarNomeArqSchema(Autorizacao ? TLayOut::LayNfeAutorizacao
                                                        : TLayOut::LayNfeRecepcao,
                                            FNFe->infNFe.Versao),
            MsgErro);
    if (Valido)
        return;

    // The short message carries the note number and the alerts; the complete one adds the schema
    // message. ExibirErroSchema picks which of the two is thrown, and both stay readable
    // afterwards.
    FErroValidacao = QStringLiteral("Falha na validação dos dados da nota: ") +
                     QString::number(FNFe->Ide.nNF) + CRLF + FAlertas;
    FErroValidacaoCompleto = FErroValidacao + CRLF + MsgErro;
    throw EDIDuNFeException(FConfiguracoes.Geral().ExibirErroSchema() ? FErroValidacaoCompleto
                                                                      : FErroValidacao);
}

bool NotaFiscal::VerificarAssinatura()
{
    // Same extraction as Validar, but a failure returns false instead of throwing.
    QByteArray Texto = FXMLAssinado.isEmpty() ? FXMLOriginal : FXMLAssinado;
    Texto =
        ExtrairElementoComNamespace(Texto, QStringLiteral("NFe"), Componente().GetNameSpaceURI());
    QString MsgErro;
    bool Valida = false;
    if (Texto.isEmpty())
        MsgErro = QStringLiteral("NFe não encontrada no XML");
    else
        Valida = Componente().SSL().VerificarAssinatura(Texto, MsgErro, QStringLiteral("infNFe"));
    // ErroValidacao is written only on failure; a passing check keeps any earlier message.
    if (!Valida)
        FErroValidacao = QStringLiteral("Falha na validação da assinatura da nota: ") +
                         QString::number(FNFe->Ide.nNF) + CRLF + MsgErro;
    return Valida;
}

// Leitura

bool NotaFiscal::LerXML(const QByteArray& AXML)
{
    // The reader is fed the UTF-8 converted text. Reader exceptions propagate; otherwise the
    // method returns true.
    SetXMLOriginal(AXML);
    FNFeR->SetArquivo(FXMLOriginal);
    FNFeR->LerXml();
    return true;
}

bool NotaFiscal::LerArqIni(const QString& AIniString)
{
    // Version, environment and emission form must be set before LerIni. The XML is then generated
    // so XMLOriginal matches the INI.
    FNFeIniR->SetVersaoDF(FConfiguracoes.Geral().VersaoDF());
    FNFeIniR->SetAmbiente(FConfiguracoes.WebServices().AmbienteCodigo());
    FNFeIniR->SettpEmis(FConfiguracoes.Geral().FormaEmissaoCodigo());
    FNFeIniR->LerIni(AIniString);
    GerarXML();
    return true;
}

QString NotaFiscal::GerarNFeIni()
{
    // The XML is regenerated first and handed to the INI writer.
    return FNFeIniW->GerarIni(GerarXML());
}

// Gravação

QString NotaFiscal::CalcularNomeArquivoCompleto(QString NomeArquivo, QString PathArquivo)
{
    // An empty name becomes key + "-nfe.xml"; a key with no digits throws.
    if (NomeArquivo.isEmpty()) {
        if (NumID().isEmpty())
            throw EDIDuNFeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
        NomeArquivo = NumID() + QStringLiteral("-nfe.xml");
    }

    QString Pasta;
    const QFileInfo Info(NomeArquivo);
    // A name that contains a separator keeps its own folder, and PathArquivo is ignored. A blank
    // PathArquivo uses the configured notes folder, dated by the emission date or by the current
    // time.
    if (NomeArquivo.contains(u'/') || NomeArquivo.contains(QDir::separator())) {
        Pasta = Info.path();
        NomeArquivo = Info.fileName();
    } else if (PathArquivo.trimmed().isEmpty()) {
        const QDateTime Data = FConfiguracoes.Arquivos().EmissaoPathNFe
                                   ? FNFe->Ide.dEmi
                                   : QDateTime::currentDateTime();
        Pasta = FConfiguracoes.Arquivos().GetPathNFe(Data, FNFe->Emit.CNPJCPF, FNFe->Emit.IE,
                                                     FNFe->Ide.modelo);
    } else {
        Pasta = PathArquivo.trimmed();
    }
    return ComSeparador(Pasta) + NomeArquivo;
}

bool NotaFiscal::GravarXML(const QString& NomeArquivo, const QString& PathArquivo)
{
    // Generates only when there is no original yet, so loaded or signed text is written as it
    // stands.
    if (FXMLOriginal.isEmpty())
        GerarXML();
    FNomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    return Componente().Gravar(FNomeArq, FXMLOriginal, QString(), true);
}

bool NotaFiscal::GravarTXT(const QString& NomeArquivo, const QString& PathArquivo)
{
    FNomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    const QFileInfo Info(FNomeArq);
    QDir().mkpath(Info.path());
    // The extension is replaced: completeBaseName of "123-nfe.xml" is "123-nfe", so the file is
    // "123-nfe.txt" in the same folder, which mkpath creates.
    QFile Arquivo(Info.path() + u'/' + Info.completeBaseName() + QStringLiteral(".txt"));
    if (!Arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    Arquivo.write(GerarTXT().toUtf8());
    return true;
}

bool NotaFiscal::GravarStream(QIODevice& AStream)
{
    if (FXMLOriginal.isEmpty())
        GerarXML();
    // The device must already be open for writing. It is emptied first, so it ends up holding only
    // the XML.
    EsvaziarFluxo(AStream);
    AStream.write(FXMLOriginal);
    return true;
}

// Impressão e e-mail

TDANFEVinculado& NotaFiscal::DANFELigado() const
{
    // The message names the model, for example "Componente DANFCe não associado." for model 65.
    TDANFEVinculado* D = Componente().DANFE();
    if (!D)
        throw EDIDuNFeException(QStringLiteral("Componente DA") + PrefixoModelo() +
                                QStringLiteral(" não associado."));
    return *D;
}

void NotaFiscal::Imprimir()
{
    DANFELigado().ImprimirDANFE(&NFe());
}

void NotaFiscal::ImprimirPDF()
{
    TDANFEVinculado& D = DANFELigado();
    // Os leiautes que contam as notas a partir de 1 recebem a posição + 1.
    const bool ContaDeUm = D.NomeClasse() == QLatin1String("TDIDuNFeDANFCEFR") ||
                           D.NomeClasse() == QLatin1String("TDIDuNFeDANFEFR");
    // For example, the note at index 0 is passed as 1 to those two layouts and as 0 to every other
    // layout.
    D.SetIndexImpressaoIndividual(Index() + (ContaDeUm ? 1 : 0));
    D.ImprimirDANFEPDF(&NFe());
}

bool NotaFiscal::ImprimirPDF(QIODevice& AStream)
{
    TDANFEVinculado& D = DANFELigado();
    EsvaziarFluxo(AStream);
    D.ImprimirDANFEPDF(AStream, &NFe());
    return true;
}

void NotaFiscal::EnviarEmail(const QString& sPara, const QString& sAssunto,
                             const QStringList& sMensagem, bool EnviaPDF, const QStringList& sCC,
                             const QStringList& Anexos, const QStringList& sReplyTo,
                             bool ManterPDFSalvo, const QStringList& sBCC)
{
    // The mail component is checked first, before any XML or PDF is produced.
    if (!Componente().MAIL())
        throw EDIDuNFeException(QStringLiteral("Componente DIDuMail não associado"));
    QStringList Arquivos = Anexos;
    QBuffer Fluxo;
    Fluxo.open(QIODevice::ReadWrite);
    GravarStream(Fluxo);
    // Sem DANFE ligado não há PDF a anexar (nem a apagar depois).
    QString ArquivoPDF;
    // A PDF is produced and attached only with EnviaPDF and a linked DANFE. Its path comes from
    // the DANFE after printing.
    if (TDANFEVinculado* D = Componente().DANFE(); EnviaPDF && D) {
        D->ImprimirDANFEPDF(&NFe());
        ArquivoPDF = D->ArquivoPDF();
        Arquivos << ArquivoPDF;
    }
    // Runs on both the success path and the exception path. The exception is rethrown unchanged
    // after the PDF is removed.
    const auto ApagarPDF = [&] {
        if (!ManterPDFSalvo && !ArquivoPDF.isEmpty())
            QFile::remove(ArquivoPDF);
    };
    try {
        Componente().EnviarEmail(sPara, sAssunto, sMensagem, sCC, Arquivos, &Fluxo,
                                 NumID() + QStringLiteral("-nfe.xml"), sReplyTo, sBCC);
    } catch (...) {
        ApagarPDF();
        throw;
    }
    ApagarPDF();
}
