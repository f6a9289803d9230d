// Base dos DANFEs: operações de impressão, construtores de texto e cálculos de valores.
#include "printing/base/TDIDuDFeDANFeReport.h"

#include "printing/base/FormatacaoDANFE.h"
#include "printing/base/TVinculoDANFE.h"
#include "printing/base/TVinculoDIDuNFe.h"

#include "fiscal/services/componente/TDIDuNFe.h"

#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/nfe/configuracao/TConfiguracoesNFe.h"
#include "fiscal/nfe/modelo/TNFe.h"

#include "platform/util/Validadores.h"

// Gives the NF-e and NFC-e layouts a shared base. It links the report to a fiscal component or to
// a bare TVinculoDANFE source, turns note fields into the text pieces the layouts print, and
// computes item and total values. A TDIDuNFe is wrapped in an owned TVinculoDIDuNFe adapter, and
// FDIDuNFe points at whichever source the layouts read. The text builders get the notes and the
// configured line-break character through FDIDuNFe. Option fields such as
// QuebraLinhaEmDetalhamentos change the builders' output at call time. Print operations a layout
// does not override throw through NaoImplementado.
TDIDuDFeDANFeReport::TDIDuDFeDANFeReport() = default;

TDIDuDFeDANFeReport::~TDIDuDFeDANFeReport()
{
    // Unlinks through the normal setter, so the component drops its link if it still names this
    // report, and the owned adapter is released.
    SetDIDuNFe(static_cast<TDIDuNFe*>(nullptr));
}

void TDIDuDFeDANFeReport::SetDIDuNFe(TDIDuNFe* Valor)
{
    // Same component again: return before rebuilding the adapter, so a repeated call leaves the
    // adapter and both links as they are.
    if (Valor == FComponente)
        return;
    TDIDuNFe* Anterior = FComponente;
    FComponente = Valor;
    // The adapter is owned here, so replacing it destroys the one that wrapped the previous
    // component. FDIDuNFe is repointed on the next line so it never refers to the destroyed
    // adapter.
    FVinculoComponente = Valor ? std::make_unique<TVinculoDIDuNFe>(*Valor) : nullptr;
    FDIDuNFe = FVinculoComponente.get();
    // The previous component is cleared only if it still names this report, so a component already
    // given to another DANFE is left alone.
    if (Anterior && Anterior->DANFE() == this)
        Anterior->SetDANFE(nullptr);
    if (Valor && Valor->DANFE() != this)
        Valor->SetDANFE(this);
}

void TDIDuDFeDANFeReport::SetDIDuNFe(TVinculoDANFE* Valor)
{
    // The component must be unlinked first because that call resets FDIDuNFe. The external source
    // is assigned afterwards, and it is not owned here.
    if (FComponente)
        SetDIDuNFe(static_cast<TDIDuNFe*>(nullptr));
    FDIDuNFe = Valor;
}

void TDIDuDFeDANFeReport::NaoImplementado(const QString& Operacao) const
{
    // NomeClasse is virtual, so the message names the concrete layout, e.g. "ImprimirEVENTO não
    // implementado em: TDIDuNFeDANFCEClass".
    throw EDIDuNFeException(Operacao + QStringLiteral(" não implementado em: ") + NomeClasse());
}

TNFe& TDIDuDFeDANFeReport::NotaOuPrimeira(TNFe* ANFe)
{
    // A given note always wins. The component is consulted only when ANFe is null, and then only
    // its note 0 is used.
    if (ANFe)
        return *ANFe;
    if (!FDIDuNFe)
        throw EDIDuNFeException(QStringLiteral("Componente DIDuNFe não atribuído"));
    if (FDIDuNFe->QuantidadeNotas() == 0)
        throw EDIDuNFeException(QStringLiteral("Nenhuma nota carregada no componente DIDuNFe"));
    return FDIDuNFe->Nota(0);
}

