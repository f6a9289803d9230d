// O módulo de dados do ponto de venda: consultas da venda em andamento e os componentes fiscais
// e de dispositivos do terminal.
#pragma once

#include "devices/balanca/TDIDuBAL.h"
#include "devices/balanca/TDIDuInStore.h"
#include "devices/impressora/TDIDuPosPrinter.h"
#include "fiscal/foundation/TDIDuMail.h"
#include "fiscal/services/componente/TDIDuNFe.h"
#include "platform/db/TConsulta.h"
#include "platform/util/TDIDuValidador.h"
#include "printing/danfce_escpos/TDIDuNFeDANFeESCPOS.h"
#include "printing/danfce_report/TDIDuNFeDANFCeBand.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class TConexao;

/// O módulo de dados da tela de venda (global ModuloPDV enquanto existe). Todas as consultas
/// usam a conexão compartilhada; nenhuma é aberta na criação. O motor da NFC-e, os dois DANFCe,
/// a impressora de cupom, a balança, o separador de etiquetas e o e-mail são do terminal.
class TModuloPDV : public QObject
{
    Q_OBJECT

public:
    /// Conexao: a conexão compartilhada; sem ela, a de FConexao.
    explicit TModuloPDV(QObject* Owner = nullptr, TConexao* Conexao = nullptr);
    ~TModuloPDV() override;

    TConexao& Conexao() const { return FConexao; }

    TConsulta QryVenda;
    TConsulta QryVendaItem;
    TConsulta QryPesqProd;
    TConsulta QryGetCartao;
    TConsulta QryMovimento;
    TConsulta QryPedidoVenda;
    TConsulta QryCtaReceberCheque;
    TConsulta QryPedidoVendaItens;
    TConsulta QryCtaReceberParcela;
    TConsulta QryFBProduto;
    TConsulta QryCalcularVenda;
    /// A linha de CONFIG_TERMINAIS deste terminal (BaseDados->NomeTerminal), lida na criação e
    /// por LerTerminal.
    TConsulta QryTerminal;

    TDIDuBAL DIDuBAL1;
    TDIDuMail DIDuMail1;
    TDIDuInStore DIDuInStore1;
    TDIDuValidador DIDuValidador1;
    TDIDuPosPrinter DIDuPosPrinter1;
    TDIDuNFeDANFeESCPOS DIDuNFeDANFeESCPOS1;
    TDIDuNFeDANFCeBand DIDuNFeDANFCeBand1;
    TDIDuNFe DIDuNFe1;

    /// O nome deste terminal (CONFIG_TERMINAIS.NOME).
    QString NomeTerminal() const;
    /// Relê a linha do terminal.
    void LerTerminal();
    /// Uma coluna da linha do terminal (QVariant inválido sem a linha).
    QVariant CampoTerminal(const QString& Coluna) const;

    /// O e-mail a partir de FParametros->Email.
    void SetEmailConfig();
    /// Configura o motor para NFC-e (modelo 65, 4.00, certificado, CSC, UF, ambiente, pastas).
    /// TipoVendaFiscal: o terminal é fiscal (decide o aviso de certificado ausente, dado por
    /// OnInformar).
    void SetCertificado(bool TipoVendaFiscal);
    /// Cria as pastas dos documentos e aponta o motor para as da NFC-e (os schemas são os
    /// oficiais que acompanham o programa, quando a pasta de schemas não os tem).
    void CriarPastasNFCe();
    /// Liga Danfe (ESC/POS ou relatório) ao motor nos dois sentidos, como o DANFE dele.
    void DefinirDANFE(TDIDuDFeDANFeReport* Danfe);
    TDIDuDFeDANFeReport* DANFE() const;

    /// Avisos ao operador (mensagem, título): a tela instala o diálogo de informação.
    std::function<void(const QString& Mensagem, const QString& Titulo)> OnInformar;

private:
    TConexao& FConexao;
};

/// O módulo da tela de venda aberta (nulo sem ela).
extern TModuloPDV* ModuloPDV;
