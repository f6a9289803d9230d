// Nó do modelo de documento XML: o elemento (ou texto, CDATA, comentário) e suas listas.
#pragma once

#include "fiscal/foundation/TDIDuXMLAttributeList.h"
#include "fiscal/foundation/TDIDuXmlAttribute.h"
#include "fiscal/foundation/TDIDuXmlNamespace.h"
#include "fiscal/foundation/TDIDuXMLNamespaceList.h"
#include "fiscal/foundation/TDIDuXMLNodeList.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <memory>

class TDIDuXmlDocument;
struct _xmlNode;
struct _xmlNs;

/// Tipo do nó: os ordinais 1 a 21 são os códigos de tipo da libxml2; outro código é ntUnknown.
enum class TDIDuXmlNodeType
{
    ntUnknown,
    ntElement,
    ntAttribute,
    ntText,
    ntCData,
    ntEntityRef,
    ntEntity,
    ntProcessingInstr,
    ntComment,
    ntDocument,
    ntDocType,
    ntDocFragment,
    ntNotation,
    ntHtmlDocument,
    ntDtd,
    ntElementDeclaration,
    ntAttributeDeclaration,
    ntEntityDeclaration,
    ntNamespaceDeclaration,
    ntXIncludeStart,
    ntXIncludeEnd,
    ntDocbDocument
};

/// Nó da árvore: é dono do nó da libxml2, dos filhos, atributos e declarações de namespace.
/// Os invólucros são criados de uma vez para toda a subárvore (as buscas não chamam a
/// biblioteca). Nós devolvidos por buscas e listas são emprestados.
class TDIDuXmlNode
{
public:
    /// Passa a ser dono de xmlNode (e cria os invólucros da subárvore): um nó da biblioteca tem
    /// um só invólucro. Lança EDIDuXmlException com documento ou nó nulos.
    TDIDuXmlNode(TDIDuXmlDocument* xmlDoc, _xmlNode* xmlNode);
    ~TDIDuXmlNode();
    TDIDuXmlNode(const TDIDuXmlNode&) = delete;
    TDIDuXmlNode& operator=(const TDIDuXmlNode&) = delete;

    TDIDuXmlDocument* Document() const { return FXmlDoc; }
    /// Nome como a biblioteca o guarda: sem prefixo num elemento lido; com "pre:" num elemento
    /// criado com esse nome.
    QString Name() const;
    void SetName(const QString& AName);
    /// Parte do nome depois do primeiro ":" (o nome todo quando não há).
    QString LocalName() const;
    TDIDuXMLNamespaceList& Namespaces() { return FNamespaceList; }
    TDIDuXMLNodeList& Childrens() { return FNodeList; }
    const TDIDuXMLNodeList& Childrens() const { return FNodeList; }
    TDIDuXMLAttributeList& Attributes() { return FAttributeList; }
    const TDIDuXMLAttributeList& Attributes() const { return FAttributeList; }

    /// Todo o texto da subárvore.
    QString Content() const;
    /// Um texto com "<![CDATA[" vira uma seção CDATA nova com o que está entre os marcadores;
    /// outro texto é acrescentado ao conteúdo (gravar duas vezes soma os dois textos).
    /// Os caracteres especiais são escapados na serialização.
    void SetContent(const QString& AContent);
    /// O nó e a subárvore serializados, sem formatação.
    QByteArray OuterXml() const;
    /// Cada filho serializado, em sequência.
    QByteArray InnerXml() const;
    bool FloatIsIntString() const { return FFloatIsIntString; }
    void SetFloatIsIntString(bool AValor) { FFloatIsIntString = AValor; }
    TDIDuXmlNodeType NodeType() const;

    /// Cria o elemento no documento do nó e o anexa como último filho.
    TDIDuXmlNode* AddChild(const QString& AName, const QString& ANamespace = {},
                           const QString& APrefix = {});
    /// Anexa como último filho e devolve o nó, agora deste pai; nulo não faz nada. Anexar um
    /// ancestral deste nó lança EDIDuXmlException.
    TDIDuXmlNode* AppendChild(std::unique_ptr<TDIDuXmlNode> ANode);
    /// Define o atributo (um já existente recebe o novo valor e mantém o seu invólucro).
    void SetAttribute(const QString& AName, const QString& AContent);
    /// Declara o namespace neste elemento (prefixo em branco: namespace padrão). O nome do
    /// elemento não passa para o namespace.
    void SetNamespace(const QString& AHref, const QString& APrefix = {});
    /// Acrescenta cópias dos elementos de um trecho XML; texto vazio não faz nada.
    void ImportXml(const QByteArray& AXmlString);

    /// Passo do enumerador próprio do nó; depois do último devolve false e recomeça.
    bool GetNextChild(TDIDuXmlNode*& ANode);
    bool GetNextAttribute(TDIDuXmlAttribute*& AAttribute);
    bool GetNextNamespace(TDIDuXmlNamespace*& ANamespace);

    QString AsString() const { return Content(); }
    /// Lançam EDIDuXmlException quando o conteúdo não converte.
    int AsInteger() const;
    double AsDouble() const;
    QDateTime AsDateTime(const QString& Format) const;
    QDate AsDate(const QString& Format) const;
    QTime AsTime(const QString& Format) const;

    /// Nó da libxml2 (para assinatura e canonicalização).
    _xmlNode* XmlNode() const { return FXmlNode; }

private:
    friend class TDIDuXmlDocument;
    friend class TDIDuXMLNodeList;
    friend class TDIDuXmlNamespace;
    friend class TDIDuXMLNamespaceList;
    /// Destrói os invólucros e libera o nó da biblioteca; o objeto fica inerte.
    void Liberar();
    /// Aponta este invólucro e os descendentes para outro documento.
    void TrocarDocumento(TDIDuXmlDocument* ADoc);
    /// Troca, na subárvore, as referências a uma declaração de namespace por outra.
    void TrocarNamespace(_xmlNs* AAntigo, _xmlNs* ANovo);

    _xmlNode* FXmlNode;
    TDIDuXmlDocument* FXmlDoc;
    TDIDuXMLNamespaceList FNamespaceList;
    TDIDuXMLNodeList FNodeList;
    TDIDuXMLAttributeList FAttributeList;
    TDIDuXMLNamespaceListEnumerator FNamespaceEnumerator;
    TDIDuXMLNodeListEnumerator FChildEnumerator;
    TDIDuXMLAttributeListEnumerator FAttributeEnumerator;
    bool FFloatIsIntString = false;
    bool FSolto = false;
};

/// Texto da biblioteca para QString: UTF-8; bytes que não são UTF-8 válido (ou que não dão
/// texto algum) são lidos em Latin-1.
QString DecodificarTextoXml(const QByteArray& ABytes);