QString TDIDuDFeDANFeReport::SepararPathPDF(const QString& APath)
{
    // With no notes there is nothing to derive a subfolder from, so the base path comes back
    // unchanged.
    if (!FDIDuNFe || FDIDuNFe->QuantidadeNotas() == 0)
        return APath;
    // The index is clamped to the loaded notes. With 3 notes, IndexImpressaoIndividual 5 uses note
    // 2 and -1 uses note 0.
    const int Indice = std::clamp(IndexImpressaoIndividual, 0, FDIDuNFe->QuantidadeNotas() - 1);
    const TNFe& Nota = FDIDuNFe->Nota(Indice);
    TConfiguracoesNFe& Conf = FDIDuNFe->Configuracoes();
    // EmissaoPathNFe puts the note's emission date into the path; otherwise the current date is
    // used.
    const QDateTime Data =
        Conf.Arquivos().EmissaoPathNFe ? Nota.Ide.dEmi : QDateTime::currentDateTime();
    QString Literal;
    // Model 55 gives "NFe", 65 gives "NFCe", and 0 asks the component for its model name. Any
    // other model leaves Literal empty.
    if (Nota.Ide.modelo == 55)
        Literal = QStringLiteral("NFe");
    else if (Nota.Ide.modelo == 65)
        Literal = QStringLiteral("NFCe");
    else if (Nota.Ide.modelo == 0)
        Literal = FDIDuNFe->GetNomeModeloDFe();
    // The literal is passed as the second argument only when AdicionarLiteral is on, but it is
    // always passed as the last one.
    return Conf.Arquivos().GetPath(APath, Conf.Arquivos().AdicionarLiteral() ? Literal : QString(),
                                   Nota.Emit.CNPJCPF, Nota.Emit.IE, Data, Literal);
}

void TDIDuDFeDANFeReport::ImprimirDANFE(TNFe*) { NaoImplementado("ImprimirDANFE"); }

void TDIDuDFeDANFeReport::ImprimirDANFECancelado(TNFe* ANFe)
{
    // Cancelada is true only while ImprimirDANFE runs. The catch resets it before rethrowing, so a
    // failed print does not leave later prints marked as cancelled.
    Cancelada = true;
    try {
        ImprimirDANFE(ANFe);
    } catch (...) {
        Cancelada = false;
        throw;
    }
    Cancelada = false;
}

void TDIDuDFeDANFeReport::ImprimirDANFEResumido(TNFe*) { NaoImplementado("ImprimirDANFEResumido"); }
void TDIDuDFeDANFeReport::ImprimirDANFEPDF(TNFe*) { NaoImplementado("ImprimirDANFEPDF"); }
void TDIDuDFeDANFeReport::ImprimirDANFEPDF(QIODevice&, TNFe*) { NaoImplementado("ImprimirDANFEPDF"); }
void TDIDuDFeDANFeReport::ImprimirDANFEResumidoPDF(TNFe*) { NaoImplementado("ImprimirDANFEResumidoPDF"); }
void TDIDuDFeDANFeReport::ImprimirDANFEResumidoPDF(QIODevice&, TNFe*)
{
    NaoImplementado("ImprimirDANFEResumidoPDF");
}
void TDIDuDFeDANFeReport::ImprimirEVENTO(TNFe*) { NaoImplementado("ImprimirEVENTO"); }
void TDIDuDFeDANFeReport::ImprimirEVENTOPDF(TNFe*) { NaoImplementado("ImprimirEVENTOPDF"); }
void TDIDuDFeDANFeReport::ImprimirEVENTOPDF(QIODevice&, TNFe*) { NaoImplementado("ImprimirEVENTOPDF"); }
void TDIDuDFeDANFeReport::ImprimirINUTILIZACAO(TNFe*) { NaoImplementado("ImprimirINUTILIZACAO"); }
void TDIDuDFeDANFeReport::ImprimirINUTILIZACAOPDF(TNFe*) { NaoImplementado("ImprimirINUTILIZACAOPDF"); }
void TDIDuDFeDANFeReport::ImprimirINUTILIZACAOPDF(QIODevice&, TNFe*)
{
    NaoImplementado("ImprimirINUTILIZACAOPDF");
}
void TDIDuDFeDANFeReport::ImprimirCupomVerde(const QString&, const QString&, TNFe*)
{
    NaoImplementado("ImprimirCupomVerde");
}

