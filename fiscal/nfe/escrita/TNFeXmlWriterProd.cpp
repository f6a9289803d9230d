// Escritor do XML da NF-e: o grupo do produto e os seus subgrupos (DI, NVE, exportação,
// rastreio, veículo, medicamento, arma e combustível).
#include "fiscal/nfe/escrita/TNFeXmlWriter.h"

#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/nfe/escrita/TGrupoXml.h"
#include "fiscal/nfe/modelo/TNFe.h"

#include "platform/util/TextoUtil.h"
#include "platform/util/Validadores.h"

using T = TDIDuTipoCampo;

namespace {

// Placeholder written into cEAN and cEANTrib when an item has no barcode. The code compares
// against it afterwards so that the placeholder is never passed to GTIN validation.
const QString SemGTIN = QStringLiteral("SEM GTIN");
// Label passed to AlertarOcorrencias by every repeat-limit alert in this file except origComb.
const QString NumeroDoItem = QStringLiteral("Numero do item");
// Shared by nDraw in both the adi and the detExport groups, so their alerts carry the same label.
const QString DrawbackRotulo = QStringLiteral("Número do Drawback");
/// Produto de GLP: os percentuais de origem do gás são escritos.
const int CodigoANPGLP = 210203001;

/// "SEM GTIN" vale para notas emitidas depois de 1º de dezembro de 2018 (o próprio dia não).
bool ExigeSemGTIN(const QDateTime& Emissao)
{
    // Only the date part counts. An invalid QDateTime gives false, an emission on 2018-12-01 gives
    // false, and one on 2018-12-02 at any hour gives true.
    return Emissao.isValid() && Emissao.date() > QDate(2018, 12, 1);
}

// Strict comparison with a default-constructed Currency, so zero and negative amounts both count
// as absent. The fuel helpers use this to decide whether optional groups and the legacy layout
// appear.
bool Positivo(Currency C)
{
    return C > Currency();
}

} // namespace

