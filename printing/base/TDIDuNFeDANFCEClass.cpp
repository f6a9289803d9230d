// Base dos leiautes do DANFCe.
#include "printing/base/TDIDuNFeDANFCEClass.h"

#include "printing/base/FormatacaoDANFE.h"

#include "fiscal/foundation/ConversaoTabela.h"
#include "fiscal/nfe/modelo/TNFe.h"

// Adds the receipt-style DANFCe options to the common DANFE base. The two item-line modes are kept
// mutually exclusive by their setters. The payment line is built from the flags in
// DescricaoPagamentos, and the note number is printed either zero-padded or plain.
TDIDuNFeDANFCEClass::TDIDuNFeDANFCEClass() = default;

void TDIDuNFeDANFCEClass::SetImprimeEmUmaLinha(bool Valor)
{
    if (Valor == FImprimeEmUmaLinha)
        return;
    FImprimeEmUmaLinha = Valor;
    // Turning one mode on turns the other off. Turning a mode off leaves the other as it was, so
    // both can be off.
    if (Valor)
        FImprimeEmDuasLinhas = false;
}

void TDIDuNFeDANFCEClass::SetImprimeEmDuasLinhas(bool Valor)
{
    if (Valor == FImprimeEmDuasLinhas)
        return;
    FImprimeEmDuasLinhas = Valor;
    if (Valor)
        FImprimeEmUmaLinha = false;
}

QString TDIDuNFeDANFCEClass::ManterDescricaoPagamentos(const TpagCollectionItem& aPagto)
{
    const QString Forma = TpcnFormaPagamentoToDescricao(aPagto.tPag, aPagto.xPag);
    try {
        // The card brand is looked up only when tBand is not OrdinalNenhum.
        const QString Bandeira = int(aPagto.tBand) != OrdinalNenhum
                                     ? TpcnBandeiraCartaoToDescricao(aPagto.tBand)
                                     : QString();
        const QString Autorizacao =
            aPagto.cAut.isEmpty() ? QString() : QStringLiteral("- Aut: ") + aPagto.cAut;
        QString R;
        if (DescricaoPagamentos & icaTipo)
            R += Forma + ' ';
        if (DescricaoPagamentos & icaBandeira)
            R += Bandeira + ' ';
        if (DescricaoPagamentos & icaAutorizacao)
            R += Autorizacao;
        return R;
    } catch (const std::exception&) {
        return Forma + ' ';
    }
}

QString TDIDuNFeDANFCEClass::NumeroDocumento(const TNFe& Nota) const
{
    return FormatarNumeroDocumento ? Zeros(Nota.Ide.nNF, 9) : QString::number(Nota.Ide.nNF);
}
