// QR Code e endereço de consulta da NFC-e: versões 1, 2 e 3 do texto e o código de integridade.
#include "fiscal/services/componente/TDIDuNFe.h"

#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/services/componente/EDIDuNFeException.h"

#include "fiscal/nfe/modelo/TNFe.h"

#include "platform/util/Currency.h"
#include "platform/util/FusoHorario.h"
#include "platform/util/TTimeZoneConf.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace {

QString SoDigitos(const QString& Texto)
{
    // Keeps only ASCII digits, so "12.345.678/0001-90" gives "12345678000190".
    return QString(Texto).remove(QRegularExpression(QStringLiteral("[^0-9]")));
}

/// Valor com duas casas e ponto, sem separador de milhar.
QString Valor2(Currency Valor)
{
    // After rounding half to even at two places, Raw()/100 is taken as a whole number of cents.
    // For example, 1234 gives "12.34" and -5 gives "-0.05"; the sign is written separately so the
    // remainder stays positive.
    const qint64 Centavos = ArredondarMeioPar(Valor, 2).Raw() / 100;
    const qint64 Absoluto = Centavos < 0 ? -Centavos : Centavos;
    return (Centavos < 0 ? QStringLiteral("-") : QString()) + QString::number(Absoluto / 100) +
           u'.' + QString::number(Absoluto % 100).rightJustified(2, u'0');
}

/// Os bytes do texto em hexadecimal maiúsculo; minúsculo nas UFs 35, 41 e 50.
QString HexDoTexto(const QString& Texto, int CUF)
{
    // Writes two hex digits per UTF-8 byte, so "AB" gives "4142".
    const QString Hex = QString::fromLatin1(Texto.toUtf8().toHex().toUpper());
    return (CUF == 35 || CUF == 41 || CUF == 50) ? Hex.toLower() : Hex;
}

QString Sha1Hex(const QString& Texto)
{
    // Returns 40 uppercase hex digits of the SHA-1 of the UTF-8 text.
    return QString::fromLatin1(
        QCryptographicHash::hash(Texto.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper());
}

/// A data e hora de emissão com o fuso da UF, como o XML da nota a escreve.
QString DataHoraEmissaoTexto(const QDateTime& DataHora, int CUF)
{
    // Works on a copy of the global setting. Only the system detection mode is switched to tzPCN;
    // any other mode is used as configured.
    TTimeZoneConf Configuracao = TimeZoneConf();
    if (Configuracao.ModoDeteccao() == TTimeZoneModoDeteccao::tzSistema)
        Configuracao.SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    return DataHoraComFuso(DataHora, CodigoUFToSiglaUF(CUF), Configuracao);
}

QString Ambiente(TpcnTipoAmbiente TipoAmbiente)
{
    // Any value other than production gives "2".
    return TipoAmbiente == TpcnTipoAmbiente::taProducao ? QStringLiteral("1") : QStringLiteral("2");
}

QString Destinatario(const TNFe& FNFe)
{
    // A foreign id takes precedence over CNPJ/CPF, which is reduced to its digits.
    if (!FNFe.Dest.idEstrangeiro.isEmpty())
        return FNFe.Dest.idEstrangeiro.trimmed();
    return SoDigitos(FNFe.Dest.CNPJCPF).trimmed();
}

/// "?p=" depois do endereço, a menos que ele já o tenha.
QString ComParametroP(const QString& Base)
{
    // Only the exact "?p=" is looked for. A base with any other query still gets "?p=" appended.
    return Base.contains(QLatin1String("?p=")) ? Base : Base + QStringLiteral("?p=");
}

} // namespace

TpcnVersaoQrCode TDIDuNFe::AjustarVersaoQRCode(TpcnVersaoQrCode AVersaoQRCode,
                                               TpcnVersaoDF AVersaoXML)
{
    // Only layout 4.00 gets a QR version. Versions below 2 are raised to version 1, and versions 2
    // and 3 pass through unchanged.
    if (AVersaoXML != TpcnVersaoDF::ve400)
        return TpcnVersaoQrCode::veqr000;
    if (AVersaoQRCode == TpcnVersaoQrCode::veqr000 || AVersaoQRCode == TpcnVersaoQrCode::veqr100)
        return TpcnVersaoQrCode::veqr100;
    return AVersaoQRCode;
}

QString TDIDuNFe::BaseQRCode(int CUF, TpcnTipoAmbiente TipoAmbiente, int VersaoQR)
{
    // The URL is read from the parameter table for model NFCe, the UF sigla of CUF, the
    // environment and the QR version.
    return LerURLDeParams(QStringLiteral("NFCe"), CodigoUFToSiglaUF(CUF), TipoAmbiente,
                          QStringLiteral("URL-QRCode"), VersaoQR);
}

QString TDIDuNFe::GetURLConsultaNFCe(int CUF, TpcnTipoAmbiente TipoAmbiente, double Versao)
{
    bool Ok = false;
    // The configured QR version, adjusted against the given layout number, selects which
    // consultation URL is read.
    const TpcnVersaoQrCode VersaoQR =
        AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode(), DblToTpcnVersaoDF(Ok, Versao));
    return LerURLDeParams(QStringLiteral("NFCe"), CodigoUFToSiglaUF(CUF), TipoAmbiente,
                          QStringLiteral("URL-ConsultaNFCe"), TpcnVersaoQrCodeToDbl(VersaoQR));
}

