// Alvo de fuzzing dos leitores de XML: modelo de documento, leitor de texto, retornos, o
// leitor da NF-e e a resposta da distribuição de DF-e.
#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/foundation/EDIDuException.h"
#include "fiscal/foundation/EDIDuXmlException.h"
#include "fiscal/foundation/TDIDuXmlDocument.h"
#include "fiscal/foundation/TDIDuXmlNode.h"
#include "fiscal/foundation/TLeitor.h"
#include "fiscal/foundation/TRetAdmCSCNFCe.h"
#include "fiscal/foundation/TRetConsCad.h"
#include "fiscal/foundation/TRetConsReciDFe.h"
#include "fiscal/foundation/TRetConsSitNFe.h"
#include "fiscal/foundation/TRetEventoNFe.h"
#include "fiscal/foundation/TSignature.h"
#include "fiscal/foundation/TretEnvDFe.h"
#include "fiscal/nfe/leitura/TNFeXmlReader.h"
#include "fiscal/nfe/modelo/TNFe.h"
#include "fiscal/services/distribuicao/TRetDistDFeInt.h"

#include <cstddef>
#include <cstdint>

namespace {

/// Percorre a árvore lendo cada nó em todos os tipos de campo.
void Percorrer(TDIDuXmlNode* No, int Profundidade)
{
    if (!No || Profundidade > 64)
        return;
    (void)No->Name();
    (void)No->LocalName();
    (void)No->OuterXml();
    for (int Tipo = 0; Tipo <= int(TDIDuTipoCampo::tcDatUSA); ++Tipo) {
        try {
            (void)LerConteudoTipado(No, TDIDuTipoCampo(Tipo));
        } catch (const EDIDuException&) {
        }
    }
    (void)No->Childrens().FindAnyNs(QStringLiteral("cStat"));
    (void)LerCNPJCPF(No);
    TSignature Assinatura;
    LerAssinatura(No, Assinatura);
    for (int I = 0; I < No->Attributes().Count(); ++I)
        (void)LerConteudoAtributo(No->Attributes().Item(I));
    for (TDIDuXmlNode* Filho : No->Childrens())
        Percorrer(Filho, Profundidade + 1);
}

void LerComOLeitorDeTexto(const QByteArray& Texto)
{
    TLeitor Leitor;
    Leitor.SetArquivo(Texto);
    for (int Item = 1; Item <= 3; ++Item) {
        if (Leitor.rExtrai(1, QStringLiteral("protNFe"), {}, Item).isEmpty())
            break;
        (void)Leitor.rExtrai(2, QStringLiteral("infProt"));
        (void)Leitor.rAtributo(QStringLiteral("Id"), QStringLiteral("infProt"));
        for (int Tipo = 0; Tipo <= int(TpcnTipoCampo::tcDatBol); ++Tipo) {
            try {
                (void)Leitor.rCampo(TpcnTipoCampo(Tipo), QStringLiteral("cStat"),
                                    QStringLiteral("infProt"));
                (void)Leitor.rCampo(TpcnTipoCampo(Tipo), QStringLiteral("dhRecbto"));
            } catch (const EDIDuException&) {
            }
        }
    }
    TRetConsReciDFe Recibo(QStringLiteral("NFe"));
    Recibo.Leitor().SetArquivo(Texto);
    (void)Recibo.LerXML();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho)
{
    const QByteArray Texto(reinterpret_cast<const char*>(Dados), qsizetype(Tamanho));
    try {
        TDIDuXmlDocument Doc;
        Doc.LoadFromXml(Texto);
        Percorrer(Doc.Root(), 0);
        (void)Doc.Xml();
    } catch (const EDIDuXmlException&) {
    }
    LerComOLeitorDeTexto(Texto);

    TretEnvDFe Lote;
    Lote.SetXmlRetorno(Texto);
    (void)Lote.LerXml();
    TRetConsSitNFe Situacao(QStringLiteral("4.00"));
    Situacao.SetXmlRetorno(Texto);
    (void)Situacao.LerXml();
    TRetConsCad Cadastro;
    Cadastro.SetXmlRetorno(Texto);
    (void)Cadastro.LerXML();
    TRetAdmCSCNFCe Csc;
    Csc.SetXmlRetorno(Texto);
    (void)Csc.LerXml();
    TRetEventoNFe Evento;
    Evento.SetXmlRetorno(Texto);
    (void)Evento.LerXml();

    // A nota lida pela metade é descartada, como a lista de notas faz.
    TNFe Nota;
    TNFeXmlReader Leitor(&Nota);
    Leitor.SetArquivo(Texto);
    try {
        (void)Leitor.LerXml();
    } catch (const EDIDuException&) {
    } catch (const EDIDuXmlException&) {
    }

    // A resposta da distribuição, inclusive os documentos compactados que ela carrega: um
    // documento ruim termina a leitura com a exceção do motor, nunca de outro jeito.
    TRetDistDFeInt Distribuicao;
    Distribuicao.Leitor().SetArquivo(Texto);
    try {
        (void)Distribuicao.LerXml();
    } catch (const EDIDuException&) {
    }
    return 0;
}
