// O parcelamento de um valor pelos prazos de uma forma de pagamento (cartão e crediário).
#include "pos/pagamentos/CalculoParcelas.h"

#include "platform/db/TConsulta.h"
#include "platform/util/Formatos.h"

namespace {

/// Valor × Percentual / 100 na quarta casa mais próxima (metade para o par).
Currency Percentual(Currency Valor, Currency Taxa)
{
    // The raw fixed-point values are multiplied in 128 bits, so a large value times a percentage
    // cannot overflow 64 bits. Both raws carry Currency::Escala, so dividing by 100 × Escala
    // leaves the quotient at the same scale as the inputs.
    const __int128 Produto = __int128(Valor.Raw()) * Taxa.Raw();
    const __int128 Divisor = __int128(100) * Currency::Escala;
    __int128 Quociente = Produto / Divisor;
    __int128 Resto = Produto % Divisor;
    // Truncating division gives the remainder the sign of Produto, so its magnitude is taken here
    // for the comparison with half the divisor. The sign of Produto then decides the direction of
    // the step.
    if (Resto < 0)
        Resto = -Resto;
    // Ties go to even. If the remainder is exactly half the divisor, a quotient of 3 becomes 4 and
    // a quotient of 2 stays 2. Any remainder above half always moves one unit away from zero.
    if (Resto * 2 > Divisor || (Resto * 2 == Divisor && (Quociente % 2) != 0))
        Quociente += Produto < 0 ? -1 : 1;
    return Currency::FromRaw(qint64(Quociente));
}

QDate Vencimento(const QDate& Emissao, int Dias, int DiaFixo)
{
    // If DiaFixo is 0 or negative, the due date is just Emissao plus Dias. Otherwise the month of
    // that date is kept and only the day changes. A fixed day 31 in a 30-day month lands on the
    // 30th. A fixed day 10 can fall before Emissao + Dias in the same month.
    QDate Data = Emissao.addDays(Dias);
    if (DiaFixo > 0)
        Data = QDate(Data.year(), Data.month(), qMin(DiaFixo, Data.daysInMonth()));
    return Data;
}

} // namespace

// The forma columns repeat on every joined prazo row, so they are read once from the first row.
// DIAS is collected from every row in cursor order. The cursor is rewound so callers find it on
// the first row again. A closed or empty query gives Codigo 0 and no Dias.
TFormaParcelamento TFormaParcelamento::Ler(TConsulta& Prazos)
{
    TFormaParcelamento Forma;
    if (!Prazos.Ativa() || Prazos.Vazia())
        return Forma;
    Prazos.Primeiro();
    Forma.Codigo = Prazos.Campo(QStringLiteral("CODIGO")).AsInteger();
    Forma.Acrescimo = Prazos.Campo(QStringLiteral("ACRESCIMO")).AsCurrency();
    Forma.Desconto = Prazos.Campo(QStringLiteral("DESCONTO")).AsCurrency();
    Forma.ParcelaMinima = Prazos.Campo(QStringLiteral("PARCELAMINIMA")).AsCurrency();
    Forma.VencimentoDia = Prazos.Campo(QStringLiteral("VENCIMENTO_DIA")).AsInteger();
    for (; !Prazos.Eof(); Prazos.Proximo())
        Forma.Dias << Prazos.Campo(QStringLiteral("DIAS")).AsInteger();
    Prazos.Primeiro();
    return Forma;
}

QString MensagemSemPrazos()
{
    return QStringLiteral(" Quantidades de parcelas abaixo de 1. Não é possivel prosseguir.\r\n\r\n"
                          "Verique o cadastro da forma de pagamento, no campo \"PRAZOS\" ");
}

// Example: Valor 100, Acrescimo 10, Desconto 0 and three prazos. Total is 110. Each parcela is
// 36.67 and Centavos is 110 − 110.01 = −0.01, so the last parcela is 36.66. Centavos can therefore
// be negative.
TParcelamento CalcularParcelas(Currency Valor, const TFormaParcelamento& Forma,
                               const QDate& Emissao)
{
    TParcelamento R;
    const int Quantidade = int(Forma.Dias.size());
    if (Quantidade < 1) {
        R.Recusa = MensagemSemPrazos();
        return R;
    }
    R.Total = Valor + Percentual(Valor, Forma.Acrescimo);
    R.Total = R.Total - Percentual(R.Total, Forma.Desconto);
    R.ValorParcela = ArredondarMeioPar(R.Total / Currency(Quantidade), 2);
    R.Centavos = ArredondarMeioPar(R.Total - R.ValorParcela * Currency(Quantidade), 2);
    // Only the common parcela is compared with the minimum, not the last one with Centavos. A
    // ParcelaMinima of zero or less turns the check off.
    if (Forma.ParcelaMinima > Currency() && R.ValorParcela < Forma.ParcelaMinima) {
        R.Recusa = QStringLiteral("Não atingiu parcela minima exigida pelo sistema. \r\n\r\n"
                                  "Parcela minima exigida...: R$ ") +
                   FormatarValor(Forma.ParcelaMinima, 2) + QStringLiteral("\r\n") +
                   QStringLiteral("Parcela do cliente.......: R$ ") +
                   FormatarValor(R.ValorParcela, 2);
        return R;
    }
    // Parcelas are numbered from 1, and parcela K uses prazo K−1. The last parcela absorbs
    // Centavos, so the parcelas add up exactly to Total.
    for (int K = 1; K <= Quantidade; ++K)
        R.Parcelas << TParcelaCalculada{
            K, Vencimento(Emissao, Forma.Dias.at(K - 1), Forma.VencimentoDia),
            K == Quantidade ? R.ValorParcela + R.Centavos : R.ValorParcela};
    return R;
}
