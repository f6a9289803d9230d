/*
 * Signs fiscal XML with an enveloped XML signature, checks such signatures and validates documents
 * against XSD schemas, all on libxml2. Assinar cleans line breaks and whitespace, removes any
 * earlier Signature, canonicalizes the signed element, copies a signature template under the
 * document element, then fills DigestValue, SignatureValue and X509Certificate from the owning
 * TDFeSSL before serializing. VerificarAssinatura finds the Signature, recomputes the digest of
 * what Reference points to and checks SignatureValue against the certificate embedded in the
 * document. Validar takes parsed schemas from a process-wide cache guarded by a mutex. Each public
 * method first calls Inicializar, and libxml2 messages are kept off stderr by a TSilenciarLibXml2
 * scope.
 */
#include "fiscal/foundation/TDFeSSLXmlSignLibXml2.h"

#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/foundation/EDIDuDFeException.h"
#include "fiscal/foundation/EDIDuXmlException.h"
#include "fiscal/foundation/TDFeOpenSSL.h"
#include "fiscal/foundation/TDFeSSLCryptClass.h"
#include "fiscal/foundation/TDIDuXmlDocument.h"
#include "fiscal/foundation/TDadosCertificado.h"
#include "platform/util/Hash.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>

#include <map>
#include <memory>
#include <mutex>

namespace {

// Lookups of SignedInfo, DigestValue and the other signature children are restricted to this
// namespace, so same-named elements of the fiscal document itself are never matched.
const char* const NamespaceDSig = "http://www.w3.org/2000/09/xmldsig#";
// Prefix of every parse failure text; Validar also uses it alone when the parsed document has no
// root element.
const QString FalhaLeitura = QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\"");

const xmlChar* X(const char* Texto)
{
    return reinterpret_cast<const xmlChar*>(Texto);
}

// A null libxml2 string becomes an empty array, so comparing a missing name or attribute simply
// fails instead of dereferencing null.
QByteArray Texto(const xmlChar* Valor)
{
    return Valor ? QByteArray(reinterpret_cast<const char*>(Valor)) : QByteArray();
}

/// "Texto --> código - mensagem" do último erro da libxml2 (sem texto: "código - mensagem").
QString DetalheErro(const QString& Mensagem, const xmlError* Erro)
{
    if (!Erro || Erro->code == 0)
        return Mensagem;
    QString Detalhe = Mensagem.isEmpty() ? QString() : Mensagem + QStringLiteral(" --> ");
    Detalhe += QString::number(Erro->code);
    const QString Texto = QString::fromUtf8(Erro->message).trimmed();
    if (!Texto.isEmpty())
        Detalhe += QStringLiteral(" - ") + Texto;
    return Detalhe;
}

QString DetalheUltimoErro(const QString& Mensagem)
{
    return DetalheErro(Mensagem, xmlGetLastError());
}

// TDocumento frees the document on every exit path, including the exceptions thrown while signing.
struct TLiberarDoc
{
    void operator()(xmlDoc* Doc) const { xmlFreeDoc(Doc); }
};
using TDocumento = std::unique_ptr<xmlDoc, TLiberarDoc>;

/// Lê o texto como os leitores do motor (sem rede, DTD nem entidades; DOCTYPE recusado). Na
/// falha devolve nulo e deixa em Erro o texto da falha com a mensagem da biblioteca.
TDocumento LerSeguro(const QByteArray& Xml, QString& Erro)
{
    // Only EDIDuXmlException is turned into an error text; any other exception goes on to the
    // caller.
    try {
        return TDocumento(LerDocumentoXml(Xml));
    } catch (const EDIDuXmlException& E) {
        Erro = FalhaLeitura + QStringLiteral(" --> ") + E.Mensagem();
        return {};
    }
}

/// Enquanto existe, as mensagens da libxml2 não vão para a saída de erro: ficam no último erro
/// da biblioteca, de onde vão para o texto das exceções e dos erros devolvidos.
class TSilenciarLibXml2
{
public:
    // The current global handler and its context are saved so the destructor restores exactly
    // them; nested scopes restore correctly because they end in reverse order.
    TSilenciarLibXml2()
        : FAnterior(xmlStructuredError), FContextoAnterior(xmlStructuredErrorContext)
    {
        // A captureless lambda converts to the C function pointer libxml2 expects; it drops every
        // message.
        xmlSetStructuredErrorFunc(nullptr, [](void*, xmlError*) {});
    }
    ~TSilenciarLibXml2() { xmlSetStructuredErrorFunc(FContextoAnterior, FAnterior); }
    TSilenciarLibXml2(const TSilenciarLibXml2&) = delete;
    TSilenciarLibXml2& operator=(const TSilenciarLibXml2&) = delete;

private:
    xmlStructuredErrorFunc FAnterior;
    void* FContextoAnterior;
};

