// Código de barras Code 128 no subconjunto C (pares de dígitos).
#pragma once

#include <QList>
#include <QString>

/// Larguras alternadas (barra, espaço, barra...) em módulos, do início à parada, sem zona de
/// silêncio. Número ímpar de dígitos ganha um zero à esquerda; outro caractere lança
/// std::runtime_error.
QList<int> BarrasCode128C(const QString& Digitos);
