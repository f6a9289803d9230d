// O componente PIX: recebedor, PSP com a chave e a geração do código estático.
#include "pos/pix/TDIDuPixCD.h"

#include "pos/pix/TDIDuPIXQRCodeEstatico.h"
#include "platform/util/TextoUtil.h"

#include <QStringList>

void TDIDuPSPBancoDoBrasil::SetChavePIX(const QString& Valor)
{
    // The key is trimmed before its type is detected. Key and type are assigned together only
    // after the check passes, so a rejected key leaves the previous one in place.
    const QString Chave = Valor.trimmed();
    const TDIDuPIXTipoChave Tipo = DetectarTipoChavePIX(Chave);
    if (Tipo == tchNenhuma)
        throw EDIDuPixException(QStringLiteral("Chave Inválida: %1").arg(Chave));
    FChavePIX = Chave;
    FTipoChave = Tipo;
}

void TDIDuPixRecebedor::SetNome(const QString& Valor)
{
    // Trim and the 25-character cut happen before TextoPIX is applied.
    FNome = TextoPIX(Valor.trimmed().left(25));
}

void TDIDuPixRecebedor::SetCidade(const QString& Valor)
{
    FCidade = TextoPIX(Valor.trimmed().left(15));
}

void TDIDuPixRecebedor::SetCEP(const QString& Valor)
{
    FCEP = SomenteDigitos(Valor);
}

QString TDIDuPixCD::GerarQRCodeEstatico(Currency Valor, const QString& infoAdicional,
                                        const QString& TxId) const
{
    // A missing PSP is thrown on its own, before the other checks, because they dereference PSP.
    if (!PSP)
        throw EDIDuPixException(QStringLiteral("Componente DIDuPSP não atribuido"));
    // Problems are collected rather than thrown one by one: a missing name plus an invalid key
    // give one exception with two lines.
    QStringList Erros;
    if (Recebedor.Nome().trimmed().isEmpty())
        Erros << QStringLiteral("Nome do Recebedor não informado");
    if (Recebedor.Cidade().trimmed().isEmpty())
        Erros << QStringLiteral("Cidade do Recebedor não informada");
    // "Chave Pix inválida" is reported only for a non-empty key.
    if (PSP->ChavePIX().trimmed().isEmpty())
        Erros << QStringLiteral("Chave Pix não informada");
    else if (DetectarTipoChavePIX(PSP->ChavePIX()) == tchNenhuma)
        Erros << QStringLiteral("Chave Pix inválida");
    if (!Erros.isEmpty())
        throw EDIDuPixException(Erros.join(QLatin1Char('\n')));

    // A new object is built on each call, so nothing carries over between calls.
    TDIDuPIXQRCodeEstatico Codigo;
    Codigo.Clear();
    Codigo.SetMerchantName(Recebedor.Nome());
    Codigo.SetMerchantCity(Recebedor.Cidade());
    Codigo.SetPostalCode(Recebedor.CEP());
    // The key already passed DetectarTipoChavePIX above, so SetPixKey's own check succeeds here.
    Codigo.SetPixKey(PSP->ChavePIX());
    Codigo.SetTransactionAmount(Valor);
    // The full text is kept; CodificarContaRecebedor later cuts it to the room the key leaves
    // inside item 26.
    Codigo.SetAdditionalInfo(infoAdicional);
    Codigo.SetTxId(TxId);
    return Codigo.AsString();
}
