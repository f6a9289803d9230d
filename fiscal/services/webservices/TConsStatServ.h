// Pedido de status do serviço (consStatServ), comum aos documentos fiscais.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"

#include <QByteArray>
#include <QString>

/// Monta o consStatServ com o grupo e o namespace dados (NF-e: grupo vazio e o xmlns da NF-e).
class TConsStatServ
{
public:
    TConsStatServ(const QString& AVersao, const QString& ANameSpace, const QString& AtagGrupoMsg,
                  bool AGerarcUF);

    TpcnTipoAmbiente tpAmb() const { return FtpAmb; }
    void SettpAmb(TpcnTipoAmbiente Valor) { FtpAmb = Valor; }
    int cUF() const { return FcUF; }
    void SetcUF(int Valor) { FcUF = Valor; }

    QString ObterNomeArquivo() const;
    QByteArray GerarXML() const;

private:
    TpcnTipoAmbiente FtpAmb = TpcnTipoAmbiente::taHomologacao;
    int FcUF = 0;
    QString FVersao;
    QString FNameSpace;
    QString FtagGrupoMsg;
    bool FGerarcUF = true;
};
