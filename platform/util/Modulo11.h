// Dígito verificador pelo módulo 11 com pesos cíclicos.
#pragma once

#include <QString>

/// Dígito verificador dos dígitos de Numero (outros caracteres são ignorados): os dígitos são
/// tomados da direita para a esquerda e multiplicados por PesoInicial, PesoInicial + 1, ...,
/// PesoFinal, recomeçando em PesoInicial; com r = soma módulo 11, o dígito é 0 quando r é 0
/// ou 1, senão 11 - r. Os pesos 2 a 9 são os do CNPJ e da chave de acesso; 2 a 11, os do CPF.
int Modulo11(const QString& Numero, int PesoInicial = 2, int PesoFinal = 9);
