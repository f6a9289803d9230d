/*
 * Runs the DF-e distribution query as a TNFeWebService. The overrides supply the
 * national-environment address, the SOAP action and the distDFeInt message, which TDistDFeInt
 * builds from the query fields. TratarResposta parses the reply into TRetDistDFeInt. Each returned
 * document is then named by its schema and placed in a download folder chosen from the
 * configuration, and it is written to disk when saving is enabled. The paths pile up in FlistaArqs
 * until Clear, which also replaces the parsed reply.
 */
#include "fiscal/services/distribuicao/TDistribuicaoDFe.h"

#include "fiscal/services/componente/TDIDuNFe.h"
#include "fiscal/services/distribuicao/TDistDFeInt.h"
#include "fiscal/services/distribuicao/TRetDistDFeInt.h"

#include "fiscal/foundation/ConstantesNFe.h"
#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/nfe/configuracao/TConfiguracoesNFe.h"

#include "platform/util/TextoUtil.h"

#include <QDir>

TDistribuicaoDFe::TDistribuicaoDFe(TDIDuNFe& AOwner) : TNFeWebService(AOwner)
{
    // Runs this class's Clear, which resets the base first and then sets the status, layout, file
    // names and SOAP body element of this service.
    TDistribuicaoDFe::Clear();
}

TDistribuicaoDFe::~TDistribuicaoDFe() = default;

void TDistribuicaoDFe::Clear()
{
    TNFeWebService::Clear();
    FPStatus = TStatusDIDuNFe::stDistDFeInt;
    FPLayout = TLayOut::LayDistDFeInt;
    FPArqEnv = QStringLiteral("con-dist-dfe");
    FPArqResp = QStringLiteral("dist-dfe");
    FPBodyElement = QStringLiteral("nfeDistDFeInteresse");
    FPHeaderElement.clear();
    // A new reply object is made on each Clear, so references into the previous docZip must not be
    // kept across it.
    FretDistDFeInt = std::make_unique<TRetDistDFeInt>(QStringLiteral("NFe"));
    FlistaArqs.clear();
}

void TDistribuicaoDFe::DefinirURL()
{
    // Sempre o ambiente nacional, também em contingência.
    FPLayout = TLayOut::LayDistDFeInt;
    // Only the document model depends on the request (it is taken from FchNFe); the section is
    // always AN, and the environment and version come from the configuration.
    LocalizarServico(ExtrairModeloChaveAcesso(FchNFe), QStringLiteral("AN"),
                     FPConfiguracoes.WebServices().Ambiente(),
                     FPConfiguracoesNFe.Geral().VersaoDF());
}

void TDistribuicaoDFe::DefinirServicoEAction()
{
    DefinirServicoEActionPadrao(FPConfiguracoesNFe.Geral().VersaoDF());
}

void TDistribuicaoDFe::DefinirDadosMsg()
{
    TDistDFeInt Pedido(FPVersaoServico, QStringLiteral("xmlns=\"") + NamespaceNFe + u'"',
                       QStringLiteral("nfeDadosMsg"), QStringLiteral("consChNFe"),
                       QStringLiteral("chNFe"), true);
    Pedido.SettpAmb(FPConfiguracoes.WebServices().Ambiente());
    Pedido.SetcUFAutor(FcUFAutor);
    Pedido.SetCNPJCPF(FCNPJCPF);
    // Trimmed so that a field holding only spaces counts as empty when TDistDFeInt chooses between
    // NSU, key and last NSU.
    Pedido.SetultNSU(FultNSU.trimmed());
    Pedido.SetNSU(FNSU.trimmed());
    Pedido.SetChave(FchNFe.trimmed());
    AjustarOpcoesGerador(Pedido.Gerador().Opcoes());
    // An invalid NSU throws from here and leaves FPDadosMsg as it was. Alerts from a bad key don't
    // stop the message, which is taken as generated.
    Pedido.GerarXML();
    FPDadosMsg = Pedido.Gerador().ArquivoFormatoXML();
}

bool TDistribuicaoDFe::TratarResposta()
{
    LerRetWS({QStringLiteral("nfeDistDFeInteresseResult"), QStringLiteral("nfeResultMsg")});
    // O modelo de documento decodifica as entidades e o UTF-8 ao ler: decodificá-las antes
    // quebraria um "&amp;" de um texto da resposta.
    FretDistDFeInt->Leitor().SetArquivo(FPRetWS);
    try {
        FretDistDFeInt->LerXml();
    } catch (...) {
        // Os documentos lidos antes da falha são nomeados e salvos mesmo assim.
        SalvarDocumentos();
        // A bare throw rethrows the original exception object with its own type.
        throw;
    }
    SalvarDocumentos();
    FPMsg = FretDistDFeInt->xMotivo();
    // Both 137 and 138 count as success. With any other cStat the method returns false, and the
    // reason is already in FPMsg.
    return FretDistDFeInt->cStat() == 137 || FretDistDFeInt->cStat() == 138;
}

