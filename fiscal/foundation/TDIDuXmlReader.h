// Base dos leitores tipados de XML sobre o modelo de documento.
#pragma once

#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/foundation/TDIDuXmlDocument.h"

#include <QByteArray>
#include <QVariant>

#include <memory>

class QIODevice;
class TDIDuXmlNode;

/// Base dos leitores de XML fiscal: Arquivo é o TEXTO XML a ler (não um caminho); LerXml o
/// carrega em Document e preenche o modelo do leitor concreto.
class TDIDuXmlReader
{
public:
    TDIDuXmlReader();
    virtual ~TDIDuXmlReader();
    TDIDuXmlReader(const TDIDuXmlReader&) = delete;
    TDIDuXmlReader& operator=(const TDIDuXmlReader&) = delete;

    virtual bool LerXml() = 0;

    /// Arquivo = as linhas do arquivo, cada uma terminada por CR LF. Lança EDIDuException
    /// quando não abre.
    bool CarregarArquivo(const QString& CaminhoArquivo);
    /// Arquivo = todo o resto do fluxo.
    bool CarregarArquivo(QIODevice& Stream);
    QVariant ObterConteudo(const TDIDuXmlNode* ANode, TDIDuTipoCampo Tipo) const
    {
        return LerConteudoTipado(ANode, Tipo);
    }
    QString ObterCNPJCPF(const TDIDuXmlNode* ANode) const { return LerCNPJCPF(ANode); }

    const QByteArray& Arquivo() const { return FArquivo; }
    void SetArquivo(const QByteArray& Valor) { FArquivo = Valor; }
    TDIDuXmlDocument& Document() { return *FDocument; }

private:
    QByteArray FArquivo;
    std::unique_ptr<TDIDuXmlDocument> FDocument;
};
