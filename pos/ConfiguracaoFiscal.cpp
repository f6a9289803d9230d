// As bibliotecas de criptografia, transporte e assinatura e a versão de TLS do motor fiscal.
#include "pos/ConfiguracaoFiscal.h"

#include "fiscal/foundation/TConfiguracoes.h"
#include "fiscal/foundation/TDFeSSL.h"
#include "fiscal/foundation/TDIDuDFe.h"
#include "fiscal/foundation/TGeralConf.h"

#include <QDir>

#include <stdexcept>

void ConfigurarTLS(TDIDuDFe& Componente, const QString& TLS)
{
    // The comparison is exact and case-sensitive, so "lt_tlsv1_2" or a padded value selects
    // TSSLType::LT_all.
    Componente.SSL().SetSSLType(TLS == QLatin1String("LT_TLSV1_2") ? TSSLType::LT_TLSv1_2
                                                                   : TSSLType::LT_all);
}

void ConfigurarTipoSSL(TDIDuDFe& Componente, const QString& Tipo)
{
    // Trimming and upper-casing let " openssl " match "OPENSSL".
    const QString Chave = Tipo.trimmed().toUpper();
    TGeralConf& Geral = Componente.Configuracoes().Geral();
    if (Chave == QLatin1String("OPENSSL")) {
        Geral.SetSSLLib(TSSLLib::libOpenSSL);
        Geral.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        Geral.SetSSLHttpLib(TSSLHttpLib::httpOpenSSL);
        Geral.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    } else if (Chave == QLatin1String("CAPICOM")) {
        Geral.SetSSLLib(TSSLLib::libCapicom);
        Geral.SetSSLCryptLib(TSSLCryptLib::cryCapicom);
        Geral.SetSSLHttpLib(TSSLHttpLib::httpWinINet);
        Geral.SetSSLXmlSignLib(TSSLXmlSignLib::xsMsXmlCapicom);
    } else if (Chave.isEmpty() || Chave == QLatin1String("WINCRYPT")) {
        Geral.SetSSLLib(TSSLLib::libWinCrypt);
        Geral.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
        Geral.SetSSLHttpLib(TSSLHttpLib::httpWinHttp);
        Geral.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    } else {
        // Nothing is changed on Geral before the throw, so the component keeps its previous
        // libraries.
        throw std::runtime_error(
            QStringLiteral("Tipo de SSL não reconhecido: %1").arg(Tipo).toStdString());
    }
}

QString PastaSchemasNFe(const QString& Pasta)
{
    // Only files matching *.xsd directly in that folder count. A missing folder lists nothing and
    // selects the bundled resource path.
    const bool TemSchemas =
        !QDir(Pasta).entryList({QStringLiteral("*.xsd")}, QDir::Files).isEmpty();
    // The ":/" prefix is a Qt resource path compiled into the program, not a folder on disk.
    return TemSchemas ? Pasta : QStringLiteral(":/xsd/PL_010b_V1.30");
}
