// Uma NF-e ou NFC-e da lista de notas: modelo, XML gerado, assinado e a validação.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

class QIODevice;
class TConfiguracoesNFe;
class TDANFEVinculado;
class TDIDuNFe;
class TNFe;
class TNFeIniReader;
class TNFeIniWriter;
class TNFeXmlReader;
class TNFeXmlWriter;
class TNotasFiscais;

/// Esvazia um buffer ou arquivo antes de regravá-lo.
void EsvaziarFluxo(QIODevice& AStream);

/// Uma nota da lista do componente: o modelo TNFe, o XML gerado dele ou carregado nele (sempre
/// UTF-8 com a declaração), o texto assinado e os erros da última validação.
class NotaFiscal
{
public:
    /// Cria o modelo com os valores iniciais das configurações do componente dono da lista.
    explicit NotaFiscal(TNotasFiscais& Collection2);
    ~NotaFiscal();
    NotaFiscal(const NotaFiscal&) = delete;
    NotaFiscal& operator=(const NotaFiscal&) = delete;

    TNFe& NFe() { return *FNFe; }
    int Index() const;

    /// Gera XMLOriginal a partir do modelo e o devolve.
    QByteArray GerarXML();
    /// Assina o infNFe com o certificado do componente; a NFC-e ganha o QR Code e o endereço de
    /// consulta. Grava o assinado conforme as configurações.
    void Assinar();
    /// Validação pelo schema; lança EDIDuNFeException com ErroValidacao(Completo) na falha.
    void Validar();
    /// Confere as regras de negócio da autoridade (ErroRegrasdeNegocios fica com o cabeçalho e
    /// uma linha por regra, ou vazio). Agora nulo: a hora atual no fuso das configurações.
    bool ValidarRegrasdeNegocios(const QDateTime& Agora = {});
    /// False (sem lançar) com ErroValidacao quando a assinatura não confere.
    bool VerificarAssinatura();
    /// XMLOriginal := AXML e o leitor preenche o modelo; as falhas do leitor passam.
    bool LerXML(const QByteArray& AXML);
    /// Preenche o modelo a partir de um texto INI (seções dos grupos, chaves dos campos) e gera o
    /// XML.
    bool LerArqIni(const QString& AIniString);
    QString GerarNFeIni();

    /// Grava XMLOriginal (gerado antes quando vazio) no nome e pasta dados (vazios: a chave e a
    /// pasta das notas) e guarda o caminho em NomeArq.
    bool GravarXML(const QString& NomeArquivo = {}, const QString& PathArquivo = {});
    QString GerarTXT() { return {}; }
    bool GravarTXT(const QString& NomeArquivo = {}, const QString& PathArquivo = {});
    bool GravarStream(QIODevice& AStream);

    // Impressão pelo DANFE do componente; sem ele, "Componente DANFCe não associado." (ou
    // DANFE, pelo modelo).
    void Imprimir();
    void ImprimirPDF();
    /// Esvazia o fluxo e grava nele o PDF da nota.
    bool ImprimirPDF(QIODevice& AStream);

    /// Envia a nota por e-mail pelo componente, com o XML anexado como <chave>-nfe.xml e, com
    /// EnviaPDF e um DANFE ligado, o PDF dele (apagado depois, a não ser com ManterPDFSalvo).
    void EnviarEmail(const QString& sPara, const QString& sAssunto,
                     const QStringList& sMensagem = {}, bool EnviaPDF = false,
                     const QStringList& sCC = {}, const QStringList& Anexos = {},
                     const QStringList& sReplyTo = {}, bool ManterPDFSalvo = true,
                     const QStringList& sBCC = {});
    /// Pasta + nome do arquivo da nota; nome vazio é <chave>-nfe.xml (sem chave,
    /// EDIDuNFeException), pasta vazia é a pasta das notas.
    QString CalcularNomeArquivoCompleto(QString NomeArquivo = {}, QString PathArquivo = {});

    QByteArray XML() const { return FXMLOriginal; }
    void SetXML(const QByteArray& AValue) { LerXML(AValue); }
    QByteArray XMLOriginal() const { return FXMLOriginal; }
    /// Guarda o texto em UTF-8 com a declaração; XMLAssinado o acompanha quando há assinatura.
    void SetXMLOriginal(const QByteArray& AValue);
    /// Assina antes quando ainda não há texto assinado.
    QByteArray XMLAssinado();
    void SetXMLAssinado(const QByteArray& AValue) { FXMLAssinado = AValue; }
    QString NomeArq() const { return FNomeArq; }
    void SetNomeArq(const QString& AValue) { FNomeArq = AValue; }
    QString Alertas() const { return FAlertas; }
    QString ErroValidacao() const { return FErroValidacao; }
    QString ErroValidacaoCompleto() const { return FErroValidacaoCompleto; }
    QString ErroRegrasdeNegocios() const { return FErroRegrasdeNegocios; }

    int cStat() const;
    QString Msg() const;
    bool Confirmada() const;
    bool Processada() const;
    bool Cancelada() const;
    /// Os dígitos do Id do infNFe: a chave de acesso.
    QString NumID() const;

private:
    TDIDuNFe& Componente() const;
    /// "NFe" ou "NFCe" pelo modelo das configurações.
    QString PrefixoModelo() const;
    /// O DANFE do componente; sem ele, "Componente DA<modelo> não associado.".
    TDANFEVinculado& DANFELigado() const;

    TNotasFiscais& FColecao;
    std::unique_ptr<TNFe> FNFe;
    std::unique_ptr<TNFeXmlWriter> FNFeW;
    std::unique_ptr<TNFeXmlReader> FNFeR;
    std::unique_ptr<TNFeIniReader> FNFeIniR;
    std::unique_ptr<TNFeIniWriter> FNFeIniW;
    TConfiguracoesNFe& FConfiguracoes;
    QByteArray FXMLAssinado;
    QByteArray FXMLOriginal;
    QString FAlertas;
    QString FErroValidacao;
    QString FErroValidacaoCompleto;
    QString FErroRegrasdeNegocios;
    QString FNomeArq;
};
