// Base dos dois leiautes do DANFCe (impressora de cupom e gerador de relatórios).
#pragma once

#include "printing/base/TDIDuDFeDANFeReport.h"

struct TpagCollectionItem;

enum TDescricaoPagamento { icaTipo = 1, icaBandeira = 2, icaAutorizacao = 4 };

/// O DANFCe: largura da bobina, itens, QR lateral, pagamentos e número do documento.
class TDIDuNFeDANFCEClass : public TDIDuDFeDANFeReport
{
public:
    TDIDuNFeDANFCEClass();
    QString NomeClasse() const override { return QStringLiteral("TDIDuNFeDANFCEClass"); }

    int EspacoFinal = 38;
    int LarguraBobina = 302;
    bool ImprimeDescAcrescItem = true;
    bool ImprimeItens = true;
    bool ViaConsumidor = false;
    double vTroco = 0;
    bool ImprimeQRCodeLateral = false;
    bool ImprimeLogoLateral = false;
    int DescricaoPagamentos = icaTipo | icaBandeira;
    bool FormatarNumeroDocumento = true;

    bool ImprimeEmUmaLinha() const { return FImprimeEmUmaLinha; }
    void SetImprimeEmUmaLinha(bool Valor);   ///< verdadeiro desliga ImprimeEmDuasLinhas
    bool ImprimeEmDuasLinhas() const { return FImprimeEmDuasLinhas; }
    void SetImprimeEmDuasLinhas(bool Valor); ///< verdadeiro desliga ImprimeEmUmaLinha

    virtual QString ManterDescricaoPagamentos(const TpagCollectionItem& aPagto);
    /// O número da nota: nove dígitos com zeros à esquerda, ou o número simples.
    QString NumeroDocumento(const TNFe& Nota) const;

private:
    bool FImprimeEmUmaLinha = false;
    bool FImprimeEmDuasLinhas = false;
};
