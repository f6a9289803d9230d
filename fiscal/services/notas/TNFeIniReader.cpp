// Leitor da nota a partir de texto INI: seções dos grupos, chaves dos campos.
#include "fiscal/services/notas/TNFeIniReader.h"

#include "fiscal/nfe/leitura/TNFeXmlReader.h"
#include "fiscal/services/componente/EDIDuNFeException.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <vector>

namespace {

/// Um elemento montado a partir do INI: atributos e filhos na ordem em que aparecem.
struct TElementoIni
{
    // Nome holds the element name without any ":n" suffix. Namespace, when set, is written as the
    // default xmlns of a group.
    QString Nome;
    QString Namespace;
    // Attributes keep the order of their "@" keys in the text, so the rebuilt tag lists them as
    // the INI did.
    QList<std::pair<QString, QString>> Atributos;
    /// Um campo tem Folha verdadeiro e o valor em Valor.
    bool Folha = false;
    QString Valor;
    // Fields and subgroups share one owning list, so a field appended later always lands after the
    // children already there.
    std::vector<std::unique_ptr<TElementoIni>> Filhos;

    bool TemAtributo(const QString& Atributo) const
    {
        for (const auto& Par : Atributos)
            if (Par.first == Atributo)
                return true;
        return false;
    }
    bool TemFilho(const QString& Filho) const
    {
        for (const auto& F : Filhos)
            if (F->Nome == Filho)
                return true;
        return false;
    }
    // Only groups match here, so a field and a group with the same name are never confused.
    // TemFilho, by contrast, counts fields too.
    TElementoIni* Filho(const QString& NomeFilho)
    {
        for (const auto& F : Filhos)
            if (!F->Folha && F->Nome == NomeFilho)
                return F.get();
        return nullptr;
    }
    void AcrescentarCampo(const QString& NomeCampo, const QString& ValorCampo)
    {
        auto Campo = std::make_unique<TElementoIni>();
        Campo->Nome = NomeCampo;
        Campo->Folha = true;
        Campo->Valor = ValorCampo;
        Filhos.push_back(std::move(Campo));
    }
};

// Reverses the INI writer's escaping: backslash-n and backslash-r become line breaks, and a
// backslash before any other character yields that character, so two backslashes give one. A lone
// trailing backslash is kept as it is.
QString Desescapar(const QString& Valor)
{
    QString Resultado;
    Resultado.reserve(Valor.size());
    for (qsizetype I = 0; I < Valor.size(); ++I) {
        const QChar C = Valor.at(I);
        if (C == u'\\' && I + 1 < Valor.size()) {
            const QChar S = Valor.at(++I);
            Resultado += S == u'n' ? QChar(u'\n') : S == u'r' ? QChar(u'\r') : S;
        } else {
            Resultado += C;
        }
    }
    return Resultado;
}

// Apostrophes are left alone because attribute values are always written inside double quotes.
QString EscaparXml(QString Valor)
{
    return Valor.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"))
        .replace(u'"', QStringLiteral("&quot;"));
}

/// O nome do elemento de um segmento do caminho ("det:2" é "det").
QString NomeDoSegmento(const QString& Segmento)
{
    const qsizetype DoisPontos = Segmento.indexOf(u':');
    return DoisPontos < 0 ? Segmento : Segmento.left(DoisPontos);
}

// Writes depth first. A field becomes a bare element holding its escaped text, while a group
// writes its namespace, then its attributes, then its children in list order.
void EscreverXml(const TElementoIni& Elemento, QString& Saida)
{
    if (Elemento.Folha) {
        Saida += u'<' + Elemento.Nome + u'>' + EscaparXml(Elemento.Valor) + QStringLiteral("</") +
                 Elemento.Nome + u'>';
        return;
    }
    Saida += u'<' + Elemento.Nome;
    if (!Elemento.Namespace.isEmpty())
        Saida += QStringLiteral(" xmlns=\"") + EscaparXml(Elemento.Namespace) + u'"';
    for (const auto& [Nome, Valor] : Elemento.Atributos)
        Saida += u' ' + Nome + QStringLiteral("=\"") + EscaparXml(Valor) + u'"';
    Saida += u'>';
    for (const auto& Filho : Elemento.Filhos)
        EscreverXml(*Filho, Saida);
    Saida += QStringLiteral("</") + Elemento.Nome + u'>';
}

} // namespace

