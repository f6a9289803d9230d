// Base dos escritores tipados de XML sobre o modelo de documento.
#pragma once

#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/foundation/TDIDuXmlDocument.h"
#include "fiscal/foundation/TDIDuXmlWriterOptions.h"

#include <QStringList>
#include <QVariant>

#include <memory>

class TDIDuXmlNode;
class TSignature;

/// Base dos escritores de XML fiscal: um documento por escritor (sem declaração XML, sem
/// identação, elemento vazio como marca de início e de fim), elementos criados por
/// CriarElemento e campos por AdicionarCampo, que confere o valor e registra os problemas em
/// ListaDeAlertas em vez de lançar. O elemento devolvido ainda não está na árvore: quem chama
/// o anexa ao pai (AppendChild ignora nulo).
class TDIDuXmlWriter
{
public:
    TDIDuXmlWriter();
    virtual ~TDIDuXmlWriter();
    TDIDuXmlWriter(const TDIDuXmlWriter&) = delete;
    TDIDuXmlWriter& operator=(const TDIDuXmlWriter&) = delete;

    /// Elemento do documento, fora da árvore; com PrefixoPadrao o nome vira "prefixo:nome".
    virtual std::unique_ptr<TDIDuXmlNode> CriarElemento(const QString& AName,
                                                        const QString& ANamespace = {},
                                                        const QString& APrefix = {});
    /// Um campo tipado: Ocorrencias 0 (opcional, omitido quando vazio), 1 (obrigatório, escrito
    /// mesmo vazio) ou negativo (nada); Min e Max limitam o tamanho do texto; ParseTexto filtra o
    /// texto (FiltrarTextoXML); Atributo "nome=valor". Nulo quando o campo é omitido.
    virtual std::unique_ptr<TDIDuXmlNode> AdicionarCampo(TDIDuTipoCampo Tipo, const QString& ID,
                                                         const QString& TAG, qint16 Min, qint16 Max,
                                                         qint16 Ocorrencias, const QVariant& Valor,
                                                         const QString& Descricao = {},
                                                         bool ParseTexto = true,
                                                         const QString& Atributo = {});
    virtual bool GerarXml() = 0;
    /// Nome do arquivo do documento; a base não dá nome.
    virtual QString ObterNomeArquivo() const { return {}; }

    /// Uma linha no FormatoAlerta (%TAGNIVEL% fica como está); Alerta vazio não acrescenta.
    void AdicionarAlerta(const QString& ID, const QString& TAG, const QString& Descricao,
                         const QString& Alerta);
    /// CNPJ (0 ou mais de 11 dígitos) ou CPF, com os alertas do conferidor.
    std::unique_ptr<TDIDuXmlNode> AdicionarCampoCNPJCPF(const QString& ID1, const QString& ID2,
                                                        const QString& CNPJCPF,
                                                        bool obrigatorio = true,
                                                        bool PreencheZeros = true);
    /// CNPJ de 14 dígitos para o Brasil (cPais 1058); para outro país, elemento vazio.
    std::unique_ptr<TDIDuXmlNode> AdicionarCampoCNPJ(const QString& ID, const QString& CNPJ,
                                                     int cPais, bool obrigatorio);
    /// Modelo da assinatura XML-DSig com os valores do registro (o assinador os preenche).
    std::unique_ptr<TDIDuXmlNode> GerarSignature(const TSignature& Signature);

    QStringList& ListaDeAlertas() { return FListaDeAlertas; }
    const QStringList& ListaDeAlertas() const { return FListaDeAlertas; }
    TDIDuXmlDocument& Document() { return *FDocument; }
    /// Opções criadas por CriarOpcoes no primeiro uso.
    TDIDuXmlWriterOptions& Opcoes();
    const QString& PrefixoPadrao() const { return FPrefixoPadrao; }
    void SetPrefixoPadrao(const QString& Valor) { FPrefixoPadrao = Valor; }

protected:
    /// Cada escritor concreto cria as suas opções.
    virtual std::unique_ptr<TDIDuXmlWriterOptions> CriarOpcoes() = 0;

private:
    QStringList FListaDeAlertas;
    std::unique_ptr<TDIDuXmlDocument> FDocument;
    std::unique_ptr<TDIDuXmlWriterOptions> FOpcoes;
    QString FPrefixoPadrao;
};