// Builds the prod node for item Index by adding fields and subgroups in a fixed sequence, with
// version checks choosing tags and presence. It changes the model: blank barcodes are overwritten
// with the placeholder. Validation problems become alerts, and the field is still written.
TNoXml TNFeXmlWriter::GerarProd(int Index)
{
    // N and Prod are references into the note, so the SEM GTIN assignments below stay in the note
    // after writing.
    TNFe& N = *FNFe;
    TProd& Prod = N.Det.Items(Index).Prod;
    // The layout version is a double compared against 2.00, 3.00 and 4.00 thresholds throughout
    // this file.
    const double V = N.infNFe.Versao;
    const QString RotuloEAN = QStringLiteral("Código de Barra do Item");
    const QString RotuloEANTrib = QStringLiteral("Código de Barra do Item Tributação");
    TGrupoXml G(*this, QStringLiteral("prod"));
    G.Campo(T::tcStr, "I02", "cProd", 1, 60, 1, Prod.cProd, "Código do produto ou serviço");
    // The placeholder applies only for version 4.00 or later, a whitespace-only or empty cEAN, and
    // an emission after the cutoff. Otherwise the stored value is written untouched, including
    // leading or trailing spaces.
    if (V >= 4.00 && Prod.cEAN.trimmed().isEmpty() && ExigeSemGTIN(N.Ide.dEmi))
        Prod.cEAN = SemGTIN;
    G.Campo(T::tcStr, "I03", "cEAN", 0, 14, 1, Prod.cEAN, RotuloEAN);
    // Empty values and the placeholder skip validation. Any other value that ValidarGTIN rejects
    // raises an alert carrying the validator's own message, while the field itself is still
    // written.
    if (!Prod.cEAN.isEmpty() && Prod.cEAN != SemGTIN) {
        const QString Erro = ValidarGTIN(Prod.cEAN);
        if (!Erro.isEmpty())
            AdicionarAlerta(QStringLiteral("I03"), QStringLiteral("cEAN"), RotuloEAN, Erro);
    }
    G.Campo(T::tcStr, "I03a", "cBarra", 3, 30, 0, Prod.cBarra,
            "Código de Barras próprio ou de terceiros");
    // Only item 1 of a model 65 note in the test environment gets the fixed description. Every
    // other item keeps its own xProd.
    const bool Homologacao =
        Prod.nItem == 1 && N.Ide.tpAmb == TpcnTipoAmbiente::taHomologacao && N.Ide.modelo == 65;
    G.Campo(T::tcStr, "I04", "xProd", 1, 120, 1,
            Homologacao ? QStringLiteral(
                              "NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL")
                        : Prod.xProd,
            "Descrição do Produto ou Serviço");
    // The sixth argument switches with the version here: 1 from version 2.00 on, and 0 before.
    G.Campo(T::tcStr, "I05", "NCM", 2, 8, V >= 2.00 ? 1 : 0, Prod.NCM, "Código NCM");
    // NVE nodes are placed between NCM and CEST. An empty NVE list adds nothing.
    G.Anexar(GerarNVE(Index));
    // CEST is reduced to digits before both the emptiness check and writing. For example,
    // "28.038.00" becomes "2803800", which fits the 7-to-7 length, while a value with no digits
    // counts as absent.
    const QString CEST = SomenteDigitos(Prod.CEST);
    const QString RotuloCEST = QStringLiteral("Código Identificador da Substitução Tributária");
    // From version 4.00, CEST goes under I05c, and indEscala and CNPJFab are written only when
    // CEST has digits. cBenef and the gCred list follow in every case. Older versions write CEST
    // under I05w with the sixth argument 0 and no companion fields.
    if (V >= 4.00) {
        if (!CEST.isEmpty()) {
            G.Campo(T::tcStr, "I05c", "CEST", 7, 7, 1, CEST, RotuloCEST);
            G.Campo(T::tcStr, "I05d", "indEscala", 1, 1, 0, TpcnIndEscalaToStr(Prod.indEscala),
                    "Indicador de Escala de Produção");
            G.Campo(T::tcStr, "I05e", "CNPJFab", 14, 14, 0, Prod.CNPJFab,
                    "CNPJ do Fabricante da Mercadoria");
        }
        G.Campo(T::tcStr, "I05f", "cBenef", 8, 10, 0, Prod.cBenef,
                "Código de Benefício Fiscal na UF aplicado ao item");
        // GerarGCred fills the list passed in rather than returning it. The list is then moved
        // into the group.
        TNosXml Creditos;
        GerarGCred(Index, Creditos);
        G.Anexar(std::move(Creditos));
    } else {
        G.Campo(T::tcStr, "I05w", "CEST", 7, 7, 0, CEST, RotuloCEST);
    }
    G.Campo(T::tcStr, "I06", "EXTIPI", 2, 3, 0, Prod.EXTIPI, "EX_TIPI");
    // CFOP is written with digits only; for example, "5.102" becomes "5102".
    G.Campo(T::tcEsp, "I08", "CFOP", 4, 4, 1, SomenteDigitos(Prod.CFOP), "CFOP");
    G.Campo(T::tcStr, "I09", "uCom", 1, 6, 1, Prod.uCom, "Unidade Comercial");
    G.Campo(T::tcDe4, "I10", "qCom", 0, 15, 1, Monetario(Prod.qCom), "Quantidade Comercial");
    G.Campo(FormatoValor10ou4, "I10a", "vUnCom", 0, 21, 1, Prod.vUnCom,
            "Valor Unitário de Comercialização");
    G.Campo(T::tcDe2, "I11", "vProd", 0, 15, 1, Monetario(Prod.vProd),
            "Valor Total Bruto dos Produtos ou Serviços");
    // Same placeholder rule as cEAN, applied independently to the taxable barcode, so one of the
    // two can receive SEM GTIN while the other keeps its value.
    if (V >= 4.00 && Prod.cEANTrib.trimmed().isEmpty() && ExigeSemGTIN(N.Ide.dEmi))
        Prod.cEANTrib = SemGTIN;
    G.Campo(T::tcStr, "I12", "cEANTrib", 0, 14, 1, Prod.cEANTrib, RotuloEANTrib);
    if (!Prod.cEANTrib.isEmpty() && Prod.cEANTrib != SemGTIN) {
        const QString Erro = ValidarGTIN(Prod.cEANTrib);
        if (!Erro.isEmpty())
            AdicionarAlerta(QStringLiteral("I12"), QStringLiteral("cEANTrib"), RotuloEANTrib, Erro);
    }
    G.Campo(T::tcStr, "I12a", "cBarraTrib", 3, 30, 0, Prod.cBarraTrib,
            "Código de Barras próprio ou de terceiros (Tributação)");
    G.Campo(T::tcStr, "I13", "uTrib", 1, 6, 1, Prod.uTrib, "Unidade Tributável");
    G.Campo(T::tcDe4, "I14", "qTrib", 0, 15, 1, Monetario(Prod.qTrib), "Quantidade Tributável");
    G.Campo(FormatoValor10ou4, "I14a", "vUnTrib", 0, 21, 1, Prod.vUnTrib,
            "Valor unitário de Tributação");
    G.Campo(T::tcDe2, "I15", "vFrete", 0, 15, 0, Monetario(Prod.vFrete), "Valor Total do Frete");
    G.Campo(T::tcDe2, "I16", "vSeg", 0, 15, 0, Monetario(Prod.vSeg), "Valor Total do Seguro");
    G.Campo(T::tcDe2, "I17", "vDesc", 0, 15, 0, Monetario(Prod.vDesc), "Valor do desconto");
    G.Campo(T::tcDe2, "I17a", "vOutro", 0, 15, 0, Monetario(Prod.vOutro),
            "Outras Despesas Acessórias");
    // indTot exists only from version 2.00 and is omitted entirely before that.
    if (V >= 2.00)
        G.Campo(T::tcStr, "I17b", "indTot", 1, 1, 1, TpcnIndicadorTotalToStr(Prod.IndTot),
                "Indicador de soma no total da NFe");
    // The used-goods indicator is written only for version 4.00 or later and only when it is
    // tieSim. Any other value omits the element.
    if (V >= 4.00 && Prod.indBemMovelUsado == TIndicadorEx::tieSim)
        G.Campo(T::tcStr, "I17c", "indBemMovelUsado", 1, 1, 1,
                TIndicadorExToStr(Prod.indBemMovelUsado),
                "Indicador de fornecimento de bem móvel usado");
    // Import declarations and export details come after the value and indicator fields and before
    // the purchase-order fields. Empty lists contribute nothing.
    G.Anexar(GerarDI(Index));
    G.Anexar(GerarDetExport(Index));
    G.Campo(T::tcStr, "I30", "xPed", 1, 15, 0, Prod.xPed, "Pedido");
    G.Campo(T::tcStr, "I31", "nItemPed", 1, 6, 0, SomenteDigitos(Prod.nItemPed),
            "Item do Pedido de Compra da DI – adição");
    G.Campo(T::tcStr, "I70", "nFCI", 36, 36, 0, Prod.nFCI, "Número de Controle da FCI");
    // Traceability lots are emitted only from version 4.00. For older versions, rastro entries in
    // the model are ignored.
    if (V >= 4.00)
        G.Anexar(GerarRastro(Index));
    // veicProd and comb can come back null when the item has neither a chassis nor an ANP code.
    // med and arma return lists that may be empty.
    G.Anexar(GerarVeicProd(Index));
    G.Anexar(GerarMed(Index));
    G.Anexar(GerarArma(Index));
    G.Anexar(GerarComb(Index));
    G.Campo(T::tcStr, "L109", "nRECOPI", 20, 20, 0, Prod.nRECOPI, "Número do RECOPI");
    // RECOPI is checked only when it is non-blank, so an empty value never raises an alert.
    if (!Prod.nRECOPI.trimmed().isEmpty() && !ValidarNumeroRECOPI(Prod.nRECOPI))
        AdicionarAlerta(QStringLiteral("L109"), QStringLiteral("nRECOPI"),
                        QStringLiteral("Número do RECOPI"), TCampoXml::ConteudoInvalido);
    // Soltar hands the finished group over as the return value. G is not used after this.
    return G.Soltar();
}

