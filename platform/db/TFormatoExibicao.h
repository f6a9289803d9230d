// Formatos de exibição dos campos ("#,##0.00", "dd/mm/yyyy hh:nn:ss"), sempre com "," decimal.
#pragma once

#include "platform/db/TTipoCampo.h"
#include "platform/util/Currency.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

/// Aplica os formatos de exibição dos campos, na notação dos formatos de campo do programa:
/// números com "0", "#", "," (milhar) e "." (decimal), até três seções "positivo;negativo;zero",
/// textos fixos entre aspas; datas e horas com d, m, yyyy, h, n (minutos), s, z. A saída usa
/// sempre "." de milhar e "," decimal, sem depender da configuração da máquina.
class TFormatoExibicao
{
public:
    /// Texto do valor pelo formato; formato vazio dá o texto padrão do tipo
    /// (datas "dd/mm/yyyy", horas "hh:mm:ss", números com ",").
    static QString Formatar(const QVariant& Valor, TTipoCampo Tipo, const QString& Formato);

    static QString FormatarNumero(Currency Valor, const QString& Formato);
    static QString FormatarNumero(double Valor, const QString& Formato);
    static QString FormatarDataHora(const QDateTime& Valor, const QString& Formato);
};
