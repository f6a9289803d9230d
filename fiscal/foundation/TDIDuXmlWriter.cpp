// Base dos escritores tipados de XML sobre o modelo de documento.
#include "fiscal/foundation/TDIDuXmlWriter.h"

#include "fiscal/foundation/TCampoXml.h"
#include "fiscal/foundation/TDIDuXmlNode.h"
#include "fiscal/foundation/TSignature.h"

#include "platform/util/TextoUtil.h"
#include "platform/util/Validadores.h"

namespace {

/// Divide "nome=valor" no primeiro "=" fora de aspas e tira as aspas das pontas de cada parte.
bool DividirAtributo(const QString& Atributo, QString& Nome, QString& Valor)
{
    // Double quotes toggle EmAspas, so an '=' inside quotes does not split. Example: versao="4.00"
    // gives Nome versao and Valor 4.00.
    bool EmAspas = false;
    for (qsizetype I = 0; I < Atributo.size(); ++I) {
        if (Atributo.at(I) == QLatin1Char('"'))
            EmAspas = !EmAspas;
        else if (Atributo.at(I) == QLatin1Char('=') && !EmAspas) {
            auto SemAspas = [](QString Parte) {
                Parte = Parte.trimmed();
                if (Parte.size() >= 2 && Parte.startsWith(QLatin1Char('"')) &&
                    Parte.endsWith(QLatin1Char('"')))
                    Parte = Parte.mid(1, Parte.size() - 2);
                return Parte.trimmed();
            };
            Nome = SemAspas(Atributo.left(I));
            Valor = SemAspas(Atributo.mid(I + 1));
            // An empty name (text starting with '=') counts as failure, as does text with no '='
            // outside quotes.
            return !Nome.isEmpty();
        }
    }
    return false;
}

} // namespace

TDIDuXmlWriter::TDIDuXmlWriter() : FDocument(std::make_unique<TDIDuXmlDocument>())
{
    // Both flags are set once here and apply to every save through FDocument.
    FDocument->SetSaveOptions(TSaveOption::XML_SAVE_NO_DECL | TSaveOption::XML_SAVE_NO_EMPTY);
}

TDIDuXmlWriter::~TDIDuXmlWriter() = default;

TDIDuXmlWriterOptions& TDIDuXmlWriter::Opcoes()
{
    // Options are created on first use by CriarOpcoes. The same object is kept for the writer's
    // lifetime.
    if (!FOpcoes)
        FOpcoes = CriarOpcoes();
    return *FOpcoes;
}

std::unique_ptr<TDIDuXmlNode> TDIDuXmlWriter::CriarElemento(const QString& AName,
                                                            const QString& ANamespace,
                                                            const QString& APrefix)
{
    // The default prefix becomes part of the element name only. Example: prefix "nfe" and "infNFe"
    // give "nfe:infNFe". ANamespace and APrefix are passed on separately.
    const QString Nome =
        FPrefixoPadrao.isEmpty() ? AName : FPrefixoPadrao + QLatin1Char(':') + AName;
    return FDocument->CreateElement(Nome, ANamespace, APrefix);
}

std::unique_ptr<TDIDuXmlNode>
TDIDuXmlWriter::AdicionarCampo(TDIDuTipoCampo Tipo, const QString& ID, const QString& TAG,
                               qint16 Min, qint16 Max, qint16 Ocorrencias, const QVariant& Valor,
                               const QString& Descricao, bool ParseTexto, const QString& Atributo)
{
    // A negative count skips the field entirely: no element and no alert.
    if (Ocorrencias < 0)
        return nullptr;
    const QString Id = ID.trimmed();
    const QString Tag = TAG.trimmed();
    const QString Atrib = Atributo.trimmed();
    TDIDuXmlWriterOptions& O = Opcoes();

    const TCampoXml::TTipo F = TCampoXml::FormatoDe(Tipo);
    const TCampoXml Campo = TCampoXml::Formatar(F.Formato, F.Decimais, Valor, Min, Max, Ocorrencias,
                                                O.DecimalChar(), O.SuprimirDecimais());
    if (Campo.SoDigitosFalhou)
        AdicionarAlerta(Id, Tag, Descricao, TCampoXml::ConteudoInvalido);
    // Alerts are recorded before the validate-only check, so validation runs still collect every
    // alert. An empty alert text is discarded by AdicionarAlerta.
    AdicionarAlerta(Id, Tag, Descricao, Campo.Alerta(Valor, Ocorrencias, 2));
    if (O.SomenteValidar())
        return nullptr;
    // An empty field produces a bare element only when Ocorrencias is 1; otherwise the result is
    // null. Callers must accept null here and in validate-only mode.
    if (Campo.Vazio)
        return Ocorrencias == 1 ? CriarElemento(Tag) : nullptr;

    std::unique_ptr<TDIDuXmlNode> Elemento = CriarElemento(Tag);
    // SetContent appends, so the element gets exactly this one text, or a CDATA section when the
    // text carries the CDATA marker.
    Elemento->SetContent(ParseTexto ? FiltrarTextoXML(O.RetirarEspacos(), Campo.Texto,
                                                      O.RetirarAcentos(), true, O.QuebraLinha())
                                    : Campo.Texto);
    QString Nome, ValorAtributo;
    // An attribute string that does not split into name and value is dropped without an alert.
    if (!Atrib.isEmpty() && DividirAtributo(Atrib, Nome, ValorAtributo))
        Elemento->SetAttribute(Nome, ValorAtributo);
    return Elemento;
}