// Recursos Qt como arquivos da libxml2: ":/pasta/a.xsd" vira "qrc:/pasta/a.xsd", para que os
// xs:include relativos se resolvam dentro do recurso. O nome é achado sem distinção de caixa.

bool EhRecurso(const char* URI)
{
    return URI && qstrncmp(URI, "qrc:/", 5) == 0;
}

// libxml2 match callback: a nonzero result means the other three callbacks serve this URI, so only
// "qrc:/" URIs reach AbrirRecurso.
int CasaRecurso(const char* URI)
{
    return EhRecurso(URI) ? 1 : 0;
}

void* AbrirRecurso(const char* URI)
{
    // Skipping the 3 bytes of "qrc" leaves the Qt resource path: "qrc:/xsd/nfe.xsd" becomes
    // ":/xsd/nfe.xsd". An empty result from the lookup counts as not found.
    const QString Caminho = LocalizarArquivoSemCaixa(QString::fromUtf8(URI + 3));
    // The unique_ptr deletes the QFile if opening fails; on success ownership passes to libxml2,
    // which hands the pointer back to LerRecurso and FecharRecurso.
    auto Arquivo = std::make_unique<QFile>(Caminho);
    if (Caminho.isEmpty() || !Arquivo->open(QIODevice::ReadOnly))
        return nullptr;
    return Arquivo.release();
}

int LerRecurso(void* Contexto, char* Buffer, int Tamanho)
{
    // QFile::read gives 0 at end of file and -1 on error, which libxml2 reads as end and read
    // failure; Tamanho is an int, so the byte count fits.
    return int(static_cast<QFile*>(Contexto)->read(Buffer, Tamanho));
}

int FecharRecurso(void* Contexto)
{
    delete static_cast<QFile*>(Contexto);
    return 0;
}

void IniciarLibXml2()
{
    // call_once makes parser setup and callback registration happen once per process, even with
    // several signer objects or threads; registering twice would add a duplicate callback set.
    static std::once_flag Iniciada;
    std::call_once(Iniciada, [] {
        xmlInitParser();
        xmlRegisterInputCallbacks(CasaRecurso, AbrirRecurso, LerRecurso, FecharRecurso);
    });
}

QByteArray CaminhoLibXml(const QString& Arquivo)
{
    // ":/xsd/a.xsd" becomes "qrc:/xsd/a.xsd", so the schema's relative includes resolve against a
    // qrc: base and return through CasaRecurso; other paths pass unchanged.
    return Arquivo.startsWith(QLatin1String(":/")) ? "qrc" + Arquivo.toUtf8() : Arquivo.toUtf8();
}

/// Último erro visto por um contexto de schema (as mensagens vão para cá, não para stderr).
struct TColetorErros
{
    // Codigo 0 means nothing was received; Receber overwrites both fields, so only the last error
    // of a parse or validation survives.
    int Codigo = 0;
    QString Mensagem;
    static void Receber(void* Dados, xmlError* Erro)
    {
        auto* Eu = static_cast<TColetorErros*>(Dados);
        Eu->Codigo = Erro->code;
        Eu->Mensagem = QString::fromUtf8(Erro->message).trimmed();
    }
    // Same "Texto --> código - mensagem" format as DetalheErro, but from the collected error
    // instead of the library's global last error.
    QString Detalhe(const QString& Texto) const
    {
        if (Codigo == 0)
            return Texto;
        QString D = Texto.isEmpty() ? QString() : Texto + QStringLiteral(" --> ");
        D += QString::number(Codigo);
        if (!Mensagem.isEmpty())
            D += QStringLiteral(" - ") + Mensagem;
        return D;
    }
};

/// Schemas já lidos neste processo, pelo caminho do arquivo; liberados no fim do processo.
struct TCacheSchemas
{
    // The mutex covers both lookup and parsing, so concurrent requests for one file parse it only
    // once.
    std::mutex Trava;
    std::map<QString, xmlSchemaPtr> Schemas;
    // Runs at static destruction; the cache is the only owner of every schema it holds.
    ~TCacheSchemas()
    {
        for (auto& [Arquivo, Schema] : Schemas)
            xmlSchemaFree(Schema);
    }
};

