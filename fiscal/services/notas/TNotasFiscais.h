// Lista de notas do componente da NF-e: carga de arquivos e textos, geração, assinatura e
// validação de todas.
#pragma once

#include "fiscal/services/notas/NotaFiscal.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;
class QObject;
class TConfiguracoesNFe;
class TDANFEVinculado;
class TDIDuNFe;

/// As notas de um TDIDuNFe (propriedade NotasFiscais): dona das notas, na ordem em que entram.
class TNotasFiscais
{
public:
    /// Lança EDIDuNFeException "AOwner deve ser do tipo TDIDuNFe" quando AOwner não é um
    /// TDIDuNFe.
    explicit TNotasFiscais(QObject* AOwner);
    ~TNotasFiscais();
    TNotasFiscais(const TNotasFiscais&) = delete;
    TNotasFiscais& operator=(const TNotasFiscais&) = delete;

    TDIDuNFe& DIDuNFe() const { return *FDIDuNFe; }
    TConfiguracoesNFe& Configuracoes() const { return *FConfiguracoes; }
    QString GetNamePath() const { return QStringLiteral("NotaFiscal"); }

    int Count() const { return int(FItens.size()); }
    NotaFiscal& Items(int Index) const { return *FItens.at(size_t(Index)); }
    NotaFiscal& operator[](int Index) const { return Items(Index); }
    NotaFiscal& Add();
    NotaFiscal& Insert(int Index);
    void Delete(int Index);
    void Clear() { FItens.clear(); }
    int IndexOf(const NotaFiscal& Nota) const;

    void GerarNFe();
    void Assinar();
    void Validar();
    /// False com "Nenhuma NFe/NFCe carregada" na lista vazia; senão os erros das notas que
    /// falharam, um por linha.
    bool VerificarAssinatura(QString& Erros);

    // Todas as notas pelo DANFE do componente.
    void Imprimir();
    void ImprimirCancelado();
    void ImprimirResumido();
    void ImprimirPDF();
    void ImprimirPDF(QIODevice& AStream);
    void ImprimirResumidoPDF();
    void ImprimirResumidoPDF(QIODevice& AStream);

    /// Uma nota por documento do arquivo, cada uma com NomeArq := CaminhoArquivo. Um arquivo que
    /// não abre ou não tem NF-e lança EDIDuNFeException.
    bool LoadFromFile(const QString& CaminhoArquivo, bool AGerarNFe = false);
    bool LoadFromStream(QIODevice& AStream, bool AGerarNFe = false);
    /// Corta o texto em documentos (NFe, nfeProc ou procNFe, cada um até o fim do elemento que
    /// o abre) e carrega cada um numa nota nova. Um documento que o leitor recusa sai da lista
    /// antes de a exceção seguir. True quando a lista tem ao menos uma nota.
    bool LoadFromString(const QByteArray& AXMLString, bool AGerarNFe = false);
    bool LoadFromIni(const QString& AIniString);
    QString GerarIni();

    bool GravarXML(const QString& APathNomeArquivo = {});
    bool GravarTXT(const QString& APathNomeArquivo = {});

private:
    /// O DANFE do componente; sem ele, "Componente DANFE não associado.".
    TDANFEVinculado& DANFELigado() const;

    TDIDuNFe* FDIDuNFe = nullptr;
    TConfiguracoesNFe* FConfiguracoes = nullptr;
    std::vector<std::unique_ptr<NotaFiscal>> FItens;
};