void TDIDuXmlWriter::AdicionarAlerta(const QString& ID, const QString& TAG,
                                     const QString& Descricao, const QString& Alerta)
{
    // Blank alerts are ignored, so callers can pass a formatter's result without checking it
    // first.
    if (Alerta.trimmed().isEmpty())
        return;
    FListaDeAlertas.append(
        TCampoXml::FormatarAlerta(Opcoes().FormatoAlerta(), nullptr, ID, TAG, Descricao, Alerta));
}

std::unique_ptr<TDIDuXmlNode>
TDIDuXmlWriter::AdicionarCampoCNPJCPF(const QString& ID1, const QString& ID2,
                                      const QString& CNPJCPF, bool obrigatorio, bool PreencheZeros)
{
    const TCampoXml::TDocumento D = TCampoXml::PrepararCNPJCPF(CNPJCPF, obrigatorio, PreencheZeros);
    // D.EhCNPJ picks both the identifier and the tag, and below the maximum length (14 or 11). A
    // non-mandatory field passes Ocorrencias 0.
    const QString Id = D.EhCNPJ ? ID1 : ID2;
    const QString Tag = D.EhCNPJ ? QStringLiteral("CNPJ") : QStringLiteral("CPF");
    std::unique_ptr<TDIDuXmlNode> Elemento = AdicionarCampo(
        TDIDuTipoCampo::tcStr, Id, Tag, 0, D.EhCNPJ ? 14 : 11, obrigatorio ? 1 : 0, D.Digitos);
    if (D.Recusado)
        AdicionarAlerta(Id, Tag, Tag, TCampoXml::ConteudoInvalido);
    // The size alert is keyed by both identifiers joined with '-'. Example: "C02" and "C02a" give
    // "C02-C02a".
    if (D.TamanhoInvalido)
        AdicionarAlerta(ID1 + QLatin1Char('-') + ID2, QStringLiteral("CNPJ-CPF"),
                        QStringLiteral("CNPJ/CPF"), TCampoXml::ConteudoInvalido);
    return Elemento;
}

std::unique_ptr<TDIDuXmlNode> TDIDuXmlWriter::AdicionarCampoCNPJ(const QString& ID,
                                                                 const QString& CNPJ, int cPais,
                                                                 bool obrigatorio)
{
    // For any other cPais the value passed is empty with Ocorrencias 1, so the result follows
    // AdicionarCampo's empty-field path and no CNPJ check runs.
    if (cPais != 1058)
        return AdicionarCampo(TDIDuTipoCampo::tcStr, ID, QStringLiteral("CNPJ"), 0, 0, 1,
                              QString());
    const QString Digitos = SomenteDigitos(CNPJ.trimmed());
    std::unique_ptr<TDIDuXmlNode> Elemento =
        AdicionarCampo(TDIDuTipoCampo::tcEsp, ID, QStringLiteral("CNPJ"), 14, 14,
                       obrigatorio ? 1 : 0, Digitos, QStringLiteral("CNPJ(MF)"));
    // A non-empty result from ValidarCNPJ adds an invalid-content alert, on top of any alerts
    // AdicionarCampo already recorded.
    if (!ValidarCNPJ(Digitos).isEmpty())
        AdicionarAlerta(ID, QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"),
                        TCampoXml::ConteudoInvalido);
    return Elemento;
}

std::unique_ptr<TDIDuXmlNode> TDIDuXmlWriter::GerarSignature(const TSignature& Signature)
{
    using namespace AlgoritmosAssinatura;
    const QString Algorithm = QStringLiteral("Algorithm");
    // Only Signature gets the NamespaceDSig namespace. The children are created through AddChild
    // with no namespace of their own.
    std::unique_ptr<TDIDuXmlNode> Assinatura =
        FDocument->CreateElement(QStringLiteral("Signature"), NamespaceDSig);
    // AddChild returns pointers borrowed from the tree; Assinatura owns the whole structure and is
    // handed to the caller. Children are appended in the fixed order SignedInfo, SignatureValue,
    // KeyInfo.
    TDIDuXmlNode* SignedInfo = Assinatura->AddChild(QStringLiteral("SignedInfo"));
    SignedInfo->AddChild(QStringLiteral("CanonicalizationMethod"))->SetAttribute(Algorithm, C14N);
    SignedInfo->AddChild(QStringLiteral("SignatureMethod"))->SetAttribute(Algorithm, RsaSha1);
    TDIDuXmlNode* Reference = SignedInfo->AddChild(QStringLiteral("Reference"));
    Reference->SetAttribute(QStringLiteral("URI"), Signature.URI());
    TDIDuXmlNode* Transforms = Reference->AddChild(QStringLiteral("Transforms"));
    // The two transforms are appended in this order, Envelopada before C14N, and serialize that
    // way.
    Transforms->AddChild(QStringLiteral("Transform"))->SetAttribute(Algorithm, Envelopada);
    Transforms->AddChild(QStringLiteral("Transform"))->SetAttribute(Algorithm, C14N);
    Reference->AddChild(QStringLiteral("DigestMethod"))->SetAttribute(Algorithm, Sha1);
    Reference->AddChild(QStringLiteral("DigestValue"))->SetContent(Signature.DigestValue());
    Assinatura->AddChild(QStringLiteral("SignatureValue"))->SetContent(Signature.SignatureValue());
    Assinatura->AddChild(QStringLiteral("KeyInfo"))
        ->AddChild(QStringLiteral("X509Data"))
        ->AddChild(QStringLiteral("X509Certificate"))
        ->SetContent(Signature.X509Certificate());
    return Assinatura;
}
