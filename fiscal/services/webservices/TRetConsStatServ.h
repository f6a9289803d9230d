// Retorno do status do serviço (retConsStatServ), comum aos documentos fiscais.
#pragma once

#include "fiscal/foundation/DIDuXmlBase.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

/// Lê o retConsStatServ dado em XmlRetorno (os filhos com qualquer prefixo).
class TRetConsStatServ
{
public:
    explicit TRetConsStatServ(const QString& AtagGrupoMsg) : FtagGrupoMsg(AtagGrupoMsg) {}

    /// Falso com o texto vazio ou quando a leitura falha.
    bool LerXml();

    QString versao;
    TDIDuTipoAmbiente tpAmb = TDIDuTipoAmbiente::taHomologacao;
    QDateTime dhRecbto;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
    QString verAplic;
    int tMed = 0;
    QDateTime dhRetorno;
    QString xObs;
    QString FtagGrupoMsg;
    QByteArray XmlRetorno;
};
