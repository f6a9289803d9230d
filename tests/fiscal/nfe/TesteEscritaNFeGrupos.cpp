// Regras dos grupos do escritor do XML da NF-e conferidas na saída: condições de cada grupo,
// ordem dos elementos, formatos, listas acima do limite e os alertas que acompanham.
#include "tests/fiscal/nfe/NotaTeste.h"

#include "tests/support/ImpressaoQt.h"

#include <gtest/gtest.h>

#include <functional>

using namespace NotaTeste;

namespace {

// Every lookup path in the checks starts from this root, so it must match where the writer places
// infNFe in the generated document.
const QString Inf = QStringLiteral("NFe/infNFe");
// Used as both refNFe and refNFeSig on the first referenced document; the check expects only
// refNFe to reach the output.
const QString Chave = QStringLiteral("35240311222333000181550010000000011000000015");
// This is the prefix of the over-limit alert; each case appends the limit it expects, e.g. six
// reboque entries give Maximo + "5".
const QString Maximo =
    QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ");

/// Um caso: a nota de base (NFC-e ou NF-e), o que muda nela e o que se confere no XML e nos
/// alertas.
struct TRegra
{
    // Passed to SCOPED_TRACE, so a failed expectation names the case that produced it.
    const char* Nome;
    // Selects PreencherNFCe or PreencherNFe as the base note before Preparar runs.
    bool NFCe;
    // Runs before generation; it may change both the note and the writer options.
    std::function<void(TNFe&, TNFeXmlWriterOptions&)> Preparar;
    // Receives the parsed XML, the writer's alerts collected during generation, and the note as
    // prepared.
    std::function<void(const TXmlLido&, const QStringList&, const TNFe&)> Conferir;
};

// Builds the expected alert text. Only %1 to %4 are replaced, so %TAGNIVEL% stays literal. For
// example, ("E06", "xLgr", "Logradouro", "Nenhum valor informado") gives "TAG:%TAGNIVEL%
// ID:E06/xLgr(Logradouro) - Nenhum valor informado.".
QString Alerta(const char* Id, const char* Tag, const char* Descricao, const QString& Msg)
{
    return QStringLiteral("TAG:%TAGNIVEL% ID:%1/%2(%3) - %4.")
        .arg(QString::fromUtf8(Id), QString::fromUtf8(Tag), QString::fromUtf8(Descricao), Msg);
}

using O = TNFeXmlWriterOptions;

// Cases run in table order inside one test, each on a fresh note; a new rule is added by appending
// an entry here.
const TRegra Regras[] = {
    {"nota_de_debito", false,
     [](TNFe& N, O&) {
         // With the debit purpose, tpNFDebito must come directly after finNFe; tpNFCredito is also
         // set but must not be written.
         N.Ide.finNFe = TpcnFinalidadeNFe::fnDebito;
         N.Ide.tpNFDebito = TtpNFDebito::tdAnulacao;
         N.Ide.tpNFCredito = TtpNFCredito::tcMultaJuros;
     },
     [](const TXmlLido& X, const QStringList&, const TNFe&) {
         const QStringList Ide = X.Filhos(Inf + "/ide");
         EXPECT_EQ(Ide.at(Ide.indexOf("finNFe") + 1), "tpNFDebito");
         // The tdAnulacao value is expected as the two-digit text "02".
         EXPECT_EQ(X.Texto(Inf + "/ide/tpNFDebito"), "02");
         EXPECT_FALSE(Ide.contains("tpNFCredito"));
     }},
    {"nota_normal_sem_tipo_de_debito", false,
     [](TNFe& N, O&) { N.Ide.tpNFDebito = TtpNFDebito::tdAnulacao; },
     [](const TXmlLido& X, const QStringList&, const TNFe&) {
         // With the base purpose, a set tpNFDebito is dropped; tpNFCredito and cMunFGIBS, which
         // this case does not set, must also be absent.
         EXPECT_FALSE(X.Existe(Inf + "/ide/tpNFDebito"));
         EXPECT_FALSE(X.Existe(Inf + "/ide/tpNFCredito"));
         EXPECT_FALSE(X.Existe(Inf + "/ide/cMunFGIBS"));
     }},
    {"municipio_do_ibs_invalido", false, [](TNFe& N, O&) { N.Ide.cMunFGIBS = 3550309; },
     [](const TXmlLido& X, const QStringList& A, const TNFe&) {
         // The rejected value is still written as given. The alert list must hold exactly this one
         // entry.
         EXPECT_EQ(X.Texto(Inf + "/ide/cMunFGIBS"), "3550309");
         EXPECT_EQ(A,
                   QStringList{Alerta("B12a", "cMunFGIBS",
                                      "Código do Município de consumo, fato gerador do IBS / CBS",
                                      QStringLiteral("Conteúdo inválido"))});
     }},
    {"documentos_referenciados", false,
     [](TNFe& N, O&) {
         // The four entries each exercise one reference kind, and the output must keep one NFref
         // per entry in insertion order.
         TNFrefCollectionItem& A = N.Ide.NFref.New();
         A.refNFe = Chave;
         A.refNFeSig = Chave;
         // This entry combines RefNF with refCTe; both are expected, refNF first.
         TNFrefCollectionItem& B = N.Ide.NFref.New();
         B.RefNF.cUF = 35;
         B.RefNF.AAMM = QStringLiteral("2403");
         B.RefNF.CNPJ = QStringLiteral("11.444.777/0001-61");
         B.RefNF.modelo = 1;
         B.RefNF.serie = 1;
         B.RefNF.nNF = 55;
         B.refCTe = QStringLiteral("35240311222333000181570010000000011000000019");
         // The document is given with CPF punctuation; the check expects it written under a CPF
         // element, between AAMM and IE.
         TNFrefCollectionItem& C = N.Ide.NFref.New();
         C.RefNFP.cUF = 35;
         C.RefNFP.AAMM = QStringLiteral("2403");
         C.RefNFP.CNPJCPF = QStringLiteral("123.456.789-09");
         C.RefNFP.IE = QStringLiteral("ISENTO");
         C.RefNFP.modelo = QStringLiteral("04");
         C.RefNFP.serie = 2;
         C.RefNFP.nNF = 9;
         // Only three ECF fields are set; the check reads their concatenated text.
         TNFrefCollectionItem& D = N.Ide.NFref.New();
         D.RefECF.modelo = TpcnECFModRef::ECFModRef2D;
         D.RefECF.nECF = QStringLiteral("1");
         D.RefECF.nCOO = QStringLiteral("123");
     },
     [](const TXmlLido& X, const QStringList& A, const TNFe&) {
         // The check assumes ide exists; Childrens() is called on it without a null test.
         const TDIDuXmlNode* Ide = X.No(Inf + "/ide");
         const auto Refs = Ide->Childrens().FindAllAnyNs(QStringLiteral("NFref"));
         // ASSERT returns from this lambda only, so Refs[3] is never indexed when fewer entries
         // exist; later rules still run.
         ASSERT_EQ(Refs.size(), 4u);
         // Lists the local names of a node's direct children in document order.
         const auto Nomes = [](const TDIDuXmlNode* No) {
             QStringList Lista;
             for (const TDIDuXmlNode* Filho : No->Childrens())
                 Lista.append(Filho->LocalName());
             return Lista;
         };
         EXPECT_EQ(Nomes(Refs[0]), QStringList{"refNFe"});
         EXPECT_EQ(Nomes(Refs[1]), QStringList({"refNF", "refCTe"}));
         EXPECT_EQ(Nomes(Refs[2]), QStringList{"refNFP"});
         EXPECT_EQ(Nomes(Refs[3]), QStringList{"refECF"});
         // The CPF shows the writer chose CPF over CNPJ for the RefNFP document.
         EXPECT_EQ(Nomes(Refs[2]->Childrens().Find("refNFP")),
                   QStringList({"cUF", "AAMM", "CPF", "IE", "mod", "serie", "nNF"}));
         // The concatenated text of refECF is traced as mod "2D", then nECF "1" padded to "001",
         // then nCOO "123" padded to "000123", which gives "2D001000123".
         EXPECT_EQ(Refs[3]->Content(), "2D001000123");
         EXPECT_EQ(A.size(), 1) << A.join('\n').toStdString(); // a chave do CT-e inventada
     }},
    {"nfce_destinatario_exterior_sem_documento", true,
     [](TNFe& N, O&) {
         // A foreign UF on an NFC-e with a non-contributor and no document still yields dest, but
         // without enderDest.
         N.Dest.EnderDest.UF = QStringLiteral("EX");
         N.Dest.indIEDest = TpcnindIEDest::inNaoContribuinte;
     },
     [](const TXmlLido& X, const QStringList&, const TNFe&) {
         EXPECT_TRUE(X.Existe(Inf + "/dest"));
         EXPECT_FALSE(X.Existe(Inf + "/dest/enderDest"));
     }},
    {"emitente_isento_com_inscricao_municipal", false,
     [](TNFe& N, O&) {
         // With IE "ISENTO" and an IM, the tail of emit must be IE, IM, CNAE and then CRT.
         N.Emit.IE = QStringLiteral("ISENTO");
         N.Emit.IM = QStringLiteral("12345");
         N.Emit.CNAE = QStringLiteral("4711302");
     },
     [](const TXmlLido& X, const QStringList&, const TNFe&) {
         EXPECT_EQ(X.Texto(Inf + "/emit/IE"), "ISENTO");
         const QStringList Emit = X.Filhos(Inf + "/emit");
         // mid from IE's position keeps IE and everything after it, so the comparison also fixes
         // the order.
         EXPECT_EQ(Emit.mid(Emit.indexOf("IE")), QStringList({"IE", "IM", "CNAE", "CRT"}));
     }},
    {"cnae_sem_inscricao_municipal", false,
     [](TNFe& N, O&) { N.Emit.CNAE = QStringLiteral("4711302"); },
     [](const TXmlLido& X, const QStringList&, const TNFe&) {
         // Without IM, a given CNAE is not written.
         EXPECT_FALSE(X.Existe(Inf + "/emit/CNAE"));
     }},
    {"nfe_destinatario_sem_endereco", false, [](TNFe& N, O&) { N.Dest.EnderDest = TEnderDest(); },
     [](const TXmlLido& X, const QStringList& A, const TNFe&) {
         // An empty address still yields enderDest with these six children. xLgr is written empty,
         // and its alert is one of several, so only containment is checked.
         EXPECT_EQ(X.Filhos(Inf + "/dest/enderDest"),
                   QStringList({"xLgr", "nro", "xBairro", "cMun", "xMun", "UF"}));
         EXPECT_EQ(X.Texto(Inf + "/dest/enderDest/xLgr"), "");
         EXPECT_TRUE(A.contains(
             Alerta("E06", "xLgr", "Logradouro", QStringLiteral("Nenhum valor informado"))));
     }},
    {"destinatario_em_outro_pais_sem_identificacao", false,
     [](TNFe& N, O&) {
         // A foreign country code with no CNPJ/CPF or IE produces an empty idEstrangeiro. The
         // given municipality code and name are replaced by "9999999" and "EXTERIOR".
         N.Dest.CNPJCPF.clear();
         N.Dest.IE.clear();
         N.Dest.indIEDest = TpcnindIEDest::inNaoContribuinte;
         N.Dest.EnderDest.cPais = 1063;
         N.Dest.EnderDest.cMun = 3550308;
         N.Dest.EnderDest.xMun = QStringLiteral("SAO PAULO");
     },
     [](const TXmlLido& X, const QStringList&, const TNFe&) {
         EXPECT_EQ(X.Texto(Inf + "/dest/idEstrangeiro"), "");
         EXPECT_EQ(X.Texto(Inf + "/dest/enderDest/cMun"), "9999999");
         EXPECT_EQ(X.Texto(Inf + "/dest/enderDest/xMun"), "EXTERIOR");
         EXPECT_EQ(X.Texto(Inf + "/dest/enderDest/cPais"), "1063");
     }},
    {"municipios_completados_pela_tabela_embutida", false,
     [](TNFe& N, O& Opcoes) {
         // With NormatizarMunicipios on, the emitter's missing code is filled from its name, and
         // the recipient's name and UF from its code. No alerts may result.
         Opcoes.NormatizarMunicipios = true;
         N.Emit.EnderEmit.cMun = 0;
         N.Emit.EnderEmit.xMun = QStringLiteral("Campinas");
         N.Dest.EnderDest.cMun = 3304557;
         N.Dest.EnderDest.xMun.clear();
         N.Dest.EnderDest.UF.clear();
     },
     [](const TXmlLido& X, const QStringList& A, const TNFe&) {
         EXPECT_EQ(X.Texto(Inf + "/emit/enderEmit/cMun"), "3509502");
         EXPECT_EQ(X.Texto(Inf + "/dest/enderDest/xMun"), "Rio de Janeiro");
         EXPECT_EQ(X.Texto(Inf + "/dest/enderDest/UF"), "RJ");
         EXPECT_TRUE(A.isEmpty()) << A.join('\n').toStdString();
     }},
    {"itens_com_di_medicamentos_e_bem_usado", false,
     [](TNFe& N, O&) {
         // The flag must appear as "1", and the CFOP "3.102" as "3102".
         TProd& P = N.Det.Items(0).Prod;
         P.indBemMovelUsado = TIndicadorEx::tieSim;
         P.CFOP = QStringLiteral("3.102");
         // Two DIs that differ only in transport mode. The maritime one must carry vAFRMM as
         // "0.00" and the air one none; neither gets CNPJ or CPF.
         for (const auto Via : {TpcnTipoViaTransp::tvMaritima, TpcnTipoViaTransp::tvAerea}) {
             TDICollectionItem& DI = P.DI.New();
             DI.nDi = QStringLiteral("2412345678");
             DI.dDi = QDateTime(QDate(2024, 2, 1), QTime());
             DI.xLocDesemb = QStringLiteral("SANTOS");
             DI.UFDesemb = QStringLiteral("SP");
             DI.dDesemb = QDateTime(QDate(2024, 2, 3), QTime());
             DI.tpViaTransp = Via;
             DI.cExportador = QStringLiteral("EXP1");
             TAdiCollectionItem& Adi = DI.adi.New();
             Adi.nAdicao = 1;
             Adi.nSeqAdi = 1;
             Adi.cFabricante = QStringLiteral("FAB");
         }
         // Two med entries are both written even though the limit is 1, and the limit alert K01 is
         // expected.
         for (int I = 0; I < 2; ++I) {
             TMedCollectionItem& M = P.med.New();
             M.cProdANVISA = QStringLiteral("ISENTO");
             M.xMotivoIsencao = QStringLiteral("DISPENSADO");
         }
         // A veicProd with only cCor set must not produce a veicProd group.
         N.Det.Items(0).Prod.veicProd.cCor = QStringLiteral("1");
     },
     [](const TXmlLido& X, const QStringList& A, const TNFe&) {
         const QString P = Inf + "/det/prod";
         EXPECT_EQ(X.Texto(P + "/indBemMovelUsado"), "1");
         EXPECT_EQ(X.Texto(P + "/CFOP"), "3102");
         const TDIDuXmlNode* Prod = X.No(P);
         const auto DIs = Prod->Childrens().FindAllAnyNs(QStringLiteral("DI"));
         ASSERT_EQ(DIs.size(), 2u);
         // Find returns null when the child is absent; this line dereferences it, so the first DI
         // must contain vAFRMM.
         EXPECT_EQ(DIs[0]->Childrens().Find("vAFRMM")->Content(), "0.00");
         EXPECT_EQ(DIs[1]->Childrens().Find("vAFRMM"), nullptr);
         EXPECT_EQ(DIs[0]->Childrens().Find("CNPJ"), nullptr);
         EXPECT_EQ(DIs[0]->Childrens().Find("CPF"), nullptr);
         EXPECT_EQ(X.Quantos(P, "med"), 2);
         EXPECT_FALSE(X.Existe(P + "/veicProd"));
         EXPECT_TRUE(A.contains(Alerta("K01", "med", "Numero do item", Maximo + "1")));
     }},
    {"item_sem_cest_e_sem_combustivel", false,
     [](TNFe& N, O&) {
         // indEscala, CNPJFab and a comb with only descANP and an encerrante pump number are all
         // expected absent, along with CEST, while cBenef is written.
         TProd& P = N.Det.Items(0).Prod;
         P.indEscala = TpcnIndEscala::ieRelevante;
         P.CNPJFab = QStringLiteral("11444777000161");
         P.cBenef = QStringLiteral("SP123456");
         P.comb.descANP = QStringLiteral("GASOLINA");
         P.comb.encerrante.nBomba = 2;
     },
     [](const TXmlLido& X, const QStringList&, const TNFe&) {
         const QStringList Prod = X.Filhos(Inf + "/det/prod");
         EXPECT_FALSE(Prod.contains("CEST") || Prod.contains("indEscala") ||
                      Prod.contains("CNPJFab") || Prod.contains("comb"));
         EXPECT_TRUE(Prod.contains("cBenef"));
     }},
    {"totais_em_zero_e_totais_opcionais", false,
     [](TNFe& N, O&) {
         // A zeroed ICMSTot still writes all nineteen elements in this order, with vNF as "0.00".
         N.Total.ICMSTot = TICMSTot();
         N.Total.retTrib.vIRRF = Currency(3);
         // A lone vDeducao must not produce ISSQNtot, since total's children are only ICMSTot,
         // retTrib and vNFTot.
         N.Total.ISSQNtot.vDeducao = Currency(2);
         // vNFTot is written with two decimals, so 10 becomes "10.00".
         N.Total.vNFTot = 10;
     },
     [](const TXmlLido& X, const QStringList&, const TNFe&) {
         EXPECT_EQ(X.Filhos(Inf + "/total/ICMSTot"),
                   QStringList({"vBC", "vICMS", "vICMSDeson", "vFCP", "vBCST", "vST", "vFCPST",
                                "vFCPSTRet", "vProd", "vFrete", "vSeg", "vDesc", "vII", "vIPI",
                                "vIPIDevol", "vPIS", "vCOFINS", "vOutro", "vNF"}));
         EXPECT_EQ(X.Texto(Inf + "/total/ICMSTot/vNF"), "0.00");
         EXPECT_EQ(X.Filhos(Inf + "/total"), QStringList({"ICMSTot", "retTrib", "vNFTot"}));
         EXPECT_EQ(X.Filhos(Inf + "/total/retTrib"), QStringList{"vIRRF"});
         EXPECT_EQ(X.Texto(Inf + "/total/vNFTot"), "10.00");
     }},
    {"total_de_servicos", false,
     [](TNFe& N, O&) {
         // Setting vServ and vISS yields ISSQNtot with an empty dCompet and cRegTrib "1". The
         // dCompet alert must be the only one.
         N.Total.ISSQNtot.vServ = Currency(100);
         N.Total.ISSQNtot.vISS = Currency(5);
     },
     [](const TXmlLido& X, const QStringList& A, const TNFe&) {
         EXPECT_EQ(X.Filhos(Inf + "/total/ISSQNtot"),
                   QStringList({"vServ", "vISS", "dCompet", "cRegTrib"}));
         EXPECT_EQ(X.Texto(Inf + "/total/ISSQNtot/cRegTrib"), "1");
         EXPECT_EQ(A, QStringList{Alerta("W22a", "dCompet", "Data da Prestação do Serviço",
                                         QStringLiteral("Nenhum valor informado"))});
     }},
    {"pagamento_vazio_e_uf_sem_cnpj", false,
     [](TNFe& N, O&) {
         // An empty payment list still writes an empty pag element.
         N.pag.Clear();
         N.Transp.Transporta.xNome = QStringLiteral("TRANSPORTES");
         // A placa of only spaces counts as empty, so veicTransp is omitted.
         N.Transp.veicTransp.placa = QStringLiteral("   ");
         // A blank volume yields vol with only qVol "0".
         N.Transp.Vol.New();
         // All six trailers are written despite the limit of five; the over-limit alert must be
         // the only one.
         for (int I = 0; I < 6; ++I)
             N.Transp.Reboque.New().placa = QStringLiteral("ABC1234");
     },
     [](const TXmlLido& X, const QStringList& A, const TNFe&) {
         EXPECT_TRUE(X.Existe(Inf + "/pag"));
         EXPECT_TRUE(X.Filhos(Inf + "/pag").isEmpty());
         EXPECT_EQ(X.Filhos(Inf + "/transp/transporta"), QStringList{"xNome"});
         EXPECT_FALSE(X.Existe(Inf + "/transp/veicTransp"));
         EXPECT_EQ(X.Quantos(Inf + "/transp", "reboque"), 6);
         EXPECT_EQ(X.Filhos(Inf + "/transp/vol"), QStringList{"qVol"});
         EXPECT_EQ(X.Texto(Inf + "/transp/vol/qVol"), "0");
         EXPECT_EQ(A, QStringList{Alerta("X22", "reboque", "Reboque", Maximo + "5")});
     }},
    {"pagamento_com_uf_sem_cnpj_e_cartao_sem_integracao", true,
     [](TNFe& N, O&) {
         // On the NFC-e base, tBand and cAut are set but detPag is expected to end at UFPag.
         // CNPJPag is written empty, and its alert is the only one.
         TpagCollectionItem& P = N.pag.Items(0);
         P.UFPag = QStringLiteral("SP");
         P.tBand = TpcnBandeiraCartao::bcElo;
         P.cAut = QStringLiteral("123");
     },
     [](const TXmlLido& X, const QStringList& A, const TNFe&) {
         EXPECT_EQ(X.Filhos(Inf + "/pag/detPag"),
                   QStringList({"tPag", "vPag", "CNPJPag", "UFPag"}));
         EXPECT_EQ(A, QStringList{Alerta("YA03c", "CNPJPag", "CNPJ Transacional do Pagamento",
                                         QStringLiteral("Nenhum valor informado"))});
     }},
    {"fatura_sem_campos_obrigatorios", false,
     [](TNFe& N, O& Opcoes) {
         // With CamposFatObrigatorios off, fat carries only the one value set.
         Opcoes.CamposFatObrigatorios = false;
         N.Cobr.Fat.vLiq = Currency(10);
     },
     [](const TXmlLido& X, const QStringList&, const TNFe&) {
         EXPECT_EQ(X.Filhos(Inf + "/cobr/fat"), QStringList{"vLiq"});
     }},
    {"parcelas_sem_fatura_no_leiaute_310", false,
     [](TNFe& N, O&) {
         // Under layout 3.10 an instalment without fatura data gives cobr with just dup, and dup
         // with just vDup.
         N.infNFe.Versao = 3.10;
         N.Cobr.Dup.New().vDup = Currency(10);
     },
     [](const TXmlLido& X, const QStringList&, const TNFe&) {
         EXPECT_EQ(X.Filhos(Inf + "/cobr"), QStringList{"dup"});
         EXPECT_EQ(X.Filhos(Inf + "/cobr/dup"), QStringList{"vDup"});
     }},
    {"observacoes_acima_do_limite", false,
     [](TNFe& N, O&) {
         // An infCpl of spaces is omitted.
         N.InfAdic.infCpl = QStringLiteral("   ");
         // The first entry has an empty xCampo, the second one of 21 characters, and the rest are
         // padded with spaces. All eleven are written despite the limit of ten.
         for (int I = 0; I < 11; ++I) {
             TobsContCollectionItem& Obs = N.InfAdic.obsCont.New();
             Obs.xCampo = I == 0   ? QString()
                          : I == 1 ? QString(21, QLatin1Char('C'))
                                   : QStringLiteral("  Campo  ");
             Obs.xTexto = QStringLiteral("TEXTO");
         }
     },
     [](const TXmlLido& X, const QStringList& A, const TNFe&) {
         EXPECT_EQ(X.Quantos(Inf + "/infAdic", "obsCont"), 11);
         EXPECT_FALSE(X.Existe(Inf + "/infAdic/infCpl"));
         // With infCpl omitted, child index 2 is the third obsCont, whose padded xCampo must come
         // out trimmed to "Campo".
         const TDIDuXmlNode* Terceira = X.No(Inf + "/infAdic")->Childrens().GetItem(2);
         EXPECT_EQ(LerAtributo(Terceira, QStringLiteral("xCampo")), "Campo");
         const QString Rotulo = QStringLiteral("Identificação do Campo");
         // The alerts are compared in order: the count limit first, then the empty xCampo, then
         // the over-long one.
         EXPECT_EQ(A,
                   QStringList({Alerta("Z04", "obsCont", "Observações de interesse do Contribuite",
                                       Maximo + "10"),
                                Alerta("ZO5", "xCampo", "Identificação do Campo",
                                       QStringLiteral("Nenhum valor informado")),
                                Alerta("ZO5", "xCampo", "Identificação do Campo",
                                       QStringLiteral("Tamanho maior que o máximo permitido"))}));
     }},
    {"exportacao_no_leiaute_300", false,
     [](TNFe& N, O&) {
         // Under layout 3.00, exporta writes UFEmbarq and xLocEmbarq, drops UFSaidaPais, and no
         // infRespTec group is written.
         N.infNFe.Versao = 3.00;
         N.exporta.UFSaidaPais = QStringLiteral("SP");
         N.exporta.UFembarq = QStringLiteral("RJ");
         N.exporta.xLocEmbarq = QStringLiteral("PORTO DO RIO");
     },
     [](const TXmlLido& X, const QStringList&, const TNFe&) {
         EXPECT_EQ(X.Filhos(Inf + "/exporta"), QStringList({"UFEmbarq", "xLocEmbarq"}));
         EXPECT_EQ(X.Texto(Inf + "/exporta/UFEmbarq"), "RJ");
         EXPECT_FALSE(X.Existe(Inf + "/infRespTec"));
     }},
    {"cana_com_32_dias", false,
     [](TNFe& N, O&) {
         // One more day than the limit of 31. All 32 forDia entries are written, and the limit
         // alert is among the alerts.
         for (int Dia = 1; Dia <= 32; ++Dia)
             N.cana.fordia.New().dia = Dia;
     },
     [](const TXmlLido& X, const QStringList& A, const TNFe&) {
         EXPECT_EQ(X.Quantos(Inf + "/cana", "forDia"), 32);
         EXPECT_TRUE(A.contains(
             Alerta("ZC04", "forDia", "Grupo de Fornecimento diário de cana", Maximo + "31")));
     }},
};

} // namespace

TEST(TesteEscritaNFeGrupos, RegrasDosGruposNaSaida)
{
    // Each rule gets a fresh TNota, so options, alerts and the note never carry over between
    // cases.
    for (const TRegra& Regra : Regras) {
        SCOPED_TRACE(Regra.Nome);
        TNota N;
        Regra.NFCe ? PreencherNFCe(N.Nota) : PreencherNFe(N.Nota);
        // Options are changed before Gerar, the only point where they can affect the output.
        Regra.Preparar(N.Nota, N.Escritor.Opcoes());
        const QByteArray Xml = N.Gerar();
        // Alertas is read after Gerar, so it holds the alerts from this generation.
        Regra.Conferir(TXmlLido(Xml), N.Alertas(), N.Nota);
    }
}
