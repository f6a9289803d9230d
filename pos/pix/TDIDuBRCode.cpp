// O BR Code: o código de pagamento EMV no perfil do PIX, fechado pelo CRC.
#include "pos/pix/TDIDuBRCode.h"

#include "pos/pix/RotinasPIX.h"
#include "platform/util/TextoUtil.h"

TDIDuBRCode::TDIDuBRCode()
{
    // Because the constructor starts from Clear, a new code already carries the default fields.
    Clear();
}

QString TDIDuBRCode::Digitos(int Valor, int Casas)
{
    // For 7 with 4 places this gives "0007".
    return QStringLiteral("%1").arg(Valor, Casas, 10, QLatin1Char('0'));
}

void TDIDuBRCode::Clear()
{
    // The nested lists are cleared too and then the defaults are set again, so a cleared code
    // still has the fixed fields and TxId "***".
    Limpar();
    fMerchantAccountInformation.Limpar();
    fMerchantAccountOtherInformation.Limpar();
    fAdditionalDataField.Limpar();
    fUnreservedTemplates.Limpar();
    AddDefaultValues();
}

void TDIDuBRCode::AddDefaultValues()
{
    SetPayloadFormatIndicator(1);
    SetMerchantCategoryCode(0);
    SetTransactionCurrency(986);
    SetCountryCode(QStringLiteral("BR"));
    SetTxId(QStringLiteral("***"));
}

void TDIDuBRCode::SetMerchantCategoryCode(int Valor)
{
    // Zero is allowed and written "0000"; any other value must be within 100 to 9999, so 50
    // throws.
    if (Valor != 0 && (Valor < 100 || Valor > 9999))
        throw EDIDuPixException(QStringLiteral("MCC fora da Faixa, 0100-9999"));
    SetValueID(52, Digitos(Valor, 4));
}

Currency TDIDuBRCode::TransactionAmount() const
{
    return Currency::FromString(GetValueID(54));
}

void TDIDuBRCode::SetTransactionAmount(Currency Valor)
{
    // Zero or a negative amount writes an empty value instead of an amount.
    SetValueID(54, Valor > Currency() ? FormatarValorPIX(Valor) : QString());
}

void TDIDuBRCode::SetCountryCode(const QString& Valor)
{
    // The value is cut or padded to exactly two characters and upper-cased, so "b" becomes "B ".
    SetValueID(58, Valor.left(2).leftJustified(2, QLatin1Char(' ')).toUpper());
}

void TDIDuBRCode::SetMerchantName(const QString& Valor)
{
    // Trimmed and cut to 25 characters before TextoPIX, which keeps the length, so the stored name
    // never exceeds 25; the city is handled the same way with 15.
    SetValueID(59, TextoPIX(Valor.trimmed().left(25)));
}

void TDIDuBRCode::SetMerchantCity(const QString& Valor)
{
    SetValueID(60, TextoPIX(Valor.trimmed().left(15)));
}

void TDIDuBRCode::SetPostalCode(const QString& Valor)
{
    SetValueID(61, SomenteDigitos(Valor));
}

void TDIDuBRCode::SetTxId(const QString& Valor)
{
    const QString T = Valor.trimmed();
    // An empty TxId and "***" both store "***" without going through ValidarTxIdBRCode.
    if (T.isEmpty() || T == QLatin1String("***")) {
        fAdditionalDataField.SetValueID(5, QStringLiteral("***"));
        return;
    }
    ValidarTxIdBRCode(T);
    fAdditionalDataField.SetValueID(5, T);
}

void TDIDuBRCode::ValidarTxIdBRCode(const QString&) {}

void TDIDuBRCode::DoException(const QString& Mensagem) const
{
    // With fIgnoreErrors set, a missing field is passed over and AsString still builds the code.
    if (!fIgnoreErrors)
        throw EDIDuPixException(Mensagem);
}

QString TDIDuBRCode::CodificarContaRecebedor()
{
    // Sub-ID 0 is rewritten on every call, before the account list is serialized.
    fMerchantAccountInformation.SetValueID(0, QStringLiteral("br.gov.bcb.pix"));
    return fMerchantAccountInformation.AsString();
}

QString TDIDuBRCode::AsString()
{
    const auto Obrigatorio = [this](bool Falta, const char* Campo) {
        if (Falta)
            DoException(
                QStringLiteral("Campo obrigatório, não informado: %1").arg(QLatin1String(Campo)));
    };
    // The required fields are checked before anything is built, so a failure throws with the code
    // unchanged.
    Obrigatorio(PayloadFormatIndicator() == 0, "PayloadFormatIndicator");
    Obrigatorio(!Contem(52), "MerchantCategoryCode");
    Obrigatorio(TransactionCurrency() == 0, "TransactionCurrency");
    Obrigatorio(CountryCode().trimmed().isEmpty(), "CountryCode");
    Obrigatorio(MerchantName().trimmed().isEmpty(), "MerchantName");
    Obrigatorio(MerchantCity().trimmed().isEmpty(), "MerchantCity");

    // Fields 26 and 62 are rebuilt from the nested lists and fields 27 and 80 are emptied on each
    // call, so the text reflects only the current values.
    SetValueID(26, fMerchantAccountInformation.Vazia() ? QString() : CodificarContaRecebedor());
    SetValueID(27, QString());
    SetValueID(80, QString());
    SetValueID(62, fAdditionalDataField.AsString());
    return CalcularCRC();
}

QString TDIDuBRCode::CalcularCRC()
{
    // Field 63 is emptied first so the old CRC is not part of the text it is computed from. The
    // CRC covers everything up to and including the "6304" header, and its four hex digits close
    // that last field.
    SetValueID(63, QString());
    const QString Texto = TDIDuEMVList::AsString() + QStringLiteral("6304");
    const QString Crc = CalcularCRC16PIX(Texto);
    SetCRC16(Crc);
    return Texto + Crc;
}
