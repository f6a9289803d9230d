// Registro das telas do PDV (venda e NFC-e emitidas).
#pragma once

/// Registra as telas do PDV (venda e NFC-e emitidas): classes, categorias e criadores pelo nome. A
/// partida chama uma vez, antes de criar a janela principal.
void RegistrarFormulariosPDV();
