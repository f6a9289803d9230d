// Opções do escritor tipado de XML.
#pragma once

#include "fiscal/foundation/TOpcoesEscritaXml.h"

/// Opções de TDIDuXmlWriter: as quebras de linha dos textos viram ";". Os escritores
/// concretos derivam dela.
class TDIDuXmlWriterOptions : public TOpcoesEscritaXml
{
public:
    TDIDuXmlWriterOptions() : TOpcoesEscritaXml(QStringLiteral(";")) {}
};