QString TDIDuNFe::ParCSC(int VersaoQR)
{
    // Sem o CSC o código de integridade não pode ser conferido pela autoridade: a nota não
    // sai com um QR Code inválido.
    const QString CSC = Configuracoes().Geral().CSC();
    // toInt gives 0 for a non-numeric id, so such an id fails the check below.
    const int IdCSC = Configuracoes().Geral().IdCSC().toInt();
    if (CSC.isEmpty())
        throw EDIDuNFeException(QStringLiteral(
            "CSC da NFC-e não informado: configure o código CSC (token) para gerar o QR Code."));
    if (IdCSC <= 0)
        throw EDIDuNFeException(
            QStringLiteral("Identificador do CSC (IdCSC) da NFC-e não informado: configure o "
                           "IdCSC para gerar o QR Code."));
    // The id and the CSC are returned joined by a newline for callers to split. Version 1 pads the
    // id to six digits, so 7 gives "000007"; other versions write "7".
    const QString Identificador =
        VersaoQR == 1 ? QString::number(IdCSC).rightJustified(6, u'0') : QString::number(IdCSC);
    return Identificador + u'\n' + CSC;
}

QString TDIDuNFe::GetURLQRCode(const TNFe& FNFe)
{
    bool Ok = false;
    const TpcnVersaoQrCode VersaoQR = AjustarVersaoQRCode(
        Configuracoes().Geral().VersaoQRCode(), DblToTpcnVersaoDF(Ok, FNFe.infNFe.Versao));
    // Versions 2 and 3 have their own layouts. Every other value, veqr000 included, goes to
    // version 1.
    if (VersaoQR == TpcnVersaoQrCode::veqr200)
        return GetURLQRCodeV2(FNFe);
    if (VersaoQR == TpcnVersaoQrCode::veqr300)
        return GetURLQRCodeV3(FNFe);
    return GetURLQRCodeV1(FNFe);
}

QString TDIDuNFe::GetURLQRCodeV1(const TNFe& FNFe)
{
    const int CUF = FNFe.Ide.cUF;
    const QString Base = BaseQRCode(CUF, FNFe.Ide.tpAmb, 1);
    const QStringList Token = ParCSC(1).split(u'\n');
    const QString Dest = Destinatario(FNFe);

    // Version 1 is a query string: the key digits, version 100, the environment and an optional
    // destination, then dhEmi and digVal as hex and the totals with two decimals.
    QString Parametros = QStringLiteral("chNFe=") + SoDigitos(FNFe.infNFe.ID) +
                         QStringLiteral("&nVersao=100&tpAmb=") + Ambiente(FNFe.Ide.tpAmb);
    if (!Dest.isEmpty())
        Parametros += QStringLiteral("&cDest=") + Dest;
    Parametros +=
        QStringLiteral("&dhEmi=") + HexDoTexto(DataHoraEmissaoTexto(FNFe.Ide.dEmi, CUF), CUF) +
        QStringLiteral("&vNF=") + Valor2(FNFe.Total.ICMSTot.vNF) + QStringLiteral("&vICMS=") +
        Valor2(FNFe.Total.ICMSTot.vICMS) + QStringLiteral("&digVal=") +
        HexDoTexto(FNFe.signature.DigestValue(), CUF) + QStringLiteral("&cIdToken=");
    // The hash covers the parameters plus the id and the CSC, but the URL carries only the id, so
    // the CSC never appears in it.
    const QString Hash = Sha1Hex(Parametros + Token[0] + Token[1]);
    // '&' joins the parameters when the base already has a query, and '?' otherwise.
    return Base + (Base.contains(u'?') ? u'&' : u'?') + Parametros + Token[0] +
           QStringLiteral("&cHashQRCode=") + Hash;
}

QString TDIDuNFe::GetURLQRCodeV2(const TNFe& FNFe)
{
    const int CUF = FNFe.Ide.cUF;
    const QString Chave = SoDigitos(FNFe.infNFe.ID);
    const QString Base = BaseQRCode(CUF, FNFe.Ide.tpAmb, 2);
    const QStringList Token = ParCSC(2).split(u'\n');

    // Version 2 is pipe separated: key|2|environment|. Only when the emission type in the key is 9
    // are the day of emission (two digits, so 5 gives "05"), the total and the hex digest added.
    QString Parametros = Chave + QStringLiteral("|2|") + Ambiente(FNFe.Ide.tpAmb) + u'|';
    if (ExtrairTipoEmissaoChave(Chave) == 9)
        Parametros += QString::number(FNFe.Ide.dEmi.date().day()).rightJustified(2, u'0') + u'|' +
                      Valor2(FNFe.Total.ICMSTot.vNF) + u'|' +
                      HexDoTexto(FNFe.signature.DigestValue(), CUF) + u'|';
    const QString Hash = Sha1Hex(Parametros + Token[0] + Token[1]);
    // The URL ends with id|hash, where the hash is again taken over the parameters, the id and the
    // CSC.
    return ComParametroP(Base) + Parametros + Token[0] + u'|' + Hash;
}

