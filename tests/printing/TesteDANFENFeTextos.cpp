// Textos do DANFE de NF-e: detalhamentos dos itens, documentos referenciados, contingência,
// protocolo, SUFRAMA, pagamentos, descontos e percentuais e o quadro de dados adicionais.
#include "printing/base/TDIDuNFeDANFEClass.h"

#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/nfe/modelo/TNFe.h"

#include <gtest/gtest.h>

namespace {

// CR LF is the separator every Manter* text in these tests uses, both before and after each detail
// line.
const QString S = QStringLiteral("\r\n");

class DANFENFeTextos : public ::testing::Test
{
protected:
    // Layout version 4 is the starting point; the medicines test lowers it to 3.10 to get the
    // older lines. The note has exactly one item, named "ITEM", which Prod() returns.
    DANFENFeTextos()
    {
        Nota.infNFe.Versao = 4;
        Nota.Det.New().Prod.xProd = QStringLiteral("ITEM");
    }
    TProd& Prod() { return Nota.Det.Items(0).Prod; }

    TNFe Nota;
    TDIDuNFeDANFEClass D;
};

} // namespace

// The chassis number gates the whole vehicle block: with only the colour filled, the text is
// empty.
TEST_F(DANFENFeTextos, VeiculoComChassiVazioOuPadrao)
{
    TveicProd& V = Prod().veicProd;
    V.xCor = QStringLiteral("PRATA");
    EXPECT_EQ(D.ManterVeiculos(Nota, 0), QString()) << "sem chassi não há texto";
    V.chassi = QStringLiteral("9BWZZZ377VT004251");
    V.nSerie = QStringLiteral("123");
    V.tpComb = QStringLiteral("16");
    V.nMotor = QStringLiteral("M1");
    V.anoMod = 2024;
    V.anoFab = 2023;
    V.cCor = QStringLiteral("01");
    // With the default detail set the lines come in this fixed order, each starting with CR LF.
    // The fuel line uses the same description table as VeiculoTpCombToDescricao.
    const QString Esperado =
        S + "CHASSI: 9BWZZZ377VT004251" + S + "NOME DA COR: PRATA" + S + "NÚMERO DE SÉRIE: 123" +
        S + "COMBUSTÍVEL: " + VeiculoTpCombToDescricao("16") + S + "NÚMERO DO MOTOR: M1" + S +
        "ANO DO MODELO: 2024" + S + "ANO DE FABRICAÇÃO: 2023" + S;
    EXPECT_EQ(D.ManterVeiculos(Nota, 0), Esperado);
    // An item index past the end of the list yields an empty text rather than an error.
    EXPECT_EQ(D.ManterVeiculos(Nota, 1), QString()) << "posição fora da lista";
    // Replacing DetVeiculos keeps only the listed fields. The output puts colour code before
    // capacity even though the set lists capacity first, so the order comes from the method, not
    // the set. An unset capacity still prints as 0.
    D.DetVeiculos = {TDetVeiculo::dv_lota, TDetVeiculo::dv_cCor};
    EXPECT_EQ(D.ManterVeiculos(Nota, 0),
              S + "CÓDIGO DA COR: 01" + S + "CAPACIDADE MÁXIMA DE LOTAÇÃO: 0" + S);
}

