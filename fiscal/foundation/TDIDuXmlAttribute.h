// Atributo de um nó do modelo de documento XML.
#pragma once

#include <QString>

class TDIDuXmlNode;
struct _xmlAttr;

/// Invólucro de um atributo da libxml2; o nó dono o cria e o destrói. Ao ser destruído tira
/// o atributo do nó.
class TDIDuXmlAttribute
{
public:
    TDIDuXmlAttribute(TDIDuXmlNode* AParentNode, _xmlAttr* AAttribute);
    ~TDIDuXmlAttribute();
    TDIDuXmlAttribute(const TDIDuXmlAttribute&) = delete;
    TDIDuXmlAttribute& operator=(const TDIDuXmlAttribute&) = delete;

    TDIDuXmlNode* Node() const { return FParentNode; }
    QString Name() const;
    /// Mantém o valor e troca o atributo por outro com o novo nome. Nome vazio lança
    /// "O nome do atributo não pode ser vazio."
    void SetName(const QString& AName);
    QString Content() const;
    void SetContent(const QString& AContent);

    _xmlAttr* XmlAttr() const { return xmlAttInternal; }

private:
    TDIDuXmlNode* FParentNode;
    _xmlAttr* xmlAttInternal;
};
