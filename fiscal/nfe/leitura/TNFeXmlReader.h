// Leitor do XML da NF-e e da NFC-e: preenche uma TNFe a partir do texto de uma nota (NFe) ou de
// uma nota processada com o protocolo (nfeProc).
#pragma once

#include "fiscal/foundation/TDIDuXmlReader.h"

class TNFe;
class TDIDuXmlNode;
struct TDetCollectionItem;
struct TgIS;
struct TIBSCBS;
struct TgIBSCBS;
struct TgDif;
struct TgDevTrib;
struct TgRed;
struct TgTribRegular;
struct TgIBSCBSCredPres;
struct TgTribCompraGov;
struct TgIBSCBSMono;
struct TgTransfCred;
struct TCredPresIBSZFM;
struct TISTot;
struct TIBSCBSTot;
struct TgIBSTot;
struct TgCBSTot;
struct TgMono;
struct TLocalNFe;

/// Lê Arquivo (o texto XML, não um caminho) para a nota dada. Leitura tolerante: o que falta
/// fica como estava; só falham a moldura (sem nota, sem texto, sem infNFe, sem Id ou versao),
/// o XML malformado, números e datas inconvertíveis e os códigos fora das tabelas estritas.
/// A falha é uma exceção (EDIDuException ou EDIDuXmlException) e o que já foi lido fica na
/// nota: quem chama descarta a nota lida pela metade. A nota dada deve ser nova.
class TNFeXmlReader : public TDIDuXmlReader
{
public:
    /// ANFe é a nota a preencher (não passa a ser do leitor); nula só falha em LerXml.
    explicit TNFeXmlReader(TNFe* ANFe);

    /// Lê Arquivo para NFe. Verdadeiro sempre que não lança.
    bool LerXml() override;
    TNFe* NFe() const { return FNFe; }

private:
    using No = const TDIDuXmlNode*;

    // Moldura, protocolo e cabeçalho (TNFeXmlReader.cpp)
    void LerProtNFe(No Prot);
    void LerInfNFe(No Inf);
    void LerIde(No Ide);
    void LerNFref(No NFref);
    void LerGCompraGov(No Grupo);
    void LerGPagAntecipado(No Grupo);
    void LerEmit(No Emit);
    void LerAvulsa(No Avulsa);
    void LerDest(No Dest);
    void LerLocal(No Local, TLocalNFe& Destino);
    void LerAgropecuario(No Agro);
    void LerInfNFeSupl(No Supl);

    // Itens (TNFeXmlReaderItens.cpp)
    void LerDet(No Det);
    void LerProd(No Prod, TDetCollectionItem& Item);
    void LerDI(No DI, TDetCollectionItem& Item);
    void LerDetExport(No Grupo, TDetCollectionItem& Item);
    void LerRastro(No Grupo, TDetCollectionItem& Item);
    void LerVeicProd(No Grupo, TDetCollectionItem& Item);
    void LerMed(No Grupo, TDetCollectionItem& Item);
    void LerArma(No Grupo, TDetCollectionItem& Item);
    void LerComb(No Grupo, TDetCollectionItem& Item);
    void LerImposto(No Imposto, TDetCollectionItem& Item);
    void LerICMS(No Grupo, TDetCollectionItem& Item);
    void LerIPI(No Grupo, TDetCollectionItem& Item);
    void LerObsItem(No Grupo, TDetCollectionItem& Item);
    void LerDFeReferenciado(No Grupo, TDetCollectionItem& Item);

    // Totais, transporte, cobrança, pagamento e grupos finais (TNFeXmlReaderTotal.cpp)
    void LerTotal(No Total);
    void LerTransp(No Transp);
    void LerVol(No Vol);
    void LerCobrPag(No Inf);
    void LerInfIntermed(No Grupo);
    void LerInfAdic(No Grupo);
    void LerExporta(No Grupo);
    void LerCompra(No Grupo);
    void LerCana(No Grupo);
    void LerInfRespTec(No Grupo);

    // Reforma tributária (TNFeXmlReaderReforma.cpp)
    void LerIS(No Grupo, TgIS& IS);
    void LerIBSCBS(No Grupo, TIBSCBS& IBSCBS);
    void LerGIBSCBS(No Grupo, TgIBSCBS& gIBSCBS);
    void LerGDif(No Grupo, TgDif& gDif);
    void LerGDevTrib(No Grupo, TgDevTrib& gDevTrib);
    void LerGRed(No Grupo, TgRed& gRed);
    void LerGTribRegular(No Grupo, TgTribRegular& gTribRegular);
    void LerGCredPresOper(No Grupo, TIBSCBS& IBSCBS);
    void LerGCredPres(No Grupo, TgIBSCBSCredPres& CredPres);
    void LerGTribCompraGov(No Grupo, TgTribCompraGov& gTribCompraGov);
    void LerGIBSCBSMono(No Grupo, TgIBSCBSMono& Mono);
    void LerGTransfCred(No Grupo, TgTransfCred& gTransfCred);
    void LerGCredPresIBSZFM(No Grupo, TCredPresIBSZFM& ZFM);
    void LerISTot(No Grupo, TISTot& ISTot);
    void LerIBSCBSTot(No Grupo, TIBSCBSTot& Tot);
    void LerGIBSTot(No Grupo, TgIBSTot& gIBS);
    void LerGCBSTot(No Grupo, TgCBSTot& gCBS);
    void LerGMono(No Grupo, TgMono& gMono);

    /// Versão do leiaute da nota em leitura (atributo versao do infNFe).
    double Versao() const;

    TNFe* FNFe;
};