// Emits one I05a node per NVE code, not a wrapping group. Codes rejected by ValidarCodigoNVE are
// still written, with an alert each.
TNosXml TNFeXmlWriter::GerarNVE(int Index)
{
    const TNVECollection& Lista = FNFe->Det.Items(Index).Prod.NVE;
    const QString Rotulo = QStringLiteral("Nomenclatura de Valor Aduaneiro e Estatística");
    TNosXml Nos;
    for (const TNVECollectionItem& Item : Lista) {
        Nos.push_back(AdicionarCampo(T::tcStr, QStringLiteral("I05a"), QStringLiteral("NVE"), 6, 6,
                                     0, Item.NVE, Rotulo));
        if (!ValidarCodigoNVE(Item.NVE))
            AdicionarAlerta(QStringLiteral("I05a"), QStringLiteral("NVE"), Rotulo,
                            TCampoXml::ConteudoInvalido);
    }
    // More than 8 codes raises a single occurrence alert, and all the codes are still written.
    if (Lista.Count() > 8)
        AlertarOcorrencias(QStringLiteral("I05a"), QStringLiteral("NVE"), NumeroDoItem, 8);
    return Nos;
}

// Writes one DI group per import declaration of the item, each followed by its nested adi list.
// The version decides whether the transport and intermediary fields appear.
TNosXml TNFeXmlWriter::GerarDI(int Index)
{
    const TDICollection& Lista = FNFe->Det.Items(Index).Prod.DI;
    const double V = FNFe->infNFe.Versao;
    TNosXml Nos;
    for (int I = 0; I < Lista.Count(); ++I) {
        const TDICollectionItem& DI = Lista.Items(I);
        TGrupoXml G(*this, QStringLiteral("DI"));
        const QString RotuloDI = QStringLiteral("Numero do Documento de Importação DI/DSI/DA");
        G.Campo(T::tcStr, "I19", "nDI", 1, 15, 1, DI.nDi, RotuloDI);
        // The alert fires only when the number passes neither the plain check nor the check-digit
        // check.
        if (!ValidarNumeroDI(DI.nDi) && !ValidarNumeroDIComDV(DI.nDi))
            AdicionarAlerta(QStringLiteral("I19"), QStringLiteral("nDI"), RotuloDI,
                            TCampoXml::ConteudoInvalido);
        G.Campo(T::tcDat, "I20", "dDI", 10, 10, 1, DI.dDi, "Data de registro da DI/DSI/DA");
        G.Campo(T::tcStr, "I21", "xLocDesemb", 1, 60, 1, DI.xLocDesemb, "Local de Desembaraço");
        const QString RotuloUF = QStringLiteral("Sigla da UF onde ocorreu o Desembaraço Aduaneiro");
        G.Campo(T::tcStr, "I22", "UFDesemb", 2, 2, 1, DI.UFDesemb, RotuloUF);
        // UFDesemb is always validated, so an empty value also raises an alert.
        if (!ValidarSiglaUF(DI.UFDesemb))
            AdicionarAlerta(QStringLiteral("I22"), QStringLiteral("UFDesemb"), RotuloUF,
                            TCampoXml::ConteudoInvalido);
        G.Campo(T::tcDat, "I23", "dDesemb", 10, 10, 1, DI.dDesemb, "Data do Desembaraço Aduaneiro");
        // Version 3.00 and later adds transport, AFRMM, intermediary, third-party document and
        // third-party UF.
        if (V >= 3.00) {
            G.Campo(T::tcStr, "I23a", "tpViaTransp", 2, 2, 1,
                    TpcnTipoViaTranspToStr(DI.tpViaTransp), "Via de Transporte Internacional");
            // vAFRMM gets a sixth argument of 1 only for maritime transport, and 0 for every other
            // route.
            G.Campo(T::tcDe2, "I23b", "vAFRMM", 0, 15,
                    DI.tpViaTransp == TpcnTipoViaTransp::tvMaritima ? 1 : 0, Monetario(DI.vAFRMM),
                    "Valor da AFRMM");
            G.Campo(T::tcStr, "I23c", "tpIntermedio", 1, 1, 1,
                    TpcnTipoIntermedioToStr(DI.tpIntermedio), "Forma de Importação");
            G.Anexar(AdicionarCampoCNPJCPF(QStringLiteral("I23d"), QStringLiteral("I23d1"), DI.CNPJ,
                                           false, true));
            G.Campo(T::tcStr, "I23e", "UFTerceiro", 2, 2, 0, DI.UFTerceiro, "Sigla da UF");
            // UFTerceiro is optional: it is validated only when non-empty, unlike UFDesemb.
            if (!DI.UFTerceiro.isEmpty() && !ValidarSiglaUF(DI.UFTerceiro))
                AdicionarAlerta(QStringLiteral("I23e"), QStringLiteral("UFTerceiro"),
                                QStringLiteral("Sigla da UF"), TCampoXml::ConteudoInvalido);
        }
        G.Campo(T::tcStr, "I24", "cExportador", 1, 60, 1, DI.cExportador, "Código do exportador");
        G.Anexar(GerarAdi(Index, I));
        Nos.push_back(G.Soltar());
    }
    // More than 100 declarations raises an alert, and all of them are still written.
    if (Lista.Count() > 100)
        AlertarOcorrencias(QStringLiteral("I18"), QStringLiteral("DI"), NumeroDoItem, 100);
    return Nos;
}

