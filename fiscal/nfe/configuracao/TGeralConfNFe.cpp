// Regras de gravação do modelo, do CSC e do IdCSC e a persistência em INI.
#include "fiscal/nfe/configuracao/TGeralConfNFe.h"

#include "fiscal/foundation/TConfiguracoes.h"

#include "platform/util/TIniFile.h"

TGeralConfNFe::TGeralConfNFe(TConfiguracoes& AConfiguracoes) : TGeralConf(AConfiguracoes) {}

void TGeralConfNFe::SetModeloDF(TpcnModeloDF Valor)
{
    FModeloDF = Valor;
    // The code is taken from the enum's text form, e.g. "65" becomes 65; text that is not a number
    // would give 0.
    FModeloDFCodigo = TpcnModeloDFToStr(Valor).toInt();
}

void TGeralConfNFe::SetIdCSC(const QString& Valor)
{
    // An equal value returns at once, so a value that is already stored is not normalised again.
    if (Valor == FIdCSC)
        return;
    bool Ok = false;
    // Surrounding blanks are ignored and unparsable text counts as 0: " 12 " gives "000012", "abc"
    // gives "000000".
    qint64 Numero = Valor.trimmed().toLongLong(&Ok);
    if (!Ok)
        Numero = 0;
    // The left(6) cut keeps the leading digits of longer numbers, so "1234567" becomes "123456"
    // rather than "234567".
    FIdCSC = QString::number(Numero).rightJustified(6, QLatin1Char('0')).left(6);
}

void TGeralConfNFe::SetCSC(const QString& Valor)
{
    if (Valor == FCSC)
        return;
    qsizetype Inicio = 0;
    qsizetype Fim = Valor.size();
    // Any character with code 32 or below counts as blank, so tabs, line breaks and other control
    // characters are removed at both ends while inner spaces stay: "\tABC 1\n" becomes "ABC 1".
    while (Inicio < Fim && Valor.at(Inicio).unicode() <= 32)
        ++Inicio;
    while (Fim > Inicio && Valor.at(Fim - 1).unicode() <= 32)
        --Fim;
    FCSC = Valor.mid(Inicio, Fim - Inicio);
}

void TGeralConfNFe::Assign(TGeralConfNFe& DeGeralConfNFe)
{
    TGeralConf::Assign(DeGeralConfNFe);
    // Model, IdCSC and CSC go through their setters so that ModeloDFCodigo is recomputed and the
    // same normalisation applies; the other fields are plain copies.
    SetModeloDF(DeGeralConfNFe.FModeloDF);
    SetVersaoDF(DeGeralConfNFe.FVersaoDF);
    FAtualizarXMLCancelado = DeGeralConfNFe.FAtualizarXMLCancelado;
    SetIdCSC(DeGeralConfNFe.FIdCSC);
    SetCSC(DeGeralConfNFe.FCSC);
    FVersaoQRCode = DeGeralConfNFe.FVersaoQRCode;
    FCamposFatObrigatorios = DeGeralConfNFe.FCamposFatObrigatorios;
    FForcarGerarTagRejeicao938 = DeGeralConfNFe.FForcarGerarTagRejeicao938;
    FForcarGerarTagRejeicao906 = DeGeralConfNFe.FForcarGerarTagRejeicao906;
}

void TGeralConfNFe::GravarIni(TIniFile& AIni)
{
    TGeralConf::GravarIni(AIni);
    const QString Sessao = fpConfiguracoes.SessaoIni();
    AIni.GravarTexto(Sessao, QStringLiteral("IdCSC"), FIdCSC);
    AIni.GravarTexto(Sessao, QStringLiteral("CSC"), FCSC);
    // Enums are written as their ordinals, which LerIni reads back through LerOrdinal.
    AIni.GravarInteiro(Sessao, QStringLiteral("ModeloDF"), int(FModeloDF));
    AIni.GravarInteiro(Sessao, QStringLiteral("VersaoDF"), int(FVersaoDF));
    AIni.GravarBooleano(Sessao, QStringLiteral("AtualizarXMLCancelado"), FAtualizarXMLCancelado);
    AIni.GravarInteiro(Sessao, QStringLiteral("VersaoQRCode"), int(FVersaoQRCode));
    AIni.GravarBooleano(Sessao, QStringLiteral("CamposFatObrigatorios"), FCamposFatObrigatorios);
    // The 938 option is stored under the key "TagNT2018005"; LerIni reads the same key, so both
    // must change together.
    AIni.GravarInteiro(Sessao, QStringLiteral("TagNT2018005"), int(FForcarGerarTagRejeicao938));
    AIni.GravarInteiro(Sessao, QStringLiteral("ForcarGerarTagRejeicao906"),
                       int(FForcarGerarTagRejeicao906));
}

namespace {
/// O ordinal gravado na chave; ausente ou fora de 0..Ultimo mantém o atual.
template <class TEnum>
TEnum LerOrdinal(const TIniFile& AIni, const QString& Sessao, const QString& Chave, TEnum Atual,
                 TEnum Ultimo)
{
    // The current ordinal is the default, so a missing key returns Atual unchanged.
    const int Valor = AIni.LerInteiro(Sessao, Chave, int(Atual));
    // Only 0 up to Ultimo's ordinal is accepted: if Ultimo were ordinal 2, a stored 3 or -1 would
    // keep Atual.
    return Valor >= 0 && Valor <= int(Ultimo) ? TEnum(Valor) : Atual;
}
} // namespace

void TGeralConfNFe::LerIni(const TIniFile& AIni)
{
    TGeralConf::LerIni(AIni);
    const QString Sessao = fpConfiguracoes.SessaoIni();
    // IdCSC and CSC pass through their setters, so text typed by hand in the INI is normalised the
    // same way as values set in code.
    SetIdCSC(AIni.LerTexto(Sessao, QStringLiteral("IdCSC"), FIdCSC));
    SetCSC(AIni.LerTexto(Sessao, QStringLiteral("CSC"), FCSC));
    // Each enum is bounded by the enumerator passed as Ultimo; a value outside that range keeps
    // the current setting.
    SetModeloDF(
        LerOrdinal(AIni, Sessao, QStringLiteral("ModeloDF"), FModeloDF, TpcnModeloDF::moNFCe));
    SetVersaoDF(
        LerOrdinal(AIni, Sessao, QStringLiteral("VersaoDF"), FVersaoDF, TpcnVersaoDF::ve400));
    FAtualizarXMLCancelado =
        AIni.LerBooleano(Sessao, QStringLiteral("AtualizarXMLCancelado"), FAtualizarXMLCancelado);
    FVersaoQRCode = LerOrdinal(AIni, Sessao, QStringLiteral("VersaoQRCode"), FVersaoQRCode,
                               TpcnVersaoQrCode::veqr300);
    FCamposFatObrigatorios =
        AIni.LerBooleano(Sessao, QStringLiteral("CamposFatObrigatorios"), FCamposFatObrigatorios);
    FForcarGerarTagRejeicao938 =
        LerOrdinal(AIni, Sessao, QStringLiteral("TagNT2018005"), FForcarGerarTagRejeicao938,
                   TForcarGeracaoTag::fgtSempre);
    FForcarGerarTagRejeicao906 =
        LerOrdinal(AIni, Sessao, QStringLiteral("ForcarGerarTagRejeicao906"),
                   FForcarGerarTagRejeicao906, TForcarGeracaoTag::fgtSempre);
}