TEST_F(DANFENFeTextos, MedicamentosArmasELotes)
{
    // In layout 4.00 only the ANVISA registration and PMC lines come out. PMC is formatted as
    // "R$1.234,50" with no space after the symbol.
    auto& M = Prod().med.New();
    M.cProdANVISA = QStringLiteral("1234567890123");
    M.nLote = QStringLiteral("L1");
    M.qLote = Currency::FromDouble(2.5);
    M.dFab = QDateTime(QDate(2024, 1, 2), QTime());
    M.dVal = QDateTime(QDate(2026, 1, 2), QTime());
    M.vPMC = Currency::FromDouble(1234.5);
    // Leiaute 4.00: só o registro e o PMC, mesmo com as marcas do lote.
    EXPECT_EQ(D.ManterMedicamentos(Nota, 0),
              S + "Registro ANVISA 1234567890123" + S + "PMC: R$1.234,50" + S);
    // At version 3.10 the batch lines replace the ANVISA registration. Quantity gets three
    // decimals ("2,500") and dates are dd/MM/yyyy.
    Nota.infNFe.Versao = 3.10;
    EXPECT_EQ(D.ManterMedicamentos(Nota, 0), S + "LOTE: L1" + S + "QTD: 2,500" + S +
                                                 "FAB: 02/01/2024" + S + "VAL: 02/01/2026" + S +
                                                 "PMC: R$1.234,50" + S);

    auto& A = Prod().arma.New();
    A.tpArma = TpcnTipoArma::taUsoPermitido;
    A.nSerie = QStringLiteral("S1");
    A.nCano = QStringLiteral("C1");
    A.descr = QStringLiteral("PISTOLA");
    // Excluding da_nCano drops only the barrel line; type, serial and description keep their
    // order.
    D.DetArmamentos.Excluir(TDetArmamento::da_nCano);
    EXPECT_EQ(D.ManterArma(Nota, 0),
              S + "TIPO DE ARMA: " + TpcnTipoArmaToDescricao(TpcnTipoArma::taUsoPermitido) + S +
                  "No. SÉRIE ARMA: S1" + S + "DESCRIÇÃO ARMA: PISTOLA" + S);

    auto& R = Prod().rastro.New();
    R.nLote = QStringLiteral("R9");
    R.qLote = Currency(3);
    R.dFab = QDateTime(QDate(2024, 5, 6), QTime());
    R.dVal = QDateTime(QDate(2025, 5, 6), QTime());
    // Tracking uses the same lot, quantity, manufacture and expiry formats as the 3.10 medicine
    // lines.
    EXPECT_EQ(D.ManterRastro(Nota, 0),
              S + "LOTE: R9" + S + "QTD: 3,000" + S + "FAB: 06/05/2024" + S + "VAL: 06/05/2025" + S)
        << "sem código de agregação a linha não sai";
    // An empty DetRastros suppresses the whole tracking block.
    D.DetRastros = {};
    EXPECT_EQ(D.ManterRastro(Nota, 0), QString());

    // Na descrição: tributos, veículo, medicamento, lote, arma, combustível, nessa ordem.
    D.DetRastros = TDetRastros::Todos(TDetRastro::dr_cAgreg);
    // ManterXProd appends the item's detail blocks after the description. The index checks prove
    // the medicine lot comes before the tracking lot, which comes before the weapon.
    const QString Descricao = D.ManterXProd(Nota, 0);
    EXPECT_LT(Descricao.indexOf("LOTE: L1"), Descricao.indexOf("LOTE: R9"));
    EXPECT_LT(Descricao.indexOf("LOTE: R9"), Descricao.indexOf("PISTOLA"));
    // With ImprimeDetalhamentoEspecifico off the description is only xProd, with no detail blocks.
    D.ImprimeDetalhamentoEspecifico = false;
    EXPECT_EQ(D.ManterXProd(Nota, 0), QStringLiteral("ITEM"));
}

TEST_F(DANFENFeTextos, CombustivelCIDEPelasPropriasMarcasEEncerrante)
{
    TComb& C = Prod().comb;
    // A pump nozzle alone is not enough; the ANP product code gates the fuel text.
    C.encerrante.nBico = 2;
    EXPECT_EQ(D.ManterCombustivel(Nota, 0), QString()) << "sem código ANP não há texto";
    C.cProdANP = 210203001;
    C.CODIF = QStringLiteral("CF1");
    C.qTemp = Currency::FromDouble(1.5);
    C.UFcons = QStringLiteral("SP");
    C.CIDE.qBCProd = Currency(100);
    C.CIDE.vAliqProd = Currency::FromDouble(0.1);
    C.CIDE.vCIDE = Currency(10);
    C.encerrante.nTanque = 3;
    C.encerrante.vEncIni = Currency::FromDouble(1000.25);
    C.encerrante.vEncFin = Currency::FromDouble(1050.5);
    // Excluding dc_CIDE does not remove the CIDE lines, because base, rate and value each have
    // their own flag. Rates and quantities use four decimals, the CIDE value two, and the meter
    // readings three with a thousands dot.
    D.DetCombustiveis.Excluir(TDetCombustivel::dc_CIDE);
    const QString Cheio = D.ManterCombustivel(Nota, 0);
    EXPECT_EQ(Cheio, S + "CÓD. PRODUTO ANP: 210203001" + S + "AUTORIZAÇÃO/CODIF: CF1" + S +
                         "QTD. FATURADA TEMP. AMBIENTE: 1,5000" + S + "UF DE CONSUMO: SP" + S +
                         "BASE DE CÁLCULO CIDE: 100,0000" + S + "ALÍQUOTA CIDE: 0,1000" + S +
                         "VALOR CIDE: 10,00" + S + "ENCERRANTE" + S + "BICO: 2" + S + "TANQUE: 3" +
                         S + "NO INÍCIO: 1.000,250" + S + "NO FINAL: 1.050,500" + S);
    // Removing the rate flag drops only "ALÍQUOTA CIDE"; "VALOR CIDE" stays.
    D.DetCombustiveis.Excluir(TDetCombustivel::dc_vAliqProd);
    EXPECT_FALSE(D.ManterCombustivel(Nota, 0).contains("ALÍQUOTA CIDE"));
    EXPECT_TRUE(D.ManterCombustivel(Nota, 0).contains("VALOR CIDE"));
    // The pump line is printed only once nBomba is non-zero, and it sits between the nozzle and
    // tank lines.
    C.encerrante.nBomba = 7;
    EXPECT_TRUE(D.ManterCombustivel(Nota, 0).contains("BOMBA: 7" + S + "TANQUE: 3"));
}