// Writes one adi group per addition of declaration DIIndex on item Index. The caller guarantees
// DIIndex comes from the loop over that item's DI list.
TNosXml TNFeXmlWriter::GerarAdi(int Index, int DIIndex)
{
    const TAdiCollection& Lista = FNFe->Det.Items(Index).Prod.DI.Items(DIIndex).adi;
    TNosXml Nos;
    for (const TAdiCollectionItem& Adi : Lista) {
        TGrupoXml G(*this, QStringLiteral("adi"));
        G.Campo(T::tcInt, "I26", "nAdicao", 1, 3, 1, Adi.nAdicao, "Numero da Adição");
        G.Campo(T::tcInt, "I27", "nSeqAdic", 1, 3, 1, Adi.nSeqAdi,
                "Numero seqüencial do item dentro da adição");
        G.Campo(T::tcStr, "I28", "cFabricante", 1, 60, 1, Adi.cFabricante, "Fabricante");
        G.Campo(T::tcDe2, "I29", "vDescDI", 0, 15, 0, Monetario(Adi.vDescDI),
                "Valor do desconto do item da DI – adição");
        G.Campo(T::tcStr, "I29a", "nDraw", 9, 20, 0, Adi.nDraw, DrawbackRotulo);
        // The drawback number is validated only when it is non-blank.
        if (!Adi.nDraw.trimmed().isEmpty() && !ValidarNumeroDrawback(Adi.nDraw))
            AdicionarAlerta(QStringLiteral("I29a"), QStringLiteral("nDraw"), DrawbackRotulo,
                            TCampoXml::ConteudoInvalido);
        Nos.push_back(G.Soltar());
    }
    // The limit here is 999 additions per declaration, checked after writing them all.
    if (Lista.Count() > 999)
        AlertarOcorrencias(QStringLiteral("I25"), QStringLiteral("adi"), NumeroDoItem, 999);
    return Nos;
}

// Writes one detExport group per export entry. Each group has an optional drawback number and an
// exportInd subgroup when indirect-export data exists.
TNosXml TNFeXmlWriter::GerarDetExport(int Index)
{
    const TdetExportCollection& Lista = FNFe->Det.Items(Index).Prod.detExport;
    TNosXml Nos;
    for (const TdetExportCollectionItem& Item : Lista) {
        TGrupoXml G(*this, QStringLiteral("detExport"));
        G.Campo(T::tcStr, "I51", "nDraw", 9, 20, 0, Item.nDraw, DrawbackRotulo);
        if (!Item.nDraw.trimmed().isEmpty() && !ValidarNumeroDrawback(Item.nDraw))
            AdicionarAlerta(QStringLiteral("I51"), QStringLiteral("nDraw"), DrawbackRotulo,
                            TCampoXml::ConteudoInvalido);
        // exportInd appears when either nRE or chNFe is filled. Once it is written, both fields
        // carry a sixth argument of 1 and both are validated, so filling only one raises an alert
        // for the other.
        if (!Item.nRE.isEmpty() || !Item.chNFe.isEmpty()) {
            TGrupoXml E(*this, QStringLiteral("exportInd"));
            const QString RotuloRE = QStringLiteral("Número do Registro de Exportação");
            E.Campo(T::tcStr, "I53", "nRE", 12, 12, 1, Item.nRE, RotuloRE);
            if (!ValidarNumeroRE(Item.nRE))
                AdicionarAlerta(QStringLiteral("I53"), QStringLiteral("nRE"), RotuloRE,
                                TCampoXml::ConteudoInvalido);
            const QString RotuloChave = QStringLiteral("Chave de acesso das NF-e referenciadas");
            // The access key is written with digits only, so a key typed with spaces or dots still
            // fits the 44-character length.
            E.Campo(T::tcEsp, "I54", "chNFe", 44, 44, 1, SomenteDigitos(Item.chNFe), RotuloChave);
            if (!ValidarChaveAcesso(Item.chNFe))
                AdicionarAlerta(QStringLiteral("I54"), QStringLiteral("chNFe"), RotuloChave,
                                TCampoXml::ConteudoInvalido);
            E.Campo(T::tcDe4, "I55", "qExport", 0, 15, 1, Monetario(Item.qExport),
                    "Qtde Exportada");
            G.Anexar(E.Soltar());
        }
        Nos.push_back(G.Soltar());
    }
    // More than 500 export entries raises a single alert.
    if (Lista.Count() > 500)
        AlertarOcorrencias(QStringLiteral("I50"), QStringLiteral("detExport"), NumeroDoItem, 500);
    return Nos;
}

