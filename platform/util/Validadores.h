// Validadores e máscaras de CPF, CNPJ, GTIN e e-mail.
//
// Cada validador devolve o texto do problema encontrado, ou vazio quando o documento é válido;
// nenhum lança exceção. Pontos, barras, hífens e brancos da máscara são ignorados nos números.
#pragma once

#include <QString>

/// CPF de 11 dígitos com os dois dígitos verificadores (módulo 11); onze dígitos iguais não
/// são CPF. Textos: "CPF não informado", "CPF deve conter apenas números",
/// "CPF deve ter 11 dígitos", "CPF inválido".
QString ValidarCPF(const QString& CPF);

/// CNPJ de 14 dígitos com os dois dígitos verificadores (módulo 11, pesos 2 a 9); catorze
/// dígitos iguais não são CNPJ. Textos como os do CPF, com "CNPJ" e "14 dígitos".
QString ValidarCNPJ(const QString& CNPJ);

/// CPF quando o número tem menos de 12 dígitos, CNPJ nos demais casos.
QString ValidarCNPJouCPF(const QString& Documento);

/// GTIN de 8, 12, 13 ou 14 dígitos com o dígito verificador do GS1 (pesos 3 e 1 a partir da
/// direita, módulo 10). Textos: "GTIN não informado", "GTIN deve conter apenas números",
/// "GTIN deve ter 8, 12, 13 ou 14 dígitos", "GTIN inválido",
/// "Dígito verificador do GTIN inválido".
QString ValidarGTIN(const QString& GTIN);

/// Confere o GTIN (como ValidarGTIN) e depois o prefixo GS1 da organização que o atribuiu: os
/// prefixos de circulação restrita, de cupons e os não atribuídos dão
/// "Prefixo do GTIN inválido". O prefixo são os três primeiros dígitos do GTIN-13 (do GTIN-12
/// com um zero à esquerda; do GTIN-14 sem o indicador de embalagem); no GTIN-8, os três
/// primeiros dígitos, sem os começados por 0 ou 2.
QString ValidarPrefixoGTIN(const QString& GTIN);

/// Um endereço de e-mail (parte local, "@" e domínio com ao menos um ponto e extensão de duas
/// letras ou mais) ou uma lista deles separada por ";" ou ",", cada um válido.
/// Textos: "E-mail não informado", "E-mail inválido: " seguido do endereço recusado.
QString ValidarEmail(const QString& Email);

/// Máscara 000.000.000-00 sobre os dígitos; outro número de dígitos volta como veio.
QString FormatarCPF(const QString& CPF);
/// Máscara 00.000.000/0000-00 sobre os dígitos; outro número de dígitos volta como veio.
QString FormatarCNPJ(const QString& CNPJ);
/// Máscara de CPF para 11 dígitos, de CNPJ para 14; outro número de dígitos volta como veio.
QString FormatarCNPJouCPF(const QString& Documento);

/// Aplica uma máscara em que cada "9" é um dígito de Digitos e os demais caracteres são
/// copiados: AplicarMascara("12345678", "99.999.99-9") dá "12.345.67-8". Vazio quando a
/// quantidade de "9" difere da de dígitos.
QString AplicarMascara(const QString& Digitos, const QString& Mascara);
