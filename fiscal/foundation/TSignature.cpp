// Dados da assinatura XML de um documento e o seu modelo em texto.
#include "fiscal/foundation/TSignature.h"

// The calls below are written in document order, and each "/Name" group closes the element opened
// earlier, so the sequence must mirror the nesting exactly: DigestValue inside Reference, and
// SignatureValue after SignedInfo closes.
bool TSignature::GerarXML()
{
    using namespace AlgoritmosAssinatura;
    // The generator's text is emptied first, so each call produces only this signature template.
    FGerador.SetArquivoFormatoXML({});
    FGerador.Opcoes().SetTagVaziaNoFormatoResumido(false);
    // These tags go into the generator's ignore-indentation setting, and the Transform entry is
    // formatted with the C14N identifier.
    FGerador.SetIgnorarTagIdentacao(QStringLiteral("|Reference URI=|SignatureMethod|Transform "
                                                   "Algorithm=\"%1\"|/Transforms|/Reference|")
                                        .arg(C14N));
    // Grupo vazio só com o algoritmo: <Nome Algorithm="..."/>.
    auto Algoritmo = [this](const char* Nome, const QString& Identificador, const char* ID) {
        FGerador.wGrupo(
            QStringLiteral("%1 Algorithm=\"%2\"/").arg(QLatin1String(Nome), Identificador),
            QLatin1String(ID));
    };
    // Each value is written as a string field with its ID, tag and description.
    auto Valor = [this](const char* ID, const char* Tag, const QString& Conteudo,
                        const char* Descricao) {
        FGerador.wCampo(TpcnTipoCampo::tcStr, QLatin1String(ID), QLatin1String(Tag), 0, 999, 1,
                        Conteudo, QLatin1String(Descricao), false);
    };

    FGerador.wGrupo(QStringLiteral("Signature xmlns=\"%1\"").arg(NamespaceDSig),
                    QStringLiteral("XS01"));
    FGerador.wGrupo(QStringLiteral("SignedInfo"), QStringLiteral("XS02"));
    Algoritmo("CanonicalizationMethod", C14N, "XS03");
    Algoritmo("SignatureMethod", RsaSha1, "XS05");
    FGerador.wGrupo(QStringLiteral("Reference URI=\"%1\"").arg(FURI), QStringLiteral("XS07"));
    FGerador.wGrupo(QStringLiteral("Transforms"), QStringLiteral("XS10"));
    // Both transforms share the ID "SX12"; the enveloped transform is written before
    // canonicalization.
    Algoritmo("Transform", Envelopada, "SX12");
    Algoritmo("Transform", C14N, "SX12");
    FGerador.wGrupo(QStringLiteral("/Transforms"));
    Algoritmo("DigestMethod", Sha1, "XS15");
    Valor("XS17", "DigestValue", FDigestValue, "Digest Value");
    FGerador.wGrupo(QStringLiteral("/Reference"));
    FGerador.wGrupo(QStringLiteral("/SignedInfo"));
    Valor("XS18", "SignatureValue", FSignatureValue, "Signature Value");
    FGerador.wGrupo(QStringLiteral("KeyInfo"), QStringLiteral("XS19"));
    FGerador.wGrupo(QStringLiteral("X509Data"), QStringLiteral("XS20"));
    Valor("XS21", "X509Certificate", FX509Certificate, "X509 Certificate");
    FGerador.wGrupo(QStringLiteral("/X509Data"));
    FGerador.wGrupo(QStringLiteral("/KeyInfo"));
    FGerador.wGrupo(QStringLiteral("/Signature"));
    // Success means the generator recorded no alerts while writing.
    return FGerador.ListaDeAlertas().isEmpty();
}

// Only the four signature values are copied; the generator and its text stay as they are.
void TSignature::Assign(const TSignature& Origem)
{
    FURI = Origem.FURI;
    FDigestValue = Origem.FDigestValue;
    FSignatureValue = Origem.FSignatureValue;
    FX509Certificate = Origem.FX509Certificate;
}

void TSignature::Clear()
{
    FURI.clear();
    FDigestValue.clear();
    FSignatureValue.clear();
    FX509Certificate.clear();
}
