// Escritor do XML da NF-e: grupos de impostos do item (a completar).
#include "fiscal/nfe/escrita/TNFeXmlWriter.h"

TNoXml TNFeXmlWriter::GerarImposto(int /*Index*/)
{
    return CriarElemento(QStringLiteral("imposto"));
}

TNoXml TNFeXmlWriter::GerarICMS(int /*Index*/)
{
    return nullptr;
}

QString TNFeXmlWriter::SufixoGrupoICMS(TpcnCSTIcms /*CST*/) const
{
    return {};
}

bool TNFeXmlWriter::DeveForcarTag938() const
{
    return false;
}

bool TNFeXmlWriter::DeveForcarTag906() const
{
    return false;
}

void TNFeXmlWriter::GerarICMSNormal(int /*Index*/, TDIDuXmlNode& /*Grupo*/) {}

void TNFeXmlWriter::GerarICMSSN(int /*Index*/, TDIDuXmlNode& /*Grupo*/) {}

void TNFeXmlWriter::GerarICMSMonofasico(int /*Index*/, TDIDuXmlNode& /*Grupo*/) {}

TNoXml TNFeXmlWriter::GerarIPI(int /*Index*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarII(int /*Index*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarPIS(int /*Index*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarPISST(int /*Index*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarCOFINS(int /*Index*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarCOFINSST(int /*Index*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarISSQN(int /*Index*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarICMSUFDest(int /*Index*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarImpostoDevol(int /*Index*/)
{
    return nullptr;
}

void TNFeXmlWriter::GerarGCred(int /*Index*/, TNosXml& Resultado)
{
    Resultado.clear();
}

TNoXml TNFeXmlWriter::GerarObsItem(int /*Index*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarObsContItem(int /*Index*/)
{
    return nullptr;
}

TNoXml TNFeXmlWriter::GerarObsFiscoItem(int /*Index*/)
{
    return nullptr;
}