QString TDIDuNFe::GetURLQRCodeV3(const TNFe& FNFe)
{
    const QString Chave = SoDigitos(FNFe.infNFe.ID);
    const QString Base = BaseQRCode(FNFe.Ide.cUF, FNFe.Ide.tpAmb, 3);

    // Version 3 uses no CSC. Outside emission type 9, the URL is just key|3|environment.
    QString Parametros = Chave + QStringLiteral("|3|") + Ambiente(FNFe.Ide.tpAmb);
    if (ExtrairTipoEmissaoChave(Chave) == 9) {
        const QString DigitosDest = SoDigitos(FNFe.Dest.CNPJCPF);
        QString TipoDest;
        // Later checks override earlier ones: 14 digits give "1" and 11 digits give "2". Otherwise
        // the value is "3" when there is a foreign id, and empty when there is not.
        if (!FNFe.Dest.idEstrangeiro.isEmpty())
            TipoDest = QStringLiteral("3");
        if (DigitosDest.size() == 11)
            TipoDest = QStringLiteral("2");
        if (DigitosDest.size() == 14)
            TipoDest = QStringLiteral("1");
        Parametros += u'|' + QString::number(FNFe.Ide.dEmi.date().day()).rightJustified(2, u'0') +
                      u'|' + Valor2(FNFe.Total.ICMSTot.vNF) + u'|' + TipoDest + u'|' +
                      Destinatario(FNFe);
        // For type 9, the parameter string itself goes to the SSL layer's CalcHash with SHA-1 and
        // Base64 output. The trimmed result is appended as the last field.
        const QByteArray Assinatura = SSL().CalcHash(Parametros.toUtf8(), TSSLDgst::dgstSHA1,
                                                     TSSLHashOutput::outBase64, true);
        Parametros += u'|' + QString::fromLatin1(Assinatura.trimmed());
    }
    return ComParametroP(Base) + Parametros;
}

QString TDIDuNFe::GetURLQRCode(int CUF, TpcnTipoAmbiente TipoAmbiente, const QString& AChaveNFe,
                               const QString& Destinatario, const QDateTime& DataHoraEmissao,
                               double ValorTotalNF, double ValorTotalICMS,
                               const QString& DigestValue, double Versao)
{
    bool Ok = false;
    const TpcnVersaoQrCode VersaoQR =
        AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode(), DblToTpcnVersaoDF(Ok, Versao));
    // The adjusted version, as a whole number, picks both the URL and the layout below.
    const int NumeroVersao = int(TpcnVersaoQrCodeToDbl(VersaoQR));
    const QString Base = BaseQRCode(CUF, TipoAmbiente, NumeroVersao);
    const QString Chave = SoDigitos(AChaveNFe);
    const QString Dest = Destinatario.trimmed();
    const QString vNF = Valor2(Currency::FromDouble(ValorTotalNF));
    const QString digVal = HexDoTexto(DigestValue, CUF);

    // Versions below 2 use the version 1 query layout, filled from the arguments instead of from a
    // note.
    if (VersaoQR < TpcnVersaoQrCode::veqr200) {
        const QStringList Token = ParCSC(1).split(u'\n');
        QString Parametros = QStringLiteral("chNFe=") + Chave +
                             QStringLiteral("&nVersao=100&tpAmb=") + Ambiente(TipoAmbiente);
        if (!Dest.isEmpty())
            Parametros += QStringLiteral("&cDest=") + Dest;
        Parametros += QStringLiteral("&dhEmi=") +
                      HexDoTexto(DataHoraEmissaoTexto(DataHoraEmissao, CUF), CUF) +
                      QStringLiteral("&vNF=") + vNF + QStringLiteral("&vICMS=") +
                      Valor2(Currency::FromDouble(ValorTotalICMS)) + QStringLiteral("&digVal=") +
                      digVal + QStringLiteral("&cIdToken=");
        const QString Hash = Sha1Hex(Parametros + Token[0] + Token[1]);
        return Base + (Base.contains(u'?') ? u'&' : u'?') + Parametros + Token[0] +
               QStringLiteral("&cHashQRCode=") + Hash;
    }

    // Version 2 and above use the pipe layout with the CSC hash and write NumeroVersao in the
    // second field, so version 3 puts "|3|" there.
    const QStringList Token = ParCSC(2).split(u'\n');
    QString Parametros =
        Chave + u'|' + QString::number(NumeroVersao) + u'|' + Ambiente(TipoAmbiente) + u'|';
    // The same type-9 extra fields as in GetURLQRCodeV2 are added, taken from the arguments.
    if (ExtrairTipoEmissaoChave(Chave) == 9)
        Parametros += QString::number(DataHoraEmissao.date().day()).rightJustified(2, u'0') + u'|' +
                      vNF + u'|' + digVal + u'|';
    const QString Hash = Sha1Hex(Parametros + Token[0] + Token[1]);
    return ComParametroP(Base) + Parametros + Token[0] + u'|' + Hash;
}
