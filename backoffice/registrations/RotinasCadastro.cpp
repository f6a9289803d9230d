// Rotinas das telas de cadastro.
#include "backoffice/registrations/RotinasCadastro.h"

#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "platform/util/TDIDuValidador.h"
#include "platform/util/Validadores.h"

// Overwrites these columns of the current record with fixed starting values, whatever they held
// before. Callers such as the new-company link run it after opening an empty insert.
void PreencherPadroesEmpresa(TConsulta& Empresa)
{
    // The table is built once, on first call, and reused afterwards.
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

// Only "FISICA" selects CPF. Any other value, empty included, selects CNPJ.
QString TipoDocumentoEmpresa(const QString& Tipo)
{
    return Tipo == QLatin1String("FISICA") ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
}

// Returns nullopt when the document fails validation, otherwise the formatted text. Dots, slashes
// and hyphens in the input are ignored, so "12.345" and "12345" are checked alike.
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

// The UF goes in as the complement because the state registration rules differ by state. A failed
// check yields nullopt.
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

// Keeps only the digits. For example, "65.000-000" gives 65000000, which has 8 digits and is
// returned as "65000-000". Input with any other digit count, such as "123", comes back only
// trimmed.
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

namespace {

const QString SelecaoMunicipio = QStringLiteral(
    "SELECT CODIGO_MUNICIPIO, NOME_MUNICIPIO, CODIGO_UF, UF_SIGLA FROM VIEW_MUNICIPIO_ESTADO");

// Reads the current row only. The caller positions the query first.
TMunicipio LerMunicipio(TConsulta& Consulta)
{
    return {Consulta.Campo("CODIGO_MUNICIPIO").AsInteger(),
            Consulta.Campo("NOME_MUNICIPIO").AsString(), Consulta.Campo("CODIGO_UF").AsInteger(),
            Consulta.Campo("UF_SIGLA").AsString()};
}

} // namespace

// Yields nullopt when no municipality has that code.
std::optional<TMunicipio> BuscarMunicipio(TConexao& Conexao, int Codigo)
{
    TConsulta Consulta(Conexao, SelecaoMunicipio +
                                    QStringLiteral(" WHERE CODIGO_MUNICIPIO=:CODIGO_MUNICIPIO"));
    Consulta.Param("CODIGO_MUNICIPIO", Codigo);
    Consulta.Abrir();
    if (Consulta.Vazia())
        return std::nullopt;
    return LerMunicipio(Consulta);
}

// Blank text adds no filter, so every municipality is returned. Name and UF searches match by
// prefix with STARTING WITH. Results are ordered by name, then UF.
QList<TMunicipio> PesquisarMunicipios(TConexao& Conexao, TCampoPesquisaMunicipio Campo,
                                      const QString& Texto)
{
    const QString Valor = Texto.trimmed();
    QString Filtro;
    if (!Valor.isEmpty()) {
        switch (Campo) {
        case TCampoPesquisaMunicipio::Codigo:
            Filtro = QStringLiteral(" WHERE CODIGO_MUNICIPIO = :VALOR");
            break;
        case TCampoPesquisaMunicipio::Municipio:
            Filtro = QStringLiteral(" WHERE NOME_MUNICIPIO STARTING WITH :VALOR");
            break;
        case TCampoPesquisaMunicipio::UF:
            Filtro = QStringLiteral(" WHERE UF_SIGLA STARTING WITH :VALOR");
            break;
        }
    }
    TConsulta Consulta(Conexao, SelecaoMunicipio + Filtro +
                                    QStringLiteral(" ORDER BY NOME_MUNICIPIO, UF_SIGLA"));
    if (!Filtro.isEmpty()) {
        // A code search with non-numeric text returns an empty list without opening the query.
        if (Campo == TCampoPesquisaMunicipio::Codigo) {
            bool Numero = false;
            const int Codigo = Valor.toInt(&Numero);
            if (!Numero)
                return {};
            Consulta.Param("VALOR", Codigo);
        } else {
            Consulta.Param("VALOR", Valor);
        }
    }
    Consulta.Abrir();
    QList<TMunicipio> Lista;
    for (Consulta.Primeiro(); !Consulta.Eof(); Consulta.Proximo())
        Lista.append(LerMunicipio(Consulta));
    return Lista;
}
