// Registro das telas fiscais da retaguarda (NF-e, pedidos, preços, entrada, IBPT, Sintegra).
#pragma once

/// Registra as telas fiscais da retaguarda (NF-e, pedidos, preços, entrada, IBPT, Sintegra):
/// classes, categorias e criadores pelo nome. A partida chama uma vez, antes de criar a janela
/// principal.
void RegistrarFormulariosFiscal();