// Writes one rastro group per lot, with quantity, manufacture date and expiry date. GerarProd
// calls it only for version 4.00 or later.
TNosXml TNFeXmlWriter::GerarRastro(int Index)
{
    const TRastroCollection& Lista = FNFe->Det.Items(Index).Prod.rastro;
    TNosXml Nos;
    for (const TRastroCollectionItem& Item : Lista) {
        TGrupoXml G(*this, QStringLiteral("rastro"));
        G.Campo(T::tcStr, "I81", "nLote", 1, 20, 1, Item.nLote, "Número do Lote do medicamento");
        G.Campo(T::tcDe3, "I82", "qLote", 0, 11, 1, Monetario(Item.qLote),
                "Quantidade de produto no Lote do medicamento");
        G.Campo(T::tcDat, "I83", "dFab", 10, 10, 1, Item.dFab, "Data de fabricação");
        G.Campo(T::tcDat, "I84", "dVal", 10, 10, 1, Item.dVal, "Data de validade");
        G.Campo(T::tcStr, "I85", "cAgreg", 1, 20, 0, Item.cAgreg, "Código de Agregação");
        Nos.push_back(G.Soltar());
    }
    // Limit of 500 lots, alerted after writing.
    if (Lista.Count() > 500)
        AlertarOcorrencias(QStringLiteral("I80"), QStringLiteral("rastro"), NumeroDoItem, 500);
    return Nos;
}

// Writes the vehicle group. The tag names and the trailing fields depend on the version.
TNoXml TNFeXmlWriter::GerarVeicProd(int Index)
{
    const TveicProd& Veic = FNFe->Det.Items(Index).Prod.veicProd;
    // A blank chassis means the item is not a vehicle: the function returns null and the remaining
    // vehicle data is ignored.
    if (Veic.chassi.trimmed().isEmpty())
        return nullptr;
    const double V = FNFe->infNFe.Versao;
    TGrupoXml G(*this, QStringLiteral("veicProd"));
    G.Campo(T::tcStr, "J02", "tpOp", 1, 1, 1, TpcnTipoOperacaoToStr(Veic.tpOP), "Tipo da operação");
    G.Campo(T::tcStr, "J03", "chassi", 17, 17, 1, Veic.chassi, "Número do chassi");
    G.Campo(T::tcStr, "J04", "cCor", 1, 4, 1, Veic.cCor, "Cor do Veículo");
    G.Campo(T::tcStr, "J05", "xCor", 1, 40, 1, Veic.xCor, "Descrição da Cor");
    G.Campo(T::tcStr, "J06", "pot", 1, 4, 1, Veic.pot, "Potência Motor");
    // The tag name switches by version: cilin and CMT from 2.00, CM3 and CMKG before. The field
    // IDs stay the same.
    G.Campo(T::tcStr, "J07", V >= 2.00 ? "cilin" : "CM3", 4, 4, 1, Veic.Cilin, "Cilindradas");
    G.Campo(T::tcStr, "J08", "pesoL", 0, 9, 1, Veic.pesoL, "Peso Líquido (em kg)");
    G.Campo(T::tcStr, "J09", "pesoB", 0, 9, 1, Veic.pesoB, "Peso Bruto (em kg)");
    G.Campo(T::tcStr, "J10", "nSerie", 0, 9, 1, Veic.nSerie, "Número de série");
    G.Campo(T::tcStr, "J11", "tpComb", 1, 2, 1, Veic.tpComb, "Tipo de combustível");
    G.Campo(T::tcStr, "J12", "nMotor", 0, 21, 1, Veic.nMotor, "Número de Motor");
    G.Campo(T::tcStr, "J13", V >= 2.00 ? "CMT" : "CMKG", 9, 9, 1, Veic.CMT,
            "Capacidade Máxima de Tração");
    G.Campo(T::tcStr, "J14", "dist", 0, 4, 1, Veic.dist, "Distância entre os eixos");
    G.Campo(T::tcInt, "J16", "anoMod", 0, 4, 1, Veic.anoMod, "Ano do Modelo de Fabricação");
    G.Campo(T::tcInt, "J17", "anoFab", 0, 4, 1, Veic.anoFab, "Ano de Fabricação");
    G.Campo(T::tcStr, "J18", "tpPint", 0, 1, 1, Veic.tpPint, "Tipo de Pintura");
    G.Campo(T::tcInt, "J19", "tpVeic", 0, 2, 1, Veic.tpVeic, "Tipo de Veículo");
    G.Campo(T::tcInt, "J20", "espVeic", 0, 1, 1, Veic.espVeic, "Espécie de veículo");
    G.Campo(T::tcStr, "J21", "VIN", 0, 1, 1, Veic.VIN, "Condição do VIN");
    G.Campo(T::tcStr, "J22", "condVeic", 0, 1, 1, TpcnCondicaoVeiculoToStr(Veic.condVeic),
            "Condições do Veículo");
    G.Campo(T::tcStr, "J23", "cMod", 0, 6, 1, Veic.cMod, "Modelo do Veículo");
    // DENATRAN colour, seating capacity and restriction exist only from version 2.00.
    if (V >= 2.00) {
        G.Campo(T::tcStr, "J24", "cCorDENATRAN", 0, 2, 1, Veic.cCorDENATRAN,
                "Código da Cor DENATRAN");
        G.Campo(T::tcInt, "J25", "lota", 1, 3, 1, Veic.lota, "Indicador de lotação");
        G.Campo(T::tcInt, "J26", "tpRest", 1, 1, 1, Veic.tpRest, "Restrição");
    }
    return G.Soltar();
}