TCacheSchemas& CacheSchemas()
{
    // A function-local static is built on first use, and its construction is thread-safe.
    static TCacheSchemas Cache;
    return Cache;
}

/// O schema do arquivo (lido na primeira vez); nulo com Erro preenchido quando falha.
xmlSchemaPtr ObterSchema(const QString& Arquivo, QString& Erro)
{
    TCacheSchemas& Cache = CacheSchemas();
    std::lock_guard Guarda(Cache.Trava);
    const auto Achado = Cache.Schemas.find(Arquivo);
    // Failed parses are never stored, so a later call retries the file and reports the error
    // again.
    if (Achado != Cache.Schemas.end())
        return Achado->second;
    TColetorErros Coletor;
    xmlSchemaParserCtxtPtr Leitor = xmlSchemaNewParserCtxt(CaminhoLibXml(Arquivo).constData());
    if (!Leitor) {
        Erro = DetalheUltimoErro(
            QStringLiteral("Error: não foi possivel criar um contexto de validação para o Schema"));
        return nullptr;
    }
    // Parse errors go to Coletor; the context is freed on the next lines, before Coletor leaves
    // scope, so the callback never sees a dead collector.
    xmlSchemaSetParserStructuredErrors(Leitor, TColetorErros::Receber, &Coletor);
    xmlSchemaPtr Schema = xmlSchemaParse(Leitor);
    xmlSchemaFreeParserCtxt(Leitor);
    if (!Schema) {
        Erro = Coletor.Detalhe(QStringLiteral("Erro: Schema inválido"));
        return nullptr;
    }
    Cache.Schemas.emplace(Arquivo, Schema);
    return Schema;
}

/// Elemento pelo nome local (e namespace, quando dado): o próprio nó ou o primeiro
/// descendente em ordem de documento. Um nome com prefixo vale pela parte após ":".
xmlNode* AcharElemento(xmlNode* No, const QString& Nome, const char* Namespace = nullptr)
{
    if (!No)
        return nullptr;
    // With no colon indexOf gives -1 and mid(0) keeps the whole name; "ds:Signature" becomes
    // "Signature". The prefix never matters, only Namespace when given.
    const QByteArray Local = Nome.mid(Nome.indexOf(QLatin1Char(':')) + 1).toUtf8();
    // Iterative pre-order walk: No itself is tested first, then its descendants, so the result is
    // the first match in document order.
    for (xmlNode* Atual = No; Atual;) {
        if (Atual->type == XML_ELEMENT_NODE && Local == Texto(Atual->name) &&
            (!Namespace || (Atual->ns && qstrcmp(reinterpret_cast<const char*>(Atual->ns->href),
                                                 Namespace) == 0)))
            return Atual;
        // Próximo em ordem de documento, sem sair da subárvore de No.
        if (Atual->children && Atual->type == XML_ELEMENT_NODE) {
            Atual = Atual->children;
            continue;
        }
        // With no next sibling the walk climbs to the parent; reaching No ends it, so siblings and
        // ancestors of No are never visited.
        while (Atual && Atual != No && !Atual->next)
            Atual = Atual->parent;
        if (!Atual || Atual == No)
            break;
        Atual = Atual->next;
    }
    return nullptr;
}

// Both the local name and the namespace href must match, so an element with no namespace, or a
// null node, never counts.
bool EhAssinatura(const xmlNode* No, const QByteArray& Nome, const QByteArray& Namespace)
{
    return No && No->type == XML_ELEMENT_NODE && Texto(No->name) == Nome && No->ns &&
           Texto(No->ns->href) == Namespace;
}

