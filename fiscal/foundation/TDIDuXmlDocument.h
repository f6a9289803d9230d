// Documento XML sobre a libxml2: dono da árvore, leitura segura e serialização.
#pragma once

#include <QByteArray>
#include <QFlags>
#include <QString>

#include <memory>
#include <set>

class QIODevice;
class TDIDuXmlNode;
struct _xmlDoc;

/// Opções de gravação da libxml2 (os valores são os da própria biblioteca).
enum class TSaveOption
{
    XML_SAVE_FORMAT = 1,
    XML_SAVE_NO_DECL = 2,
    XML_SAVE_NO_EMPTY = 4,
    XML_SAVE_NO_XHTML = 8,
    XML_SAVE_XHTML = 16,
    XML_SAVE_AS_XML = 32,
    XML_SAVE_AS_HTML = 64,
    XML_SAVE_WSNONSIG = 128
};
Q_DECLARE_FLAGS(TSaveOptions, TSaveOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSaveOptions)

/// Documento XML: é dono do documento da libxml2 e do nó raiz (e, por ele, de toda a árvore).
/// Todo XML fiscal do motor passa por aqui. O texto é UTF-8 de ponta a ponta; um XML recebido
/// é lido sem entidades externas, sem DTD e sem rede, e um DOCTYPE é recusado.
/// Falhas lançam EDIDuXmlException.
class TDIDuXmlDocument
{
public:
    /// Documento versão "1.0"; com AName não vazio cria a raiz com esse nome e, com ANamespace,
    /// declara o namespace nela.
    explicit TDIDuXmlDocument(const QString& AName = {}, const QString& ANamespace = {},
                              const QString& APrefix = {});
    ~TDIDuXmlDocument();
    TDIDuXmlDocument(const TDIDuXmlDocument&) = delete;
    TDIDuXmlDocument& operator=(const TDIDuXmlDocument&) = delete;

    QString Name() const;
    /// Raiz; nula num documento vazio. Emprestada: deixa de valer com Clear, SetRoot ou nova carga.
    TDIDuXmlNode* Root() const { return xmlRootElement.get(); }
    /// Destrói a raiz anterior (com a árvore) e passa a ser dono da nova.
    TDIDuXmlNode* SetRoot(std::unique_ptr<TDIDuXmlNode> ANode);
    /// Documento serializado em UTF-8 com as opções de SaveOptions; sem XML_SAVE_FORMAT, sem a
    /// quebra de linha depois da raiz.
    QByteArray Xml() const;
    TSaveOptions SaveOptions() const { return FSaveOptions; }
    void SetSaveOptions(TSaveOptions AOptions) { FSaveOptions = AOptions; }

    /// Elemento novo deste documento, fora da árvore: pertence a quem o recebe até ser anexado.
    /// O nome vale como está ("pre:nome" continua um nome só). Não pode viver mais que o documento.
    std::unique_ptr<TDIDuXmlNode> CreateElement(const QString& AName,
                                                const QString& ANamespace = {},
                                                const QString& APrefix = {});
    /// Seção CDATA nova com AContent, fora da árvore.
    std::unique_ptr<TDIDuXmlNode> CreateCDATA(const QString& AContent);

    /// Destrói a árvore; o documento da biblioteca continua.
    void Clear();
    /// Lê o texto XML. Em falha lança com a mensagem da biblioteca e mantém a árvore anterior.
    void LoadFromXml(const QByteArray& AXmlDocument);
    void LoadFromFile(const QString& AFilename);
    /// Lê todo o conteúdo restante do dispositivo.
    void LoadFromStream(QIODevice& AStream);
    void SaveToFile(const QString& AFilename) const;
    void SaveToStream(QIODevice& AStream) const;

    /// Documento da libxml2 (para assinatura e validação, que trabalham sobre a biblioteca).
    _xmlDoc* xmlDocInternal() const { return FXmlDoc; }

private:
    friend class TDIDuXmlNode;
    void RegistrarSolto(TDIDuXmlNode* ANode) { FSoltos.insert(ANode); }
    void RemoverSolto(TDIDuXmlNode* ANode) { FSoltos.erase(ANode); }

    _xmlDoc* FXmlDoc = nullptr;
    std::unique_ptr<TDIDuXmlNode> xmlRootElement;
    TSaveOptions FSaveOptions;
    // Elementos criados e ainda não anexados: o destrutor libera a parte da biblioteca deles,
    // que não pode sobreviver ao documento.
    std::set<TDIDuXmlNode*> FSoltos;
};

/// Inicializa a libxml2 uma vez por processo (chamado pelo construtor do documento).
void InicializarLibXml2();

/// Lê um texto XML recebido de fora com as opções seguras (sem entidades externas, sem DTD,
/// sem rede). Devolve o documento da biblioteca, que passa a ser do chamador; em falha lança
/// EDIDuXmlException com a mensagem da biblioteca. Um documento com DOCTYPE é recusado.
_xmlDoc* LerDocumentoXml(const QByteArray& ATexto);
