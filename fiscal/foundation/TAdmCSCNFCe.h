// Pedido de administração do código de segurança do contribuinte (CSC) da NFC-e.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/foundation/ConversaoServicosNFe.h"

#include <QByteArray>
#include <QString>

/// Monta o pedido admCscNFCe (consultar, gerar um novo ou revogar um CSC).
class TAdmCSCNFCe
{
public:
    /// Uma linha, sem declaração XML e sem brancos entre os elementos; o grupo dadosCsc só
    /// na revogação (ioRevogaCSC), com idCsc em seis dígitos.
    QByteArray GerarXML() const;
    /// "aaaammddhhmmss-ped-csc.xml" com a hora atual.
    QString ObterNomeArquivo() const;

    const QString& Versao() const { return FVersao; }
    void SetVersao(const QString& Valor) { FVersao = Valor; }
    TpcnTipoAmbiente tpAmb() const { return FtpAmb; }
    void SettpAmb(TpcnTipoAmbiente Valor) { FtpAmb = Valor; }
    TpcnIndOperacao indOP() const { return FindOP; }
    void SetindOP(TpcnIndOperacao Valor) { FindOP = Valor; }
    const QString& raizCNPJ() const { return FraizCNPJ; }
    void SetraizCNPJ(const QString& Valor) { FraizCNPJ = Valor; }
    int idCsc() const { return FidCsc; }
    void SetidCsc(int Valor) { FidCsc = Valor; }
    const QString& codigoCsc() const { return FcodigoCsc; }
    void SetcodigoCsc(const QString& Valor) { FcodigoCsc = Valor; }

private:
    QString FVersao;
    TpcnTipoAmbiente FtpAmb = TpcnTipoAmbiente::taProducao;
    TpcnIndOperacao FindOP = TpcnIndOperacao::ioConsultaCSC;
    QString FraizCNPJ;
    int FidCsc = 0;
    QString FcodigoCsc;
};
