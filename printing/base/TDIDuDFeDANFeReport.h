// Base dos DANFEs de NF-e e NFC-e: ligação ao componente fiscal, opções, operações de
// impressão e os construtores de texto que todos os leiautes compartilham.
#pragma once

#include "printing/base/TDIDuDFeReport.h"

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/foundation/ConversaoNFe.h"
#include "fiscal/services/componente/EDIDuNFeException.h"
#include "fiscal/services/componente/TDANFEVinculado.h"

#include <QString>

#include <memory>

class QIODevice;
class TDIDuNFe;
class TNFe;
class TVinculoDANFE;
class TVinculoDIDuNFe;

enum class TpcnTributos { trbNenhum, trbNormal, trbSeparadamente };
enum class TinfAdcProd { infNenhum, infDescricao, infSeparadamente };
enum TValorLiquido { TVLFrete = 1, TVLDesconto = 2, TVLOutros = 4, TVLSeguros = 8 };
using TValorLiquidoFlag = int;
inline constexpr TValorLiquidoFlag TodosValorLiquido = TVLFrete | TVLDesconto | TVLOutros | TVLSeguros;

/// A base dos leiautes de NF-e e NFC-e. As operações de impressão que o leiaute não tem
/// lançam "<operação> não implementado em: <classe>". É o DANFE que o componente da NF-e liga.
class TDIDuDFeDANFeReport : public TDIDuDFeReport, public TDANFEVinculado
{
public:
    TDIDuDFeDANFeReport();
    ~TDIDuDFeDANFeReport() override;

    QString NomeClasse() const override { return QStringLiteral("TDIDuDFeDANFeReport"); }

    /// O componente fiscal como os leiautes o leem, ou nulo.
    TVinculoDANFE* DIDuNFe() const { return FDIDuNFe; }
    /// Liga a impressão ao componente da NF-e nos dois sentidos: o componente passa a ter este
    /// DANFE, e os parceiros anteriores dos dois lados são desligados. Nulo desliga.
    void SetDIDuNFe(TDIDuNFe* Valor);
    /// Lê as notas de outra fonte que não um componente (que não passa a pertencer à
    /// impressão); desliga o componente ligado.
    void SetDIDuNFe(TVinculoDANFE* Valor);

    TDIDuNFe* DIDuNFeLigado() const override { return FComponente; }
    void LigarDIDuNFe(TDIDuNFe* Valor) override { SetDIDuNFe(Valor); }
    QString ArquivoPDF() const override { return TDIDuDFeReport::ArquivoPDF(); }
    void SetIndexImpressaoIndividual(int Valor) override { IndexImpressaoIndividual = Valor; }

    bool ImprimeTotalLiquido = false;
    QString Protocolo;
    bool Cancelada = false;
    bool ImprimeCodigoEan = false;
    bool ImprimeInfContr = true;
    bool ExibeICMSDesoneradoComoDesconto = false;
    double vTribFed = 0;
    double vTribEst = 0;
    double vTribMun = 0;
    QString FonteTributos;
    QString ChaveTributos;
    TpcnTributos ImprimeTributos = TpcnTributos::trbNormal;
    bool QuebraLinhaEmDetalhamentos = true;
    bool ExibeTotalTributosItem = false;
    TinfAdcProd ExibeInforAdicProduto = TinfAdcProd::infDescricao;
    bool ImprimeNomeFantasia = false;
    bool ImprimeXPedNItemPed = false;

    TpcnTipoImpressao TipoDANFE() const { return FTipoDANFE; }
    virtual void SetTipoDANFE(TpcnTipoImpressao Value) { FTipoDANFE = Value; }

    QString SepararPathPDF(const QString& APath) override;

    // Operações de impressão; ANFe nulo: a(s) nota(s) do componente ligado.
    void ImprimirDANFE(TNFe* ANFe) override;
    void ImprimirDANFECancelado(TNFe* ANFe) override;
    void ImprimirDANFEResumido(TNFe* ANFe) override;
    void ImprimirDANFEPDF(TNFe* ANFe) override;
    void ImprimirDANFEPDF(QIODevice& AStream, TNFe* ANFe) override;
    void ImprimirDANFEResumidoPDF(TNFe* ANFe) override;
    void ImprimirDANFEResumidoPDF(QIODevice& AStream, TNFe* ANFe) override;
    void ImprimirEVENTO(TNFe* ANFe) override;
    void ImprimirEVENTOPDF(TNFe* ANFe) override;
    void ImprimirEVENTOPDF(QIODevice& AStream, TNFe* ANFe) override;
    void ImprimirINUTILIZACAO(TNFe* ANFe) override;
    void ImprimirINUTILIZACAOPDF(TNFe* ANFe) override;
    void ImprimirINUTILIZACAOPDF(QIODevice& AStream, TNFe* ANFe) override;
    virtual void ImprimirCupomVerde(const QString& QRCode, const QString& MsgRodape, TNFe* ANFe);

    // Construtores de texto.
    virtual QString SeparadorDetalhamentos();
    virtual QString ManterCodigo(const QString& scEAN, const QString& scProd);
    virtual QString ManterNomeImpresso(const QString& sXNome, const QString& sXFant);
    virtual QString ManterUnidades(const QString& sUCom, const QString& sUTrib);
    virtual QString ManterQuantidades(double dQCom, double dQTrib = 0);
    virtual QString ManterValoresUnitarios(double dVCom, double dVTrib = 0);
    virtual QString ManterInfAdFisco(const TNFe& ANFe);
    virtual QString TrataDocumento(const QString& sCNPJCPF);
    virtual QString ManterinfAdProd(const TNFe& aNFE, int inItem);
    virtual QString ManterXPedNItemPed(const TNFe& aNFE, int inItem);
    virtual QString ManterInfCompl(const TNFe& ANFe);
    virtual QString ManterInfContr(const TNFe& ANFe);
    virtual QString ManterObsFisco(const TNFe& ANFe);
    virtual QString ManterProcreferenciado(const TNFe& ANFe);
    virtual QString ManterVprod(double dVProd, double dvDesc);
    virtual QString ManterCst(TpcnCRT dCRT, TpcnCSOSNIcms dCSOSN, TpcnCSTIcms dCST);
    virtual QString ManterdvTotTrib(double dvTotTrib);
    QString ManterXProd(const TNFe& aNFE, int inItem);

    QString CaractereQuebraDeLinha() const;
    double CalcularValorLiquidoItem(const TNFe& ANFE, int ANItem, TValorLiquidoFlag ATipoCalculo);
    double CalcularValorLiquidoItem(const TNFe& ANFE, int ANItem);
    double CalcularValorDescontoItem(const TNFe& ANFE, int ANItem);
    double CalcularValorDescontoTotal(const TNFe& ANFE);

protected:
    [[noreturn]] void NaoImplementado(const QString& Operacao) const;
    /// A nota dada ou, sem ela, a primeira do componente ligado ("Componente DIDuNFe não
    /// atribuído" sem componente).
    TNFe& NotaOuPrimeira(TNFe* ANFe);

private:
    TVinculoDANFE* FDIDuNFe = nullptr;
    TDIDuNFe* FComponente = nullptr;
    std::unique_ptr<TVinculoDIDuNFe> FVinculoComponente;
    TpcnTipoImpressao FTipoDANFE = TpcnTipoImpressao::tiRetrato;
};
