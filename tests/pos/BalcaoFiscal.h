// Um terminal fiscal dos testes ligado à SEFAZ local.
#pragma once

#include "tests/fiscal/services/SefazLocal.h"
#include "tests/pos/AmbientePDV.h"
#include "tests/support/TPortasTeste.h"

#include <QByteArray>

class NotaFiscal;
class TDIDuNFe;

/// O terminal fiscal "CAIXA01" ligado à SEFAZ local (produção, SP) com o certificado de teste;
/// o teste de internet conecta numa escuta de loopback; os bytes do DANFCe ficam em Cupom; o
/// pagamento é 100,00 em dinheiro com troco.
struct TBalcaoFiscal
{
    /// Fiscal falso: o mesmo balcão num terminal não fiscal.
    explicit TBalcaoFiscal(bool Fiscal = true);
    ~TBalcaoFiscal();
    /// Venda de 87,35: o arroz a preço digitado.
    int Vender();
    NotaFiscal& Nota();
    /// Aponta o motor para a SEFAZ local: serviços, autoridade de teste, certificado, CSC,
    /// produção e tempos curtos.
    void LigarNaSefaz(TDIDuNFe& NFe);

    TAmbientePDV A;
    TSefazLocal Sefaz;
    TEscutaTCP Internet;
    QByteArray Cupom;
    /// O que foi à impressora do terminal (a gaveta).
    QByteArray Gaveta;
};
