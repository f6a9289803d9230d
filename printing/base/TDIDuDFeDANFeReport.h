// Base dos DANFEs de NF-e e NFC-e: ligação ao componente fiscal, opções, operações de
// impressão e os construtores de texto que todos os leiautes compartilham.
#pragma once

#include "printing/base/TDIDuDFeReport.h"

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/foundation/ConversaoNFe.h"

#include <QString>

#include <stdexcept>

class QIODevice;
class TNFe;
class TVinculoDANFE;

/// Erro da impressão de NF-e (operação não implementada, componentes faltando).
class EDIDuNFeException : public std::runtime_error
{
public:
    explicit EDIDuNFeException(const QString& Mensagem)
        : std::runtime_error(Mensagem.toStdString())
    {
    }
};

enum class TpcnTributos { trbNenhum, trbNormal, trbSeparadamente };
enum class TinfAdcProd { infNenhum, infDescricao, infSeparadamente };
enum TValorLiquido { TVLFrete = 1, TVLDesconto = 2, TVLOutros = 4, TVLSeguros = 8 };
using TValorLiquidoFlag = int;
inline constexpr TValorLiquidoFlag TodosValorLiquido = TVLFrete | TVLDesconto | TVLOutros | TVLSeguros;

/// A base dos leiautes de NF-e e NFC-e. As operações de impressão que o leiaute não tem
/// lançam "<operação> não implementado em: <classe>".
class TDIDuDFeDANFeReport : public TDIDuDFeReport
{
public:
    TDIDuDFeDANFeReport();
    ~TDIDuDFeDANFeReport() override;

    QString NomeClasse() const override { return QStringLiteral("TDIDuDFeDANFeReport"); }

    TVinculoDANFE* DIDuNFe() const { return FDIDuNFe; }
    /// Liga a impressão ao componente fiscal (que não passa a pertencer a ela).
    void SetDIDuNFe(TVinculoDANFE* Valor) { FDIDuNFe = Valor; }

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
    virtual void ImprimirDANFE(TNFe* ANFe);
    virtual void ImprimirDANFECancelado(TNFe* ANFe);
    virtual void ImprimirDANFEResumido(TNFe* ANFe);
    virtual void ImprimirDANFEPDF(TNFe* ANFe);
    virtual void ImprimirDANFEPDF(QIODevice& AStream, TNFe* ANFe);
    virtual void ImprimirDANFEResumidoPDF(TNFe* ANFe);
    virtual void ImprimirDANFEResumidoPDF(QIODevice& AStream, TNFe* ANFe);
    virtual void ImprimirEVENTO(TNFe* ANFe);
    virtual void ImprimirEVENTOPDF(TNFe* ANFe);
    virtual void ImprimirEVENTOPDF(QIODevice& AStream, TNFe* ANFe);
    virtual void ImprimirINUTILIZACAO(TNFe* ANFe);
    virtual void ImprimirINUTILIZACAOPDF(TNFe* ANFe);
    virtual void ImprimirINUTILIZACAOPDF(QIODevice& AStream, TNFe* ANFe);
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
    TpcnTipoImpressao FTipoDANFE = TpcnTipoImpressao::tiRetrato;
};
