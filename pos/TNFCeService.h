// Emissão da NFC-e de uma venda concluída do PDV: montagem, assinatura, envio ou contingência
// offline, DANFCe e gravação do resultado na venda.
#pragma once

#include "pos/TClienteRecord.h"

#include <QString>

#include <functional>
#include <memory>

class TBaseDados;
class TDIDuNFe;
class TDIDuNFeDANFCeBand;
class TDIDuNFeDANFeESCPOS;
class TDIDuMail;
class TDIDuPosPrinter;
class TDIDuValidador;
class TModuloPDV;
class TParametros;
class TUsuario;

/// O que a tela de venda passa ao serviço na conclusão de uma venda fiscal.
struct TVendaFiscalInfo
{
    int IDVenda = 0;
    int NumeroNotaFiscal = 0;
    bool TipoVendaFiscal = false;
    QString NaturezaFiscal;
    int IDCliente = 0;
    QString CPFCNPJCliente;
    double ValorTotalNF = 0;
    double ValorTotalProdutos = 0;
    double ValorTotalDesconto = 0;
};

using TOnNFCeStatusChange = std::function<void(const QString& Message, bool IsError)>;
using TOnNFCeSuccess = std::function<void(const QString& ChaveAcesso)>;
using TOnNFCeError = std::function<void(const QString& ErrorMessage)>;

/// Emite a NFC-e (modelo 65) da venda aberta deste terminal com o motor, os DANFCe e o e-mail
/// emprestados do módulo de dados; a impressora do DANFCe ESC/POS e o validador de GTIN são
/// seus. Uma nota que pode ter chegado à autoridade (envio sem resposta) nunca ganha outra chave:
/// a próxima emissão da venda consulta a situação dela e, sem autorização, reenvia a mesma nota.
class TNFCeService
{
public:
    TNFCeService(TModuloPDV& aModuloPDV, TBaseDados* aBaseDados, TUsuario* aUsuario,
                 TParametros* aParametros);
    ~TNFCeService();
    TNFCeService(const TNFCeService&) = delete;
    TNFCeService& operator=(const TNFCeService&) = delete;

    /// Emite a NFC-e da venda. True: autorizada (ou registrada) ou emitida offline, e a venda
    /// gravada. False: a venda não é fiscal ou não é NFC-e (o evento de erro disse por quê).
    /// Falhas de assinatura, validação, envio ou autorização lançam depois de gravado o XML e
    /// do evento de erro; falha da montagem lança logo. Falha de impressão depois da
    /// autorização não lança: a venda fica gravada e OnAviso diz como reimprimir.
    bool NFCeEnviar(const TVendaFiscalInfo& aVendaInfo);
    /// Preenche a lista de notas do motor com a NFC-e da venda aberta (grava o número na venda).
    void GerarNFCe(int aNumeroNota, bool aContingencia);
    /// Grava o resultado da nota na linha da venda.
    void AtualizarVenda();
    void ConfigurarImpressora();
    /// Liga a impressora P ao DANFCe ESC/POS do módulo (que vira o DANFE do motor) e a
    /// configura pela linha do terminal (modelo, porta, 48 colunas, tempo de 10 s, status lido
    /// antes de cada impressão).
    static void PrepararImpressora(TModuloPDV& Modulo, TDIDuPosPrinter& P);

    TClienteRecord mCliente;
    bool FContigencia = false;

    TOnNFCeStatusChange OnStatusChange;
    TOnNFCeSuccess OnNFCeSuccess;
    TOnNFCeError OnNFCeError;
    /// Aviso ao operador que não impede a conclusão (mensagem, título).
    std::function<void(const QString& Mensagem, const QString& Titulo)> OnAviso;
    /// A tela reabre a venda e os itens (ReabrirTabela); sem ela, o serviço reabre o módulo.
    std::function<void()> OnReabrirTabela;
    /// O teste de internet (True: há conexão). Padrão: ChecarConexaoInternet.
    std::function<bool()> ChecarInternet;

    /// A última falha já foi dada por OnNFCeError (a tela não a repete).
    bool FalhaInformada() const { return FFalhaInformada; }

    TDIDuPosPrinter& DIDuPosPrinter() { return *FDIDuPosPrinter; }
    TDIDuNFe& DIDuNFe() { return *FDIDuNFe; }

private:
    void DIDuNFeStatusChange();
    /// O texto da chave da nota 0 da lista (sem "NFe").
    QString ChaveNota() const;
    /// Imprime o DANFCe; uma falha vira aviso (a nota já está gravada na venda).
    void ImprimirDANFCe();
    int CodigoVenda() const;
    void Reabrir();
    /// Consulta a nota enviada sem resposta; True quando ela já está autorizada (e foi
    /// registrada na lista) e False quando a mesma nota deve ser enviada de novo.
    bool RetomarEnvioPendente(const QString& Chave, const QString& Arquivo);
    void GravarEnvioPendente(const QString& Chave, const QString& Arquivo);

    TModuloPDV& FModuloPDV;
    TParametros* FParametros;
    TUsuario* FUsuario;
    TBaseDados* FBaseDados;
    TDIDuMail* DIDuMail;
    std::unique_ptr<TDIDuValidador> DIDuValidador;
    std::unique_ptr<TDIDuPosPrinter> FDIDuPosPrinter;
    TDIDuNFe* FDIDuNFe;
    TDIDuNFeDANFeESCPOS* DIDuNFeDANFeESCPOS;
    TDIDuNFeDANFCeBand* DIDuNFeDANFCeBand;
    int FCStat = 0;
    QString FMotivo;
    bool FFalhaInformada = false;
};
