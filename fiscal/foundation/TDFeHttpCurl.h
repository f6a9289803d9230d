// Transporte HTTPS do motor fiscal sobre o TTransporteHttps (libcurl).
#pragma once

#include "fiscal/foundation/TDFeSSLHttpClass.h"

#include <QByteArray>
#include <QList>

#include <memory>

class TTransporteHttps;

/// Raízes confiadas além do pacote do sistema e do arquivo de autoridades das configurações: a
/// da ICP-Brasil, em que terminam as cadeias dos servidores das autoridades fiscais.
QList<QByteArray> AutoridadesFiscaisConfiaveis();

/// O transporte criado para qualquer biblioteca HTTP escolhida: apresenta o certificado do
/// provedor (ou o PKCS#12 com a senha), usa o proxy, a versão de TLS, o tempo de espera, o
/// arquivo de autoridades do TDFeSSL dono e a raiz da ICP-Brasil, com a verificação do servidor
/// sempre ligada.
class TDFeHttpCurl : public TDFeSSLHttpClass
{
public:
    explicit TDFeHttpCurl(TDFeSSL& ADFeSSL);
    ~TDFeHttpCurl() override;

    QString NomeClasse() const override { return QStringLiteral("TDFeHttpCurl"); }
    std::unique_ptr<TDFeSSLHttpClass> NovaInstancia() const override;
    QString GetLastErrorDesc() const override;
    void Execute() override;
    void Abortar() override;

private:
    std::unique_ptr<TTransporteHttps> FTransporte;
};
