// Rotinas de texto comuns: acentos, dígitos e entidades XML.
#pragma once

#include <QString>

/// Troca as letras acentuadas do Latin-1 (códigos 192 a 255) por letras simples:
/// À-Æ "A", Ç "C", È-Ë "E", Ì-Ï "I", Ð "D", Ñ "N", Ò-Ö "O", × "x", Ø e ø "0", Ù-Ü "U", Ý "Y",
/// Þ e þ "b", ß "B", à-æ "a", ç "c", è-ë "e", ì-ï "i", ð e ò-ö "o", ñ "n", ÷ "/", ù-ü "u",
/// ý e ÿ "y". Os demais caracteres ficam como estão.
QString RemoverAcentos(const QString& Texto);

/// O texto para comparar nomes: sem acentos (RemoverAcentos), em maiúsculas, sem brancos nas
/// pontas e com os brancos repetidos reduzidos a um.
QString TextoComparavel(const QString& Texto);

/// Só os dígitos 0 a 9 do texto, na ordem.
QString SomenteDigitos(const QString& Texto);

/// Verdadeiro quando o texto não é vazio e só tem dígitos 0 a 9.
bool EhSomenteDigitos(const QString& Texto);

/// Troca "&", "<", ">", aspas e apóstrofo por "&amp;", "&lt;", "&gt;", "&quot;" e "&#39;"
/// (o "&" primeiro, de modo que cada um é escapado uma vez só).
QString CodificarEntidadesXML(const QString& Texto);

/// Desfaz as entidades "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" e as referências numéricas
/// decimais ("&#39;") e hexadecimais ("&#x27;"). Uma referência malformada ou de código
/// inválido fica como está no texto.
QString DecodificarEntidadesXML(const QString& Texto);