// Writes one med group per medicine entry. Version 4.00 and later write the ANVISA code and
// exemption reason in place of the lot fields, which move to rastro. vPMC is written in every
// version.
TNosXml TNFeXmlWriter::GerarMed(int Index)
{
    const TMedCollection& Lista = FNFe->Det.Items(Index).Prod.med;
    const double V = FNFe->infNFe.Versao;
    TNosXml Nos;
    for (const TMedCollectionItem& Item : Lista) {
        TGrupoXml G(*this, QStringLiteral("med"));
        if (V >= 4.00) {
            G.Campo(T::tcStr, "K01a", "cProdANVISA", 13, 13, 1, Item.cProdANVISA,
                    "Código de Produto da ANVISA");
            G.Campo(T::tcStr, "K01b", "xMotivoIsencao", 1, 255, 0, Item.xMotivoIsencao,
                    "Motivo da isenção do registro na ANVISA");
        } else {
            G.Campo(T::tcStr, "K02", "nLote", 1, 20, 1, Item.nLote,
                    "Número do Lote do medicamento");
            G.Campo(T::tcDe3, "K03", "qLote", 0, 11, 1, Monetario(Item.qLote),
                    "Quantidade de produto no Lote do medicamento");
            G.Campo(T::tcDat, "K04", "dFab", 10, 10, 1, Item.dFab, "Data de fabricação");
            G.Campo(T::tcDat, "K05", "dVal", 10, 10, 1, Item.dVal, "Data de validade");
        }
        G.Campo(T::tcDe2, "K06", "vPMC", 0, 15, 1, Monetario(Item.vPMC),
                "Preço Máximo ao Consumidor");
        Nos.push_back(G.Soltar());
    }
    // The allowed count depends on the version. For example, two medicine entries in a 4.00 note
    // exceed the limit of 1 and raise an alert, while the same entries in an older note stay under
    // 500.
    const int Maximo = V >= 4.00 ? 1 : 500;
    if (Lista.Count() > Maximo)
        AlertarOcorrencias(QStringLiteral("K01"), QStringLiteral("med"), NumeroDoItem, Maximo);
    return Nos;
}

// Writes one arma group per firearm, with type, serial, barrel serial and description.
TNosXml TNFeXmlWriter::GerarArma(int Index)
{
    const TArmaCollection& Lista = FNFe->Det.Items(Index).Prod.arma;
    TNosXml Nos;
    for (const TArmaCollectionItem& Item : Lista) {
        TGrupoXml G(*this, QStringLiteral("arma"));
        G.Campo(T::tcStr, "L02", "tpArma", 1, 1, 1, TpcnTipoArmaToStr(Item.tpArma),
                "Indicador do tipo de arma de fogo");
        G.Campo(T::tcStr, "L03", "nSerie", 1, 15, 1, Item.nSerie, "Número de série");
        G.Campo(T::tcStr, "L04", "nCano", 1, 15, 1, Item.nCano, "Numero de série do cano");
        G.Campo(T::tcStr, "L05", "descr", 1, 256, 1, Item.descr, "Descrição completa");
        Nos.push_back(G.Soltar());
    }
    // Limit of 500 firearms, alerted after writing.
    if (Lista.Count() > 500)
        AlertarOcorrencias(QStringLiteral("L01"), QStringLiteral("arma"), NumeroDoItem, 500);
    return Nos;
}

