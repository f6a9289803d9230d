// Exceção própria das unidades da NF-e.
#pragma once

#include "fiscal/foundation/EDIDuDFeException.h"

/// Falha levantada diretamente pelo componente da NF-e, pela lista de notas e pelo QR Code.
class EDIDuNFeException : public EDIDuDFeException
{
public:
    using EDIDuDFeException::EDIDuDFeException;
};
