// Os dois relatórios do DANFCe em bandas (venda e cancelamento) e o preenchimento deles.
#pragma once

#include "platform/report/TRelatorio.h"

class TDIDuNFeDANFCeBand;
class TNFe;

/// O "formulário" do DANFCe: monta as bandas dos relatórios rlVenda e rlCancelamento e as
/// preenche a partir da nota e das opções do componente.
class TDIDuNFeDANFCeBandFr
{
public:
    TDIDuNFeDANFCeBandFr(TDIDuNFeDANFCeBand& Dono, TNFe& Nota, bool Resumido);

    TRelatorio rlVenda;
    TRelatorio rlCancelamento;

private:
    void MontarVenda();
    void MontarCancelamento();
    QString MontarEnderecoEmitente() const;
    QString MontarDocumentosEmitente() const;
    QString URLConsulta() const;
    QString DadosQRCode() const;
    QString ChaveOuAviso(bool& NaoEnviada) const;
    QString EncaixarDescricao(const QString& Linha, double Largura) const;

    TDIDuNFeDANFCeBand& fDIDuNFeDANFCeBand;
    TNFe& FNota;
    bool fResumido = false;
    int fNumItem = 0;
    int fNumPagto = 0;
    double fTotalPagto = 0;
};
