// Notas de teste montadas pelo modelo: geração, assinatura com o certificado A1 de teste,
// validação pelos schemas oficiais e conferência pelo xmlsec1.
#pragma once

#include "fiscal/nfe/escrita/TNFeXmlWriter.h"
#include "fiscal/nfe/modelo/TNFe.h"

#include "fiscal/foundation/TDIDuXmlDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TDFeSSL;
class TDIDuXmlNode;

namespace NotaTeste {

inline const QString SchemaNFe = QStringLiteral(":/xsd/PL_010b_V1.30/nfe_v4.00.xsd");
inline const QString SchemaNFe310 = QStringLiteral(":/xsd/PL_010b_V1.30/nfe_v3.10.xsd");
inline const QString SchemaProcNFe = QStringLiteral(":/xsd/PL_010b_V1.30/procNFe_v4.00.xsd");
/// CNPJ do certificado de teste e emitente das notas.
inline const QString CNPJEmitente = QStringLiteral("11222333000181");

/// Uma NFC-e (modelo 65, leiaute 4.00) como o balcão a envia: emitente do Simples em São Paulo,
/// em produção, emitida em 05/03/2024 14:07:09, itens com GTIN, pagamento em dinheiro. cNF
/// fixo, para que a chave não dependa do sorteio.
void PreencherNFCe(TNFe& Nota, int Itens = 1);
/// Uma NF-e (modelo 55, leiaute 4.00) de regime normal com destinatário contribuinte em SP.
void PreencherNFe(TNFe& Nota, int Itens = 1);
/// Acrescenta o item N (a partir de 1) de R$ 10,00 e soma-o aos totais.
void AcrescentarItem(TNFe& Nota, int N);

/// O assinador do processo, com o certificado A1 de teste carregado.
TDFeSSL& Assinador();
/// Assina o infNFe do texto (lança a exceção do assinador em falha).
QByteArray Assinar(const QByteArray& Xml);
/// Vazio quando o texto é válido pelo schema; senão a mensagem do validador.
QString ErroSchema(const QByteArray& Xml, const QString& Schema = SchemaNFe);
/// Vazio quando o xmlsec1 aceita a assinatura (confiando só na autoridade de teste); senão a
/// saída dele. Sem xmlsec1 instalado devolve o texto "xmlsec1 ausente".
QString ErroXmlSec(const QByteArray& Xml);
/// A assinatura do texto assinado copiada para o registro da nota.
void CopiarAssinatura(const QByteArray& Assinado, TNFe& Nota);

/// Uma nota com o seu escritor, no formato que a lista de notas usa.
class TNota
{
public:
    TNota();
    TNFe Nota;
    TNFeXmlWriter Escritor{Nota};

    /// GerarXml e o documento serializado (sem declaração); Ok recebe o resultado de GerarXml.
    QByteArray Gerar(bool* Ok = nullptr);
    QStringList Alertas() const { return Escritor.ListaDeAlertas(); }
    /// Gera, assina, confere pelo schema e pelo xmlsec1 e grava a amostra com o nome dado.
    /// Devolve o texto assinado; Erro recebe o primeiro problema (vazio quando não há).
    QByteArray GerarAssinarValidar(const QString& NomeAmostra, QString& Erro,
                                   const QString& Schema = SchemaNFe);
};

/// Documento lido de volta para as conferências: caminhos "NFe/infNFe/ide/dhEmi" a partir da
/// raiz (o primeiro nome é a raiz), por nome local.
class TXmlLido
{
public:
    explicit TXmlLido(const QByteArray& Xml);
    const TDIDuXmlNode* No(const QString& Caminho) const;
    bool Existe(const QString& Caminho) const { return No(Caminho) != nullptr; }
    /// Conteúdo do elemento; "<ausente>" quando não existe.
    QString Texto(const QString& Caminho) const;
    /// Nomes locais dos filhos elementos, em ordem.
    QStringList Filhos(const QString& Caminho) const;
    /// Quantos filhos com esse nome o elemento tem.
    int Quantos(const QString& Caminho, const QString& Nome) const;
    QString Atributo(const QString& Caminho, const QString& Nome) const;

private:
    TDIDuXmlDocument FDocumento;
};

/// Uma nota da tabela dos testes de escrita: a nota de base (NFC-e ou NF-e), o que muda nela e
/// o que se confere na saída.
struct TVariante
{
    QString Nome;
    bool NFCe;
    std::function<void(TNFe&)> Preparar;
    std::function<void(const TXmlLido&, const TNFe&)> Conferir;
};
/// As notas dos grupos do leiaute (TesteEscritaNFe.cpp).
const std::vector<TVariante>& VariantesEscrita();
/// As notas dos grupos da reforma tributária (TesteEscritaReforma.cpp).
const std::vector<TVariante>& VariantesReforma();

} // namespace NotaTeste