/// A assinatura do elemento assinado: entre os filhos do pai, do último até ele; depois os
/// irmãos seguintes; depois o último filho da raiz.
xmlNode* LocalizarAssinatura(xmlDoc* Doc, const QString& infElement, const QByteArray& Nome,
                             const QByteArray& Namespace)
{
    xmlNode* Raiz = xmlDocGetRootElement(Doc);
    // Without infElement, or when it is not found, only the root fallbacks below are tried.
    xmlNode* Elemento = infElement.isEmpty() ? nullptr : AcharElemento(Raiz, infElement);
    // When Elemento is the root its parent is the document node, not an element, so the sibling
    // searches are skipped.
    if (Elemento && Elemento->parent && Elemento->parent->type == XML_ELEMENT_NODE) {
        // Scanning back from the parent's last child finds the last matching sibling that comes
        // after Elemento.
        for (xmlNode* No = Elemento->parent->last; No && No != Elemento; No = No->prev)
            if (EhAssinatura(No, Nome, Namespace))
                return No;
        for (xmlNode* No = Elemento->next; No; No = No->next)
            if (EhAssinatura(No, Nome, Namespace))
                return No;
    }
    if (Raiz && EhAssinatura(Raiz->last, Nome, Namespace))
        return Raiz->last;
    for (xmlNode* No = Raiz ? Raiz->next : nullptr; No; No = No->next)
        if (EhAssinatura(No, Nome, Namespace))
            return No;
    return nullptr;
}

/// O nó (elemento, atributo ou declaração de namespace) pertence à subárvore do elemento alvo?
int DentroDoElemento(void* Alvo, xmlNode* No, xmlNode* Pai)
{
    // For a namespace declaration the first argument is not a real element node, so it is judged
    // by Pai, its owning element; attributes and elements climb from themselves. Example: with
    // infNFe as target, its Id attribute climbs to infNFe and is kept, while the root element is
    // not.
    const xmlNode* Atual = No && No->type != XML_NAMESPACE_DECL ? No : Pai;
    for (; Atual; Atual = Atual->parent)
        if (Atual == Alvo)
            return 1;
    return 0;
}

/// Forma canônica (C14N 1.0 inclusivo, sem comentários) de um elemento dentro do seu
/// documento: a subárvore do elemento com todas as declarações de namespace em vigor nele (as
/// da raiz e as de qualquer ancestral), como o xmlsec1 a calcula; o documento todo quando não
/// há elemento ou ele é a raiz.
QByteArray Canonizar(xmlDoc* Doc, xmlNode* Elemento)
{
    xmlNode* Raiz = xmlDocGetRootElement(Doc);
    if (!Raiz)
        throw EDIDuDFeException(QStringLiteral("Erro: Falha ao localizar o nó Raiz"));
    xmlOutputBuffer* Buffer = xmlAllocOutputBuffer(nullptr);
    if (!Buffer)
        throw EDIDuDFeException(QStringLiteral("Erro ao aplicar transformação C14N"));
    // A null visibility callback makes C14N output every node, which covers both the whole
    // document and the root-element case.
    const bool Subarvore = Elemento && Elemento != Raiz;
    const int Tamanho =
        xmlC14NExecute(Doc, Subarvore ? DentroDoElemento : nullptr,
                       Subarvore ? static_cast<void*>(Elemento) : nullptr, XML_C14N_1_0, nullptr,
                       0, Buffer);
    // A negative size means C14N failed; Resultado then stays empty, and so does an empty output,
    // and both throw only after the buffer is closed, so it is not leaked.
    QByteArray Resultado;
    if (Tamanho >= 0)
        Resultado = QByteArray(reinterpret_cast<const char*>(xmlOutputBufferGetContent(Buffer)),
                               qsizetype(xmlOutputBufferGetSize(Buffer)));
    xmlOutputBufferClose(Buffer);
    if (Resultado.isEmpty())
        throw EDIDuDFeException(QStringLiteral("Erro ao aplicar transformação C14N"));
    return Resultado;
}

QByteArray Serializar(xmlDoc* Doc, xmlNode* No, bool SemDeclaracao)
{
    xmlBuffer* Buffer = xmlBufferCreate();
    // XML_SAVE_NO_EMPTY writes empty elements as "<a></a>" instead of "<a/>"; XML_SAVE_NO_DECL
    // drops the XML declaration.
    int Opcoes = XML_SAVE_NO_EMPTY;
    if (SemDeclaracao)
        Opcoes |= XML_SAVE_NO_DECL;
    xmlSaveCtxt* Contexto = xmlSaveToBuffer(Buffer, "UTF-8", Opcoes);
    if (No)
        xmlSaveTree(Contexto, No);
    else
        xmlSaveDoc(Contexto, Doc);
    xmlSaveClose(Contexto);
    // QByteArray copies the bytes here, so freeing the libxml2 buffer next is fine.
    QByteArray Resultado(reinterpret_cast<const char*>(xmlBufferContent(Buffer)),
                         xmlBufferLength(Buffer));
    xmlBufferFree(Buffer);
    return Resultado;
}

