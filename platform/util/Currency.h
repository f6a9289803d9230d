// Tipo monetário de ponto fixo com quatro casas decimais e o arredondamento meio-par.
#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>

/// Valor monetário em inteiro de 64 bits escalado por 10.000 (quatro casas decimais).
/// É o tipo dos valores das telas; somas e diferenças são exatas.
class Currency
{
public:
    static constexpr qint64 Escala = 10000;

    constexpr Currency() = default;
    /// Valor inteiro em reais (ou unidades).
    explicit constexpr Currency(int Inteiro) : FRaw(qint64(Inteiro) * Escala) {}

    static constexpr Currency FromRaw(qint64 Raw)
    {
        Currency C;
        C.FRaw = Raw;
        return C;
    }
    /// Converte para a quarta casa mais próxima (empate para o par).
    static Currency FromDouble(double Valor);
    /// Lê um texto no formato da loja: "1.234,56", "-12,5", "7". Sem "," um "." único com até
    /// quatro casas também é aceito como separador decimal ("12.50").
    /// Texto inválido: Ok = false e zero.
    static Currency FromString(const QString& Texto, bool* Ok = nullptr);

    constexpr qint64 Raw() const { return FRaw; }
    double ToDouble() const { return double(FRaw) / Escala; }
    /// Texto com a vírgula decimal e o ponto de milhar: ToString(2) de 1234,5 é "1.234,50".
    QString ToString(int Casas = 2) const;

    constexpr Currency operator-() const { return FromRaw(-FRaw); }
    constexpr Currency operator+(Currency O) const { return FromRaw(FRaw + O.FRaw); }
    constexpr Currency operator-(Currency O) const { return FromRaw(FRaw - O.FRaw); }
    /// Produto arredondado à quarta casa (empate para o par).
    Currency operator*(Currency O) const;
    /// Quociente arredondado à quarta casa (empate para o par); divisor zero lança
    /// std::domain_error.
    Currency operator/(Currency O) const;
    Currency& operator+=(Currency O)
    {
        FRaw += O.FRaw;
        return *this;
    }
    Currency& operator-=(Currency O)
    {
        FRaw -= O.FRaw;
        return *this;
    }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    qint64 FRaw = 0;
};

/// Arredonda para Casas decimais (0 a 4) pelo critério meio-par: decidem as casas descartadas;
/// acima da metade sobe, abaixo desce, exatamente a metade deixa par o último dígito mantido.
/// Valores negativos são arredondados pela magnitude.
Currency ArredondarMeioPar(Currency Valor, int Casas = 2);

/// O mesmo para um valor de ponto flutuante: vai primeiro para a quarta casa mais próxima.
Currency ArredondarMeioPar(double Valor, int Casas = 2);
