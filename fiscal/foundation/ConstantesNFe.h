// Constantes do leiaute da NF-e usadas pelas mensagens de serviço.
#pragma once

#include <QString>

/// Namespace dos documentos e mensagens da NF-e.
inline const QString NamespaceNFe = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