QString TDIDuDFeDANFeReport::CaractereQuebraDeLinha() const
{
    // Without a component the break character falls back to "|". ManterInformacoesDadosAdicionais
    // later turns whatever this returns into CRLF.
    return FDIDuNFe ? FDIDuNFe->Configuracoes().WebServices().QuebradeLinha() : QStringLiteral("|");
}

// --- Construtores de texto ---------------------------------------------------------------

QString TDIDuDFeDANFeReport::SeparadorDetalhamentos()
{
    // Every detail builder joins its pieces with this: CRLF when QuebraLinhaEmDetalhamentos is on,
    // otherwise " - " on one line.
    return QuebraLinhaEmDetalhamentos ? QStringLiteral("\r\n") : QStringLiteral(" - ");
}

QString TDIDuDFeDANFeReport::ManterCodigo(const QString& scEAN, const QString& scProd)
{
    const QString Gtin = Aparar(scEAN);
    // The GTIN is printed only with ImprimeCodigoEan and a real code. An empty value or "SEM GTIN"
    // falls back to the product code.
    if (!ImprimeCodigoEan || Gtin.isEmpty() || Gtin == QStringLiteral("SEM GTIN"))
        return Aparar(scProd);
    return Gtin;
}

QString TDIDuDFeDANFeReport::ManterNomeImpresso(const QString& sXNome, const QString& sXFant)
{
    return ImprimeNomeFantasia && !sXFant.isEmpty() ? sXFant : sXNome;
}

QString TDIDuDFeDANFeReport::ManterUnidades(const QString& sUCom, const QString& sUTrib)
{
    QString R = Aparar(sUCom);
    // The taxable unit goes on a second line only when it is non-empty after Aparar, e.g. "CX" and
    // "UN" give "CX\r\nUN".
    if (!Aparar(sUTrib).isEmpty())
        R += QStringLiteral("\r\n") + Aparar(sUTrib);
    return R;
}

QString TDIDuDFeDANFeReport::ManterQuantidades(double dQCom, double dQTrib)
{
    QString R = FormatarQuantidade(dQCom, true);
    // A taxable quantity of zero or less, the default included, is left out, so a one-argument
    // call prints only the commercial quantity.
    if (dQTrib > 0)
        R += QStringLiteral("\r\n") + FormatarQuantidade(dQTrib, true);
    return R;
}

QString TDIDuDFeDANFeReport::ManterValoresUnitarios(double dVCom, double dVTrib)
{
    QString R = FormatarValorUnitario(dVCom);
    if (dVTrib > 0)
        R += QStringLiteral("\r\n") + FormatarValorUnitario(dVTrib);
    return R;
}

QString TDIDuDFeDANFeReport::ManterInfAdFisco(const TNFe& ANFe)
{
    QString Texto = ANFe.InfAdic.infAdFisco;
    // One trailing CRLF is dropped before the emptiness test, so a field holding only CRLF prints
    // nothing.
    if (Texto.endsWith(QStringLiteral("\r\n")))
        Texto.chop(2);
    if (Texto.isEmpty())
        return {};
    const QString Q = CaractereQuebraDeLinha();
    // The break character is appended only when another section (infCpl, obsFisco, procRef or
    // obsCont) follows, so that section starts on its own line.
    const bool Mais = !ANFe.InfAdic.infCpl.isEmpty() || ANFe.InfAdic.obsFisco.Count() > 0 ||
                      ANFe.InfAdic.procRef.Count() > 0 || ANFe.InfAdic.obsCont.Count() > 0;
    if (Mais && !Texto.endsWith(Q))
        Texto += Q;
    return Texto;
}

QString TDIDuDFeDANFeReport::TrataDocumento(const QString& sCNPJCPF)
{
    if (sCNPJCPF.isEmpty())
        return {};
    // The label follows the raw length, while the mask follows the digit count. "12345678000190"
    // gives " CNPJ: " plus FormatarCNPJ, and input with neither 11 nor 14 digits is printed as
    // given after the label.
    const QString Rotulo = sCNPJCPF.size() == 14 ? QStringLiteral(" CNPJ: ") : QStringLiteral(" CPF: ");
    const QString D = Digitos(sCNPJCPF);
    if (D.size() == 14)
        return Rotulo + FormatarCNPJ(D);
    if (D.size() == 11)
        return Rotulo + FormatarCPF(D);
    return Rotulo + sCNPJCPF;
}

