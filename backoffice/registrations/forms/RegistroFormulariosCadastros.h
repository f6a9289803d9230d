// Registro das telas de cadastros, estoque, etiquetas e configuração da empresa.
#pragma once

/// Registra as telas de cadastros, estoque, etiquetas e configuração da empresa: classes,
/// categorias e criadores pelo nome. A partida chama uma vez, antes de criar a janela principal.
void RegistrarFormulariosCadastros();
