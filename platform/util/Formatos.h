// Formatos fixos da loja: datas "dd/mm/yyyy", horas "hh:mm:ss", vírgula decimal.
// Nunca dependem da localidade da máquina.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

class Currency;

QString FormatarData(const QDate& Data);                 ///< "dd/mm/yyyy"; data inválida dá ""
QString FormatarHora(const QTime& Hora);                 ///< "hh:mm:ss"; hora inválida dá ""
QString FormatarDataHora(const QDateTime& DataHora);     ///< "dd/mm/yyyy hh:mm:ss"
QDate LerData(const QString& Texto, bool* Ok = nullptr); ///< "dd/mm/yyyy" (aceita "d/m/yyyy")
QTime LerHora(const QString& Texto, bool* Ok = nullptr); ///< "hh:mm:ss" ou "hh:mm"

/// Número com Casas decimais, vírgula decimal e, se Milhar, ponto de milhar: "1.234,50".
QString FormatarNumero(double Valor, int Casas, bool Milhar = true);
/// Valor monetário com Casas decimais (0 a 4), vírgula decimal e ponto de milhar.
QString FormatarValor(const Currency& Valor, int Casas = 2);

/// Lê "1.234,56", "-12,5", "7" ou "12.50" (um só ponto e sem vírgula: ponto decimal).
/// Brancos nas pontas e o prefixo "R$" são ignorados. Inválido: Ok = false e zero.
double LerNumero(const QString& Texto, bool* Ok = nullptr);
/// Como LerNumero, exato até a quarta casa (mais casas: inválido).
Currency LerValor(const QString& Texto, bool* Ok = nullptr);