QString TDIDuDFeDANFeReport::ManterinfAdProd(const TNFe& aNFE, int inItem)
{
    // Only the infDescricao mode adds the text to the description. Other modes and out-of-range
    // items give an empty string.
    if (ExibeInforAdicProduto != TinfAdcProd::infDescricao || inItem < 0 ||
        inItem >= aNFE.Det.Count())
        return {};
    QString Texto = Aparar(aNFE.Det.Items(inItem).infAdProd);
    // Stored break characters become the detail separator. A separator is also prepended so the
    // text can follow the product name in ManterXProd.
    Texto.replace(CaractereQuebraDeLinha(), SeparadorDetalhamentos(), Qt::CaseInsensitive);
    if (!Texto.isEmpty())
        Texto.prepend(SeparadorDetalhamentos());
    return Texto;
}

QString TDIDuDFeDANFeReport::ManterXPedNItemPed(const TNFe& aNFE, int inItem)
{
    if (!ImprimeXPedNItemPed || inItem < 0 || inItem >= aNFE.Det.Count())
        return {};
    const TProd& Prod = aNFE.Det.Items(inItem).Prod;
    // If only one order field is filled, the other label still appears with an empty value.
    if (Prod.xPed.isEmpty() && Prod.nItemPed.isEmpty())
        return {};
    QString Texto = QStringLiteral(";N.Pedido = ") + Prod.xPed + QStringLiteral("  N.Item = ") +
                    Prod.nItemPed;
    // Every ';' becomes the separator, including any inside xPed or nItemPed.
    return Texto.replace(';', SeparadorDetalhamentos());
}

QString TDIDuDFeDANFeReport::ManterInfCompl(const TNFe& ANFe)
{
    return ANFe.InfAdic.infCpl;
}

namespace
{

template <class TLista>
QString JuntarCampos(const TLista& Lista, const QString& Q)
{
    // Each entry reads "xCampo: xTexto". The joined text ends with the break character and a
    // space, e.g. "A: 1|B: 2| " with "|".
    QStringList Partes;
    for (int I = 0; I < Lista.Count(); ++I)
        Partes << Lista.Items(I).xCampo + QStringLiteral(": ") + Lista.Items(I).xTexto;
    return Partes.join(Q) + Q + ' ';
}

} // namespace

QString TDIDuDFeDANFeReport::ManterInfContr(const TNFe& ANFe)
{
    if (!ImprimeInfContr || ANFe.InfAdic.obsCont.Count() == 0)
        return {};
    return JuntarCampos(ANFe.InfAdic.obsCont, CaractereQuebraDeLinha());
}

QString TDIDuDFeDANFeReport::ManterObsFisco(const TNFe& ANFe)
{
    if (ANFe.InfAdic.obsFisco.Count() == 0)
        return {};
    return JuntarCampos(ANFe.InfAdic.obsFisco, CaractereQuebraDeLinha());
}

QString TDIDuDFeDANFeReport::ManterProcreferenciado(const TNFe& ANFe)
{
    const auto& Lista = ANFe.InfAdic.procRef;
    if (Lista.Count() == 0)
        return {};
    const QString Q = CaractereQuebraDeLinha();
    QStringList Partes;
    // Each process becomes one entry with its number and described origin, ending like
    // JuntarCampos with a break character and a space.
    for (int I = 0; I < Lista.Count(); ++I)
        Partes << QStringLiteral("PROCESSO OU ATO CONCESSÓRIO Nº: ") + Lista.Items(I).nProc +
                      QStringLiteral(" - ORIGEM: ") +
                      TpcnIndicadorProcessoToDescricao(Lista.Items(I).indProc);
    return Partes.join(Q) + Q + ' ';
}

QString TDIDuDFeDANFeReport::ManterVprod(double dVProd, double dvDesc)
{
    // With ImprimeTotalLiquido the discount is subtracted, e.g. 100 and 10 print 90.
    return Dinheiro(ImprimeTotalLiquido ? dVProd - dvDesc : dVProd);
}

