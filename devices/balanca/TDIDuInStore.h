// Código de barras de loja (EAN-13 de pesáveis): código do produto, peso ou total.
#pragma once

#include <QString>

#include <functional>

/// Preço por quilo de um produto, pedido ao dono para completar peso ou total.
using TDIDuPrecoUnitario = std::function<void(const QString& Codigo, double& PrecoUnitario)>;

/// Separa as etiquetas EAN-13 que balanças imprimem nos pesáveis conforme a `Codificacao`
/// ("2CCCC0TTTTTTDV": "C" código, "P" peso em gramas, "T" total em centavos; os outros
/// caracteres marcam posições que não são lidas).
class TDIDuInStore
{
public:
    QString Prefixo() const { return fPrefixo; }
    double Peso() const { return fPeso; }
    double Total() const { return fTotal; }
    QString Codigo() const { return fCodigo; }
    QString DV() const { return fDV; }
    QString Codificacao() const { return FCodificacao; }
    /// Guarda o padrão e o prefixo (o texto antes do primeiro "C").
    void SetCodificacao(const QString& Valor);
    TDIDuPrecoUnitario OnGetPrecoUnitario() const { return fsOnGetPrecoUnitario; }
    void SetOnGetPrecoUnitario(const TDIDuPrecoUnitario& Valor) { fsOnGetPrecoUnitario = Valor; }

    /// Separa uma etiqueta. Lança "Codificação inválida!", "Código EAN13 inválido!" ou
    /// "Digito verificador do código EAN13 inválido!" e então mantém a separação anterior.
    void Desmembrar(const QString& pCodigoEtiqueta);
    void ZerarDados();

    /// O dígito verificador EAN-13 (módulo 10 do GS1) dos doze primeiros dígitos; -1 quando
    /// não são doze dígitos.
    static int DigitoEAN13(const QString& Doze);

private:
    QString fPrefixo;
    double fPeso = 0;
    double fTotal = 0;
    QString fCodigo;
    QString fDV;
    QString FCodificacao;
    TDIDuPrecoUnitario fsOnGetPrecoUnitario;
};
