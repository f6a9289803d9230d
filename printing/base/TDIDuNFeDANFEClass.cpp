// Base dos DANFEs de NF-e: opções e textos dos detalhamentos e dos dados adicionais.
#include "printing/base/TDIDuNFeDANFEClass.h"

#include "printing/base/FormatacaoDANFE.h"

#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/nfe/modelo/TNFe.h"

namespace {

// Builds the NF-e DANFE's extra texts. ManterinfAdProd appends per-item details to each product
// description: approximate taxes, vehicle, medicine, traceability, weapon and fuel data.
// ManterInformacoesDadosAdicionais assembles the additional-information block from protocol,
// SUFRAMA, payment, reference, note and contingency sections. Detail builders print only the
// fields whose flags are set in the Det* sets. The tax-percentage mode decides both the custom
// percentage that is kept and the base the item percentage uses.
QString Data(const QDateTime& Momento)
{
    return Momento.isValid() ? Momento.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

/// CPF ou CNPJ com máscara pelos dígitos; outro texto fica como veio.
QString DocumentoComMascara(const QString& Texto)
{
    // E.g. "000.111.222-33" and "00011122233" both give "000.111.222-33"; a 14-digit value gets
    // the CNPJ layout.
    const QString D = Digitos(Texto);
    if (D.size() == 11)
        return D.mid(0, 3) + '.' + D.mid(3, 3) + '.' + D.mid(6, 3) + '-' + D.mid(9, 2);
    if (D.size() == 14)
        return D.mid(0, 2) + '.' + D.mid(2, 3) + '.' + D.mid(5, 3) + '/' + D.mid(8, 4) + '-' +
               D.mid(12, 2);
    return Texto;
}

/// Junta rótulo e valor ao texto dos documentos referenciados.
void Juntar(QString& R, bool Flag, const QString& Rotulo, const QString& Valor)
{
    if (!Flag)
        return;
    // Entries sharing a label are listed after it once. Two NF-e keys give "NFe Ref.:(k1), (k2)",
    // and a CT-e key then adds ", CTe Ref.:(k3)".
    if (R.isEmpty())
        R = Rotulo;
    else if (R.contains(Rotulo))
        R += QStringLiteral(", ");
    else
        R += QStringLiteral(", ") + Rotulo;
    R += '(' + Valor + ')';
}

bool PosicaoValida(const TNFe& Nota, int Item)
{
    return Item >= 0 && Item < Nota.Det.Count();
}

} // namespace

TDIDuNFeDANFEClass::TDIDuNFeDANFEClass() = default;

void TDIDuNFeDANFEClass::SetTributosPercentual(TpcnPercentualTributos Valor)
{
    FTributosPercentual = Valor;
    // Leaving the custom mode clears the custom value, so it must be set again after switching
    // back.
    if (Valor != TpcnPercentualTributos::ptPersonalizado)
        FTributosPercentualPersonalizado = 0;
}

void TDIDuNFeDANFEClass::SetTributosPercentualPersonalizado(double Valor)
{
    // The value is kept only in the custom mode, so SetTributosPercentual(ptPersonalizado) must
    // come first; otherwise 0 is stored.
    FTributosPercentualPersonalizado =
        FTributosPercentual == TpcnPercentualTributos::ptPersonalizado ? Valor : 0;
}

QString TDIDuNFeDANFEClass::ManterinfAdProd(const TNFe& aNFE, int inItem)
{
    QString R = TDIDuDFeDANFeReport::ManterinfAdProd(aNFE, inItem) + ManterValAprox(aNFE, inItem);
    // The base text and approximate taxes always come first. The specific blocks are added only
    // with ImprimeDetalhamentoEspecifico, in this order.
    if (ImprimeDetalhamentoEspecifico)
        R += ManterVeiculos(aNFE, inItem) + ManterMedicamentos(aNFE, inItem) +
             ManterRastro(aNFE, inItem) + ManterArma(aNFE, inItem) +
             ManterCombustivel(aNFE, inItem);
    return R;
}

QString TDIDuNFeDANFEClass::ManterValAprox(const TNFe& aNFE, int inItem)
{
    if (!PosicaoValida(aNFE, inItem) || !ExibeTotalTributosItem)
        return {};
    const auto& Item = aNFE.Det.Items(inItem);
    const Currency vTotTrib = Item.Imposto.vTotTrib;
    // A zero tax amount prints nothing.
    if (vTotTrib == Currency())
        return {};
    QString R = SeparadorDetalhamentos() + QStringLiteral("Val Aprox Tributos: ") +
                Dinheiro(vTotTrib.ToDouble());
    const TProd& P = Item.Prod;
    // ptValorNF measures against the item's product, freight, other, insurance, IPI and ICMS-ST
    // amounts; other modes use vProd. Example: 15 of taxes over a vProd of 100 adds a 15% figure.
    // A zero base omits the percentage.
    const double Base = FTributosPercentual == TpcnPercentualTributos::ptValorNF
                            ? (P.vProd + P.vFrete + P.vOutro + P.vSeg + Item.Imposto.IPI.vIPI +
                               Item.Imposto.ICMS.vICMSST)
                                  .ToDouble()
                            : P.vProd.ToDouble();
    if (Base != 0)
        R += QStringLiteral(" (") + Dinheiro(vTotTrib.ToDouble() * 100 / Base) +
             QStringLiteral("%)");
    return R;
}

QString TDIDuNFeDANFEClass::ManterVeiculos(const TNFe& aNFE, int inItem)
{
    if (!PosicaoValida(aNFE, inItem))
        return {};
    const TveicProd& V = aNFE.Det.Items(inItem).Prod.veicProd;
    // Vehicle details are printed only when a chassis is present. Each table line is printed in
    // table order, and only when its flag is set in DetVeiculos.
    if (V.chassi.isEmpty())
        return {};
    using enum TDetVeiculo;
    const std::pair<TDetVeiculo, std::pair<const char*, QString>> Linhas[] = {
        {dv_tpOp, {"TIPO DA OPERAÇÃO: ", TpcnTipoOperacaoToDescricao(V.tpOP)}},
        {dv_chassi, {"CHASSI: ", V.chassi}},
        {dv_cCor, {"CÓDIGO DA COR: ", V.cCor}},
        {dv_xCor, {"NOME DA COR: ", V.xCor}},
        {dv_pot, {"POTÊNCIA DO MOTOR: ", V.pot}},
        {dv_cilin, {"CILINDRADAS: ", V.Cilin}},
        {dv_pesoL, {"PESO LÍQUIDO: ", V.pesoL}},
        {dv_pesoB, {"PESO BRUTO: ", V.pesoB}},
        {dv_nSerie, {"NÚMERO DE SÉRIE: ", V.nSerie}},
        {dv_tpComb, {"COMBUSTÍVEL: ", VeiculoTpCombToDescricao(V.tpComb)}},
        {dv_nMotor, {"NÚMERO DO MOTOR: ", V.nMotor}},
        {dv_CMT, {"CAP. MÁX. TRAÇÃO: ", V.CMT}},
        {dv_dist, {"DISTÂNCIA ENTRE EIXOS: ", V.dist}},
        {dv_anoMod, {"ANO DO MODELO: ", QString::number(V.anoMod)}},
        {dv_anoFab, {"ANO DE FABRICAÇÃO: ", QString::number(V.anoFab)}},
        {dv_tpPint, {"TIPO DE PINTURA: ", V.tpPint}},
        {dv_tpVeic, {"TIPO DE VEÍCULO: ", VeiculoTpVeicToDescricao(V.tpVeic)}},
        {dv_espVeic, {"ESPÉCIE DO VEÍCULO: ", VeiculoEspVeicToDescricao(V.espVeic)}},
        {dv_VIN, {"VIN (CHASSI): ", VeiculoVINToDescricao(V.VIN)}},
        {dv_condVeic, {"CONDIÇÃO DO VEÍCULO: ", TpcnCondicaoVeiculoToDescricao(V.condVeic)}},
        {dv_cMod, {"CÓDIGO MARCA MODELO: ", V.cMod}},
        {dv_cCorDENATRAN, {"CÓDIGO COR DENATRAN: ", VeiculoCorDENATRANToDescricao(V.cCorDENATRAN)}},
        {dv_lota, {"CAPACIDADE MÁXIMA DE LOTAÇÃO: ", QString::number(V.lota)}},
        {dv_tpRest, {"RESTRIÇÃO: ", VeiculoTpRestToDescricao(V.tpRest)}},
    };
    const QString S = SeparadorDetalhamentos();
    // The text starts with a separator and every printed line ends with one, so it can follow the
    // description directly.
    QString R = S;
    for (const auto& [Flag, Linha] : Linhas)
        if (DetVeiculos.Tem(Flag))
            R += QString::fromUtf8(Linha.first) + Linha.second + S;
    return R;
}

QString TDIDuNFeDANFEClass::ManterMedicamentos(const TNFe& aNFE, int inItem)
{
    if (!PosicaoValida(aNFE, inItem))
        return {};
    const auto& Lista = aNFE.Det.Items(inItem).Prod.med;
    if (Lista.Count() == 0)
        return {};
    using enum TDetMedicamento;
    const QString S = SeparadorDetalhamentos();
    QString R = S;
    for (int I = 0; I < Lista.Count(); ++I) {
        const auto& M = Lista.Items(I);
        // From version 4 on, only the ANVISA registry is printed per medicine, whatever the lot
        // and date flags say. The maximum price is printed in both cases when flagged and
        // positive.
        if (aNFE.infNFe.Versao >= 4) {
            R += QStringLiteral("Registro ANVISA ") + M.cProdANVISA + S;
        } else {
            if (DetMedicamentos.Tem(dm_nLote))
                R += QStringLiteral("LOTE: ") + M.nLote + S;
            if (DetMedicamentos.Tem(dm_qLote))
                R += QStringLiteral("QTD: ") +
                     FormatarMascara(M.qLote.ToDouble(), MascaraCasas(3)) + S;
            if (DetMedicamentos.Tem(dm_dFab))
                R += QStringLiteral("FAB: ") + Data(M.dFab) + S;
            if (DetMedicamentos.Tem(dm_dVal))
                R += QStringLiteral("VAL: ") + Data(M.dVal) + S;
        }
        if (DetMedicamentos.Tem(dm_vPMC) && M.vPMC > Currency())
            R += QStringLiteral("PMC: R$") + Dinheiro(M.vPMC.ToDouble()) + S;
    }
    return R;
}

QString TDIDuNFeDANFEClass::ManterArma(const TNFe& aNFE, int inItem)
{
    if (!PosicaoValida(aNFE, inItem))
        return {};
    const auto& Lista = aNFE.Det.Items(inItem).Prod.arma;
    if (Lista.Count() == 0)
        return {};
    using enum TDetArmamento;
    const QString S = SeparadorDetalhamentos();
    QString R = S;
    for (int I = 0; I < Lista.Count(); ++I) {
        const auto& A = Lista.Items(I);
        if (DetArmamentos.Tem(da_tpArma))
            R += QStringLiteral("TIPO DE ARMA: ") + TpcnTipoArmaToDescricao(A.tpArma) + S;
        if (DetArmamentos.Tem(da_nSerie))
            R += QStringLiteral("No. SÉRIE ARMA: ") + A.nSerie + S;
        if (DetArmamentos.Tem(da_nCano))
            R += QStringLiteral("No. SÉRIE CANO: ") + A.nCano + S;
        if (DetArmamentos.Tem(da_descr))
            R += QStringLiteral("DESCRIÇÃO ARMA: ") + A.descr + S;
    }
    return R;
}

QString TDIDuNFeDANFEClass::ManterCombustivel(const TNFe& aNFE, int inItem)
{
    if (!PosicaoValida(aNFE, inItem))
        return {};
    const TComb& C = aNFE.Det.Items(inItem).Prod.comb;
    // Fuel details need a positive ANP product code.
    if (C.cProdANP <= 0)
        return {};
    using enum TDetCombustivel;
    const QString S = SeparadorDetalhamentos();
    const QString Casas4 = MascaraCasas(4);
    QString R = S;
    if (DetCombustiveis.Tem(dc_cProdANP))
        R += QStringLiteral("CÓD. PRODUTO ANP: ") + QString::number(C.cProdANP) + S;
    if (DetCombustiveis.Tem(dc_CODIF) && !C.CODIF.isEmpty())
        R += QStringLiteral("AUTORIZAÇÃO/CODIF: ") + C.CODIF + S;
    if (DetCombustiveis.Tem(dc_qTemp) && C.qTemp > Currency())
        R += QStringLiteral("QTD. FATURADA TEMP. AMBIENTE: ") +
             FormatarMascara(C.qTemp.ToDouble(), Casas4) + S;
    if (DetCombustiveis.Tem(dc_UFCons))
        R += QStringLiteral("UF DE CONSUMO: ") + C.UFcons + S;
    // CIDE lines appear only when the CIDE base is positive, each still subject to its own flag.
    if (C.CIDE.qBCProd > Currency()) {
        if (DetCombustiveis.Tem(dc_qBCProd))
            R += QStringLiteral("BASE DE CÁLCULO CIDE: ") +
                 FormatarMascara(C.CIDE.qBCProd.ToDouble(), Casas4) + S;
        if (DetCombustiveis.Tem(dc_vAliqProd))
            R += QStringLiteral("ALÍQUOTA CIDE: ") +
                 FormatarMascara(C.CIDE.vAliqProd.ToDouble(), Casas4) + S;
        if (DetCombustiveis.Tem(dc_vCIDE))
            R += QStringLiteral("VALOR CIDE: ") + Dinheiro(C.CIDE.vCIDE.ToDouble()) + S;
    }
    const Tencerrante& E = C.encerrante;
    // The meter block depends only on a positive nozzle number, not on DetCombustiveis. The pump
    // is omitted when zero; the tank is always printed.
    if (E.nBico > 0) {
        R += QStringLiteral("ENCERRANTE") + S;
        R += QStringLiteral("BICO: ") + QString::number(E.nBico) + S;
        if (E.nBomba > 0)
            R += QStringLiteral("BOMBA: ") + QString::number(E.nBomba) + S;
        R += QStringLiteral("TANQUE: ") + QString::number(E.nTanque) + S;
        R += QStringLiteral("NO INÍCIO: ") +
             FormatarMascara(E.vEncIni.ToDouble(), MascaraCasas(3)) + S;
        R += QStringLiteral("NO FINAL: ") + FormatarMascara(E.vEncFin.ToDouble(), MascaraCasas(3)) +
             S;
    }
    return R;
}

QString TDIDuNFeDANFEClass::ManterRastro(const TNFe& aNFE, int inItem)
{
    // An empty flag set returns before the list is read.
    if (!PosicaoValida(aNFE, inItem) || DetRastros.Vazio())
        return {};
    const auto& Lista = aNFE.Det.Items(inItem).Prod.rastro;
    if (Lista.Count() == 0)
        return {};
    using enum TDetRastro;
    const QString S = SeparadorDetalhamentos();
    QString R = S;
    for (int I = 0; I < Lista.Count(); ++I) {
        const auto& L = Lista.Items(I);
        if (DetRastros.Tem(dr_nLote))
            R += QStringLiteral("LOTE: ") + L.nLote + S;
        if (DetRastros.Tem(dr_qLote))
            R += QStringLiteral("QTD: ") + FormatarMascara(L.qLote.ToDouble(), MascaraCasas(3)) + S;
        if (DetRastros.Tem(dr_dFab))
            R += QStringLiteral("FAB: ") + Data(L.dFab) + S;
        if (DetRastros.Tem(dr_dVal))
            R += QStringLiteral("VAL: ") + Data(L.dVal) + S;
        if (DetRastros.Tem(dr_cAgreg) && !L.cAgreg.isEmpty())
            R += QStringLiteral("C.AGREGAÇÃO: ") + L.cAgreg + S;
    }
    return R;
}

double TDIDuNFeDANFEClass::ManterVDesc(Currency dvDesc, double dVUnCom, double dQCom)
{
    const double Desconto = dvDesc.ToDouble();
    if (!ImprimeDescPorPercentual)
        return Desconto;
    // The discount becomes a percentage of the gross line: 5 off a unit price of 10 times 5 units
    // gives 10. A missing price or quantity gives 0 instead of a division by zero.
    if (Desconto > 0 && dVUnCom > 0 && dQCom > 0)
        return Desconto * 100 / (dVUnCom * dQCom);
    return 0;
}

double TDIDuNFeDANFEClass::ManterVTribPerc(double dVTotTrib, double dVProd, double dVNF)
{
    switch (FTributosPercentual) {
    case TpcnPercentualTributos::ptValorProdutos:
        // E.g. 30 of taxes over 200 of products gives 15. A zero or negative base gives 0.
        return dVProd > 0 ? dVTotTrib * 100 / dVProd : 0;
    case TpcnPercentualTributos::ptValorNF:
        return dVNF > 0 ? dVTotTrib * 100 / dVNF : 0;
    case TpcnPercentualTributos::ptPersonalizado:
        break;
    }
    return FTributosPercentualPersonalizado;
}

bool TDIDuNFeDANFEClass::ManterColunaDesconto(double Value) const
{
    switch (ImprimeDescAcrescItem) {
    case TpcnImprimeDescAcrescItem::idaiSempre:
        return true;
    case TpcnImprimeDescAcrescItem::idaiNunca:
        return false;
    case TpcnImprimeDescAcrescItem::idaiComValor:
        break;
    }
    // idaiComValor shows the column only for a positive value.
    return Value > 0;
}

QString TDIDuNFeDANFEClass::ManterDocreferenciados(const TNFe& aNFE)
{
    if (!ExibeDadosDocReferenciados || aNFE.Ide.NFref.Count() == 0)
        return {};
    QString R;
    for (int I = 0; I < aNFE.Ide.NFref.Count(); ++I) {
        const auto& Ref = aNFE.Ide.NFref.Items(I);
        bool Ok = false;
        // The model is read from characters 20 and 21 of the NF-e key. 59 and 65 get their own
        // labels; anything else, including text that does not parse, is labelled NF-e.
        const int Modelo = Ref.refNFe.mid(20, 2).toInt(&Ok);
        const QString Rotulo = !Ok            ? QStringLiteral("NFe Ref.:")
                               : Modelo == 59 ? QStringLiteral("CFe-SAT Ref.:")
                               : Modelo == 65 ? QStringLiteral("NFCe Ref.:")
                                              : QStringLiteral("NFe Ref.:");
        Juntar(R, !Ref.refNFe.isEmpty(), Rotulo, FormatarChaveEmGrupos(Ref.refNFe));
        Juntar(R, !Ref.refCTe.isEmpty(), QStringLiteral("CTe Ref.:"),
               FormatarChaveEmGrupos(Ref.refCTe));
        // Each kind of reference is added only when its identifying field is filled: a non-empty
        // ECF model, an NF CNPJ, or a producer note number above zero.
        Juntar(R, Ref.RefECF.modelo != TpcnECFModRef::ECFModRefVazio, QStringLiteral("ECF Ref.:"),
               QStringLiteral("modelo: ") + TpcnECFModRefToStr(Ref.RefECF.modelo) +
                   QStringLiteral(" ECF: ") + Ref.RefECF.nECF + QStringLiteral(" COO: ") +
                   Ref.RefECF.nCOO);
        const TRefNF& NF = Ref.RefNF;
        Juntar(R, !NF.CNPJ.isEmpty(), QStringLiteral("NF Ref.:"),
               QStringLiteral("série: ") + QString::number(NF.serie) + QStringLiteral(" número: ") +
                   QString::number(NF.nNF) + QStringLiteral(" emit: ") +
                   DocumentoComMascara(NF.CNPJ) + QStringLiteral(" modelo: ") +
                   QString::number(NF.modelo));
        const TRefNFP& NFP = Ref.RefNFP;
        Juntar(R, NFP.nNF > 0, QStringLiteral("NFP Ref.:"),
               QStringLiteral("série: ") + QString::number(NFP.serie) +
                   QStringLiteral(" número: ") + QString::number(NFP.nNF) +
                   QStringLiteral(" modelo: ") + NFP.modelo + QStringLiteral(" emit: ") +
                   DocumentoComMascara(NFP.CNPJCPF) + QStringLiteral(" IE: ") + NFP.IE +
                   QStringLiteral(" UF: ") + CodigoUFToSiglaUF(NFP.cUF));
    }
    // The trailing separator is added only when some reference was written.
    if (!R.isEmpty())
        R += SeparadorDetalhamentos();
    return R;
}

QString TDIDuNFeDANFEClass::ManterContingencia(const TNFe& aNFE)
{
    const QString Q = CaractereQuebraDeLinha();
    // Normal emission prints no notice. DPEC prints the receipt notice with start time and reason,
    // a single space replacing a missing one. Every other type prints the generic contingency
    // line.
    switch (aNFE.Ide.tpEmis) {
    case TpcnTipoEmissao::teNormal:
        return {};
    case TpcnTipoEmissao::teDPEC: {
        const QString T =
            aNFE.Ide.dhCont.isValid() ? DataHoraDANFE(aNFE.Ide.dhCont) : QStringLiteral(" ");
        const QString M = aNFE.Ide.xJust.isEmpty() ? QStringLiteral(" ") : aNFE.Ide.xJust;
        return QStringLiteral("DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA "
                              "RECEITA FEDERAL DO BRASIL") +
               Q + QStringLiteral("DATA/HORA INÍCIO: ") + T + Q +
               QStringLiteral("MOTIVO CONTINGÊNCIA: ") + M + Q;
    }
    default:
        return QStringLiteral(
                   "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS") +
               Q;
    }
}

QString TDIDuNFeDANFEClass::ManterProtocolo(const TNFe& aNFE) const
{
    const auto tpEmis = aNFE.Ide.tpEmis;
    // The protocol is repeated here only for contingency and FSDA emissions whose cStat is 100;
    // any other note returns empty.
    if ((tpEmis != TpcnTipoEmissao::teContingencia && tpEmis != TpcnTipoEmissao::teFSDA) ||
        aNFE.procNFe.cStat() != 100)
        return {};
    return QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO: ") + aNFE.procNFe.nProt() + ' ' +
           DataHoraDANFE(aNFE.procNFe.dhRecbto()) + CaractereQuebraDeLinha();
}

QString TDIDuNFeDANFEClass::ManterSuframa(const TNFe& aNFE) const
{
    if (aNFE.Dest.ISUF.isEmpty() || !ExibeDadosInscricaoSuframa)
        return {};
    return QStringLiteral("INSCRIÇÃO SUFRAMA: ") + aNFE.Dest.ISUF + CaractereQuebraDeLinha();
}

QString TDIDuNFeDANFEClass::ManterPagamentos(const TNFe& aNFE)
{
    // Payments go into the additional information only in the eipAdicionais mode.
    if (ExibeCampoDePagamento != TpcnInformacoesDePagamento::eipAdicionais || aNFE.pag.Count() == 0)
        return {};
    QStringList Pagamentos;
    for (int I = 0; I < aNFE.pag.Count(); ++I) {
        const auto& P = aNFE.pag.Items(I);
        Pagamentos << TpcnFormaPagamentoToDescricao(P.tPag, P.xPag) + QStringLiteral(" R$") +
                          Dinheiro(P.vPag.ToDouble());
    }
    return QStringLiteral("Pagamento(s): (") + Pagamentos.join(QStringLiteral(", ")) + ')' +
           SeparadorDetalhamentos();
}

QString TDIDuNFeDANFEClass::ManterInformacoesDadosAdicionais(const TNFe& aNFE)
{
    // The section order is fixed here, and sections supply their own trailing breaks. The break
    // character is then turned into CRLF, so the block does not depend on the web-service setting.
    QString R = ManterProtocolo(aNFE) + ManterSuframa(aNFE) + ManterPagamentos(aNFE) +
                ManterDocreferenciados(aNFE) + ManterInfAdFisco(aNFE) + ManterObsFisco(aNFE) +
                ManterProcreferenciado(aNFE) + ManterInfContr(aNFE) + ManterInfCompl(aNFE) +
                ManterContingencia(aNFE);
    return R.replace(CaractereQuebraDeLinha(), QStringLiteral("\r\n"));
}

QString TDIDuNFeDANFEClass::NumeroDocumento(const TNFe& Nota) const
{
    // With FormatarNumeroDocumento the number goes through the "000,000,000" mask; otherwise it is
    // printed plain.
    return FormatarNumeroDocumento ? FormatarMascara(Nota.Ide.nNF, QStringLiteral("000,000,000"))
                                   : QString::number(Nota.Ide.nNF);
}
