// Rotinas das telas de cadastro.
#include "backoffice/registrations/RotinasCadastro.h"

#include "platform/db/TConsulta.h"
#include "platform/util/TDIDuValidador.h"
#include "platform/util/Validadores.h"

void PreencherPadroesEmpresa(TConsulta& Empresa)
{
    static const struct
    {
        const char* Campo;
        QVariant Valor;
    } Padroes[] = {
        {"TIPO", QStringLiteral("JURIDICA")},
        {"CONF_ESTOQUENEGATIVO", QStringLiteral("SIM")},
        {"END_IDPAIS", 1058},
        {"END_NOMEPAIS", QStringLiteral("BRASIL")},
        {"NFCE_QRCODE", 2},
        {"PLA_CONTAS_COMISSAO", 283},
        {"PLA_CONTAS_VENDASPADRAO", 205},
        {"PLA_CONTAS_FORNECEDOR", 229},
        {"PLA_CONTAS_VENDACANCELADA", 212},
        {"PLA_CONTAS_RECEBJUROS", 335},
        {"PLA_CONTAS_RECEBEMULTA", 333},
        {"PLA_CONTAS_PGTOJUROS", 330},
        {"PLA_CONTAS_PGTOMULTA", 377},
        {"PLA_CONTAS_DESC_RECEBIDO", 334},
        {"PLA_CONTAS_DESC_CONCEDIDO", 331},
    };
    for (const auto& Padrao : Padroes)
        Empresa.Campo(QString::fromLatin1(Padrao.Campo)).Definir(Padrao.Valor);
}

QString TipoDocumentoEmpresa(const QString& Tipo)
{
    return Tipo == QLatin1String("FISICA") ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
}

std::optional<QString> ConferirDocumento(const QString& Tipo, const QString& Documento)
{
    TDIDuValidador Validador;
    Validador.SetTipoDocto(Tipo == QLatin1String("FISICA") ? TDIDuValTipoDocto::docCPF
                                                           : TDIDuValTipoDocto::docCNPJ);
    Validador.SetIgnorarChar(QStringLiteral("./-"));
    Validador.SetDocumento(Documento);
    if (!Validador.Validar())
        return std::nullopt;
    return Validador.Formatar();
}

std::optional<QString> ConferirInscricaoEstadual(const QString& Inscricao, const QString& UF)
{
    TDIDuValidador Validador;
    Validador.SetTipoDocto(TDIDuValTipoDocto::docInscEst);
    Validador.SetDocumento(Inscricao);
    Validador.SetComplemento(UF);
    if (!Validador.Validar())
        return std::nullopt;
    return Validador.Formatar();
}

QString FormatarCEP(const QString& CEP)
{
    QString Digitos;
    for (const QChar C : CEP)
        if (C.isDigit())
            Digitos += C;
    if (Digitos.size() == 8)
        return AplicarMascara(Digitos, QStringLiteral("99999-999"));
    return CEP.trimmed();
}
