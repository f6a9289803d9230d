// Bibliotecas e versão de TLS do motor fiscal escolhidas pelos textos dos parâmetros.
#include "fiscal/foundation/TConfiguracoes.h"
#include "fiscal/foundation/TDFeSSL.h"
#include "fiscal/foundation/TGeralConf.h"
#include "fiscal/services/componente/TDIDuNFe.h"
#include "pos/ConfiguracaoFiscal.h"
#include "tests/support/MensagemDeErro.h"

#include <gtest/gtest.h>

TEST(ConfiguracaoFiscal, TLSSoComOTextoExato)
{
    TDIDuNFe NFe;
    // Only the exact text "LT_TLSV1_2" selects TLS 1.2; the same letters in another case fall back
    // to LT_all.
    ConfigurarTLS(NFe, "LT_TLSV1_2");
    EXPECT_EQ(NFe.SSL().SSLType(), TSSLType::LT_TLSv1_2);
    ConfigurarTLS(NFe, "LT_TLSv1_2");
    EXPECT_EQ(NFe.SSL().SSLType(), TSSLType::LT_all);
}

TEST(ConfiguracaoFiscal, TipoDeSSL)
{
    TDIDuNFe NFe;
    TGeralConf& Geral = NFe.Configuracoes().Geral();
    // Lowercase and surrounding spaces are accepted; the OpenSSL line sets the crypto and HTTP
    // libraries to OpenSSL and XML signing to libxml2.
    ConfigurarTipoSSL(NFe, "  openssl ");
    EXPECT_EQ(Geral.SSLLib(), TSSLLib::libOpenSSL);
    EXPECT_EQ(Geral.SSLCryptLib(), TSSLCryptLib::cryOpenSSL);
    EXPECT_EQ(Geral.SSLHttpLib(), TSSLHttpLib::httpOpenSSL);
    EXPECT_EQ(Geral.SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2);
    // An unknown text throws and leaves the previous settings as they were.
    EXPECT_EQ(MensagemDeErro([&] { ConfigurarTipoSSL(NFe, "XYZ"); }),
              "Tipo de SSL não reconhecido: XYZ");
    EXPECT_EQ(Geral.SSLCryptLib(), TSSLCryptLib::cryOpenSSL);
    // O vazio escolhe a linha WINCRYPT.
    ConfigurarTipoSSL(NFe, "");
    EXPECT_EQ(Geral.SSLCryptLib(), TSSLCryptLib::cryWinCrypt);
    // Only the crypto and HTTP libraries change; XML signing stays on libxml2.
    EXPECT_EQ(Geral.SSLHttpLib(), TSSLHttpLib::httpWinHttp);
    EXPECT_EQ(Geral.SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2);
}