// The three key strings are used as given; the test only needs two NF-e keys and one key that is
// labelled NFC-e.
TEST_F(DANFENFeTextos, DocumentosReferenciadosJuntamRotulos)
{
    const QString Chave55 = QStringLiteral("35240311222333000181550010000045671000045678");
    const QString Chave65 = QStringLiteral("35240311222333000181650010000000011000000019");
    const QString Outra55 = QStringLiteral("35240311222333000181550010000045681000045680");
    Nota.Ide.NFref.New().refNFe = Chave55;
    Nota.Ide.NFref.New().refNFe = Outra55;
    // References of one kind share a single label, each key grouped by FormatarChaveEmGrupos and
    // wrapped in parentheses joined by ", ". The text ends with CR LF.
    EXPECT_EQ(D.ManterDocreferenciados(Nota), "NFe Ref.:(" + FormatarChaveEmGrupos(Chave55) +
                                                  "), (" + FormatarChaveEmGrupos(Outra55) + ")" +
                                                  S);
    Nota.Ide.NFref.Clear();
    Nota.Ide.NFref.New().refNFe = Chave65;
    Nota.Ide.NFref.New().refNFe = Chave55;
    auto& NF = Nota.Ide.NFref.New().RefNF;
    NF.CNPJ = QStringLiteral("11222333000181");
    NF.serie = 1;
    NF.nNF = 99;
    NF.modelo = 1;
    // Mixed kinds get one label each in order of appearance: NFCe, NFe, then the paper NF. The
    // paper NF shows series, number, the issuer CNPJ with its mask, and model.
    EXPECT_EQ(D.ManterDocreferenciados(Nota),
              "NFCe Ref.:(" + FormatarChaveEmGrupos(Chave65) + "), NFe Ref.:(" +
                  FormatarChaveEmGrupos(Chave55) +
                  "), NF Ref.:(série: 1 número: 99 emit: 11.222.333/0001-81 modelo: 1)" + S);
    // With ExibeDadosDocReferenciados off the block is empty even when references exist.
    D.ExibeDadosDocReferenciados = false;
    EXPECT_EQ(D.ManterDocreferenciados(Nota), QString());
}

