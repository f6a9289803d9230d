// O código PIX estático: chave, informação adicional e valor no BR Code.
#include "pos/pix/TDIDuPIXQRCodeEstatico.h"

QString TDIDuPIXQRCodeEstatico::AsString()
{
    if (PixKey().isEmpty())
        DoException(QStringLiteral("Campo obrigatório, não informado: PixKey"));
    return TDIDuBRCode::AsString();
}

void TDIDuPIXQRCodeEstatico::SetPixKey(const QString& Valor)
{
    const QString Chave = Valor.trimmed();
    if (DetectarTipoChavePIX(Chave) == tchNenhuma)
        DoException(QStringLiteral("Chave Inválida: %1").arg(Chave));
    fMerchantAccountInformation.SetValueID(1, Chave);
}

void TDIDuPIXQRCodeEstatico::SetAdditionalInfo(const QString& Valor)
{
    // Guardada inteira: o corte depende da chave e só é feito ao montar o item 26.
    FInformacao = TextoPIX(Valor).trimmed();
    fMerchantAccountInformation.SetValueID(2, FInformacao.left(99));
}

void TDIDuPIXQRCodeEstatico::Setpss(qint64 Valor)
{
    if (Valor <= 0) {
        fMerchantAccountInformation.SetValueID(3, QString());
        return;
    }
    const QString Erro = ValidarISPB(Valor);
    if (!Erro.isEmpty()) {
        DoException(Erro);
        return;
    }
    fMerchantAccountInformation.SetValueID(
        3, QStringLiteral("%1").arg(Valor, 8, 10, QLatin1Char('0')));
}

void TDIDuPIXQRCodeEstatico::ValidarTxIdBRCode(const QString& TxId)
{
    const QString Erro = ValidarTxId(TxId, 25, 0);
    if (!Erro.isEmpty())
        DoException(Erro);
}

QString TDIDuPIXQRCodeEstatico::CodificarContaRecebedor()
{
    fMerchantAccountInformation.SetValueID(2, QString());
    const QString SemInformacao = TDIDuBRCode::CodificarContaRecebedor();
    // O item 02 ocupa 4 caracteres de identificador e tamanho além do texto.
    const qsizetype Espaco = 99 - SemInformacao.size() - 4;
    const QString Informacao = Espaco > 0 ? FInformacao.left(Espaco).trimmed() : QString();
    fMerchantAccountInformation.SetValueID(2, Informacao);
    return fMerchantAccountInformation.AsString();
}
