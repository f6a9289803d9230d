// Itens EMV de identificador, tamanho e valor, e a lista deles.
#pragma once

#include <QString>

#include <map>

/// Um item EMV: identificador de 0 a 99 e valor de até 99 caracteres.
class TDIDuTLV
{
public:
    TDIDuTLV(int ID, const QString& Valor) : fT(ID) { SetV(Valor); }

    int ID() const { return fT; }
    const QString& V() const { return fV; }
    /// Guarda só os 99 primeiros caracteres.
    void SetV(const QString& Valor) { fV = Valor.left(99); }
    /// Tamanho do valor em bytes (os bytes que vão no código).
    int L() const;
    /// Identificador e tamanho com 2 dígitos cada, e o valor: (0, "01") dá "000201".
    QString AsString() const;

private:
    int fT = 0;
    QString fV;
};

/// Lista de itens EMV ordenada pelo identificador. Um identificador de 100 ou mais e um valor
/// de 100 caracteres ou mais lançam EDIDuPixException.
class TDIDuEMVList
{
public:
    virtual ~TDIDuEMVList() = default;

    QString GetValueID(int AId) const;
    /// Valor vazio remove o item.
    void SetValueID(int AId, const QString& AValue);
    bool Contem(int AId) const { return FItens.count(AId) > 0; }
    bool Vazia() const { return FItens.empty(); }
    void Limpar() { FItens.clear(); }
    /// Os itens em ordem de identificador, cada um com o valor sem brancos nas pontas; itens
    /// de valor vazio ficam de fora.
    QString AsString() const;

private:
    std::map<int, QString> FItens;
};
