// As bibliotecas de criptografia, transporte e assinatura e a versão de TLS do motor fiscal.
#pragma once

#include <QString>

class TDIDuDFe;

/// TLS 1.2 quando o texto é exatamente "LT_TLSV1_2"; qualquer outro, todas as versões.
void ConfigurarTLS(TDIDuDFe& Componente, const QString& TLS);
/// As quatro bibliotecas do motor pelo tipo (aparado, sem diferenciar caixa): "OPENSSL",
/// "CAPICOM", ou "WINCRYPT" e vazio. Outro tipo lança "Tipo de SSL não reconhecido: <tipo>".
void ConfigurarTipoSSL(TDIDuDFe& Componente, const QString& Tipo);
/// A pasta de schemas do motor: Pasta quando tem arquivos .xsd, senão os schemas oficiais que
/// acompanham o programa.
QString PastaSchemasNFe(const QString& Pasta);
