/*
 * Applies an authorization protocol received from the authority to a loaded note and stores the
 * result. AcharNotaPelaChave finds the note by the digits of its key. AplicarProtocoloNota copies
 * the protocol fields into the note's procNFe. When asked, it also wraps the signed note and the
 * protNFe into an nfeProc that replaces XMLOriginal, and GravarNotaProcessada then writes that XML
 * as the file configuration says.
 */
#include "fiscal/services/webservices/ProtocoloNota.h"

#include "fiscal/services/componente/EDIDuNFeException.h"
#include "fiscal/services/componente/TDIDuNFe.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"

#include "fiscal/foundation/TDFeSSL.h"
#include "fiscal/foundation/TDFeWebService.h"
#include "fiscal/foundation/TGeralConf.h"
#include "fiscal/foundation/TProcNFe.h"
#include "fiscal/nfe/modelo/TNFe.h"

#include "platform/util/TextoUtil.h"

#include <QFileInfo>

NotaFiscal* AcharNotaPelaChave(TNotasFiscais& Notas, const QString& Chave)
{
    // Formatting such as spaces is dropped before comparing with NumID, and a key with no digits
    // matches nothing.
    const QString Digitos = SomenteDigitos(Chave);
    if (Digitos.isEmpty())
        return nullptr;
    for (int I = 0; I < Notas.Count(); ++I)
        if (Notas.Items(I).NumID() == Digitos)
            return &Notas.Items(I);
    return nullptr;
}

namespace {

// Strips a leading XML declaration so the signed note can be embedded inside nfeProc; text without
// a closing "?>" is only trimmed.
QByteArray SemDeclaracao(const QByteArray& Xml)
{
    QByteArray Texto = Xml.trimmed();
    if (Texto.startsWith("<?xml")) {
        const qsizetype Fim = Texto.indexOf("?>");
        if (Fim >= 0)
            Texto = Texto.mid(Fim + 2).trimmed();
    }
    return Texto;
}

} // namespace

void AplicarProtocoloNota(TDIDuNFe& Componente, TDFeWebService& Servico, NotaFiscal& Nota,
                          const TProtocoloRecebido& Protocolo, const QString& Versao,
                          bool MontarArquivo)
{
    TNFe& NFe = Nota.NFe();
    // The check runs only when ValidarDigest is on and the protocol carries a digVal, and it
    // compares the two strings exactly.
    if (Componente.Configuracoes().Geral().ValidarDigest() && !Protocolo.digVal.isEmpty() &&
        Protocolo.digVal != NFe.signature.DigestValue())
        throw EDIDuNFeException(QStringLiteral("DigestValue do documento ") + Nota.NumID() +
                                QStringLiteral(" não confere."));

    TProcNFe& Proc = NFe.procNFe;
    Proc.SettpAmb(Protocolo.tpAmb);
    Proc.SetverAplic(Protocolo.verAplic);
    Proc.SetchNFe(Protocolo.chNFe);
    Proc.SetdhRecbto(Protocolo.dhRecbto);
    Proc.SetnProt(Protocolo.nProt);
    Proc.SetdigVal(Protocolo.digVal);
    Proc.SetcStat(Protocolo.cStat);
    Proc.SetxMotivo(Protocolo.xMotivo);
    Proc.SetcMsg(Protocolo.cMsg);
    Proc.SetxMsg(Protocolo.xMsg);
    Proc.SetXML_prot(Protocolo.XML_prot);
    // Without MontarArquivo only the in-memory procNFe changes, and nothing is built or written.
    if (!MontarArquivo)
        return;

    TProcNFe Montador;
    Montador.SetXML_NFe(SemDeclaracao(Nota.XMLAssinado()));
    Montador.SetXML_prot(Protocolo.XML_prot);
    Montador.SetVersao(Versao);
    Servico.AjustarOpcoesGerador(Montador.Gerador().Opcoes());
    if (!Montador.GerarXML())
        throw EDIDuNFeException(QStringLiteral("Falha ao montar o nfeProc do documento ") +
                                Nota.NumID());
    Nota.SetXMLOriginal(Montador.Gerador().ArquivoFormatoXML());
    // Passing true makes SalvarApenasNFeProcessadas apply, so an unprocessed note is not written
    // when that option is set.
    GravarNotaProcessada(Componente, Nota, true);
}

void GravarNotaProcessada(TDIDuNFe& Componente, NotaFiscal& Nota, bool SomenteProcessadas)
{
    TConfiguracoesNFe& Configuracoes = Componente.Configuracoes();
    if (!Configuracoes.Arquivos().Salvar())
        return;
    if (SomenteProcessadas && Configuracoes.Arquivos().SalvarApenasNFeProcessadas &&
        !Nota.Processada())
        return;
    QString Gravado;
    // An existing source file is rewritten in place with the current XMLOriginal.
    if (!Nota.NomeArq().isEmpty() && QFileInfo::exists(Nota.NomeArq())) {
        Componente.Gravar(Nota.NomeArq(), Nota.XMLOriginal(), {}, true);
        Gravado = Nota.NomeArq();
    }
    // The standard location is written only when its computed name differs from the file just
    // rewritten, so a note loaded from its standard path is written once. When there is no source
    // file, Gravado stays empty and the standard path is written.
    if (Nota.CalcularNomeArquivoCompleto() != Gravado)
        Nota.GravarXML();
}
