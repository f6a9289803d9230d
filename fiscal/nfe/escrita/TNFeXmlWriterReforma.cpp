// Escritor do XML da NF-e: grupos da reforma tributária (IBS, CBS e imposto seletivo), ainda
// sem conteúdo: nenhum grupo é escrito.
#include "fiscal/nfe/escrita/TNFeXmlWriter.h"

TNoXml TNFeXmlWriter::GerarGCompraGov(const TNFe& /*Nota*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarGPagAntecipado(const TNFe& /*Nota*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarIS(const TgIS& /*IS*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarIBSCBS(const TIBSCBS& /*IBSCBS*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarGIBSCBS(const TgIBSCBS& /*gIBSCBS*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarGIBSUF(const TgIBSUF& /*gIBSUF*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarGIBSMun(const TgIBSMun& /*gIBSMun*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarGCBS(const TgCBS& /*gCBS*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarGDif(const TgDif& /*gDif*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarGDevTrib(const TgDevTrib& /*gDevTrib*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarGRed(const TgRed& /*gRed*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarGTribRegular(const TgTribRegular& /*gTribRegular*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarGCredPres(const TgIBSCBSCredPres& /*CredPres*/,
                                     const QString& /*NomeGrupo*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarGTribCompraGov(const TgTribCompraGov& /*gTribCompraGov*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarGIBSCBSMono(const TgIBSCBSMono& /*gIBSCBSMono*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarGTransfCred(const TgTransfCred& /*gTransfCred*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarGCredPresIBSZFM(const TCredPresIBSZFM& /*gCredPresIBSZFM*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarDFeReferenciado(const TDFeReferenciado& /*DFeReferenciado*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarISTot(const TISTot& /*ISTot*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarIBSCBSTot(const TIBSCBSTot& /*IBSCBSTot*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarGIBSTot(const TgIBSTot& /*gIBS*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarGIBSUFTot(const TgIBSUFTot& /*gIBSUFTot*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarGIBSMunTot(const TgIBSMunTot& /*gIBSMunTot*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarGCBSTot(const TgCBSTot& /*gCBS*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarGMonoTot(const TgMono& /*gMono*/)
{
    return nullptr;
}