void TDistribuicaoDFe::SalvarDocumentos()
{
    TArquivosConfNFe& Arquivos = FPConfiguracoesNFe.Arquivos();
    TdocZipCollection& Documentos = FretDistDFeInt->docZip();
    for (int I = 0; I < Documentos.Count(); ++I) {
        TdocZipCollectionItem& Item = Documentos.Items(I);
        // Cleared for each item so a name never carries over. Items with no XML are skipped and
        // keep their NomeArq.
        FNomeArq.clear();
        if (Item.XML.isEmpty())
            continue;
        bool Evento = false;
        switch (Item.schema) {
        case TSchemaDFe::schresNFe:
            FNomeArq = Item.resDFe.chDFe + QStringLiteral("-resNFe.xml");
            break;
        case TSchemaDFe::schresEvento:
            // The event name is built from the digits of the event type, the key and the sequence
            // padded to two places (3 becomes "03"). SomenteDigitos drops any non-digit.
            FNomeArq = SomenteDigitos(TpcnTpEventoToStr(Item.resEvento.tpEvento) +
                                      Item.resEvento.chDFe +
                                      QString::number(Item.resEvento.nSeqEvento)
                                          .rightJustified(2, u'0')) +
                       QStringLiteral("-resEventoNFe.xml");
            Evento = true;
            break;
        case TSchemaDFe::schprocNFe:
            FNomeArq = Item.resDFe.chDFe + QStringLiteral("-nfe.xml");
            break;
        case TSchemaDFe::schprocEventoNFe:
            FNomeArq = SomenteDigitos(Item.procEvento.Id) + QStringLiteral("-procEventoNFe.xml");
            Evento = true;
            break;
        // Other schemas get no name, so they are neither listed nor saved. Their NomeArq ends up
        // empty, since GerarPathDownload also returns empty for them.
        default:
            break;
        }
        const QString Pasta = GerarPathDownload(Item);
        const QString Caminho = Pasta.isEmpty() ? FNomeArq : QDir(Pasta).filePath(FNomeArq);
        // Listed even when saving is off, so FlistaArqs names where each document goes.
        if (!FNomeArq.isEmpty())
            FlistaArqs.append(Caminho);
        Item.NomeArq = Caminho;
        // Events also need SalvarEvento. Gravar gets the bare name and the folder separately.
        if (Arquivos.Salvar() && !FNomeArq.isEmpty() && (!Evento || Arquivos.SalvarEvento))
            FPDFeOwner.Gravar(FNomeArq, Item.XML, Pasta);
    }
}

QString TDistribuicaoDFe::GerarPathDownload(const TdocZipCollectionItem& AItem)
{
    TArquivosConfNFe& Arquivos = FPConfiguracoesNFe.Arquivos();
    QDateTime Data = QDateTime::currentDateTime();
    // With folders by emission date, the date is the first valid one of the issue date, the
    // summary event date and the processed event date. If none is valid, the invalid value is
    // passed on; without this option, the current time is used.
    if (Arquivos.EmissaoPathNFe) {
        Data = AItem.resDFe.dhEmi;
        if (!Data.isValid())
            Data = AItem.resEvento.dhEvento;
        if (!Data.isValid())
            Data = AItem.procEvento.dhEvento;
    }
    switch (AItem.schema) {
    case TSchemaDFe::schresEvento:
        return Arquivos.GetPathDownloadEvento(AItem.resEvento.tpEvento, AItem.resDFe.xNome,
                                              AItem.resEvento.CNPJCPF, AItem.resDFe.IE, Data);
    // A processed event takes its type and CNPJ from procEvento, but the name and IE from resDFe.
    case TSchemaDFe::schprocEventoNFe:
        return Arquivos.GetPathDownloadEvento(AItem.procEvento.tpEvento, AItem.resDFe.xNome,
                                              AItem.procEvento.CNPJ, AItem.resDFe.IE, Data);
    case TSchemaDFe::schresNFe:
    case TSchemaDFe::schprocNFe:
        return Arquivos.GetPathDownload(AItem.resDFe.xNome, AItem.resDFe.CNPJCPF, AItem.resDFe.IE,
                                        Data);
    default:
        return {};
    }
}

QString TDistribuicaoDFe::GerarMsgLog()
{
    const TRetDistDFeInt& R = *FretDistDFeInt;
    // The response date is left blank when the reply had no valid dhResp.
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\n"
                          "Status Código: %4 \r\nStatus Descrição: %5 \r\nResposta: %6 \r\n"
                          "Último NSU: %7 \r\nMáximo NSU: %8 \r\n")
        .arg(R.versao(), TpcnTipoAmbienteToStr(R.tpAmb()), R.verAplic(), QString::number(R.cStat()),
             R.xMotivo(),
             R.dhResp().isValid() ? R.dhResp().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                                  : QString(),
             R.ultNSU(), R.maxNSU());
}

QString TDistribuicaoDFe::GerarMsgErro(const std::exception&)
{
    // Fixed text for any failure; the exception's own message is not used.
    return QStringLiteral("WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente "
                          "novamente.");
}
