// Base dos DANFEs de NF-e (modelo 55): opções que só eles têm e os textos dos detalhamentos
// específicos dos itens (veículo, medicamento, arma, combustível, lote) e dos dados adicionais.
#pragma once

#include "printing/base/TDIDuDFeDANFeReport.h"

#include "platform/util/Currency.h"

/// Conjunto de valores de uma enumeração (bit = ordinal).
template <class T> class TConjunto
{
public:
    constexpr TConjunto() = default;
    // Each listed value sets the bit at its ordinal. A repeated value sets the same bit again, and
    // an empty list leaves the set empty.
    constexpr TConjunto(std::initializer_list<T> Valores)
    {
        for (T V : Valores)
            FBits |= Bit(V);
    }
    // Sets every bit from ordinal 0 up to and including the ordinal of Ultimo. Example: dm_vPMC
    // has ordinal 4, so Bit gives 16, shifting gives 32, and subtracting 1 gives 31, which is bits
    // 0 to 4 and so all five TDetMedicamento values. Passing the last enumerator selects the whole
    // enum; passing an earlier one leaves the later values out.
    static constexpr TConjunto Todos(T Ultimo)
    {
        TConjunto C;
        C.FBits = (Bit(Ultimo) << 1) - 1;
        return C;
    }
    // Tem tests one bit. Incluir and Excluir change only that bit, so including a value twice or
    // excluding an absent one has no effect.
    constexpr bool Tem(T V) const { return FBits & Bit(V); }
    constexpr bool Vazio() const { return FBits == 0; }
    void Incluir(T V) { FBits |= Bit(V); }
    void Excluir(T V) { FBits &= ~Bit(V); }

private:
    // The ordinal is the bit position in a 32-bit word, so every enum used with TConjunto must
    // keep its ordinals below 32. TDetVeiculo, the largest enum here, reaches 23.
    static constexpr quint32 Bit(T V) { return quint32(1) << int(V); }
    quint32 FBits = 0;
};

enum class TDetVeiculo
{
    dv_tpOp,
    dv_chassi,
    dv_cCor,
    dv_xCor,
    dv_pot,
    dv_cilin,
    dv_pesoL,
    dv_pesoB,
    dv_nSerie,
    dv_tpComb,
    dv_nMotor,
    dv_CMT,
    dv_dist,
    dv_anoMod,
    dv_anoFab,
    dv_tpPint,
    dv_tpVeic,
    dv_espVeic,
    dv_VIN,
    dv_condVeic,
    dv_cMod,
    dv_cCorDENATRAN,
    dv_lota,
    dv_tpRest
};
enum class TDetMedicamento
{
    dm_nLote,
    dm_qLote,
    dm_dFab,
    dm_dVal,
    dm_vPMC
};
enum class TDetArmamento
{
    da_tpArma,
    da_nSerie,
    da_nCano,
    da_descr
};
enum class TDetCombustivel
{
    dc_cProdANP,
    dc_CODIF,
    dc_qTemp,
    dc_UFCons,
    dc_CIDE,
    dc_qBCProd,
    dc_vAliqProd,
    dc_vCIDE
};
enum class TDetRastro
{
    dr_nLote,
    dr_qLote,
    dr_dFab,
    dr_dVal,
    dr_cAgreg
};

using TDetVeiculos = TConjunto<TDetVeiculo>;
using TDetMedicamentos = TConjunto<TDetMedicamento>;
using TDetArmamentos = TConjunto<TDetArmamento>;
using TDetCombustiveis = TConjunto<TDetCombustivel>;
using TDetRastros = TConjunto<TDetRastro>;

/// A base dos leiautes do DANFE de NF-e.
class TDIDuNFeDANFEClass : public TDIDuDFeDANFeReport
{
public:
    TDIDuNFeDANFEClass();
    QString NomeClasse() const override { return QStringLiteral("TDIDuNFeDANFEClass"); }

