// O código PIX estático: chave, informação adicional e valor no BR Code.
#pragma once

#include "pos/pix/RotinasPIX.h"
#include "pos/pix/TDIDuBRCode.h"

/// O BR Code do PIX estático. A conta do recebedor (item 26) leva o identificador
/// "br.gov.bcb.pix", a chave, a informação adicional e o ISPB. A informação adicional perde os
/// acentos e é cortada ao espaço que os 99 caracteres do item 26 deixam depois da chave (fica de
/// fora quando não sobra espaço).
class TDIDuPIXQRCodeEstatico : public TDIDuBRCode
{
public:
    QString AsString() override;

    QString PixKey() const { return fMerchantAccountInformation.GetValueID(1); }
    /// Chave de tipo desconhecido: "Chave Inválida: " e a chave.
    void SetPixKey(const QString& Valor);
    TDIDuPIXTipoChave PixKeyType() const { return DetectarTipoChavePIX(PixKey()); }
    QString AdditionalInfo() const { return fMerchantAccountInformation.GetValueID(2); }
    void SetAdditionalInfo(const QString& Valor);
    int pss() const { return fMerchantAccountInformation.GetValueID(3).toInt(); }
    /// Zero ou menos remove o item; acima de zero, o ISPB com 8 dígitos.
    void Setpss(qint64 Valor);

protected:
    void ValidarTxIdBRCode(const QString& TxId) override;
    QString CodificarContaRecebedor() override;

private:
    QString FInformacao;
};
