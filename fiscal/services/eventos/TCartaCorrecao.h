// Lista de preparo das cartas de correção do componente da NF-e.
#pragma once

#include "fiscal/services/eventos/TEventoNFe.h"

/// As cartas de correção preparadas por quem chama, copiadas por EnviarCartaCorrecao.
class TCartaCorrecao
{
public:
    TEventoNFe& CCe() { return FCCe; }

private:
    TEventoNFe FCCe;
};