QString TDIDuDFeDANFeReport::ManterCst(TpcnCRT dCRT, TpcnCSOSNIcms dCSOSN, TpcnCSTIcms dCST)
{
    // The CST is printed for these two regimes, and for CST 02, 15, 53 and 61 under any regime.
    // Every other case prints the CSOSN.
    if (dCRT == TpcnCRT::crtSimplesExcessoReceita || dCRT == TpcnCRT::crtRegimeNormal ||
        dCST == TpcnCSTIcms::cst02 || dCST == TpcnCSTIcms::cst15 || dCST == TpcnCSTIcms::cst53 ||
        dCST == TpcnCSTIcms::cst61)
        return TpcnCSTIcmsToStr(dCST);
    return TpcnCSOSNIcmsToStr(dCSOSN);
}

QString TDIDuDFeDANFeReport::ManterdvTotTrib(double dvTotTrib)
{
    // When ExibeTotalTributosItem is off, the amount printed is zero rather than an empty text.
    return Dinheiro(ExibeTotalTributosItem ? dvTotTrib : 0);
}

QString TDIDuDFeDANFeReport::ManterXProd(const TNFe& aNFE, int inItem)
{
    if (inItem < 0 || inItem >= aNFE.Det.Count())
        return {};
    // The order is fixed: name, additional product information, then order number. Overrides of
    // ManterinfAdProd insert their details in the middle.
    return aNFE.Det.Items(inItem).Prod.xProd + ManterinfAdProd(aNFE, inItem) +
           ManterXPedNItemPed(aNFE, inItem);
}

// --- Cálculos ----------------------------------------------------------------------------

double TDIDuDFeDANFeReport::CalcularValorLiquidoItem(const TNFe& ANFE, int ANItem,
                                                      TValorLiquidoFlag ATipoCalculo)
{
    if (ANItem < 0 || ANItem >= ANFE.Det.Count())
        return 0;
    const auto& Item = ANFE.Det.Items(ANItem);
    const TProd& Prod = Item.Prod;
    double D = 0, O = 0, F = 0;
    // ATipoCalculo is a bit set of TValorLiquido flags; out-of-range items returned 0 above.
    if (ATipoCalculo & TVLDesconto) {
        D = Prod.vDesc.ToDouble();
        if (ExibeICMSDesoneradoComoDesconto)
            D += Item.Imposto.ICMS.vICMSDeson.ToDouble();
    }
    if (ATipoCalculo & TVLOutros)
        O = Prod.vOutro.ToDouble();
    // Either TVLFrete or TVLSeguros brings in both freight and insurance.
    if (ATipoCalculo & (TVLFrete | TVLSeguros))
        F = Prod.vFrete.ToDouble() + Prod.vSeg.ToDouble();
    // Example with every flag: vProd 100, vDesc 10, vOutro 5, vFrete 8 and vSeg 2 give 100 - 10 +
    // 5 + 10 = 105.
    return Prod.vProd.ToDouble() - D + O + F;
}

double TDIDuDFeDANFeReport::CalcularValorLiquidoItem(const TNFe& ANFE, int ANItem)
{
    return CalcularValorLiquidoItem(ANFE, ANItem, TodosValorLiquido);
}

double TDIDuDFeDANFeReport::CalcularValorDescontoItem(const TNFe& ANFE, int ANItem)
{
    if (ANItem < 0 || ANItem >= ANFE.Det.Count())
        return 0;
    const auto& Item = ANFE.Det.Items(ANItem);
    double D = Item.Prod.vDesc.ToDouble();
    if (ExibeICMSDesoneradoComoDesconto)
        D += Item.Imposto.ICMS.vICMSDeson.ToDouble();
    return D;
}

double TDIDuDFeDANFeReport::CalcularValorDescontoTotal(const TNFe& ANFE)
{
    // Uses the note's total fields rather than summing the items.
    double D = ANFE.Total.ICMSTot.vDesc.ToDouble();
    if (ExibeICMSDesoneradoComoDesconto)
        D += ANFE.Total.ICMSTot.vICMSDeson.ToDouble();
    return D;
}