    bool ImprimeDescPorPercentual = false;
    TImprimirUnidQtdeValor ImprimeValor = TImprimirUnidQtdeValor::iuComercial;
    bool ImprimeDetalhamentoEspecifico = true;
    TpcnImprimeDescAcrescItem ImprimeDescAcrescItem = TpcnImprimeDescAcrescItem::idaiSempre;
    TPosRecibo PosCanhoto = TPosRecibo::prCabecalho;
    TPosReciboLayout PosCanhotoLayout = TPosReciboLayout::prlPadrao;
    bool ExibeResumoCanhoto = true;
    QString TextoResumoCanhoto;
    bool ExibeCampoFatura = true;
    bool ExibeDadosISSQN = false;
    bool ExibeDadosDocReferenciados = true;
    bool ExibeDadosInscricaoSuframa = true;
    TDetVeiculos DetVeiculos{TDetVeiculo::dv_chassi, TDetVeiculo::dv_xCor,   TDetVeiculo::dv_nSerie,
                             TDetVeiculo::dv_tpComb, TDetVeiculo::dv_nMotor, TDetVeiculo::dv_anoMod,
                             TDetVeiculo::dv_anoFab};
    TDetMedicamentos DetMedicamentos = TDetMedicamentos::Todos(TDetMedicamento::dm_vPMC);
    TDetArmamentos DetArmamentos = TDetArmamentos::Todos(TDetArmamento::da_descr);
    TDetCombustiveis DetCombustiveis = TDetCombustiveis::Todos(TDetCombustivel::dc_vCIDE);
    TDetRastros DetRastros = TDetRastros::Todos(TDetRastro::dr_cAgreg);
    bool ExpandirDadosAdicionaisAuto = false;
    TpcnInformacoesDePagamento ExibeCampoDePagamento = TpcnInformacoesDePagamento::eipNunca;
    bool Etiqueta = false;
    bool FormatarNumeroDocumento = true;
    bool ExibeCampoDuplicata = true;

    TpcnPercentualTributos TributosPercentual() const { return FTributosPercentual; }
    /// Fora de ptPersonalizado o percentual personalizado volta a 0.
    void SetTributosPercentual(TpcnPercentualTributos Valor);
    double TributosPercentualPersonalizado() const { return FTributosPercentualPersonalizado; }
    /// Guarda o valor só em ptPersonalizado; senão guarda 0.
    void SetTributosPercentualPersonalizado(double Valor);

    QString ManterinfAdProd(const TNFe& aNFE, int inItem) override;
    virtual QString ManterVeiculos(const TNFe& aNFE, int inItem);
    virtual QString ManterMedicamentos(const TNFe& aNFE, int inItem);
    virtual QString ManterArma(const TNFe& aNFE, int inItem);
    virtual QString ManterCombustivel(const TNFe& aNFE, int inItem);
    virtual QString ManterRastro(const TNFe& aNFE, int inItem);
    virtual double ManterVDesc(Currency dvDesc, double dVUnCom, double dQCom);
    virtual QString ManterDocreferenciados(const TNFe& aNFE);
    virtual QString ManterContingencia(const TNFe& aNFE);
    virtual double ManterVTribPerc(double dVTotTrib, double dVProd, double dVNF);
    virtual QString ManterValAprox(const TNFe& aNFE, int inItem);

    bool ManterColunaDesconto(double Value) const;
    QString ManterProtocolo(const TNFe& aNFE) const;
    QString ManterSuframa(const TNFe& aNFE) const;
    QString ManterPagamentos(const TNFe& aNFE);
    /// O texto do quadro de informações complementares, já quebrado em linhas (CR LF).
    QString ManterInformacoesDadosAdicionais(const TNFe& aNFE);

    /// O número da nota: "000.000.000" com FormatarNumeroDocumento, senão o número simples.
    QString NumeroDocumento(const TNFe& Nota) const;

private:
    // These two are private so that the setters can keep the custom percentage at 0 whenever the
    // basis is not ptPersonalizado.
    TpcnPercentualTributos FTributosPercentual = TpcnPercentualTributos::ptValorProdutos;
    double FTributosPercentualPersonalizado = 0;
};
