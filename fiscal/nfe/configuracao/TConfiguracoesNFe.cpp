// Grupos próprios das configurações da NF-e e a cópia entre duas configurações.
#include "fiscal/nfe/configuracao/TConfiguracoesNFe.h"

#include "fiscal/foundation/TCertificadosConf.h"
#include "fiscal/foundation/TRespTecConf.h"
#include "fiscal/foundation/TWebServicesConf.h"

TConfiguracoesNFe::TConfiguracoesNFe(QObject* AOwner)
    : TConfiguracoes(AOwner, QStringLiteral("NFe"))
{
    // The base constructor has already set the "NFe" section; the resource name is replaced
    // afterwards, so the services table read from the program becomes "DIDuNFeServicos" unless
    // someone changes it later.
    WebServices().SetResourceName(QStringLiteral("DIDuNFeServicos"));
}

void TConfiguracoesNFe::Assign(TConfiguracoesNFe& DeConfiguracoesNFe)
{
    // Geral and Arquivos here are the NF-e typed accessors, so the NF-e overloads of Assign run
    // and copy the NF-e specific fields as well.
    Geral().Assign(DeConfiguracoesNFe.Geral());
    WebServices().Assign(DeConfiguracoesNFe.WebServices());
    Certificados().Assign(DeConfiguracoesNFe.Certificados());
    Arquivos().Assign(DeConfiguracoesNFe.Arquivos());
    RespTec().Assign(DeConfiguracoesNFe.RespTec());
}

// Creating the NF-e subclasses here is what makes the static_casts in the Geral and Arquivos
// accessors valid.
std::unique_ptr<TGeralConf> TConfiguracoesNFe::CriarGeralConf()
{
    return std::make_unique<TGeralConfNFe>(*this);
}

std::unique_ptr<TArquivosConf> TConfiguracoesNFe::CriarArquivosConf()
{
    return std::make_unique<TArquivosConfNFe>(*this);
}
