// Rotinas comuns dos escritores e leitores tipados de XML: tipos de campo, ambiente, filtro de
// texto e leitura tipada do conteúdo dos nós.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

/// Lê um número em que "." ou "," separa as decimais; com vários separadores vale o último
/// (os outros são descartados). Texto que não é número dá 0 e Ok = false.
double TextoParaNumero(const QString& Texto, bool* Ok = nullptr);

/// Lê data e hora na ordem de FormatoData ("YYYY/MM/DD", "DD/MM/YYYY" ou "MM/DD/YYYY").
/// "-" e "." separam a data como "/"; "T" ou um branco separa a hora; "Z" ou o deslocamento
/// do fuso no fim é descartado (vale a hora como escrita); a fração de segundo é descartada.
/// Sem separadores, 6 e 8 caracteres são ano e mês e ano, mês e dia; 7 são mês "/" ano.
/// Ano "0000" dá a data nula. Texto que não é data lança EDIDuException.
QDateTime TextoParaDataHora(const QString& Texto, const QString& FormatoData);
