// Conversões de valores entre os tipos de campo da camada de dados.
#pragma once

#include "platform/db/TTipoCampo.h"
#include "platform/util/Currency.h"

#include <QVariant>

/// Converte valores para a forma guardada de cada tipo de campo e de volta para os tipos do
/// programa. Valores nulos (QVariant inválido) ficam nulos. Falhas lançam EConjuntoDados
/// com o nome do campo ou parâmetro.
class TConversao
{
public:
    /// A forma guardada: QString, int, qlonglong, Currency (Decimal até 4 casas) ou double
    /// (Decimal de mais casas e Flutuante), QDate, QTime, QDateTime (hora local), bool,
    /// QByteArray. Decimais são arredondados às casas do campo (metade para longe do zero).
    static QVariant Normalizar(const QVariant& Valor, TTipoCampo Tipo, int Escala,
                               const QString& Nome);

    static QString ParaTexto(const QVariant& Valor);
    static qint64 ParaInteiro(const QVariant& Valor, const QString& Nome);
    static double ParaReal(const QVariant& Valor, const QString& Nome);
    static Currency ParaCurrency(const QVariant& Valor, const QString& Nome);
    static QDate ParaData(const QVariant& Valor, const QString& Nome);
    static QTime ParaHora(const QVariant& Valor, const QString& Nome);
    static QDateTime ParaDataHora(const QVariant& Valor, const QString& Nome);
    static bool ParaLogico(const QVariant& Valor, const QString& Nome);
    static QByteArray ParaBytes(const QVariant& Valor);

    /// Valor inteiro escalado (valor x 10^Escala), exato para Currency, inteiros e textos
    /// decimais; arredonda a metade para longe do zero. False quando não cabe em 64 bits.
    static bool ParaEscalado(const QVariant& Valor, int Escala, qint64& Resultado,
                             const QString& Nome);
    /// Texto decimal de um inteiro escalado, com "," e sem zeros à direita ("12,5").
    static QString TextoDecimal(qint64 Escalado, int Escala, QChar Separador = QLatin1Char(','));
    /// Currency a partir de um inteiro escalado (arredonda a metade para longe do zero).
    static Currency CurrencyDeEscalado(qint64 Escalado, int Escala);
};