/// Tira as quebras de linha dos textos e os brancos entre elementos, antes de qualquer resumo:
/// o documento assinado sai exatamente como foi canonizado.
void NormalizarBrancos(xmlNode* No)
{
    for (xmlNode* Filho = No ? No->children : nullptr; Filho;) {
        // The next sibling is saved first because Filho may be freed below.
        xmlNode* Proximo = Filho->next;
        if (Filho->type == XML_ELEMENT_NODE) {
            NormalizarBrancos(Filho);
        } else if (Filho->type == XML_TEXT_NODE) {
            QByteArray Conteudo = Texto(Filho->content);
            // Line breaks inside text are deleted: "abc\ndef" becomes "abcdef".
            Conteudo.replace('\r', QByteArray()).replace('\n', QByteArray());
            bool TemIrmaoElemento = false;
            for (xmlNode* Irmao = No->children; Irmao; Irmao = Irmao->next)
                TemIrmaoElemento |= Irmao->type == XML_ELEMENT_NODE;
            // Whitespace-only text is dropped only among element siblings (formatting between
            // tags); in a leaf element "  " stays as data.
            if (TemIrmaoElemento && Conteudo.trimmed().isEmpty()) {
                xmlUnlinkNode(Filho);
                xmlFreeNode(Filho);
            } else if (Conteudo != Texto(Filho->content)) {
                xmlNodeSetContentLen(Filho, X(Conteudo.constData()), int(Conteudo.size()));
            }
        }
        Filho = Proximo;
    }
}

QByteArray RemoverQuebras(QByteArray Texto)
{
    return Texto.replace('\r', QByteArray()).replace('\n', QByteArray());
}

void DefinirConteudo(xmlNode* Assinatura, const char* Nome, const QByteArray& Valor,
                     const char* Erro)
{
    // Only the signature's own subtree is searched, in the DSig namespace, and the first match in
    // document order is filled.
    xmlNode* No = AcharElemento(Assinatura, QString::fromLatin1(Nome), NamespaceDSig);
    if (!No)
        throw EDIDuDFeException(QString::fromUtf8(Erro));
    xmlNodeSetContent(No, X(Valor.constData()));
}

/// O elemento de Id igual a Valor (atributo IdAttr, "Id" por padrão), em ordem de documento.
xmlNode* AcharPorId(xmlNode* No, const QByteArray& Atributo, const QByteArray& Valor)
{
    // Depth first: each element, then its descendants, then its next sibling; the Id must match
    // the whole value exactly.
    for (; No; No = No->next) {
        if (No->type != XML_ELEMENT_NODE)
            continue;
        // xmlGetProp returns a copy that must go back through xmlFree, which is why the result is
        // compared before freeing.
        xmlChar* Id = xmlGetProp(No, X(Atributo.constData()));
        const bool Igual = Id && Texto(Id) == Valor;
        xmlFree(Id);
        if (Igual)
            return No;
        if (xmlNode* Achado = AcharPorId(No->children, Atributo, Valor))
            return Achado;
    }
    return nullptr;
}

} // namespace

TDFeSSLXmlSignLibXml2::TDFeSSLXmlSignLibXml2(TDFeSSL& ADFeSSL) : TDFeSSLXmlSignClass(ADFeSSL) {}

TDFeSSLXmlSignLibXml2::~TDFeSSLXmlSignLibXml2() = default;

void TDFeSSLXmlSignLibXml2::Inicializar()
{
    // Per-object flag on top of the process-wide call_once in IniciarLibXml2.
    if (FLibXml2Inicializada)
        return;
    IniciarLibXml2();
    FLibXml2Inicializada = true;
}

void TDFeSSLXmlSignLibXml2::AjustarNomeAssinatura(QString& Nome, QString& Namespace)
{
    // The caller's SignatureNode value is always overwritten here.
    Nome = QStringLiteral("Signature");
    Namespace = QString::fromLatin1(NamespaceDSig);
}

