// O parcelamento de um valor pelos prazos de uma forma de pagamento (cartão e crediário).
#pragma once

#include "platform/util/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

class TConsulta;

/// Uma forma de pagamento com os seus prazos (CAD_FORMAPAGTO com CAD_FORMAPAGTODIAS).
struct TFormaParcelamento
{
    int Codigo = 0;
    Currency Acrescimo;     ///< percentual
    Currency Desconto;      ///< percentual
    Currency ParcelaMinima; ///< 0: sem mínimo
    int VencimentoDia = 0;  ///< 0: sem dia fixo
    QList<int> Dias;        ///< os prazos em dias, em ordem

    /// Lê as linhas abertas da forma (uma por prazo, em ordem de DIAS); sem linhas, Codigo 0.
    static TFormaParcelamento Ler(TConsulta& Prazos);
};

/// Uma parcela calculada.
struct TParcelaCalculada
{
    int Numero = 0;
    QDate Vencimento;
    Currency Valor;
};

/// O resultado de um parcelamento: as parcelas, ou a recusa (Recusa não vazia, nada a gravar).
struct TParcelamento
{
    Currency Total;        ///< o valor com acréscimo e desconto (quatro casas)
    Currency ValorParcela; ///< a parcela comum (duas casas)
    Currency Centavos;     ///< a sobra do arredondamento, que vai na última parcela
    QList<TParcelaCalculada> Parcelas;
    QString Recusa;
};

/// O texto "Quantidades de parcelas abaixo de 1" dos parcelamentos.
QString MensagemSemPrazos();

/// Divide Valor pelos prazos da forma: acréscimo e depois desconto (quatro casas), a parcela
/// arredondada a duas casas (meio-par) e a sobra na última. Vencimento: Emissao + DIAS; com dia
/// fixo, esse dia no mês da data calculada (o último dia do mês quando o mês não o tem). Uma
/// parcela abaixo da mínima recusa tudo.
TParcelamento CalcularParcelas(Currency Valor, const TFormaParcelamento& Forma,
                               const QDate& Emissao);
