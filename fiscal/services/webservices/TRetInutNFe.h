// Retorno da inutilização de numeração (retInutNFe), também dentro do ProcInutNFe.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

/// Lê o retInutNFe dado em XmlRetorno: o infInut sob um retInutNFe filho da raiz (documento
/// ProcInutNFe) ou direto sob a raiz.
class TRetInutNFe
{
public:
    /// Falso com o texto vazio ou quando a leitura falha.
    bool LerXml();

    QString versao;
    QString Id;
    TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taHomologacao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    QString xJust;
    int cUF = 0;
    int ano = 0;
    QString CNPJ;
    int Modelo = 0;
    int Serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    QDateTime dhRecbto;
    QString nProt;
    QByteArray XmlRetorno;
};