QByteArray TDFeSSLXmlSignLibXml2::Assinar(const QByteArray& ConteudoXML, const QString& docElement,
                                          const QString& infElement, const QString& SignatureNode,
                                          const QString&, const QString& IdSignature,
                                          const QString& IdAttr, const QString& IdSignatureValue)
{
    Inicializar();
    // Read before the input is rewritten: it decides at the end whether the output keeps an XML
    // declaration.
    const bool EraUTF8 = XmlDeclaraUTF8(ConteudoXML);
    // Line breaks go before both the Id extraction and the parse, so both work on the same text.
    const QByteArray Xml = XmlComDeclaracaoUTF8(RemoverQuebras(ConteudoXML));

    // An empty result here means the whole document is signed; otherwise the infElement subtree
    // is.
    const QString URI = ExtrairIdElemento(Xml, docElement, IdAttr);

    TSilenciarLibXml2 Silencio;
    QString ErroLeitura;
    TDocumento Doc = LerSeguro(Xml, ErroLeitura);
    if (!Doc)
        throw EDIDuDFeException(ErroLeitura);
    xmlNode* Raiz = xmlDocGetRootElement(Doc.get());
    if (!Raiz)
        throw EDIDuDFeException(QStringLiteral("Erro: Falha ao localizar o nó Raiz"));
    // Normalized before any digest so that the serialized output contains exactly the whitespace
    // that was digested.
    NormalizarBrancos(Raiz);

    QString NomeAssinatura = SignatureNode;
    QString NamespaceAssinatura;
    AjustarNomeAssinatura(NomeAssinatura, NamespaceAssinatura);
    // An earlier Signature is removed before canonicalization, so it is neither digested nor left
    // next to the new one.
    if (xmlNode* Anterior = LocalizarAssinatura(Doc.get(), infElement, NomeAssinatura.toUtf8(),
                                                NamespaceAssinatura.toUtf8())) {
        xmlUnlinkNode(Anterior);
        xmlFreeNode(Anterior);
    }

    xmlNode* Assinado = nullptr;
    if (!URI.isEmpty()) {
        // The signed element is found by the infElement name, first in document order, not by the
        // Id value.
        Assinado = AcharElemento(Raiz, infElement);
        if (!Assinado)
            throw EDIDuDFeException(QStringLiteral("Erro: Falha ao localizar o nó de Assinatura"));
    }
    // Canonicalized before the template is inserted, so the new Signature never enters its own
    // digest.
    const QByteArray Canonico = Canonizar(Doc.get(), Assinado);

    const TSSLDgst Digest = FpDFeSSL.SSLDgst();
    // The <a> wrapper lets a template with several top-level nodes parse as one document; only the
    // children are copied over.
    const QByteArray Modelo =
        "<a>" + MontarModeloAssinatura(URI, true, IdSignature, Digest, IdSignatureValue) + "</a>";
    TDocumento DocModelo = LerSeguro(Modelo, ErroLeitura);
    if (!DocModelo)
        throw EDIDuDFeException(ErroLeitura);
    // The signature becomes the last child of docElement, or of the root when docElement is empty.
    xmlNode* Destino = docElement.isEmpty() ? Raiz : AcharElemento(Raiz, docElement);
    if (!Destino)
        throw EDIDuDFeException(QStringLiteral("Nenhum elemento encontrado"));
    xmlNode* Assinatura = nullptr;
    for (xmlNode* No = xmlDocGetRootElement(DocModelo.get())->children; No; No = No->next) {
        // A deep copy (1 = recursive) is needed because DocModelo and its nodes are freed when it
        // leaves scope.
        xmlNode* Copia = xmlDocCopyNode(No, Doc.get(), 1);
        xmlAddChild(Destino, Copia);
        if (!Assinatura && Copia->type == XML_ELEMENT_NODE)
            Assinatura = Copia;
    }

    // CalcHash's last argument is false for DigestValue and true for SignatureValue.
    DefinirConteudo(Assinatura, "DigestValue",
                    FpDFeSSL.CalcHash(Canonico, Digest, TSSLHashOutput::outBase64, false),
                    "Node DigestValue não encontrado");
    xmlNode* SignedInfo = AcharElemento(Assinatura, QStringLiteral("SignedInfo"), NamespaceDSig);
    if (!SignedInfo)
        throw EDIDuDFeException(QStringLiteral("Node SignedInfo não encontrado"));
    // SignedInfo contains DigestValue, so it must be canonicalized after that value is set;
    // reversing the order would sign an empty digest.
    const QByteArray SignedInfoCanonico = Canonizar(Doc.get(), SignedInfo);
    DefinirConteudo(Assinatura, "SignatureValue",
                    FpDFeSSL.CalcHash(SignedInfoCanonico, Digest, TSSLHashOutput::outBase64, true),
                    "Node SignatureValue não encontrado");
    // Loads the certificate if needed before its DER is read for X509Certificate.
    FpDFeSSL.CarregarCertificadoSeNecessario();
    DefinirConteudo(Assinatura, "X509Certificate",
                    FpDFeSSL.DadosCertificado().DERBase64().toLatin1(),
                    "Node X509Certificate não encontrado");

    // The serializer ends lines, for example after the declaration, so line breaks are removed
    // once more.
    return RemoverQuebras(Serializar(Doc.get(), nullptr, !EraUTF8));
}

