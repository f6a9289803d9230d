// Protocolo de autorização de uma NF-e e o arquivo nfeProc (a nota com o seu protocolo).
#include "fiscal/foundation/TProcNFe.h"

#include "fiscal/foundation/ConstantesNFe.h"
#include "fiscal/foundation/TLeitor.h"
#include "fiscal/foundation/TProcDFe.h"

#include "platform/util/TextoUtil.h"

namespace {

// Alert texts: the first for a file that could not be read, the second for a value that is
// missing.
const QString ArquivoNaoEncontrado = QStringLiteral("Arquivo não encontrado");
const QString NenhumValor = QStringLiteral("Nenhum valor informado");

} // namespace

// The generator and its alerts stay with this object; every other field, base fields included
// through AssignCampos, is copied.
void TProcNFe::Assign(const TProcNFe& Origem)
{
    AssignCampos(Origem);
    FPathNFe = Origem.FPathNFe;
    FPathRetConsReciNFe = Origem.FPathRetConsReciNFe;
    FPathRetConsSitNFe = Origem.FPathRetConsSitNFe;
    FtpAmb = Origem.FtpAmb;
    FchNFe = Origem.FchNFe;
    FVersao = Origem.FVersao;
    FXML_NFe = Origem.FXML_NFe;
}

QByteArray TProcNFe::ProtocoloDoRecibo(const QByteArray& Retorno)
{
    TLeitor Leitor;
    Leitor.SetArquivo(Retorno);
    // Walks the protNFe groups one by one. Each group that is not this note's, or that has a blank
    // nProt, adds an XR01 alert. Example: with three groups and the note in the second, the first
    // adds one alert, and the second clears the list and is returned. With no match, the fourth
    // extraction comes back empty and the alerts stay.
    for (int Item = 1;; ++Item) {
        const QByteArray Grupo = Leitor.rExtrai(1, QStringLiteral("protNFe"), {}, Item);
        if (Grupo.isEmpty())
            return {};
        // Só o protocolo desta nota serve: o de outra nota do lote não é anexado.
        if (Leitor.rCampo(TpcnTipoCampo::tcStr, QStringLiteral("chNFe")).toString() == FchNFe) {
            FnProt = Leitor.rCampo(TpcnTipoCampo::tcStr, QStringLiteral("nProt")).toString();
            if (!FnProt.trimmed().isEmpty()) {
                // The clear also drops any alert added earlier in the same GerarXML call.
                FGerador.ListaDeAlertas().clear();
                return Grupo;
            }
        }
        FGerador.wAlerta(QStringLiteral("XR01"), QStringLiteral("PROTOCOLO/NFe"),
                         QStringLiteral("Numero do protocolo"), NenhumValor);
    }
}