TEST_F(DANFENFeTextos, ContingenciaProtocoloSuframaEPagamentos)
{
    Nota.Ide.tpEmis = TpcnTipoEmissao::teDPEC;
    // DPEC has its own text. Date and reason are printed even when empty, leaving two spaces after
    // each colon. "|" ends each line and is turned into a line break when the full block is
    // assembled.
    EXPECT_EQ(D.ManterContingencia(Nota),
              "DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO "
              "BRASIL|DATA/HORA INÍCIO:  |MOTIVO CONTINGÊNCIA:  |");
    Nota.Ide.dhCont = QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10));
    Nota.Ide.xJust = QStringLiteral("SEM INTERNET");
    EXPECT_TRUE(D.ManterContingencia(Nota).contains(
        "DATA/HORA INÍCIO: 05/03/2024 08:09:10|MOTIVO CONTINGÊNCIA: SEM INTERNET|"));
    // FS-DA, SVC-AN and offline emission all share one generic contingency sentence, without date
    // or reason.
    for (auto Tipo :
         {TpcnTipoEmissao::teFSDA, TpcnTipoEmissao::teSVCAN, TpcnTipoEmissao::teOffLine}) {
        Nota.Ide.tpEmis = Tipo;
        EXPECT_EQ(D.ManterContingencia(Nota),
                  "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS|");
    }
    Nota.Ide.tpEmis = TpcnTipoEmissao::teNormal;
    EXPECT_EQ(D.ManterContingencia(Nota), QString());

    Nota.procNFe.SetcStat(100);
    Nota.procNFe.SetnProt(QStringLiteral("135240000000001"));
    Nota.procNFe.SetdhRecbto(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 30)));
    // The authorization protocol is repeated in the additional data only for contingency emission;
    // normal emission gives an empty text.
    EXPECT_EQ(D.ManterProtocolo(Nota), QString()) << "emissão normal não repete o protocolo";
    Nota.Ide.tpEmis = TpcnTipoEmissao::teFSDA;
    EXPECT_EQ(
        D.ManterProtocolo(Nota),
        QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO: 135240000000001 05/03/2024 14:07:30|"));

    Nota.Dest.ISUF = QStringLiteral("123456789");
    // With ExibeDadosInscricaoSuframa on, the SUFRAMA line uses the recipient's ISUF and ends with
    // "|".
    EXPECT_EQ(D.ManterSuframa(Nota), QStringLiteral("INSCRIÇÃO SUFRAMA: 123456789|"));
    D.ExibeDadosInscricaoSuframa = false;
    EXPECT_EQ(D.ManterSuframa(Nota), QString());

    auto& P1 = Nota.pag.New();
    P1.tPag = TpcnFormaPagamento::fpDinheiro;
    P1.vPag = Currency(10);
    auto& P2 = Nota.pag.New();
    P2.tPag = TpcnFormaPagamento::fpCartaoCredito;
    P2.vPag = Currency::FromDouble(1234.56);
    // Both "never" and "in the frame" leave the additional-data payment text empty; only
    // eipAdicionais writes it.
    for (auto Modo :
         {TpcnInformacoesDePagamento::eipNunca, TpcnInformacoesDePagamento::eipQuadro}) {
        D.ExibeCampoDePagamento = Modo;
        EXPECT_EQ(D.ManterPagamentos(Nota), QString());
    }
    D.ExibeCampoDePagamento = TpcnInformacoesDePagamento::eipAdicionais;
    // Payments are listed in order inside one pair of parentheses as description plus "R$" value,
    // joined by ", ".
    EXPECT_EQ(D.ManterPagamentos(Nota),
              "Pagamento(s): (" + TpcnFormaPagamentoToDescricao(P1.tPag, {}) + " R$10,00, " +
                  TpcnFormaPagamentoToDescricao(P2.tPag, {}) + " R$1.234,56)" + S);

    // O quadro inteiro: nenhuma "|" sobra.
    Nota.InfAdic.infCpl = QStringLiteral("LINHA 1|LINHA 2|LINHA 3");
    Nota.InfAdic.infAdFisco = QStringLiteral("FISCO|A");
    // The assembled block turns every "|" into CR LF, from infCpl, infAdFisco and the section
    // texts alike. It starts with the protocol and ends with the FS-DA contingency sentence plus
    // CR LF.
    const QString Quadro = D.ManterInformacoesDadosAdicionais(Nota);
    EXPECT_FALSE(Quadro.contains('|')) << Quadro.toStdString();
    EXPECT_TRUE(Quadro.startsWith("PROTOCOLO DE AUTORIZAÇÃO DE USO: 135240000000001"));
    EXPECT_TRUE(Quadro.contains("LINHA 1\r\nLINHA 2\r\nLINHA 3"));
    EXPECT_TRUE(Quadro.endsWith("PROBLEMAS TÉCNICOS\r\n"));
}

