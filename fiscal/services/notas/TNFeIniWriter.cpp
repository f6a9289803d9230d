// Escritor da nota em texto INI: seções dos grupos, chaves dos campos.
#include "fiscal/services/notas/TNFeIniWriter.h"

#include "fiscal/services/componente/EDIDuNFeException.h"

#include <QHash>
#include <QStringList>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace {

// A null libxml string becomes an empty QString.
QString Texto(const xmlChar* Valor)
{
    return Valor ? QString::fromUtf8(reinterpret_cast<const char*>(Valor)) : QString();
}

// Backslashes are doubled first, so a line break escaped afterwards cannot be read back as an
// escaped backslash. The reader reverses all three.
QString Escapar(QString Valor)
{
    return Valor.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\n', QStringLiteral("\\n"))
        .replace(u'\r', QStringLiteral("\\r"));
}

// An element with attributes or with any child element becomes a section. Otherwise it is a field,
// even when it is empty.
bool EhGrupo(const xmlNode* No)
{
    if (No->properties)
        return true;
    for (const xmlNode* Filho = No->children; Filho; Filho = Filho->next)
        if (Filho->type == XML_ELEMENT_NODE)
            return true;
    return false;
}

// Returns the href of the element's namespace, or empty for a null node or an element with no
// namespace.
QString Namespace(const xmlNode* No)
{
    return No && No->ns ? Texto(No->ns->href) : QString();
}

/// Os nomes dos filhos elementos, com ":n" nos que se repetem entre os irmãos.
QStringList NomesDosFilhos(const xmlNode* No)
{
    // Works in two passes. The first counts each name among the element siblings; the second
    // numbers only the names counted more than once, so det, det, total gives "det:1", "det:2",
    // "total".
    QHash<QString, int> Total;
    for (const xmlNode* Filho = No->children; Filho; Filho = Filho->next)
        if (Filho->type == XML_ELEMENT_NODE)
            ++Total[Texto(Filho->name)];
    QHash<QString, int> Contagem;
    QStringList Nomes;
    for (const xmlNode* Filho = No->children; Filho; Filho = Filho->next) {
        if (Filho->type != XML_ELEMENT_NODE)
            continue;
        const QString Nome = Texto(Filho->name);
        Nomes << (Total.value(Nome) > 1 ? Nome + u':' + QString::number(++Contagem[Nome]) : Nome);
    }
    return Nomes;
}

void EscreverSecao(const xmlNode* No, const QString& Caminho, QStringList& Linhas)
{
    Linhas << u'[' + Caminho + u']';
    // A namespace is written only when it differs from the parent element's. The root compares
    // against empty, so it writes its own.
    if (Namespace(No) !=
        Namespace(No->parent && No->parent->type == XML_ELEMENT_NODE ? No->parent : nullptr))
        Linhas << QStringLiteral("xmlns=") + Namespace(No);
    for (const xmlAttr* Atributo = No->properties; Atributo; Atributo = Atributo->next) {
        // Each attribute value is fetched as text with entities substituted, then freed.
        xmlChar* Valor = xmlNodeListGetString(No->doc, Atributo->children, 1);
        Linhas << u'@' + Texto(Atributo->name) + u'=' + Escapar(Texto(Valor));
        xmlFree(Valor);
    }
    // Nomes lists the element children in the same order as the loop below, so Indice pairs each
    // child with its name.
    const QStringList Nomes = NomesDosFilhos(No);
    QList<std::pair<const xmlNode*, QString>> Grupos;
    int Indice = 0;
    for (const xmlNode* Filho = No->children; Filho; Filho = Filho->next) {
        if (Filho->type != XML_ELEMENT_NODE)
            continue;
        const QString& Nome = Nomes.at(Indice++);
        // Fields are written right under the header and groups are deferred. This way every key
        // line sits in its own section before any subsection begins.
        if (EhGrupo(Filho)) {
            Grupos.append({Filho, Caminho + u'.' + Nome});
        } else {
            xmlChar* Valor = xmlNodeGetContent(Filho);
            Linhas << Nome + u'=' + Escapar(Texto(Valor));
            xmlFree(Valor);
        }
    }
    // Recurses depth first, so subsections follow their parent in document order.
    for (const auto& [Grupo, CaminhoGrupo] : Grupos)
        EscreverSecao(Grupo, CaminhoGrupo, Linhas);
}

} // namespace

QString TNFeIniWriter::GerarIni(const QByteArray& XmlNota) const
{
    // NONET forbids network access while parsing, and NOBLANKS drops whitespace-only text between
    // tags. The unique_ptr frees the document on every exit, including the throw.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> Documento(
        xmlReadMemory(XmlNota.constData(), int(XmlNota.size()), nullptr, "UTF-8",
                      XML_PARSE_NONET | XML_PARSE_NOBLANKS),
        &xmlFreeDoc);
    const xmlNode* Raiz = Documento ? xmlDocGetRootElement(Documento.get()) : nullptr;
    if (!Raiz)
        throw EDIDuNFeException(
            QStringLiteral("XML da nota inválido: não foi possível gerar o INI"));
    QStringList Linhas;
    // The root section path is just the root element's name, for example "[nfeProc]" or "[NFe]".
    EscreverSecao(Raiz, Texto(Raiz->name), Linhas);
    // Lines are joined with LF, and the text always ends with a newline.
    return Linhas.join(u'\n') + u'\n';
}
