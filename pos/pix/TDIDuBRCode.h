// O BR Code: o código de pagamento EMV no perfil do PIX, fechado pelo CRC.
#pragma once

#include "pos/pix/TDIDuEMVList.h"
#include "platform/util/Currency.h"

/// O conteúdo de um BR Code com os seus modelos (26 conta do recebedor, 27, 62 dados
/// adicionais, 80). AsString confere os campos obrigatórios e devolve o texto com o CRC.
class TDIDuBRCode : public TDIDuEMVList
{
public:
    TDIDuBRCode();

    /// Esvazia tudo e volta aos valores padrão.
    void Clear();
    virtual QString AsString();

    int PayloadFormatIndicator() const { return GetValueID(0).toInt(); }
    void SetPayloadFormatIndicator(int Valor) { SetValueID(0, Digitos(Valor, 2)); }
    int PointOfInformationMethod() const { return GetValueID(1).toInt(); }
    void SetPointOfInformationMethod(int Valor) { SetValueID(1, Digitos(Valor, 2)); }
    QString MerchantAccountInformationCards() const { return GetValueID(14); }
    void SetMerchantAccountInformationCards(const QString& Valor)
    {
        SetValueID(14, Valor.left(14));
    }
    int MerchantCategoryCode() const { return GetValueID(52).toInt(); }
    /// 0 ou de 100 a 9999; fora disso lança "MCC fora da Faixa, 0100-9999".
    void SetMerchantCategoryCode(int Valor);
    int TransactionCurrency() const { return GetValueID(53).toInt(); }
    void SetTransactionCurrency(int Valor) { SetValueID(53, Digitos(Valor, 3)); }
    Currency TransactionAmount() const;
    /// Valor zero ou negativo remove o item 54.
    void SetTransactionAmount(Currency Valor);
    QString CountryCode() const { return GetValueID(58); }
    void SetCountryCode(const QString& Valor);
    QString MerchantName() const { return GetValueID(59); }
    /// Sem brancos nas pontas, os 25 primeiros caracteres, sem acentos.
    void SetMerchantName(const QString& Valor);
    QString MerchantCity() const { return GetValueID(60); }
    /// Sem brancos nas pontas, os 15 primeiros caracteres, sem acentos.
    void SetMerchantCity(const QString& Valor);
    QString PostalCode() const { return GetValueID(61); }
    /// Só os dígitos.
    void SetPostalCode(const QString& Valor);
    QString TxId() const { return fAdditionalDataField.GetValueID(5); }
    /// Vazio ou "***" dá "***"; outro valor passa por ValidarTxIdBRCode.
    void SetTxId(const QString& Valor);
    QString CRC16() const { return GetValueID(63); }
    void SetCRC16(const QString& Valor)
    {
        SetValueID(63, Valor.rightJustified(4, QLatin1Char('0')));
    }

protected:
    virtual void ValidarTxIdBRCode(const QString& TxId);
    virtual void AddDefaultValues();
    /// O item 26 a partir da lista da conta do recebedor.
    virtual QString CodificarContaRecebedor();
    void DoException(const QString& Mensagem) const;
    static QString Digitos(int Valor, int Casas);

    TDIDuEMVList fMerchantAccountInformation;
    TDIDuEMVList fMerchantAccountOtherInformation;
    TDIDuEMVList fAdditionalDataField;
    TDIDuEMVList fUnreservedTemplates;
    bool fIgnoreErrors = false;

private:
    QString CalcularCRC();
};