TEST_F(DANFENFeTextos, DescontoPercentuaisEColuna)
{
    // By default the discount is returned as given. With ImprimeDescPorPercentual on, 5 over 10 ×
    // 2 = 20 gives 25 (%), and a zero second factor gives 0 instead of dividing by zero.
    EXPECT_DOUBLE_EQ(D.ManterVDesc(Currency(5), 10, 2), 5);
    D.ImprimeDescPorPercentual = true;
    EXPECT_DOUBLE_EQ(D.ManterVDesc(Currency(5), 10, 2), 25);
    EXPECT_DOUBLE_EQ(D.ManterVDesc(Currency(5), 10, 0), 0);

    // With the default base the percent is 10 over 50, that is 20. With ptValorNF it is 10 over
    // 100, that is 10. A zero base returns 0.
    EXPECT_DOUBLE_EQ(D.ManterVTribPerc(10, 50, 100), 20);
    D.SetTributosPercentual(TpcnPercentualTributos::ptValorNF);
    EXPECT_DOUBLE_EQ(D.ManterVTribPerc(10, 50, 100), 10);
    EXPECT_DOUBLE_EQ(D.ManterVTribPerc(10, 50, 0), 0);

    D.SetTributosPercentual(TpcnPercentualTributos::ptValorProdutos);
    // A custom percentage is ignored unless the mode is already ptPersonalizado. Leaving that mode
    // resets it to 0.
    D.SetTributosPercentualPersonalizado(10);
    EXPECT_DOUBLE_EQ(D.TributosPercentualPersonalizado(), 0);
    D.SetTributosPercentual(TpcnPercentualTributos::ptPersonalizado);
    D.SetTributosPercentualPersonalizado(10);
    EXPECT_DOUBLE_EQ(D.TributosPercentualPersonalizado(), 10);
    // In custom mode the result is the configured percentage whatever the arguments are.
    EXPECT_DOUBLE_EQ(D.ManterVTribPerc(1, 0, 0), 10);
    D.SetTributosPercentual(TpcnPercentualTributos::ptValorNF);
    EXPECT_DOUBLE_EQ(D.TributosPercentualPersonalizado(), 0);

    // Each case sets the column mode and checks whether the discount column is shown. idaiSempre
    // shows it even at 0, idaiNunca never does, and idaiComValor shows it only for a non-zero
    // value such as 0.01.
    const struct
    {
        TpcnImprimeDescAcrescItem Modo;
        double Valor;
        bool Esperado;
    } Casos[] = {{TpcnImprimeDescAcrescItem::idaiSempre, 0, true},
                 {TpcnImprimeDescAcrescItem::idaiNunca, 0, false},
                 {TpcnImprimeDescAcrescItem::idaiNunca, 5, false},
                 {TpcnImprimeDescAcrescItem::idaiComValor, 0, false},
                 {TpcnImprimeDescAcrescItem::idaiComValor, 0.01, true}};
    for (const auto& C : Casos) {
        D.ImprimeDescAcrescItem = C.Modo;
        EXPECT_EQ(D.ManterColunaDesconto(C.Valor), C.Esperado) << int(C.Modo) << " " << C.Valor;
    }
}

// The approximate tax line is off until ExibeTotalTributosItem is set. 25 over vProd 200 gives
// 12,50%; with ptValorNF it is 10,00%, so that base is 250, which includes the freight. With both
// values zero only the amount is printed, with no percentage.
TEST_F(DANFENFeTextos, TributosAproximadosDoItem)
{
    TProd& P = Prod();
    P.vProd = Currency(200);
    P.vFrete = Currency(50);
    auto& Imposto = Nota.Det.Items(0).Imposto;
    Imposto.vTotTrib = Currency(25);
    EXPECT_EQ(D.ManterValAprox(Nota, 0), QString()) << "desligado por padrão";
    D.ExibeTotalTributosItem = true;
    EXPECT_EQ(D.ManterValAprox(Nota, 0), S + "Val Aprox Tributos: 25,00 (12,50%)");
    D.SetTributosPercentual(TpcnPercentualTributos::ptValorNF);
    EXPECT_EQ(D.ManterValAprox(Nota, 0), S + "Val Aprox Tributos: 25,00 (10,00%)");
    P.vProd = Currency();
    P.vFrete = Currency();
    EXPECT_EQ(D.ManterValAprox(Nota, 0), S + "Val Aprox Tributos: 25,00") << "base zero";
}
