/*
 * Builds the distDFeInt request text through TGerador and checks the NSU strings it carries.
 * LerNSU and FormatarNSU reject a non-numeric NSU by throwing, and GerarXML calls them before
 * touching the generator. It then writes the envelope and exactly one query group, chosen by which
 * of NSU, key or last NSU is filled. The outer message group, the key group and the key tag come
 * from the constructor, and the result is read from Gerador().ArquivoFormatoXML().
 */
#include "fiscal/services/distribuicao/TDistDFeInt.h"

#include "fiscal/services/componente/EDIDuNFeException.h"

#include "fiscal/foundation/pcnAuxiliar.h"

#include <QDateTime>

qint64 LerNSU(const QString& Texto, const QString& Campo)
{
    const QString Aparado = Texto.trimmed();
    if (Aparado.isEmpty())
        return 0;
    // Length is checked first, and the loop keeps false once it is set. So "1234567890123456" (16
    // digits) and "12a" both fail; only ASCII 0-9 count, and a sign or an inner space is rejected.
    bool Numero = Aparado.size() <= 15;
    for (const QChar C : Aparado)
        Numero = Numero && C >= u'0' && C <= u'9';
    if (!Numero)
        throw EDIDuNFeException(Campo + QStringLiteral(" inválido: \"") + Aparado +
                                QStringLiteral("\". Informe um número de até 15 dígitos."));
    // With at most 15 digits, toLongLong can't overflow a qint64.
    return Aparado.toLongLong();
}

QString FormatarNSU(const QString& Texto, const QString& Campo)
{
    // Leading zeros are normalised: "0042" and "42" both become "000000000000042", and an empty
    // text becomes fifteen zeros.
    return QString::number(LerNSU(Texto, Campo)).rightJustified(15, u'0');
}

TDistDFeInt::TDistDFeInt(const QString& AVersao, const QString& ANameSpace,
                         const QString& AtagGrupoMsg, const QString& AtagconsChDFe,
                         const QString& AtagchDFe, bool AGerarcUFAutor)
    : FVersao(AVersao), FNameSpace(ANameSpace), FtagGrupoMsg(AtagGrupoMsg),
      FtagconsChDFe(AtagconsChDFe), FtagchDFe(AtagchDFe), FGerarcUFAutor(AGerarcUFAutor)
{
}

bool TDistDFeInt::GerarXML()
{
    // Os números vêm antes de qualquer escrita: um NSU inválido não gera texto nenhum.
    const bool PorNSU = !FNSU.isEmpty();
    // The NSU wins over the key: with both filled, the key is ignored and only consNSU is written.
    const bool PorChave = !PorNSU && !FChave.isEmpty();
    const QString NSU = PorNSU ? FormatarNSU(FNSU, QStringLiteral("NSU")) : QString();
    // The last NSU is checked only when it is the one used, so a malformed ultNSU doesn't block a
    // query by NSU or by key.
    const QString UltNSU =
        !PorNSU && !PorChave ? FormatarNSU(FultNSU, QStringLiteral("Último NSU")) : QString();

    // Clearing both the text and the alert list makes the return value reflect this call only.
    FGerador.SetArquivoFormatoXML({});
    FGerador.ListaDeAlertas().clear();
    // An empty outer tag means the request is written without a wrapper group.
    if (!FtagGrupoMsg.isEmpty())
        FGerador.wGrupo(FtagGrupoMsg);
    FGerador.wGrupo(QStringLiteral("distDFeInt ") + FNameSpace + QStringLiteral(" versao=\"") +
                    FVersao + u'"');
    FGerador.wCampo(TpcnTipoCampo::tcStr, QStringLiteral("A03"), QStringLiteral("tpAmb"), 1, 1, 1,
                    TpcnTipoAmbienteToStr(FtpAmb), QStringLiteral("Identificação do Ambiente"));
    if (FGerarcUFAutor)
        FGerador.wCampo(TpcnTipoCampo::tcInt, QStringLiteral("A04"), QStringLiteral("cUFAutor"), 2,
                        2, 0, FcUFAutor, QStringLiteral("Sigla da UF"));
    FGerador.wCampoCNPJCPF(QStringLiteral("A05"), QStringLiteral("A06"), FCNPJCPF);
    if (PorNSU) {
        FGerador.wGrupo(QStringLiteral("consNSU"));
        FGerador.wCampo(TpcnTipoCampo::tcStr, QStringLiteral("A10"), QStringLiteral("NSU"), 1, 15,
                        1, NSU, QStringLiteral("NSU específico"));
        FGerador.wGrupo(QStringLiteral("/consNSU"));
    } else if (PorChave) {
        FGerador.wGrupo(FtagconsChDFe);
        FGerador.wCampo(TpcnTipoCampo::tcStr, QStringLiteral("A12"), FtagchDFe, 44, 44, 1, FChave,
                        QStringLiteral("Chave do DFe"));
        // A key that fails ConferirChaveAcesso is still written; it only adds an alert, which
        // makes GerarXML return false.
        if (!ConferirChaveAcesso(FChave))
            FGerador.wAlerta(QStringLiteral("A12"), FtagchDFe, QStringLiteral("Chave do DFe"),
                             QStringLiteral("Chave do DFe inválida"));
        FGerador.wGrupo(u'/' + FtagconsChDFe);
    } else {
        FGerador.wGrupo(QStringLiteral("distNSU"));
        FGerador.wCampo(TpcnTipoCampo::tcStr, QStringLiteral("A08"), QStringLiteral("ultNSU"), 1,
                        15, 1, UltNSU, QStringLiteral("Último NSU recebido pela Empresa"));
        FGerador.wGrupo(QStringLiteral("/distNSU"));
    }
    FGerador.wGrupo(QStringLiteral("/distDFeInt"));
    if (!FtagGrupoMsg.isEmpty())
        FGerador.wGrupo(u'/' + FtagGrupoMsg);
    return FGerador.ListaDeAlertas().isEmpty();
}

QString TDistDFeInt::ObterNomeArquivo() const
{
    // The timestamp has 14 digits of local time with no milliseconds, so two requests in the same
    // second get the same name.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) +
           QStringLiteral("-con-dist-dfe.xml");
}