bool TDFeSSLXmlSignLibXml2::Validar(const QByteArray& ConteudoXML, const QString& ArqSchema,
                                    QString& MsgErro)
{
    Inicializar();
    // Success returns true with MsgErro empty.
    MsgErro.clear();
    TSilenciarLibXml2 Silencio;
    TDocumento Doc = LerSeguro(ConteudoXML, MsgErro);
    if (!Doc)
        return false;
    if (!xmlDocGetRootElement(Doc.get())) {
        MsgErro = FalhaLeitura;
        return false;
    }
    xmlSchemaPtr Schema = ObterSchema(ArqSchema, MsgErro);
    if (!Schema)
        return false;
    // Each call builds its own validation context over the shared cached schema.
    xmlSchemaValidCtxtPtr Validador = xmlSchemaNewValidCtxt(Schema);
    if (!Validador) {
        MsgErro = DetalheUltimoErro(
            QStringLiteral("Erro: Não foi possivel criar um contexto para o Schema"));
        return false;
    }
    TColetorErros Coletor;
    xmlSchemaSetValidStructuredErrors(Validador, TColetorErros::Receber, &Coletor);
    // xmlSchemaValidateDoc gives 0 only for a valid document; positive values are validation
    // errors and negative ones internal failures.
    const bool Valido = xmlSchemaValidateDoc(Validador, Doc.get()) == 0;
    xmlSchemaFreeValidCtxt(Validador);
    if (!Valido)
        MsgErro = Coletor.Codigo != 0
                      ? Coletor.Detalhe(QString())
                      : QStringLiteral("Erro indefinido, ao validar o Documento com o Schema");
    return Valido;
}

