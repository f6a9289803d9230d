// Validação e máscara da inscrição estadual das 27 UFs, pelas regras publicadas por cada estado.
#pragma once

#include <QString>

/// Confere a inscrição estadual para a UF (sigla, maiúsculas ou minúsculas). Pontos, barras,
/// hífens e brancos são ignorados; "ISENTO" vale para qualquer UF. Devolve vazio quando é
/// válida, senão um destes textos: "Inscrição Estadual não informada",
/// "UF inválida: " seguido da UF, "Inscrição Estadual deve conter apenas números",
/// "Tamanho da Inscrição Estadual inválido para " seguido da UF,
/// "Inscrição Estadual inválida para " seguido da UF. Nunca lança exceção.
QString ValidarIE(const QString& IE, const QString& UF);

/// A inscrição com a máscara usual da UF (por exemplo 999.999.999.999 em SP); "ISENTO" em
/// maiúsculas; um número que nenhuma máscara da UF comporta volta como veio.
QString FormatarIE(const QString& IE, const QString& UF);
