// O DANFE ligado ao componente da NF-e, visto pelo componente: as operações de impressão que a
// lista de notas e o componente chamam e os dois lados da ligação.
#pragma once

#include <QString>

class QIODevice;
class TDIDuNFe;
class TNFe;

/// O que o componente pede do DANFE ligado (propriedade DANFE). Os leiautes de impressão
/// implementam esta interface; a ligação é nos dois sentidos e se desfaz quando qualquer lado é
/// destruído. Uma nota nula em uma operação quer dizer todas as notas do componente.
class TDANFEVinculado
{
public:
    virtual ~TDANFEVinculado() = default;

    /// O componente a que o DANFE está ligado, ou nulo.
    virtual TDIDuNFe* DIDuNFeLigado() const = 0;
    /// Liga o DANFE ao componente (nulo desliga); o componente passa a tê-lo como DANFE.
    virtual void LigarDIDuNFe(TDIDuNFe* Valor) = 0;

    /// Nome da classe do leiaute, como as mensagens o citam.
    virtual QString NomeClasse() const = 0;
    /// O nome completo do último PDF gravado.
    virtual QString ArquivoPDF() const = 0;
    /// A posição na lista de notas da nota exportada sozinha (pasta do PDF).
    virtual void SetIndexImpressaoIndividual(int Valor) = 0;

    virtual void ImprimirDANFE(TNFe* ANFe) = 0;
    virtual void ImprimirDANFECancelado(TNFe* ANFe) = 0;
    virtual void ImprimirDANFEResumido(TNFe* ANFe) = 0;
    virtual void ImprimirDANFEPDF(TNFe* ANFe) = 0;
    virtual void ImprimirDANFEPDF(QIODevice& AStream, TNFe* ANFe) = 0;
    virtual void ImprimirDANFEResumidoPDF(TNFe* ANFe) = 0;
    virtual void ImprimirDANFEResumidoPDF(QIODevice& AStream, TNFe* ANFe) = 0;
    virtual void ImprimirEVENTO(TNFe* ANFe) = 0;
    virtual void ImprimirEVENTOPDF(TNFe* ANFe) = 0;
    virtual void ImprimirEVENTOPDF(QIODevice& AStream, TNFe* ANFe) = 0;
    virtual void ImprimirINUTILIZACAO(TNFe* ANFe) = 0;
    virtual void ImprimirINUTILIZACAOPDF(TNFe* ANFe) = 0;
    virtual void ImprimirINUTILIZACAOPDF(QIODevice& AStream, TNFe* ANFe) = 0;
};
