// Declaração de namespace de um nó do modelo de documento XML.
#pragma once

#include <QString>

class TDIDuXmlNode;
struct _xmlNs;

/// Invólucro de uma declaração de namespace da libxml2; ao ser destruído tira a declaração
/// do elemento e a libera.
class TDIDuXmlNamespace
{
public:
    TDIDuXmlNamespace(TDIDuXmlNode* AParentNode, _xmlNs* ANamespace);
    ~TDIDuXmlNamespace();
    TDIDuXmlNamespace(const TDIDuXmlNamespace&) = delete;
    TDIDuXmlNamespace& operator=(const TDIDuXmlNamespace&) = delete;

    TDIDuXmlNode* Node() const { return FParentNode; }
    QString Prefixo() const;
    /// Troca a declaração por outra com o novo prefixo e o mesmo URI, no mesmo lugar.
    void SetPrefixo(const QString& APrefixo);
    /// URI do namespace.
    QString Content() const;
    /// Troca a declaração por outra com o novo URI e o mesmo prefixo, no mesmo lugar.
    void SetContent(const QString& AContent);

    _xmlNs* XmlNs() const { return xmlNsInternal; }

private:
    friend class TDIDuXMLNamespaceList;
    void Substituir(const QString& APrefixo, const QString& AHref);
    void Desvincular();

    TDIDuXmlNode* FParentNode;
    _xmlNs* xmlNsInternal;
};