// Writes the fuel group. The version and the ICMS values choose between a legacy layout and the
// current one, which adds UF, CIDE, pump data, biodiesel and origin.
TNoXml TNFeXmlWriter::GerarComb(int Index)
{
    const TComb& Comb = FNFe->Det.Items(Index).Prod.comb;
    // An ANP code below 1 means the item is not fuel, and null is returned.
    if (Comb.cProdANP < 1)
        return nullptr;
    const double V = FNFe->infNFe.Versao;
    TGrupoXml G(*this, QStringLiteral("comb"));
    G.Campo(T::tcInt, "L102", "cProdANP", 9, 9, 1, Comb.cProdANP, "Código do produto ANP");
    // pMixGN is written only before version 4.00. descANP and the GLP percentages only from 4.00.
    if (V < 4.00)
        G.Campo(T::tcDe4, "L102a", "pMixGN", 0, 6, 0, Monetario(Comb.pMixGN),
                "Percentual de Gás Natural");
    if (V >= 4.00) {
        G.Campo(T::tcStr, "LA03", "descANP", 2, 95, 1, Comb.descANP,
                "Descrição do produto conforme ANP");
        // GLP origin percentages and vPart are written only for the GLP product code.
        if (Comb.cProdANP == CodigoANPGLP) {
            // 100 exato é escrito com duas casas; qualquer outro valor com quatro.
            const auto Percentual = [&](const char* ID, const char* Tag, Currency Valor,
                                        const char* Rotulo) {
                // Worked example: pGLP of exactly 100 is written as tcDe2 with a sixth argument of
                // 0, while 45.5 is written as tcDe4 with 1.
                const bool Cem = Valor == Currency(100);
                G.Campo(Cem ? T::tcDe2 : T::tcDe4, ID, Tag, 1, 7, Cem ? 0 : 1, Monetario(Valor),
                        Rotulo);
            };
            Percentual("LA03a", "pGLP", Comb.pGLP,
                       "Percentual do GLP derivado do petróleo no produto GLP");
            Percentual("LA03b", "pGNn", Comb.pGNn,
                       "Percentual de Gás Natural Nacional – GLGNn para o produto GLP");
            Percentual("LA03c", "pGNi", Comb.pGNi,
                       "Percentual de Gás Natural Importado – GLGNi para o produto GLP");
            G.Campo(T::tcDe2, "LA03d", "vPart", 1, 15, 0, Monetario(Comb.vPart),
                    "Valor de partida");
        }
    }
    // CODIF is written only when it is non-blank, and qTemp only when it is non-zero, so a
    // negative quantity is still written.
    if (!Comb.CODIF.trimmed().isEmpty())
        G.Campo(T::tcEsp, "L103", "CODIF", 0, 21, 1, Comb.CODIF,
                "Código de autorização / registro do CODIF");
    if (Comb.qTemp != Currency())
        G.Campo(T::tcDe4, "L104", "qTemp", 1, 16, 1, Monetario(Comb.qTemp),
                "Quantidade de combustível faturada à temperatura ambiente.");
    // The legacy layout applies only below version 2.00, and only if any of the eight ICMS amounts
    // is positive.
    const bool Legado =
        V < 2.00 &&
        (Positivo(Comb.ICMS.vBCICMS) || Positivo(Comb.ICMS.vICMS) ||
         Positivo(Comb.ICMS.vBCICMSST) || Positivo(Comb.ICMS.vICMSST) ||
         Positivo(Comb.ICMSInter.vBCICMSSTDest) || Positivo(Comb.ICMSInter.vICMSSTDest) ||
         Positivo(Comb.ICMSCons.vBCICMSSTCons) || Positivo(Comb.ICMSCons.vICMSSTCons));
    // The legacy branch writes CIDE and the three ICMS groups, then returns early. UFCons,
    // encerrante, pBio and origComb are therefore skipped for these notes.
    if (Legado) {
        G.Anexar(GerarCIDE(Index));
        G.Anexar(GerarICMSComb(Index));
        G.Anexar(GerarICMSInter(Index));
        G.Anexar(GerarICMSCons(Index));
        return G.Soltar();
    }
    const QString RotuloUF = QStringLiteral("Sigla da UF de consumo");
    G.Campo(T::tcStr, "L120", "UFCons", 2, 2, 1, Comb.UFcons, RotuloUF);
    // UFcons is always validated here, so an empty value raises an alert.
    if (!ValidarSiglaUF(Comb.UFcons))
        AdicionarAlerta(QStringLiteral("L120"), QStringLiteral("UFcons"), RotuloUF,
                        TCampoXml::ConteudoInvalido);
    G.Anexar(GerarCIDE(Index));
    // The pump meter group is written only when a nozzle number greater than zero is set.
    if (Comb.encerrante.nBico > 0)
        G.Anexar(GerarEncerrante(Index));
    G.Campo(T::tcDe4, "LA17", "pBio", 1, 7, 0, Monetario(Comb.pBio),
            "Percentual do índice de mistura do Biodiesel");
    G.Anexar(GerarOrigComb(Index));
    return G.Soltar();
}

// Returns null when qBCProd, vAliqProd and vCIDE are all zero or negative. Otherwise all three are
// written, zeros included.
TNoXml TNFeXmlWriter::GerarCIDE(int Index)
{
    const TCIDE& CIDE = FNFe->Det.Items(Index).Prod.comb.CIDE;
    if (!Positivo(CIDE.qBCProd) && !Positivo(CIDE.vAliqProd) && !Positivo(CIDE.vCIDE))
        return nullptr;
    TGrupoXml G(*this, QStringLiteral("CIDE"));
    G.Campo(T::tcDe4, "L106", "qBCProd", 1, 16, 1, Monetario(CIDE.qBCProd), "BC da CIDE");
    G.Campo(T::tcDe4, "L107", "vAliqProd", 1, 15, 1, Monetario(CIDE.vAliqProd),
            "Valor da alíquota (em reais)");
    G.Campo(T::tcDe2, "L108", "vCIDE", 1, 15, 1, Monetario(CIDE.vCIDE), "Valor da CIDE");
    return G.Soltar();
}

