// Módulo de dados das NF-e: o motor fiscal da retaguarda, configurado pela empresa atual.
#pragma once

#include <QObject>

/// O único módulo de dados das NF-e (global dmNFe), criado pela janela principal na partida e
/// mantido durante toda a execução. Por ora só oferece os membros que a partida chama.
class TdmNFe : public QObject
{
    Q_OBJECT

public:
    explicit TdmNFe(QObject* Dono = nullptr);
    ~TdmNFe() override;

    /// Recarrega o motor fiscal com o certificado e as configurações da empresa atual.
    /// O motor ainda não existe: nada faz.
    void SetCertificados();
};

/// A instância única enquanto existe; nullptr antes da criação e depois da destruição.
extern TdmNFe* dmNFe;