QByteArray TNFeIniReader::XmlDoIni(const QString& AIniString) const
{
    // Raiz owns the whole tree. PorCaminho maps every full section path seen so far, such as
    // "NFe.infNFe.det:2", to its node, so a later section reuses groups already built and keeps
    // "det:1" and "det:2" apart.
    std::unique_ptr<TElementoIni> Raiz;
    QHash<QString, TElementoIni*> PorCaminho;
    // Atual is the group of the last section header. A key line before any header is rejected.
    TElementoIni* Atual = nullptr;

    // CRLF is normalised first so that no stray carriage return is left at the end of a value.
    const QStringList Linhas =
        QString(AIniString).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (const QString& Linha : Linhas) {
        const QString Aparada = Linha.trimmed();
        if (Aparada.isEmpty() || Aparada.startsWith(u';'))
            continue;
        // A header such as "[NFe.infNFe.ide]" is walked one segment at a time. The first header
        // decides the root, and any later header whose first segment differs finds no parent for
        // that segment and throws.
        if (Aparada.startsWith(u'[') && Aparada.endsWith(u']')) {
            const QString Caminho = Aparada.mid(1, Aparada.size() - 2).trimmed();
            const QStringList Segmentos = Caminho.split(u'.');
            // The root is stored under its raw first segment, so a later "[NFe.infNFe]" finds it
            // again through PorCaminho.
            if (!Raiz) {
                Raiz = std::make_unique<TElementoIni>();
                Raiz->Nome = NomeDoSegmento(Segmentos.first());
                PorCaminho.insert(Segmentos.first(), Raiz.get());
            }
            // Cada segmento que falta vira um grupo novo debaixo do anterior.
            TElementoIni* Pai = nullptr;
            QString Parcial;
            for (const QString& Segmento : Segmentos) {
                // Parcial grows one segment per step: "NFe", then "NFe.infNFe", then
                // "NFe.infNFe.ide".
                Parcial += (Parcial.isEmpty() ? QString() : QStringLiteral(".")) + Segmento;
                TElementoIni* Existente = PorCaminho.value(Parcial);
                if (!Existente) {
                    if (!Pai)
                        throw EDIDuNFeException(
                            QStringLiteral("INI da nota com mais de uma raiz: [") + Caminho + u']');
                    auto Novo = std::make_unique<TElementoIni>();
                    Novo->Nome = NomeDoSegmento(Segmento);
                    Existente = Novo.get();
                    Pai->Filhos.push_back(std::move(Novo));
                    PorCaminho.insert(Parcial, Existente);
                }
                Pai = Existente;
            }
            // Keys that follow now go to the deepest group of the path.
            Atual = Pai;
            continue;
        }
        // Only the first '=' splits the line, so a value may itself contain '='. The key is
        // trimmed, but the value is kept as written, leading spaces included.
        const qsizetype Igual = Linha.indexOf(u'=');
        if (!Atual || Igual < 0)
            throw EDIDuNFeException(QStringLiteral("Linha inválida no INI da nota: ") + Linha);
        const QString Chave = Linha.left(Igual).trimmed();
        const QString Valor = Desescapar(Linha.mid(Igual + 1));
        // The key "xmlns" sets the group namespace and "@name" adds an attribute. Any other key
        // adds a field with its ":n" suffix dropped, so "cProd:2" yields a cProd element.
        if (Chave == QLatin1String("xmlns"))
            Atual->Namespace = Valor;
        else if (Chave.startsWith(u'@'))
            Atual->Atributos.append({Chave.mid(1), Valor});
        else
            Atual->AcrescentarCampo(NomeDoSegmento(Chave), Valor);
    }
    if (!Raiz)
        throw EDIDuNFeException(QStringLiteral("INI da nota sem nenhuma seção"));

    // O leiaute, o ambiente e a forma de emissão dados valem quando o texto não os traz.
    TElementoIni* NFe =
        Raiz->Nome == QLatin1String("NFe") ? Raiz.get() : Raiz->Filho(QStringLiteral("NFe"));
    TElementoIni* infNFe = NFe ? NFe->Filho(QStringLiteral("infNFe")) : nullptr;
    if (infNFe) {
        // Missing attributes are appended after those taken from the text; for example, an infNFe
        // with no "@Id" gets Id="NFe".
        if (!infNFe->TemAtributo(QStringLiteral("Id")))
            infNFe->Atributos.append({QStringLiteral("Id"), QStringLiteral("NFe")});
        if (!infNFe->TemAtributo(QStringLiteral("versao")))
            infNFe->Atributos.append({QStringLiteral("versao"), TpcnVersaoDFToStr(FVersaoDF)});
        if (TElementoIni* ide = infNFe->Filho(QStringLiteral("ide"))) {
            // The defaults come from the setters (2 and 1 unless changed). Each is appended as the
            // last field of ide, and only when the text has no field of that name.
            if (!ide->TemFilho(QStringLiteral("tpAmb")))
                ide->AcrescentarCampo(QStringLiteral("tpAmb"), QString::number(FAmbiente));
            if (!ide->TemFilho(QStringLiteral("tpEmis")))
                ide->AcrescentarCampo(QStringLiteral("tpEmis"), QString::number(FtpEmis));
        }
    }
    // Only the root receives the default namespace; groups without their own xmlns key write none.
    if (Raiz->Namespace.isEmpty())
        Raiz->Namespace = QStringLiteral("http://www.portalfiscal.inf.br/nfe");

    QString Xml;
    EscreverXml(*Raiz, Xml);
    return Xml.toUtf8();
}

// The XML is built first, so a malformed INI throws before the reader touches FNFe. The result is
// whatever LerXml returns.
bool TNFeIniReader::LerIni(const QString& AIniString)
{
    TNFeXmlReader Leitor(&FNFe);
    Leitor.SetArquivo(XmlDoIni(AIniString));
    return Leitor.LerXml();
}