// Writes the pump meter group. GerarComb calls it only when nBico is greater than zero, so no
// guard is repeated here.
TNoXml TNFeXmlWriter::GerarEncerrante(int Index)
{
    const Tencerrante& E = FNFe->Det.Items(Index).Prod.comb.encerrante;
    TGrupoXml G(*this, QStringLiteral("encerrante"));
    G.Campo(T::tcInt, "LA12", "nBico", 1, 3, 1, E.nBico, "Número de identificação do bico");
    G.Campo(T::tcInt, "LA13", "nBomba", 1, 3, 0, E.nBomba, "Número de identificação da bomba");
    G.Campo(T::tcInt, "LA14", "nTanque", 1, 3, 1, E.nTanque, "Número de identificação do tanque");
    G.Campo(T::tcDe3, "LA15", "vEncIni", 1, 15, 1, Monetario(E.vEncIni),
            "Valor do Encerrante no início do abastecimento");
    G.Campo(T::tcDe3, "LA16", "vEncFin", 1, 15, 1, Monetario(E.vEncFin),
            "Valor do Encerrante no final do abastecimento");
    return G.Soltar();
}

// Writes one origComb group per fuel origin. No labels are passed to these fields, and the over-30
// alert carries an empty label.
TNosXml TNFeXmlWriter::GerarOrigComb(int Index)
{
    const TorigCombCollection& Lista = FNFe->Det.Items(Index).Prod.comb.origComb;
    TNosXml Nos;
    for (const TorigCombCollectionItem& Item : Lista) {
        TGrupoXml G(*this, QStringLiteral("origComb"));
        G.Campo(T::tcStr, "LA19", "indImport", 1, 1, 1, TindImportToStr(Item.indImport));
        G.Campo(T::tcInt, "LA20", "cUFOrig", 2, 2, 1, Item.cUFOrig);
        G.Campo(T::tcDe4, "LA21", "pOrig", 1, 7, 1, Monetario(Item.pOrig));
        Nos.push_back(G.Soltar());
    }
    if (Lista.Count() > 30)
        AlertarOcorrencias(QStringLiteral("LA18"), QStringLiteral("origComb"), QString(), 30);
    return Nos;
}

// Has no presence check. It is reached only from the legacy branch, where at least one ICMS amount
// is positive, so all four amounts are written even when some are zero.
TNoXml TNFeXmlWriter::GerarICMSComb(int Index)
{
    const TICMSComb& I = FNFe->Det.Items(Index).Prod.comb.ICMS;
    TGrupoXml G(*this, QStringLiteral("ICMSComb"));
    G.Campo(T::tcDe2, "L110", "vBCICMS", 1, 15, 1, Monetario(I.vBCICMS), "BC do ICMS");
    G.Campo(T::tcDe2, "L111", "vICMS", 1, 15, 1, Monetario(I.vICMS), "Valor do ICMS");
    G.Campo(T::tcDe2, "L112", "vBCICMSST", 1, 15, 1, Monetario(I.vBCICMSST),
            "BC do ICMS ST retido");
    G.Campo(T::tcDe2, "L113", "vICMSST", 1, 15, 1, Monetario(I.vICMSST),
            "Valor do ICMS Substituição Tributaria");
    return G.Soltar();
}

TNoXml TNFeXmlWriter::GerarICMSInter(int Index)
{
    const TICMSInter& I = FNFe->Det.Items(Index).Prod.comb.ICMSInter;
    // Returns null unless the destination base or the destination value is positive.
    if (!Positivo(I.vBCICMSSTDest) && !Positivo(I.vICMSSTDest))
        return nullptr;
    TGrupoXml G(*this, QStringLiteral("ICMSInter"));
    G.Campo(T::tcDe2, "L115", "vBCICMSSTDest", 1, 15, 1, Monetario(I.vBCICMSSTDest),
            "BC do ICMS ST da UF de destino");
    G.Campo(T::tcDe2, "L116", "vICMSSTDest", 1, 15, 1, Monetario(I.vICMSSTDest),
            "Valor do ICMS Substituição Tributaria da UF de Destino");
    return G.Soltar();
}

TNoXml TNFeXmlWriter::GerarICMSCons(int Index)
{
    const TICMSCons& I = FNFe->Det.Items(Index).Prod.comb.ICMSCons;
    // Unlike ICMSInter, a non-blank UFcons alone is enough to write this group, even with both
    // amounts at zero.
    if (!Positivo(I.vBCICMSSTCons) && !Positivo(I.vICMSSTCons) && I.UFcons.trimmed().isEmpty())
        return nullptr;
    TGrupoXml G(*this, QStringLiteral("ICMSCons"));
    G.Campo(T::tcDe2, "L118", "vBCICMSSTCons", 1, 15, 1, Monetario(I.vBCICMSSTCons),
            "Valor do ICMS ST da UF de consumo");
    G.Campo(T::tcDe2, "L119", "vICMSSTCons", 1, 15, 1, Monetario(I.vICMSSTCons),
            "Valor do ICMS Substituição Tributaria da UF de Consumo");
    const QString RotuloUF = QStringLiteral("Sigla da UF de consumo");
    G.Campo(T::tcStr, "L120", "UFCons", 2, 2, 1, I.UFcons, RotuloUF);
    // The consumption UF is validated after it is written, and an unknown or empty sigla raises an
    // alert.
    if (!ValidarSiglaUF(I.UFcons))
        AdicionarAlerta(QStringLiteral("L120"), QStringLiteral("UFcons"), RotuloUF,
                        TCampoXml::ConteudoInvalido);
    return G.Soltar();
}
