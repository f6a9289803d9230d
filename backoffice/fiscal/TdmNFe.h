// Módulo de dados das NF-e: o motor fiscal da retaguarda, configurado pela empresa atual.
#pragma once

#include "fiscal/foundation/TDIDuMail.h"
#include "fiscal/services/componente/TDIDuNFe.h"
#include "printing/danfce_report/TDIDuNFeDANFCeBand.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TDANFEVinculado;
class TDIDuNFeDANFeRL;

/// O único módulo de dados das NF-e (global dmNFe), criado pela janela principal na partida e
/// mantido durante toda a execução. DIDuNFe1 é o motor que as telas de NF-e e de NFC-e emitidas
/// usam depois de SetCertificados; DIDuNFe2 só serve ao DANFCe de relatório (reimpressões e PDF
/// da recuperação), que essas telas ligam ao DIDuNFe1 enquanto imprimem.
class TdmNFe : public QObject
{
    Q_OBJECT

public:
    explicit TdmNFe(QObject* Dono = nullptr);
    ~TdmNFe() override;

    TDIDuMail DIDuMail1;
    TDIDuNFe DIDuNFe1;
    TDIDuNFeDANFCeBand DIDuNFeDANFCeBand1;
    TDIDuNFe DIDuNFe2;
    /// O DANFE retrato do gerador de relatórios, criado por SetDANFEConfig; nulo até lá.
    std::unique_ptr<TDIDuNFeDANFeRL> DANFE_BandReport;
    /// Contingência escolhida pelo último SetCertificados (parâmetro ou falta de internet).
    bool FContigencia = false;

    /// Recarrega DIDuNFe1 para a empresa atual: descarrega o certificado, esvazia as notas e
    /// aplica certificado, UF, ambiente, CSC, pastas, tempos, forma de emissão (contingência
    /// com NFE_FORMAEMISSAO "2" ou sem internet; o teste de conexão corre a cada chamada), SSL,
    /// TLS e e-mail. Um tipo de SSL desconhecido lança, e o TLS e o e-mail ficam como estavam.
    void SetCertificados();
    /// Copia os parâmetros de e-mail da empresa para DIDuMail1.
    void SetEmailConfig();
    /// Cria DANFE_BandReport na primeira vez (gerador "BANDREPORT"), liga-o ao DIDuNFe1 e põe as
    /// pastas; depois disso não faz nada.
    void SetDANFEConfig();
    /// O DANFE da NF-e a que o motor volta depois de uma reimpressão de NFC-e (criado quando
    /// falta).
    TDANFEVinculado* DANFENFe();
    /// Mostra o estado do motor que mudou na janela de status "Enviando NF-e" (fecha sem texto)
    /// e deixa a janela processar os eventos pendentes.
    void DIDuNFe1StatusChange(TDIDuNFe& Sender);

    /// A janela de status (título, mensagem, mostrar ou fechar) que a camada de telas instala.
    using TExibirStatus =
        std::function<void(const QString& Titulo, const QString& Mensagem, bool Mostrar)>;
    static void DefinirExibirStatus(TExibirStatus Funcao);
    /// O texto do estado do motor na janela de status; vazio fecha a janela.
    static QString TextoStatus(TStatusDIDuNFe Status);

private:
    void ConfigurarComponente(TDIDuNFe& NFe);
};

/// A instância única enquanto existe; nullptr antes da criação e depois da destruição.
extern TdmNFe* dmNFe;
