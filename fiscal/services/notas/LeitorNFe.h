// O leitor do XML da NF-e usado pela lista de notas e pelo INI.
#pragma once

// Enquanto o leitor do XML da NF-e não faz parte da biblioteca da NF-e, a carga de notas falha
// com uma mensagem clara em vez de deixar a biblioteca sem compilar.
#if __has_include("fiscal/nfe/leitura/TNFeXmlReader.h")
#include "fiscal/nfe/leitura/TNFeXmlReader.h"
#define ORVI_LEITOR_NFE 1
#else
#include "fiscal/foundation/TDIDuXmlReader.h"
#include "fiscal/services/componente/EDIDuNFeException.h"

class TNFe;

class TNFeXmlReader : public TDIDuXmlReader
{
public:
    explicit TNFeXmlReader(TNFe&) {}
    bool LerXml() override
    {
        throw EDIDuNFeException(QStringLiteral("Leitor do XML da NF-e indisponível nesta versão."));
    }
};
#define ORVI_LEITOR_NFE 0
#endif
