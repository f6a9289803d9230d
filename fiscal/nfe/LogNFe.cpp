// Categoria de log do modelo e do XML da NF-e.
#include "fiscal/nfe/LogNFe.h"

Q_LOGGING_CATEGORY(lcNFe, "orvi.fiscal.nfe", QtInfoMsg)
