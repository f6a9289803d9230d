// Registro das telas do financeiro e o painel.
#pragma once

/// Registra as telas do financeiro e o painel: classes, categorias e criadores pelo nome. A partida
/// chama uma vez, antes de criar a janela principal.
void RegistrarFormulariosFinanceiro();
