// Pedido de consulta da situação de uma NF-e (consSitNFe).
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"

#include <QByteArray>
#include <QString>

/// Monta o consSitNFe de uma chave.
class TConsSitNFe
{
public:
    QByteArray GerarXML() const;
    QString ObterNomeArquivo() const;

    TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taHomologacao;
    QString chNFe;
    QString Versao;
};
