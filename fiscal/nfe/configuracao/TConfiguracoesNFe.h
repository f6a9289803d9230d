// Configurações do componente da NF-e: os grupos da base com os geral e arquivos da NF-e.
#pragma once

#include "fiscal/foundation/TConfiguracoes.h"
#include "fiscal/nfe/configuracao/TArquivosConfNFe.h"
#include "fiscal/nfe/configuracao/TGeralConfNFe.h"

/// As configurações do componente da NF-e (seção INI "NFe", tabela de serviços
/// "DIDuNFeServicos"); Geral e Arquivos são os grupos próprios da NF-e.
class TConfiguracoesNFe : public TConfiguracoes
{
public:
    /// Lança EDIDuDFeException quando AOwner é dado e não é um componente fiscal.
    explicit TConfiguracoesNFe(QObject* AOwner = nullptr);

    TGeralConfNFe& Geral() { return static_cast<TGeralConfNFe&>(TConfiguracoes::Geral()); }
    TArquivosConfNFe& Arquivos()
    {
        return static_cast<TArquivosConfNFe&>(TConfiguracoes::Arquivos());
    }

    using TConfiguracoes::Assign;
    /// Copia Geral, WebServices, Certificados, Arquivos e RespTec, nesta ordem.
    void Assign(TConfiguracoesNFe& DeConfiguracoesNFe);

protected:
    std::unique_ptr<TGeralConf> CriarGeralConf() override;
    std::unique_ptr<TArquivosConf> CriarArquivosConf() override;
};
