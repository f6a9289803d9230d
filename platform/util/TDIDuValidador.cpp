/*
 * Removes the ignored characters from the document, then picks the validation or formatting
 * function by document type. Validar stores the result in FMsgErro, which MsgErro returns;
 * Formatar does not change it.
 */
#include "platform/util/TDIDuValidador.h"

#include "platform/util/InscricaoEstadual.h"
#include "platform/util/Validadores.h"

QString TDIDuValidador::SemIgnorados() const
{
    // E-mail keeps every character, since the default ignored set "./-" would otherwise strip dots
    // and hyphens from the address.
    if (FTipoDocto == TDIDuValTipoDocto::docEmail)
        return FDocumento.trimmed();
    QString Resultado;
    for (const QChar C : FDocumento)
        if (!FIgnorarChar.contains(C))
            Resultado += C;
    return Resultado.trimmed();
}

bool TDIDuValidador::Validar()
{
    const QString Texto = SemIgnorados();
    // The empty test runs after stripping, so a document made only of ignored characters, such as
    // "..-", counts as empty.
    if (Texto.isEmpty() && FPermiteVazio) {
        FMsgErro.clear();
        return true;
    }
    switch (FTipoDocto) {
    case TDIDuValTipoDocto::docCPF:
        FMsgErro = ValidarCPF(Texto);
        break;
    case TDIDuValTipoDocto::docCNPJ:
        FMsgErro = ValidarCNPJ(Texto);
        break;
    case TDIDuValTipoDocto::docInscEst:
        FMsgErro = ValidarIE(Texto, FComplemento);
        break;
    case TDIDuValTipoDocto::docGTIN:
        FMsgErro = ValidarGTIN(Texto);
        break;
    case TDIDuValTipoDocto::docEmail:
        FMsgErro = ValidarEmail(Texto);
        break;
    }
    // An empty message means the document was accepted. With RaiseExcept set, a rejection throws
    // instead of returning false.
    if (!FMsgErro.isEmpty() && FRaiseExcept)
        throw EDIDuValidador(FMsgErro.toStdString());
    return FMsgErro.isEmpty();
}

QString TDIDuValidador::Formatar() const
{
    const QString Texto = SemIgnorados();
    switch (FTipoDocto) {
    case TDIDuValTipoDocto::docCPF:
        return FormatarCPF(Texto);
    case TDIDuValTipoDocto::docCNPJ:
        return FormatarCNPJ(Texto);
    case TDIDuValTipoDocto::docInscEst:
        return FormatarIE(Texto, FComplemento);
    case TDIDuValTipoDocto::docGTIN:
    case TDIDuValTipoDocto::docEmail:
        break;
    }
    return Texto;
}
