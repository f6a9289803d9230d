// Leitura de notas como chegam de fornecedores (nfeProc com ou sem prefixo, indentadas ou numa
// linha, versões e fusos escritos de outro jeito, leiautes 3.10 e 2.00), comparadas campo a
// campo com o que está escrito nelas, e as falhas da leitura.
#include "tests/fiscal/nfe/ArquivosFornecedor.h"
#include "tests/fiscal/nfe/NotaTeste.h"

#include "fiscal/foundation/EDIDuException.h"
#include "fiscal/nfe/leitura/TNFeXmlReader.h"

#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace NotaTeste;

namespace {

// Fills the %VERSAO% and %FUSO% placeholders of the supplier template; the defaults give version
// 4.00 and a -03:00 offset. The replacements act on a local copy, so
// ArquivosFornecedor::NFeDistribuidor keeps its placeholders.
QByteArray Distribuidor(const char* Versao = "4.00", const char* Fuso = "-03:00")
{
    QByteArray Texto = ArquivosFornecedor::NFeDistribuidor;
    return Texto.replace("%VERSAO%", Versao).replace("%FUSO%", Fuso);
}

/// Todos os elementos da nota com o prefixo "nfe:" (a assinatura fica no seu namespace).
QByteArray ComPrefixo(const QByteArray& Texto)
{
    // Fim adds 12, the length of "</Signature>", so the signature block is cut out whole and kept
    // unchanged between the two rewritten halves. The pattern only matches "<" or "</" followed by
    // a letter, so the "<?xml" declaration is left alone.
    QString T = QString::fromUtf8(Texto);
    const qsizetype Inicio = T.indexOf(QLatin1String("<Signature"));
    const qsizetype Fim = T.indexOf(QLatin1String("</Signature>")) + 12;
    static const QRegularExpression Marca(QStringLiteral("<(/?)([A-Za-z])"));
    QString Antes = T.left(Inicio);
    QString Depois = T.mid(Fim);
    Antes.replace(Marca, QStringLiteral("<\\1nfe:\\2"));
    Depois.replace(Marca, QStringLiteral("<\\1nfe:\\2"));
    // Only the part before the signature has its default namespace declaration turned into a
    // prefixed one. The signature's own xmlns lies inside the block that is left untouched.
    Antes.replace(QLatin1String("xmlns="), QLatin1String("xmlns:nfe="));
    return (Antes + T.mid(Inicio, Fim - Inicio) + Depois).toUtf8();
}

/// A nota numa linha só, sem brancos entre os elementos.
QByteArray Compacta(const QByteArray& Texto)
{
    // Only whitespace between a closing ">" and the next "<" is removed; whitespace inside element
    // text is kept.
    static const QRegularExpression Brancos(QStringLiteral(">\\s+<"));
    return QString::fromUtf8(Texto).replace(Brancos, QStringLiteral("><")).toUtf8();
}

/// Lê o texto para a nota dada (lança o erro da leitura).
void Ler(const QByteArray& Texto, TNFe& Nota)
{
    // The ASSERT_TRUE inside this void helper returns from Ler alone, so the calling test goes on
    // and checks an unread note. An exception thrown by LerXml goes straight to gtest.
    TNFeXmlReader Leitor(&Nota);
    Leitor.SetArquivo(Texto);
    ASSERT_TRUE(Leitor.LerXml());
}

/// A mensagem da falha da leitura; vazio quando lê.
QString FalhaAoLer(const QByteArray& Texto, TNFe* Nota)
{
    // Catches any std::exception and returns its what() decoded as UTF-8. A false result from
    // LerXml that comes without an exception is returned as an empty message.
    TNFeXmlReader Leitor(Nota);
    Leitor.SetArquivo(Texto);
    try {
        Leitor.LerXml();
    } catch (const std::exception& Falha) {
        return QString::fromUtf8(Falha.what());
    }
    return {};
}

// Builds a date and time with no offset, defaulting to midnight. Read dates are compared with
// these same values for both the -03:00 and the Z forms of the note.
QDateTime DH(int A, int M, int D, int h = 0, int m = 0, int s = 0)
{
    return QDateTime(QDate(A, M, D), QTime(h, m, s));
}

// Wraps a double as Currency so that EXPECT_EQ compares Currency with Currency.
Currency C(double Valor)
{
    return Currency::FromDouble(Valor);
}

/// Confere a nota do distribuidor lida, campo a campo, com o que o arquivo traz.
void ConferirDistribuidor(const TNFe& N)
{
    EXPECT_EQ(N.infNFe.ID, "NFe35250311444777000161550010000045671000000000");
    EXPECT_DOUBLE_EQ(N.infNFe.Versao, 4.0);
    const TProcNFe& P = N.procNFe;
    EXPECT_EQ(P.tpAmb(), TpcnTipoAmbiente::taProducao);
    EXPECT_EQ(P.verAplic(), "SP_NFE_PL009_V4");
    EXPECT_EQ(P.chNFe(), "35250311444777000161550010000045671000000000");
    EXPECT_EQ(P.dhRecbto(), DH(2025, 3, 10, 14, 6, 30));
    EXPECT_EQ(P.nProt(), "135250000123456");
    EXPECT_EQ(P.digVal(), "q2Tb0nWm7Vd5oJm0Jr6cB1cQH1Y=");
    EXPECT_EQ(P.cStat(), 100);
    EXPECT_EQ(P.xMotivo(), "Autorizado o uso da NF-e");

    const TIde& I = N.Ide;
    EXPECT_EQ(I.cUF, 35);
    EXPECT_EQ(I.cNF, -2); // zero fica marcado para a chave
    EXPECT_EQ(I.natOp, "VENDA DE MERCADORIA ADQUIRIDA");
    // The indicator in ide reads ipNenhum here, while the single pag entry checked below reads
    // ipPrazo.
    EXPECT_EQ(I.indPag, TpcnIndicadorPagamento::ipNenhum);
    EXPECT_EQ(I.modelo, 55);
    EXPECT_EQ(I.serie, 1);
    EXPECT_EQ(I.nNF, 4567);
    EXPECT_EQ(I.dEmi, DH(2025, 3, 10, 14, 5, 9));
    EXPECT_EQ(I.dSaiEnt, DH(2025, 3, 10, 15, 30, 0));
    EXPECT_EQ(I.tpNF, TpcnTipoNFe::tnSaida);
    EXPECT_EQ(I.idDest, TpcnDestinoOperacao::doInterna);
    EXPECT_EQ(I.cMunFG, 3550308);
    EXPECT_EQ(I.cMunFGIBS, 3550308);
    EXPECT_EQ(I.tpImp, TpcnTipoImpressao::tiRetrato);
    EXPECT_EQ(I.tpEmis, TpcnTipoEmissao::teNormal);
    EXPECT_EQ(I.finNFe, TpcnFinalidadeNFe::fnNormal);
    EXPECT_EQ(I.tpNFDebito, TtpNFDebito::tdNenhum);
    EXPECT_EQ(I.indFinal, TpcnConsumidorFinal::cfNao);
    EXPECT_EQ(I.indPres, TpcnPresencaComprador::pcOutros);
    EXPECT_EQ(I.indIntermed, TindIntermed::iiOperacaoSemIntermediador);
    EXPECT_EQ(I.verProc, "ERP FORNECEDOR 7.2");

    EXPECT_EQ(N.Emit.CNPJCPF, "11444777000161");
    EXPECT_EQ(N.Emit.xFant, "DISTRIBUIDORA");
    EXPECT_EQ(N.Emit.CRT, TpcnCRT::crtRegimeNormal);
    EXPECT_EQ(N.Emit.EnderEmit.CEP, 3001000);
    // Endereço sem país: Brasil.
    EXPECT_EQ(N.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(N.Emit.EnderEmit.xPais, "BRASIL");
    EXPECT_EQ(N.Dest.CNPJCPF, "11222333000181");
    EXPECT_EQ(N.Dest.indIEDest, TpcnindIEDest::inContribuinte);
    EXPECT_EQ(N.Dest.Email, "compras@empresa.teste");
    EXPECT_EQ(N.Dest.EnderDest.xLgr, "RUA DAS FLORES");

    ASSERT_EQ(N.Det.Count(), 5);
    for (int Item = 0; Item < 5; ++Item)
        EXPECT_EQ(N.Det.Items(Item).Prod.nItem, Item + 1); // renumerados da posição

    // Item com ST, IPI, PIS e COFINS pela alíquota e IBS/CBS.
    const TDetCollectionItem& ST = N.Det.Items(0);
    EXPECT_EQ(ST.Prod.cProd, "A-100");
    EXPECT_EQ(ST.Prod.CEST, "0300700");
    EXPECT_EQ(ST.Prod.indEscala, TpcnIndEscala::ieRelevante);
    EXPECT_EQ(ST.Prod.CFOP, "5401");
    EXPECT_EQ(ST.Prod.qCom, C(2));
    // vUnTrib is a double and is compared with all ten decimals that the file carries.
    EXPECT_DOUBLE_EQ(ST.Prod.vUnTrib, 4.0416666667);
    EXPECT_EQ(ST.Imposto.vTotTrib, C(25.10));
    const TICMS& ICMS10 = ST.Imposto.ICMS;
    EXPECT_EQ(ICMS10.CST, TpcnCSTIcms::cst10);
    // When a CST is read, CSOSN stays csosnVazio; the NFC-e test shows the reverse for a Simples
    // Nacional emitter.
    EXPECT_EQ(ICMS10.CSOSN, TpcnCSOSNIcms::csosnVazio);
    EXPECT_EQ(ICMS10.modBCST, TpcnDeterminacaoBaseIcmsST::dbisMargemValorAgregado);
    EXPECT_EQ(ICMS10.pMVAST, C(40));
    EXPECT_EQ(ICMS10.vICMSST, C(6.98));
    EXPECT_EQ(ST.Imposto.IPI.CST, TpcnCstIpi::ipi50);
    EXPECT_EQ(ST.Imposto.IPI.cEnq, "999");
    EXPECT_EQ(ST.Imposto.IPI.vIPI, C(3.88));
    EXPECT_EQ(ST.Imposto.PIS.CST, TpcnCstPis::pis01);
    EXPECT_EQ(ST.Imposto.PIS.pPIS, C(1.65));
    EXPECT_EQ(ST.Imposto.COFINS.vCOFINS, C(7.37));
    const TIBSCBS& R0 = ST.Imposto.IBSCBS;
    EXPECT_EQ(R0.CST, TCSTIBSCBS::cst000);
    EXPECT_DOUBLE_EQ(R0.gIBSCBS.gIBSUF.pIBSUF, 0.1);
    EXPECT_DOUBLE_EQ(R0.gIBSCBS.gIBSUF.vIBSUF, 0.1);
    EXPECT_DOUBLE_EQ(R0.gIBSCBS.vIBS, 0.1);
    EXPECT_DOUBLE_EQ(R0.gIBSCBS.gCBS.vCBS, 0.87);
    // Item 0 has no IS group and keeps cstisNenhum.
    EXPECT_EQ(ST.Imposto.ISel.CSTIS, TCSTIS::cstisNenhum);

    // Combustível com o ICMS retido anteriormente (grupo ICMSST: 60 vira repasse).
    const TDetCollectionItem& Comb = N.Det.Items(1);
    EXPECT_EQ(Comb.Prod.comb.cProdANP, 820101034);
    EXPECT_EQ(Comb.Prod.comb.descANP, "OLEO DIESEL B S10 - COMUM");
    EXPECT_EQ(Comb.Prod.comb.UFcons, "SP");
    // The UFCons element of this item fills comb.UFcons and leaves ICMSCons.UFcons empty; the
    // "grafia UFcons" case shows the lowercase spelling going to the other field.
    EXPECT_EQ(Comb.Prod.comb.ICMSCons.UFcons, "");
    EXPECT_EQ(Comb.Imposto.ICMS.CST, TpcnCSTIcms::cstRep60);
    EXPECT_EQ(Comb.Imposto.ICMS.vICMSSTRet, C(696));
    EXPECT_EQ(Comb.Imposto.PIS.CST, TpcnCstPis::pis04);

    // Importação com partilha (ICMSPart: 10 vira partilha).
    const TDetCollectionItem& Imp = N.Det.Items(2);
    ASSERT_EQ(Imp.Prod.DI.Count(), 1);
    const TDICollectionItem& DI = Imp.Prod.DI.Items(0);
    EXPECT_EQ(DI.nDi, "2412345678");
    EXPECT_EQ(DI.dDi, DH(2025, 2, 20));
    EXPECT_EQ(DI.dDesemb, DH(2025, 2, 22));
    EXPECT_EQ(DI.tpViaTransp, TpcnTipoViaTransp::tvMaritima);
    EXPECT_EQ(DI.vAFRMM, C(12.5));
    EXPECT_EQ(DI.tpIntermedio, TpcnTipoIntermedio::tiContaPropria);
    ASSERT_EQ(DI.adi.Count(), 1);
    EXPECT_EQ(DI.adi.Items(0).cFabricante, "FAB-77");
    EXPECT_EQ(Imp.Imposto.ICMS.CST, TpcnCSTIcms::cstPart10);
    EXPECT_EQ(Imp.Imposto.ICMS.orig, TpcnOrigemMercadoria::oeEstrangeiraImportacaoDireta);
    EXPECT_EQ(Imp.Imposto.ICMS.UFST, "RJ");
    EXPECT_EQ(Imp.Imposto.ICMS.pBCOp, C(100));
    EXPECT_EQ(Imp.Imposto.II.vBc, C(180));
    EXPECT_EQ(Imp.Imposto.II.vII, C(27));
    // Sem grupo IPI o item fica com o valor inicial.
    EXPECT_EQ(Imp.Imposto.IPI.CST, TIPI().CST);

    // Serviço.
    const TISSQN& ISS = N.Det.Items(3).Imposto.ISSQN;
    EXPECT_EQ(ISS.vAliq, C(5));
    EXPECT_EQ(ISS.vISSQN, C(7.5));
    EXPECT_EQ(ISS.cMunFG, 3550308);
    EXPECT_EQ(ISS.cListServ, "14.01");
    EXPECT_EQ(ISS.indISS, TpcnindISS::iiExigivel);
    EXPECT_EQ(ISS.indIncentivo, TpcnindIncentivo::iiNao);

    // Desoneração, imposto seletivo e IBS/CBS com redução e crédito presumido.
    const TDetCollectionItem& Ref = N.Det.Items(4);
    EXPECT_EQ(Ref.Imposto.ICMS.CST, TpcnCSTIcms::cst40);
    EXPECT_EQ(Ref.Imposto.ICMS.vICMSDeson, C(9));
    EXPECT_EQ(Ref.Imposto.ICMS.indDeduzDeson, TIndicadorEx::tieSim);
    // An item without indDeduzDeson keeps tieNenhum, while a read "0" gives tieNao (see the
    // "deducao" case), so an absent value and a zero stay distinct.
    EXPECT_EQ(ST.Imposto.ICMS.indDeduzDeson, TIndicadorEx::tieNenhum);
    const TgIS& IS = Ref.Imposto.ISel;
    EXPECT_EQ(IS.CSTIS, TCSTIS::cstis000);
    EXPECT_EQ(IS.cClassTribIS, "000001");
    EXPECT_DOUBLE_EQ(IS.vBCIS, 50);
    EXPECT_DOUBLE_EQ(IS.pIS, 10);
    EXPECT_EQ(IS.uTrib, "UN");
    EXPECT_DOUBLE_EQ(IS.qTrib, 5);
    EXPECT_DOUBLE_EQ(IS.vIS, 5);
    const TIBSCBS& R = Ref.Imposto.IBSCBS;
    EXPECT_EQ(R.CST, TCSTIBSCBS::cst200);
    EXPECT_EQ(R.cClassTrib, "200001");
    EXPECT_DOUBLE_EQ(R.gIBSCBS.gIBSUF.gRed.pRedAliq, 60);
    EXPECT_DOUBLE_EQ(R.gIBSCBS.gIBSUF.gRed.pAliqEfet, 0.04);
    EXPECT_DOUBLE_EQ(R.gIBSCBS.gCBS.gRed.pAliqEfet, 0.36);
    EXPECT_DOUBLE_EQ(R.gIBSCBS.gCBS.vCBS, 0.18);
    EXPECT_DOUBLE_EQ(R.vBCCredPres, 50);
    // Um código para os dois créditos.
    EXPECT_EQ(R.gIBSCBS.gIBSCredPres.cCredPres, TcCredPres::cp01);
    EXPECT_EQ(R.gIBSCBS.gCBSCredPres.cCredPres, TcCredPres::cp01);
    // The IBS credit rate is read as 0 and the CBS rate as 1. The CBS vCredPres of 0.5 is 1% of
    // vBCCredPres 50.
    EXPECT_DOUBLE_EQ(R.gIBSCBS.gIBSCredPres.pCredPres, 0);
    EXPECT_DOUBLE_EQ(R.gIBSCBS.gCBSCredPres.pCredPres, 1);
    EXPECT_DOUBLE_EQ(R.gIBSCBS.gCBSCredPres.vCredPres, 0.5);

    const TTotal& T = N.Total;
    EXPECT_EQ(T.ICMSTot.vBCST, C(415.80));
    EXPECT_EQ(T.ICMSTot.vNF, C(6424.26));
    EXPECT_EQ(T.ICMSTot.vTotTrib, C(25.10));
    EXPECT_EQ(T.ISSQNtot.vServ, C(150));
    EXPECT_EQ(T.ISSQNtot.dCompet, DH(2025, 3, 10));
    EXPECT_EQ(T.ISSQNtot.cRegTrib, TpcnRegTribISSQN::RTISSMEEPP);
    EXPECT_DOUBLE_EQ(T.ISTot.vIS, 5);
    EXPECT_DOUBLE_EQ(T.IBSCBSTot.vBCIBSCBS, 147);
    EXPECT_DOUBLE_EQ(T.IBSCBSTot.gIBS.gIBSUFTot.vIBSUF, 0.12);
    EXPECT_DOUBLE_EQ(T.IBSCBSTot.gIBS.vIBS, 0.12);
    EXPECT_DOUBLE_EQ(T.IBSCBSTot.gCBS.vCBS, 1.05);
    EXPECT_DOUBLE_EQ(T.IBSCBSTot.gCBS.vCredPres, 0.5);
    // 6430.43 equals vNF 6424.26 plus vIS 5, vIBS 0.12 and vCBS 1.05.
    EXPECT_DOUBLE_EQ(T.vNFTot, 6430.43);

    EXPECT_EQ(N.Transp.modFrete, TpcnModalidadeFrete::mfContaEmitente);
    EXPECT_EQ(N.Transp.Transporta.xEnder, "RUA DOS ATACADISTAS, 500");
    ASSERT_EQ(N.Transp.Vol.Count(), 1);
    EXPECT_EQ(N.Transp.Vol.Items(0).qVol, 3);
    EXPECT_EQ(N.Transp.Vol.Items(0).pesoL, C(1020.5));
    EXPECT_EQ(N.Cobr.Fat.nFat, "4567");
    ASSERT_EQ(N.Cobr.Dup.Count(), 2);
    EXPECT_EQ(N.Cobr.Dup.Items(1).nDup, "002");
    EXPECT_EQ(N.Cobr.Dup.Items(1).dVenc, DH(2025, 5, 9));
    EXPECT_EQ(N.Cobr.Dup.Items(1).vDup, C(3212.13));
    ASSERT_EQ(N.pag.Count(), 1);
    EXPECT_EQ(N.pag.Items(0).indPag, TpcnIndicadorPagamento::ipPrazo);
    EXPECT_EQ(N.pag.Items(0).tPag, TpcnFormaPagamento::fpBoletoBancario);
    EXPECT_EQ(N.pag.Items(0).vPag, C(6424.26));
    EXPECT_EQ(N.InfAdic.infCpl, "PEDIDO 8812 - ENTREGA NO PERIODO DA MANHA");
    ASSERT_EQ(N.InfAdic.obsCont.Count(), 1);
    EXPECT_EQ(N.InfAdic.obsCont.Items(0).xCampo, "Vendedor");
    EXPECT_EQ(N.InfAdic.obsCont.Items(0).xTexto, "MARCOS");

    // The reference URI is "#" followed by the infNFe Id checked at the start.
    EXPECT_EQ(N.signature.URI(), "#NFe35250311444777000161550010000045671000000000");
    EXPECT_EQ(N.signature.DigestValue(), "q2Tb0nWm7Vd5oJm0Jr6cB1cQH1Y=");
    EXPECT_EQ(N.signature.X509Certificate(), "Q2VydGlmaWNhZG8gZGUgdGVzdGUgZG8gZm9ybmVjZWRvcg==");
}

} // namespace

TEST(TesteLeituraNFe, ArquivosDeFornecedorValidosPeloSchema)
{
    // Every input form is first checked against the schema, so that a later reading failure points
    // at the reader and not at the file. ErroSchema returns an empty string when the document
    // passes.
    EXPECT_EQ(ErroSchema(Distribuidor(), SchemaProcNFe), QString());
    EXPECT_EQ(ErroSchema(ComPrefixo(Distribuidor()), SchemaProcNFe), QString());
    EXPECT_EQ(ErroSchema(Compacta(Distribuidor()), SchemaProcNFe), QString());
    EXPECT_EQ(ErroSchema(ArquivosFornecedor::NFCeSemDestinatario, SchemaProcNFe), QString());
    EXPECT_EQ(ErroSchema(ArquivosFornecedor::NFe310, SchemaNFe310), QString());
}

TEST(TesteLeituraNFe, NFeDoFornecedorLidaCampoACampo)
{
    struct TForma
    {
        const char* Nome;
        QByteArray Texto;
    };
    // Six textual forms of the same note, each of which must read to the same fields. The
    // ISO-8859-1 form changes the declared encoding and inserts byte 0xC1 into the street name,
    // which the reader must decode to "Á".
    const TForma Formas[] = {
        {"indentada, namespace padrao", Distribuidor()},
        {"com prefixo de namespace", ComPrefixo(Distribuidor())},
        {"numa linha", Compacta(Distribuidor())},
        {"versao com virgula", Distribuidor("4,00")},
        {"datas em UTC", Distribuidor("4.00", "Z")},
        {"em ISO-8859-1", [] {
             QByteArray T = Distribuidor().replace("UTF-8", "ISO-8859-1");
             return T.replace("ATACADISTAS</xLgr>", "ATAC\xC1" "DISTAS</xLgr>");
         }()},
    };
    // Números e datas não dependem do idioma da máquina (vírgula decimal no pt_BR).
    const QLocale Anterior;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    for (const TForma& Forma : Formas) {
        SCOPED_TRACE(Forma.Nome);
        TNFe N;
        Ler(Forma.Texto, N);
        ConferirDistribuidor(N);
        // Only the ISO-8859-1 form has a different street name; every other form must read the
        // plain ASCII name.
        EXPECT_EQ(N.Emit.EnderEmit.xLgr, Forma.Texto.contains("ISO-8859-1")
                                             ? QString::fromUtf8("RUA DOS ATACÁDISTAS")
                                             : QStringLiteral("RUA DOS ATACADISTAS"));
    }
    QLocale::setDefault(Anterior);
}

TEST(TesteLeituraNFe, NFCeSemDestinatarioComQrCodeEmCDATA)
{
    // With no dest group, CNPJCPF is empty and indIEDest is inNaoContribuinte. CSOSN is read while
    // CST stays cstVazio, and the QR code inside CDATA is kept as is, including its "|"
    // separators.
    TNFe N;
    Ler(ArquivosFornecedor::NFCeSemDestinatario, N);
    EXPECT_EQ(N.Ide.modelo, 65);
    EXPECT_EQ(N.Ide.cNF, 12345678);
    EXPECT_EQ(N.Ide.tpAmb, TpcnTipoAmbiente::taHomologacao);
    EXPECT_EQ(N.Dest.indIEDest, TpcnindIEDest::inNaoContribuinte);
    EXPECT_EQ(N.Dest.CNPJCPF, "");
    EXPECT_EQ(N.Emit.CRT, TpcnCRT::crtSimplesNacional);
    ASSERT_EQ(N.Det.Count(), 2);
    EXPECT_EQ(N.Det.Items(0).Imposto.ICMS.CSOSN, TpcnCSOSNIcms::csosn102);
    EXPECT_EQ(N.Det.Items(0).Imposto.ICMS.CST, TpcnCSTIcms::cstVazio);
    EXPECT_EQ(N.Det.Items(1).Prod.qCom, C(0.525));
    EXPECT_EQ(N.Det.Items(1).Imposto.ICMS.CSOSN, TpcnCSOSNIcms::csosn500);
    EXPECT_EQ(N.Det.Items(1).Imposto.ICMS.vICMSSTRet, C(1.79));
    ASSERT_EQ(N.pag.Count(), 2);
    EXPECT_EQ(N.pag.Items(0).tPag, TpcnFormaPagamento::fpPagamentoInstantaneo);
    EXPECT_EQ(N.pag.Items(0).indPag, TpcnIndicadorPagamento::ipNenhum);
    // A payment without card data keeps tBand at OrdinalNenhum.
    EXPECT_EQ(int(N.pag.Items(0).tBand), OrdinalNenhum);
    EXPECT_EQ(N.pag.vTroco, C(1.58));
    EXPECT_EQ(N.infNFeSupl.qrCode,
              "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p="
              "35250311444777000161650010000000011123456780|2|2|1|"
              "0123456789ABCDEF0123456789ABCDEF01234567");
    EXPECT_EQ(N.infNFeSupl.urlChave, "https://www.homologacao.nfce.fazenda.sp.gov.br/consulta");
    EXPECT_EQ(N.procNFe.nProt(), "135250000000077");
}

TEST(TesteLeituraNFe, LeiautesAnteriores)
{
    // In the 3.10 file indPag sits in ide and reads ipPrazo. The destination's country defaults to
    // 1058/BRASIL, and a file without a protocol leaves nProt empty.
    TNFe N310;
    Ler(ArquivosFornecedor::NFe310, N310);
    EXPECT_DOUBLE_EQ(N310.infNFe.Versao, 3.1);
    EXPECT_EQ(N310.Ide.cNF, 321);
    EXPECT_EQ(N310.Ide.indPag, TpcnIndicadorPagamento::ipPrazo);
    EXPECT_EQ(N310.Ide.dEmi, DH(2017, 8, 15, 10, 20, 30));
    EXPECT_EQ(N310.Ide.tpNF, TpcnTipoNFe::tnEntrada);
    EXPECT_EQ(N310.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(N310.Dest.EnderDest.xPais, "BRASIL");
    EXPECT_EQ(N310.Det.Items(0).Imposto.IPI.CST, TpcnCstIpi::ipi53);
    EXPECT_EQ(N310.Det.Items(0).Imposto.ICMS.pICMS, C(18));
    ASSERT_EQ(N310.pag.Count(), 2);
    EXPECT_EQ(N310.pag.Items(1).tPag, TpcnFormaPagamento::fpCartaoCredito);
    EXPECT_EQ(N310.pag.Items(1).vPag, C(40));
    EXPECT_EQ(N310.procNFe.nProt(), "");

    TNFe N200;
    // N200 is not fresh. Its single pre-filled payment survives the 2.00 reading, so pag still
    // counts 1 afterwards.
    N200.pag.New().vPag = C(3); // antes de 3.00 os pagamentos ficam como estavam
    Ler(ArquivosFornecedor::NFe200, N200);
    EXPECT_DOUBLE_EQ(N200.infNFe.Versao, 2.0);
    EXPECT_EQ(N200.Ide.dEmi, DH(2012, 6, 1));
    EXPECT_EQ(N200.Ide.dSaiEnt, DH(2012, 6, 2));
    // In 2.00 the exit time comes in its own field and lands in hSaiEnt, while dSaiEnt holds only
    // the date at midnight. dCompet stays invalid.
    EXPECT_EQ(N200.Ide.hSaiEnt.time(), QTime(8, 30, 15));
    EXPECT_EQ(N200.Ide.indPag, TpcnIndicadorPagamento::ipVista);
    ASSERT_EQ(N200.Det.Count(), 1);
    EXPECT_EQ(N200.Det.Items(0).Prod.xProd, "PRODUTO DE 2012");
    EXPECT_EQ(N200.Total.ISSQNtot.vISS, C(0.5));
    EXPECT_FALSE(N200.Total.ISSQNtot.dCompet.isValid());
    EXPECT_EQ(N200.pag.Count(), 1);
}

// Each case applies literal replacements to the distributor note, and reading must not throw
// before Conferir runs on the result.
TEST(TesteLeituraNFe, RegrasDaLeituraNosGrupos)
{
    using TTrocas = std::vector<std::pair<const char*, const char*>>;
    struct TCaso
    {
        const char* Nome;
        TTrocas Trocas;
        std::function<void(const TNFe&)> Conferir;
    };
    // Renaming IPITrib removes the taxed IPI group. The reader then picks the CST from the note's
    // direction: ipi03 for the saída with tpNF 1, and ipi53 once tpNF is set to 0.
    const TTrocas SemIPITrib = {{"<IPITrib>", "<IPIxx>"}, {"</IPITrib>", "</IPIxx>"}};
    const TCaso Casos[] = {
        {"grafia UFcons do consumo",
         {{"<UFCons>SP</UFCons>", "<UFCons>SP</UFCons><UFcons>RJ</UFcons>"}},
         [](const TNFe& N) {
             EXPECT_EQ(N.Det.Items(1).Prod.comb.UFcons, "SP");
             EXPECT_EQ(N.Det.Items(1).Prod.comb.ICMSCons.UFcons, "RJ");
         }},
        {"IPI sem situacao numa saida", SemIPITrib,
         [](const TNFe& N) { EXPECT_EQ(N.Det.Items(0).Imposto.IPI.CST, TpcnCstIpi::ipi03); }},
        {"IPI sem situacao numa entrada",
         {{"<IPITrib>", "<IPIxx>"}, {"</IPITrib>", "</IPIxx>"}, {"<tpNF>1</tpNF>", "<tpNF>0</tpNF>"}},
         [](const TNFe& N) { EXPECT_EQ(N.Det.Items(0).Imposto.IPI.CST, TpcnCstIpi::ipi53); }},
        {"deducao da desoneracao zero", {{"<indDeduzDeson>1", "<indDeduzDeson>0"}},
         [](const TNFe& N) {
             EXPECT_EQ(N.Det.Items(4).Imposto.ICMS.indDeduzDeson, TIndicadorEx::tieNao);
         }},
        {"comentario e instrucao nao sao lidos",
         {{"<vNF>6424.26</vNF>", "<!-- <vNF>1.00</vNF> --><?vNF 2.00?><vNF>6424.26</vNF>"}},
         [](const TNFe& N) { EXPECT_EQ(N.Total.ICMSTot.vNF, C(6424.26)); }},
        {"comentario dentro do texto",
         {{"<xFant>DISTRIBUIDORA</xFant>", "<xFant>DISTRI<!-- FALSA -->BUIDORA</xFant>"}},
         [](const TNFe& N) { EXPECT_EQ(N.Emit.xFant, "DISTRIBUIDORA"); }},
        {"texto em CDATA", {{"<xMotivo>Autorizado", "<xMotivo><![CDATA[Autorizado]]>"}},
         [](const TNFe& N) { EXPECT_EQ(N.procNFe.xMotivo(), "Autorizado o uso da NF-e"); }},
        {"vIBS do item lido", {{"<vIBS>0.10</vIBS>", "<vIBS>0.11</vIBS>"}},
         [](const TNFe& N) {
             EXPECT_DOUBLE_EQ(N.Det.Items(0).Imposto.IBSCBS.gIBSCBS.vIBS, 0.11);
         }},
        {"nfeProc sem NFe le so o protocolo", {{"<NFe>", "<NFeX>"}, {"</NFe>", "</NFeX>"}},
         [](const TNFe& N) {
             EXPECT_EQ(N.procNFe.nProt(), "135250000123456");
             EXPECT_EQ(N.Det.Count(), 0);
             EXPECT_EQ(N.infNFe.ID, "");
         }},
        {"nfeProc sem protocolo", {{"<protNFe", "<outroGrupo"}, {"</protNFe>", "</outroGrupo>"}},
         [](const TNFe& N) {
             EXPECT_EQ(N.procNFe.nProt(), "");
             EXPECT_EQ(N.Det.Count(), 5);
         }},
        {"assinatura sem SignedInfo nem KeyInfo",
         {{"<SignedInfo>", "<Info>"}, {"</SignedInfo>", "</Info>"}, {"<KeyInfo>", "<Chave>"},
          {"</KeyInfo>", "</Chave>"}},
         [](const TNFe& N) {
             EXPECT_EQ(N.signature.URI(), "");
             EXPECT_EQ(N.signature.DigestValue(), "");
             EXPECT_EQ(N.signature.SignatureValue(), "QXNzaW5hdHVyYSBkZSB0ZXN0ZSBkbyBmb3JuZWNlZG9y");
             EXPECT_EQ(N.signature.X509Certificate(), "");
         }},
    };
    for (const TCaso& Caso : Casos) {
        SCOPED_TRACE(Caso.Nome);
        QByteArray Texto = Distribuidor();
        // Every source string must be present before replacing, so a change to the template cannot
        // silently turn a case into a test of nothing. QByteArray::replace changes every
        // occurrence.
        for (const auto& [De, Para] : Caso.Trocas) {
            ASSERT_TRUE(Texto.contains(De)) << De;
            Texto.replace(De, Para);
        }
        TNFe N;
        EXPECT_EQ(FalhaAoLer(Texto, &N), QString());
        Caso.Conferir(N);
    }
}

// Each case expects an exact message; an empty Mensagem accepts any non-empty text from the XML
// parser.
TEST(TesteLeituraNFe, FalhasDaLeituraComAsMensagensDoLeitor)
{
    struct TCaso
    {
        const char* Nome;
        QByteArray Texto;
        QString Mensagem;
    };
    const QByteArray Boa = Distribuidor();
    // Trocar copies Boa before replacing, so every case starts from the same valid note.
    const auto Trocar = [&Boa](const char* De, const char* Para) {
        return QByteArray(Boa).replace(De, Para);
    };
    const TCaso Casos[] = {
        {"vazio", QByteArray(), "Arquivo xml da Nfe não carregado."},
        {"sem infNFe", Trocar("infNFe", "infNFeX"), "Arquivo xml incorreto."},
        {"sem Id", Trocar("<infNFe Id=", "<infNFe ID="), "Não encontrei o atributo: Id"},
        {"sem versao", Trocar("1000000000\" versao=\"4.00\"", "1000000000\""),
         "Não encontrei o atributo: versao"},
        {"versao nao numerica", Distribuidor("quatro"), "'quatro' não é um valor numérico válido"},
        {"data invalida", Trocar("2025-03-10T14:05:09", "2025-13-10T14:05:09"),
         "'2025-13-10T14:05:09-03:00' não é uma data e hora válida"},
        {"indPag 5", Trocar("<indPag>1</indPag>", "<indPag>5</indPag>"),
         "Valor string inválido para TpcnIndicadorPagamento: 5"},
        {"CST 999", Trocar("<CST>200</CST>", "<CST>999</CST>"),
         "Valor string inválido para TCSTIBSCBS: 999"},
        {"cCredPres 1", Trocar("<cCredPres>01</cCredPres>", "<cCredPres>1</cCredPres>"),
         "Valor string inválido para TcCredPres: 1"},
        {"CSTIS fora da tabela", Trocar("<CSTIS>000</CSTIS>", "<CSTIS>001</CSTIS>"),
         "Valor string inválido para TCSTIS: 001"},
        {"forDia sem inteiro",
         Trocar("</infAdic>", "</infAdic><cana><safra>2024/2025</safra><ref>03/2025</ref>"
                              "<forDia dia=\"5a\"><qtde>1</qtde></forDia></cana>"),
         "'5a' não é um valor inteiro válido"},
        {"forDia sem dia",
         Trocar("</infAdic>", "</infAdic><cana><forDia><qtde>1</qtde></forDia></cana>"),
         "'' não é um valor inteiro válido"},
        {"truncado", Boa.left(Boa.size() / 2), ""},
        {"nao e XML", "NFe 4.00 sem marcação", ""},
        {"DOCTYPE", "<?xml version=\"1.0\"?><!DOCTYPE NFe [<!ENTITY x \"y\">]><NFe>&x;</NFe>",
         "Documento XML com DOCTYPE não é aceito."},
    };
    for (const TCaso& Caso : Casos) {
        SCOPED_TRACE(Caso.Nome);
        QByteArray Texto = Caso.Texto;
        Texto.replace("%VERSAO%", "4.00").replace("%FUSO%", "-03:00");
        TNFe N;
        const QString Falha = FalhaAoLer(Texto, &N);
        if (Caso.Mensagem.isEmpty())
            EXPECT_FALSE(Falha.isEmpty()); // a mensagem do analisador de XML
        else
            EXPECT_EQ(Falha, Caso.Mensagem);
    }
    // A null destination fails with its own message even though the text is valid.
    EXPECT_EQ(FalhaAoLer(Boa, nullptr),
              "Destino não informado, informe a classe [TNFe] de destino.");

    // Uma raiz de outro nome é a própria nota: lida quando tem infNFe, incorreta quando não.
    TNFe Lida;
    // With its root renamed, the 3.10 file is still read because it has infNFe, as nNF 321 shows;
    // a renamed root without infNFe is reported as incorrect.
    QByteArray Outra = ArquivosFornecedor::NFe310;
    EXPECT_EQ(FalhaAoLer(Outra.replace("NFe xmlns", "notaRecebida xmlns")
                             .replace("</NFe>", "</notaRecebida>"),
                         &Lida),
              QString());
    EXPECT_EQ(Lida.Ide.nNF, 321);
    TNFe N;
    EXPECT_EQ(FalhaAoLer("<notaRecebida><ide/></notaRecebida>", &N), "Arquivo xml incorreto.");
}
