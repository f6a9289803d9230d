// Componente da NF-e configurado para os testes da lista de notas, do QR Code e do e-mail.
#include "tests/fiscal/services/ComponenteTeste.h"

#include "tests/support/TCertificadosTeste.h"

#include "fiscal/foundation/TCertificadosConf.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/services/componente/TDIDuNFe.h"

namespace ComponenteTeste {

// Sets up the component for the tests: the given model, version 4.00, QR Code version 2.00 with
// the test CSC and its id, SP in the production environment, and the test company's certificate
// opened with the password given to PFX. Output goes under Pasta, notes go in its "notas"
// subfolder, and schemas load from a Qt resource path.
void Configurar(TDIDuNFe& NFe, const QString& Pasta, TpcnModeloDF Modelo)
{
    TConfiguracoesNFe& Conf = NFe.Configuracoes();
    Conf.Geral().SetSSLLib(TSSLLib::libOpenSSL);
    Conf.Geral().SetModeloDF(Modelo);
    Conf.Geral().SetVersaoDF(TpcnVersaoDF::ve400);
    Conf.Geral().SetIdCSC(QString::number(IdCSC));
    Conf.Geral().SetCSC(CSC);
    Conf.Geral().SetVersaoQRCode(TpcnVersaoQrCode::veqr200);
    Conf.WebServices().SetUF(QStringLiteral("SP"));
    Conf.WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
    Conf.Arquivos().SetPathSalvar(Pasta);
    Conf.Arquivos().PathNFe = Pasta + QStringLiteral("/notas");
    Conf.Arquivos().SetPathSchemas(QStringLiteral(":/xsd/PL_010b_V1.30"));
    Conf.Certificados().SetDadosPFX(TCertificadosTeste::Instancia().Empresa().PFX("1234"));
    Conf.Certificados().SetSenha("1234");
}

} // namespace ComponenteTeste