// The two unnamed parameters are ignored.
bool TDFeSSLXmlSignLibXml2::VerificarAssinatura(const QByteArray& ConteudoXML, QString& MsgErro,
                                                const QString& infElement,
                                                const QString& SignatureNode, const QString&,
                                                const QString&, const QString& IdAttr)
{
    Inicializar();
    MsgErro.clear();
    TSilenciarLibXml2 Silencio;
    TDocumento Doc = LerSeguro(ConteudoXML, MsgErro);
    if (!Doc)
        return false;
    xmlNode* Raiz = xmlDocGetRootElement(Doc.get());
    if (!Raiz) {
        MsgErro = QStringLiteral("Erro: Falha ao localizar o nó Raiz");
        return false;
    }
    QString NomeAssinatura = SignatureNode;
    QString NamespaceAssinatura;
    AjustarNomeAssinatura(NomeAssinatura, NamespaceAssinatura);
    xmlNode* Assinatura = LocalizarAssinatura(Doc.get(), infElement, NomeAssinatura.toUtf8(),
                                              NamespaceAssinatura.toUtf8());
    if (!Assinatura) {
        MsgErro = QStringLiteral("Erro: Falha ao localizar o nó de Assinatura");
        return false;
    }

    try {
        // The digest algorithm comes from the serialized Signature subtree; an unknown one throws
        // and is caught at the end into MsgErro.
        const TSSLDgst Digest = ObterSignatureMethod(Serializar(Doc.get(), Assinatura, true));
        xmlNode* Referencia = AcharElemento(Assinatura, QStringLiteral("Reference"), NamespaceDSig);
        // A missing Reference or URI leaves URI empty, which selects whole-document mode below.
        xmlChar* AtributoURI = Referencia ? xmlGetProp(Referencia, X("URI")) : nullptr;
        QByteArray URI = Texto(AtributoURI);
        xmlFree(AtributoURI);
        // "#ID123" becomes "ID123", the value compared with the Id attribute.
        if (URI.startsWith('#'))
            URI.remove(0, 1);
        xmlNode* NoResumo = AcharElemento(Assinatura, QStringLiteral("DigestValue"), NamespaceDSig);
        xmlChar* TextoResumo = NoResumo ? xmlNodeGetContent(NoResumo) : nullptr;
        const QByteArray DigestValue = DecodificarBase64(Texto(TextoResumo));
        xmlFree(TextoResumo);

        QByteArray Canonico;
        if (!URI.isEmpty()) {
            // With infElement the element is taken by name and URI only selects subtree mode;
            // without it, the element whose Id attribute (default "Id") equals URI is used.
            xmlNode* Assinado =
                infElement.isEmpty()
                    ? AcharPorId(Raiz, (IdAttr.isEmpty() ? QStringLiteral("Id") : IdAttr).toUtf8(),
                                 URI)
                    : AcharElemento(Raiz, infElement);
            if (!Assinado) {
                MsgErro = QStringLiteral("Erro: Falha ao localizar o nó de Assinatura");
                return false;
            }
            Canonico = Canonizar(Doc.get(), Assinado);
        } else {
            // In whole-document mode the Signature is unlinked so the digest excludes it, then put
            // back at the same spot on success and on exception; an unlinked node would not be
            // freed with Doc.
            xmlNode* Pai = Assinatura->parent;
            xmlNode* Seguinte = Assinatura->next;
            xmlUnlinkNode(Assinatura);
            try {
                Canonico = Canonizar(Doc.get(), nullptr);
            } catch (...) {
                Seguinte ? xmlAddPrevSibling(Seguinte, Assinatura) : xmlAddChild(Pai, Assinatura);
                throw;
            }
            Seguinte ? xmlAddPrevSibling(Seguinte, Assinatura) : xmlAddChild(Pai, Assinatura);
        }
        // An empty or undecodable DigestValue fails just as a mismatch does.
        if (DigestValue.isEmpty() || !FpDFeSSL.ValidarHash(Canonico, Digest, DigestValue, false)) {
            MsgErro = QStringLiteral("DigestValue não confere. Conteúdo de \"%1\" foi alterado")
                          .arg(infElement);
            return false;
        }

        // A chave pública vem do certificado do documento, sem tocar no da empresa, que continua
        // carregado para a próxima assinatura.
        xmlNode* NoCertificado =
            AcharElemento(Assinatura, QStringLiteral("X509Certificate"), NamespaceDSig);
        xmlChar* TextoCertificado = NoCertificado ? xmlNodeGetContent(NoCertificado) : nullptr;
        // LiberarCertificado frees the certificate on every return, including thrown exceptions.
        const std::unique_ptr<x509_st, void (*)(x509_st*)> Certificado(
            CertificadoDeBase64(Texto(TextoCertificado)), LiberarCertificado);
        xmlFree(TextoCertificado);
        if (!Certificado) {
            MsgErro = QStringLiteral("Erro: Certificado da assinatura inválido");
            return false;
        }
        xmlNode* SignedInfo =
            AcharElemento(Assinatura, QStringLiteral("SignedInfo"), NamespaceDSig);
        xmlNode* NoValor =
            AcharElemento(Assinatura, QStringLiteral("SignatureValue"), NamespaceDSig);
        if (!SignedInfo || !NoValor) {
            MsgErro = QStringLiteral("Erro: Falha ao localizar o nó de Assinatura");
            return false;
        }
        xmlChar* TextoValor = xmlNodeGetContent(NoValor);
        const QByteArray SignatureValue = DecodificarBase64(Texto(TextoValor));
        xmlFree(TextoValor);
        // SignedInfo is canonicalized in document context, the same way Assinar computed it.
        QByteArray SignedInfoCanonico = Canonizar(Doc.get(), SignedInfo);
        // QBuffer reads SignedInfoCanonico in place, which is why the array is non-const and
        // declared before Dados.
        QBuffer Dados(&SignedInfoCanonico);
        Dados.open(QIODevice::ReadOnly);
        const bool Valida =
            !SignatureValue.isEmpty() &&
            TDFeOpenSSL::ConferirAssinatura(Dados, Digest, SignatureValue, Certificado.get());
        if (!Valida)
            MsgErro = QStringLiteral("Erro: SignatureValue não confere com o certificado da "
                                     "assinatura");
        return Valida;
    } catch (const std::exception& E) {
        MsgErro = QString::fromUtf8(E.what());
        return false;
    }
}