void TProcNFe::JuntarDosArquivos()
{
    QByteArray Nota;
    if (!LerArquivo(FPathNFe, Nota)) {
        FGerador.wAlerta(QStringLiteral("XR04"), QStringLiteral("NFE"), QStringLiteral("NFE"),
                         ArquivoNaoEncontrado);
    } else {
        // The key is the text between Id="NFe and the next quote.
        FchNFe = QString::fromUtf8(TextoEntre(Nota, "Id=\"NFe", "\""));
        if (FchNFe.isEmpty())
            FGerador.wAlerta(QStringLiteral("XR01"), QStringLiteral("ID/NFE"),
                             QStringLiteral("Numero da chave da NFe"), NenhumValor);
    }

    QByteArray Protocolo;
    QByteArray Retorno;
    // With both return paths set, no branch runs and no alert is added here. GerarXML then reports
    // the missing protocol as XR06.
    if (FPathRetConsReciNFe.isEmpty() && FPathRetConsSitNFe.isEmpty()) {
        // A protocol is written from the fields when either the key or the protocol number is
        // known.
        if (!FchNFe.isEmpty() || !FnProt.isEmpty()) {
            const QString Id =
                FnProt.contains(QStringLiteral("ID")) ? FnProt : QStringLiteral("ID") + FnProt;
            // The last argument is a text comparison: "4.00" and "3.10" give true, and "2.00"
            // gives false.
            Protocolo = MontarProtocolo(QStringLiteral("protNFe"), FVersao, Id,
                                        CamposDoProtocolo(TpcnTipoAmbienteToStr(FtpAmb),
                                                          QStringLiteral("chNFe"), FchNFe,
                                                          FVersao >= QStringLiteral("3.10")));
        } else
            FGerador.wAlerta(QStringLiteral("XR06"), QStringLiteral("RECIBO/SITUAÇÃO"),
                             QStringLiteral("RECIBO/SITUAÇÃO"), ArquivoNaoEncontrado);
    } else if (FPathRetConsSitNFe.isEmpty()) {
        if (LerArquivo(FPathRetConsReciNFe, Retorno))
            Protocolo = ProtocoloDoRecibo(Retorno);
        else
            FGerador.wAlerta(QStringLiteral("XR06"), QStringLiteral("PROTOCOLO"),
                             QStringLiteral("PROTOCOLO"), ArquivoNaoEncontrado);
    } else if (FPathRetConsReciNFe.isEmpty()) {
        if (LerArquivo(FPathRetConsSitNFe, Retorno))
            Protocolo = TProcDFe::ProtocoloDaSituacao(Retorno, QStringLiteral("protNFe"),
                                                      QStringLiteral("chNFe"), FVersao);
        else
            FGerador.wAlerta(QStringLiteral("XR06"), QStringLiteral("SITUAÇÃO"),
                             QStringLiteral("SITUAÇÃO"), ArquivoNaoEncontrado);
    }
    // Kept even when empty; once either text is non-empty, later calls skip the files.
    FXML_NFe = Nota;
    FXML_prot = Protocolo;
}

bool TProcNFe::GerarXML()
{
    // Alerts from an earlier call are dropped and ArquivoFormatoXML is emptied before anything is
    // written.
    FGerador.ListaDeAlertas().clear();
    FGerador.SetArquivoFormatoXML({});
    if (FXML_NFe.isEmpty() && FXML_prot.isEmpty())
        JuntarDosArquivos();

    const QByteArray Nota = TProcDFe::ElementoDoDocumento(FXML_NFe, QStringLiteral("NFe"));
    // These checks run only when no alert explains the failure yet, so a missing note or protocol
    // is reported once.
    if (FGerador.ListaDeAlertas().isEmpty()) {
        // Sem a nota ou sem o protocolo não há nfeProc: falha com alerta, nunca sucesso vazio.
        if (Nota.isEmpty())
            FGerador.wAlerta(QStringLiteral("XR04"), QStringLiteral("NFE"), QStringLiteral("NFE"),
                             FXML_NFe.isEmpty() ? NenhumValor
                                                : QStringLiteral("Conteúdo inválido"));
        if (FXML_prot.isEmpty())
            FGerador.wAlerta(QStringLiteral("XR06"), QStringLiteral("PROTOCOLO"),
                             QStringLiteral("Protocolo de autorização"), NenhumValor);
    }
    if (!FGerador.ListaDeAlertas().isEmpty())
        return false;

    // A declaração não abre grupo: não entra no caminho dos alertas.
    FGerador.wTexto(QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // The version is entity-encoded; the namespace comes from NamespaceNFe.
    FGerador.wGrupo(QStringLiteral("nfeProc versao=\"%1\" xmlns=\"%2\"")
                        .arg(CodificarEntidadesXML(FVersao), NamespaceNFe));
    // The note element and the protocol go in as raw text.
    FGerador.wTexto(Nota);
    FGerador.wTexto(FXML_prot);
    FGerador.wGrupo(QStringLiteral("/nfeProc"));
    // True unless writing the group itself added an alert.
    return FGerador.ListaDeAlertas().isEmpty();
}
