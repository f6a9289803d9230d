// DANFCe e demais impressos da NFC-e na impressora de cupom.
#include "printing/danfce_escpos/TDIDuNFeDANFeESCPOS.h"

#include "printing/base/FormatacaoDANFE.h"
#include "printing/base/TVinculoDANFE.h"

#include "devices/impressora/TDIDuPosPrinter.h"

#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/nfe/modelo/TNFe.h"

#include "platform/util/InscricaoEstadual.h"
#include "platform/util/Validadores.h"

#include <QRegularExpression>

namespace
{

// This is the line separator used throughout the buffer text. NormalizarLinhas and the
// side-by-side replacement of '|' both depend on this exact pair.
const QString CRLF = QStringLiteral("\r\n");
// This literal pair wraps each data fragment in Add's output, so the fragment's characters print
// as text.
const QString AbreLiteral = QStringLiteral("<ignorar_tags>");
const QString FechaLiteral = QStringLiteral("</ignorar_tags>");

/// Troca as marcas de dado pelo bloco que a impressora não interpreta. Um fechamento do bloco
/// dentro do dado é partido entre dois blocos ("<" num, "/ignorar_tags>" no outro), para que
/// saia impresso e não encerre o bloco.
QString ConverterDados(const QString& Linha)
{
    // Matches, case-insensitively, a closing literal inside data and captures everything after its
    // '<'. Example: data x followed by the closing literal becomes x, then '<', then the closing
    // literal, then the opening literal, then the captured rest. After wrapping, this prints as
    // the original text.
    static const QRegularExpression Fechamento(QStringLiteral("<(/ignorar_tags)"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString R;
    QString Dado;
    bool Dentro = false;
    auto Fechar = [&] {
        QString Partido = Dado;
        Partido.replace(Fechamento, QStringLiteral("<") + FechaLiteral + AbreLiteral +
                                        QStringLiteral("\\1"));
        // A fragment that ends up empty, such as the one between a CR and its LF, emits no block
        // at all.
        if (!Partido.isEmpty())
            R += AbreLiteral + Partido + FechaLiteral;
        Dado.clear();
    };
    for (QChar C : Linha) {
        // A start marker that arrives while a fragment is already open closes that fragment first,
        // so fragments never nest.
        if (C == InicioDado) {
            if (Dentro)
                Fechar();
            Dentro = true;
        } else if (C == FimDado) {
            if (Dentro)
                Fechar();
            Dentro = false;
        } else if (Dentro) {
            // Um dado partido entre linhas fecha o bloco no fim da linha e reabre na seguinte.
            if (C == '\n') {
                Fechar();
                R += C;
            } else if (C != '\r') {
                Dado += C;
            } else {
                // A lone CR is handled like LF: the fragment closes and the CR is copied raw. For
                // a CRLF, the LF then finds nothing pending, so the pair reaches the printer
                // intact while the data stays open for the next line.
                Fechar();
                R += C;
            }
        } else {
            // Text outside the markers, printer tags included, is copied unchanged.
            R += C;
        }
    }
    // A line that ends inside a fragment still gets its closing literal, so no block is left open
    // across Add calls.
    if (Dentro)
        Fechar();
    return R;
}

QString Trocar(QString Texto, const QString& De, const QString& Para)
{
    // Texto is taken by value, so the caller's string is untouched; every occurrence of De is
    // replaced.
    return Texto.replace(De, Para);
}

} // namespace

TDIDuNFeDANFeESCPOS::TDIDuNFeDANFeESCPOS() = default;

void TDIDuNFeDANFeESCPOS::Add(const QString& Linha)
{
    // Every layout line goes through ConverterDados before it reaches the buffer. Only the free
    // text in ImprimirRelatorio is written to the buffer directly.
    FPosPrinter->Buffer().Add(ConverterDados(Linha));
}

QString TDIDuNFeDANFeESCPOS::ObterTagCondensado() const
{
    // Returns an empty string when condensed type is off, so prefixing it to lines adds nothing.
    // ObterColunas picks the matching column count.
    return SuportaCondensado ? QStringLiteral("<c>") : QString();
}

int TDIDuNFeDANFeESCPOS::ObterColunas() const
{
    return SuportaCondensado ? FPosPrinter->ColunasFonteCondensada()
                             : FPosPrinter->ColunasFonteNormal();
}

bool TDIDuNFeDANFeESCPOS::PodeImprimirLateral() const
{
    // The side-by-side layout needs condensed type, more than 47 columns and a printer that
    // accepts the mp page-mode tag. Without all three, callers use the stacked layout.
    return SuportaCondensado && FPosPrinter->Colunas() > 47 &&
           !FPosPrinter->TagsNaoSuportadas().contains(QStringLiteral("<mp>"));
}

void TDIDuNFeDANFeESCPOS::AtivarPosPrinter()
{
    // Throws before any line is buffered, so callers can run it outside Montar.
    if (!FPosPrinter)
        throw EDIDuNFeException(QStringLiteral("Componente PosPrinter não associado"));
    FPosPrinter->Ativar();
}

QString TDIDuNFeDANFeESCPOS::Logo() const
{
    // A logo that ValidaLogoBmp accepts is embedded by path between bmp tags; any other logo is
    // replaced by the fixed tag pair.
    return FPosPrinter->ValidaLogoBmp(TDIDuDFeReport::Logo)
               ? QStringLiteral("<bmp>") + TDIDuDFeReport::Logo + QStringLiteral("</bmp>")
               : QStringLiteral("</lf></logo>");
}

void TDIDuNFeDANFeESCPOS::ImprimirDANFE(TNFe* NFE)
{
    // A cancelled note prints as its event, which requires an event in the linked component;
    // without one, this throws.
    if (Cancelada) {
        ImprimirDANFECancelado(NFE);
        return;
    }
    AtivarPosPrinter();
    MontarDANFCe(NFE, false);
}

void TDIDuNFeDANFeESCPOS::ImprimirDANFEResumido(TNFe* NFE)
{
    AtivarPosPrinter();
    // ImprimeItens is cleared while the short coupon is built and restored whether MontarDANFCe
    // returns or throws, so the setting survives a failed print.
    const bool Antes = ImprimeItens;
    ImprimeItens = false;
    try {
        MontarDANFCe(NFE, true);
    } catch (...) {
        ImprimeItens = Antes;
        throw;
    }
    ImprimeItens = Antes;
}

void TDIDuNFeDANFeESCPOS::Montar(const std::function<void()>& Corpo)
{
    // Uma falha antes do envio não deixa linhas no buffer para o próximo cupom.
    try {
        Corpo();
    } catch (...) {
        // Imprimir runs inside each caller's Corpo, so a failure while sending also empties the
        // buffer before the exception propagates.
        FPosPrinter->Buffer().Clear();
        throw;
    }
}

void TDIDuNFeDANFeESCPOS::MontarDANFCe(TNFe* NFE, bool AResumido)
{
    Montar([&] { MontarCupom(NFE, AResumido); });
}

void TDIDuNFeDANFeESCPOS::MontarCupom(TNFe* NFE, bool AResumido)
{
    // FpNFe must be set first, because every Gerar method reads the note only through it. The
    // calls that follow add the sections in printed order.
    FpNFe = &NotaOuPrimeira(NFE);
    GerarCabecalhoEmitente();
    GerarTitulo();
    // The short version omits only the items; totals and payments still print.
    if (!AResumido)
        GerarItens();
    GerarTotais();
    GerarPagamentos();
    GerarChaveAcesso();
    const QString QR = ObterQRCode();
    if (PodeImprimirLateral() && ImprimeQRCodeLateral) {
        Add(QStringLiteral(" "));
        // The text column starts with an empty line produced by the leading CRLF. Passing QChar(0)
        // makes GerarMensagemFiscal use its half-width variant.
        const QStringList Lista = NormalizarLinhas(CRLF + GerarConsumidor(true) +
                                                   GerarIdentificacao(true) +
                                                   GerarInformacoesFisco() +
                                                   GerarMensagemFiscal(QChar(0)));
        // Both regions share height A, the larger of the QR height H and the text height T. The QR
        // region is offset by E, which is half of 270 - H/2, floored at 0. Example: H = 200 gives
        // M = 170 and E = 85, so the QR region is (85, 0, A, 185) while the text region stays at
        // (270, 0, A, 325). Any H of 540 or more gives E = 0.
        const int H = FPosPrinter->CalcularAlturaQRCodeAlfaNumM(QR);
        const int T = FPosPrinter->CalcularAlturaTexto(int(Lista.size()));
        const int A = std::max(H, T);
        const int M = std::max(0, 270 - H / 2);
        const int E = M / 2;
        Add(QStringLiteral("<mp>") +
            FPosPrinter->ConfigurarRegiaoModoPagina(E, 0, A, 270 - E,
                                                    TDIDuPosDirecao::dirEsquerdaParaDireita) +
            GerarBlocoQRCode(QR, false));
        Add(FPosPrinter->ConfigurarRegiaoModoPagina(270, 0, A, 325,
                                                    TDIDuPosDirecao::dirEsquerdaParaDireita) +
            Lista.join(CRLF) + QStringLiteral("</mp>"));
    } else {
        Add(GerarConsumidor(false));
        Add(GerarIdentificacao(false));
        const QString Fisco = GerarInformacoesFisco();
        // The fisco and fiscal-message sections are added only when non-blank, so the stacked
        // layout gets no empty lines. The ' ' argument is the fill character used for centring.
        if (!Aparar(Fisco).isEmpty())
            Add(Fisco);
        const QString Mensagem = GerarMensagemFiscal(' ');
        if (!Aparar(Mensagem).isEmpty())
            Add(Mensagem);
        Add(GerarBlocoQRCode(QR, false));
    }
    GerarObservacoes();
    GerarTotalTributos();
    GerarRodape();
    FPosPrinter->Imprimir(QString(), false, true, true, NumCopias());
}

QString TDIDuNFeDANFeESCPOS::EnderecoDe(const QString& xLgr, const QString& nro,
                                        const QString& xCpl, const QString& xBairro,
                                        const QString& xMun, const QString& UF) const
{
    // The number is kept only when the street is non-blank. Parts are joined by single spaces and
    // the result is trimmed at its ends, so an address with every part blank yields an empty
    // string, which callers test to skip the line.
    return Aparar(Aparar(xLgr) + ' ' + (Aparar(xLgr).isEmpty() ? QString() : Aparar(nro)) + ' ' +
                  Aparar(xCpl) + ' ' + Aparar(xBairro) + ' ' + Aparar(xMun) + ' ' + Aparar(UF));
}

void TDIDuNFeDANFeESCPOS::GerarCabecalhoEmitente()
{
    const TNFe& N = *FpNFe;
    const QString K = ObterTagCondensado();
    const int C = ObterColunas();
    const auto& End = N.Emit.EnderEmit;
    const QString IE = FormatarIE(N.Emit.IE, End.UF);
    // In the side-by-side layout the text is wrapped to half the columns and placed to the right
    // of the logo. The region height is the text height, but never less than 250.
    if (PodeImprimirLateral() && ImprimeLogoLateral) {
        QString P = K;
        if (!Aparar(N.Emit.xFant).isEmpty() && ImprimeNomeFantasia)
            P += QuebrarLinhas("<n>" + Dado(N.Emit.xFant) + " </n>", C / 2);
        P += QuebrarLinhas("<n>" + Dado(N.Emit.xNome) + "</n>" + " CNPJ:" +
                               FormatarCNPJ(N.Emit.CNPJCPF) + " IE:" + IE,
                           C / 2) +
             CRLF;
        QString Endereco = Aparar(End.xLgr);
        // The side-by-side address adds the number, complement and district only when each is
        // non-blank. It marks the address up to the UF as data, with the phone in bold after it.
        if (!Aparar(End.nro).isEmpty())
            Endereco += ", " + Aparar(End.nro);
        Endereco += ' ';
        if (!Aparar(End.xCpl).isEmpty())
            Endereco += Aparar(End.xCpl) + ' ';
        if (!Aparar(End.xBairro).isEmpty())
            Endereco += Aparar(End.xBairro) + ' ';
        Endereco = Dado(Endereco + Aparar(End.xMun) + '-' + Aparar(End.UF)) + ' ';
        if (!Aparar(End.fone).isEmpty())
            Endereco += "<n>" + Dado(FormatarFone(End.fone)) + "</n>";
        P += QuebrarLinhas(Aparar(Endereco), C / 2);
        const int H = std::max(250, FPosPrinter->CalcularAlturaTexto(int(NormalizarLinhas(P).size())));
        Add("</zera><mp>" + FPosPrinter->ConfigurarRegiaoModoPagina(
                                0, 0, H, 270, TDIDuPosDirecao::dirEsquerdaParaDireita));
        Add(Logo());
        Add(FPosPrinter->ConfigurarRegiaoModoPagina(270, 0, H, 325,
                                                    TDIDuPosDirecao::dirEsquerdaParaDireita) +
            P + "</mp>");
        return;
    }
    Add("</zera></ce>" + Logo());
    if (!Aparar(N.Emit.xFant).isEmpty() && ImprimeNomeFantasia)
        Add("</ce>" + K + "<n>" + Dado(N.Emit.xFant) + "</n>");
    Add("</ce>" + K +
        QuebrarLinhas("CNPJ: " + FormatarCNPJ(N.Emit.CNPJCPF) + " <n>" + Dado(N.Emit.xNome) + "</n>", C));
    // The stacked address always writes ', ' after the street and appends the CEP, even when the
    // number is blank.
    Add(K + QuebrarLinhas(Dado(Aparar(End.xLgr) + ", " + Aparar(End.nro) + ' ' + Aparar(End.xCpl) +
                               ' ' + Aparar(End.xBairro) + ' ' + Aparar(End.xMun) + '-' +
                               Aparar(End.UF)) +
                              ' ' + FormatarCEP(End.CEP),
                          C));
    // This test uses isEmpty without trimming, so a phone made only of spaces still takes the Fone
    // branch.
    if (End.fone.isEmpty())
        Add("</ce></fn>" + K + "I.E.: " + IE);
    else
        Add("</ce></fn>" + K +
            QuebrarLinhas("Fone:<n>" + Dado(FormatarFone(End.fone)) + "</n> I.E.:" + IE, C));
}

void TDIDuNFeDANFeESCPOS::GerarTitulo()
{
    const int C = ObterColunas();
    Add("</ce>" + ObterTagCondensado() + "<n>" +
        QuebrarLinhas(QStringLiteral("Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica"), C) +
        "</n>");
    // '=' fills the centred pending-authorization line; the whole block is skipped when it is
    // blank.
    const QString X = GerarMensagemFiscal('=');
    if (!Aparar(X).isEmpty())
        Add(X);
}

void TDIDuNFeDANFeESCPOS::GerarItens()
{
    if (!ImprimeItens)
        return;
    const TNFe& N = *FpNFe;
    const QString K = ObterTagCondensado();
    const int C = ObterColunas();
    // The column titles are '|'-separated and handed to Espalhar with width C, as the item lines
    // below are.
    Add("</ae>" + K + Espalhar(QStringLiteral("#|Código|Descrição|Qtde|Un|Valor unit.|Valor total"), C));
    for (int I = 0; I < N.Det.Count(); ++I) {
        const TProd& Prod = N.Det.Items(I).Prod;
        const QString Num = Zeros(Prod.nItem, 3);
        const QString Cod = Dado(ManterCodigo(Prod.cEAN, Prod.cProd));
        QString D = ManterXProd(N, I);
        const QString Qt = FormatarQuantidade(Prod.qCom.ToDouble(), false);
        const QString Un = Dado(Aparar(Prod.uCom));
        const QString VU = FormatarValorUnitario(Prod.vUnCom);
        const QString VT = Dinheiro(Prod.vProd.ToDouble());
        if (ImprimeEmUmaLinha()) {
            QString Lin = Num + ' ' + Cod + ' ' + "[DesProd]" + ' ' + Qt + ' ' + Un + " X " + VU +
                          ' ' + VT;
            QString Resto;
            const qsizetype Quebra = D.indexOf(CRLF);
            if (Quebra >= 0) {
                Resto = D.mid(Quebra + 2);
                D = D.left(Quebra);
            }
            // Single-line mode builds the line with the nine-character placeholder [DesProd], so W
            // = C - Largura(Lin) + 9 is the width left for the description. Example: C = 64 and
            // Largura(Lin) = 50 give W = 23, so the first 23 characters of the description's first
            // line are used, padded to 23. Text after the first CRLF goes on a following line,
            // indented by the width of the part before the placeholder.
            const int W = C - Largura(Lin) + 9;
            const int Posicao = Largura(Lin.left(Lin.indexOf("[DesProd]"))) + 1;
            Lin.replace("[DesProd]", PadRight(Dado(D.left(std::max(0, W))), W));
            if (!Resto.isEmpty())
                Lin += CRLF + QString(std::max(0, Posicao - 1), ' ') + Dado(Resto);
            Add("</ae>" + K + Lin);
        } else {
            Add("</ae>" + K + Num + ' ' + Cod + ' ' + Dado(D));
            // Below 48 columns the quantity line is plain '|'-separated text. Wider printers pad
            // quantity, unit and unit price to 15, 6 and 13 characters.
            const QString Segunda =
                C < 48 ? Qt + '|' + Un + " X " + VU + '|' + VT
                       : PadRight(Qt, 15) + ' ' + PadRight(Un, 6) + " X " + PadRight(VU, 13) + '|' + VT;
            Add("</ae>" + K + Espalhar(Segunda, C));
        }
        // The net value appears only on the last adjustment line printed, in the order discount,
        // freight, surcharge. Example: a discount and freight with no surcharge give a discount
        // line without a value and a freight line ending in the net value. The surcharge is vSeg
        // plus vOutro.
        if (ImprimeDescAcrescItem) {
            const double Acr = Prod.vSeg.ToDouble() + Prod.vOutro.ToDouble();
            const double Liq = CalcularValorLiquidoItem(N, I);
            const double Des = CalcularValorDescontoItem(N, I);
            const double Frete = Prod.vFrete.ToDouble();
            auto Ajuste = [&](const QString& Texto) {
                Add("</ae>" + K + "</ae>" + K + Espalhar(Texto, C));
            };
            if (Des > 0)
                Ajuste("Desconto " + PadLeft(FormatarMascara(Des, "-,0.00"), 15) +
                       (Acr + Frete > 0 ? QString() : '|' + Dinheiro(Liq)));
            if (Frete > 0)
                Ajuste("Frete " + PadLeft(FormatarMascara(Frete, "+,0.00"), 15) +
                       (Acr > 0 ? QString() : '|' + Dinheiro(Liq)));
            if (Acr > 0)
                Ajuste(QStringLiteral("Acréscimo ") + PadLeft(FormatarMascara(Acr, "+,0.00"), 15) +
                       '|' + Dinheiro(Liq));
        }
        const QString InfAd = N.Det.Items(I).infAdProd;
        // Additional product information gets its own line only with infSeparadamente and
        // non-blank text.
        if (ExibeInforAdicProduto == TinfAdcProd::infSeparadamente && !Aparar(InfAd).isEmpty())
            Add(K + Dado(InfAd));
    }
}

void TDIDuNFeDANFeESCPOS::GerarTotais()
{
    const TNFe& N = *FpNFe;
    const auto& Tot = N.Total.ICMSTot;
    const QString K = ObterTagCondensado();
    const int C = ObterColunas();
    // From 46 columns, the highlighted amount is wrapped in the e tags and given half the width.
    const bool Largo = C >= 46;
    const QString E1 = Largo ? QStringLiteral("<e>") : QString();
    const QString E2 = Largo ? QStringLiteral("</e>") : QString();
    const int Divisor = Largo ? 2 : 1;
    // ' total' is appended when per-item adjustments are printed, to set these lines apart from
    // the item lines.
    const QString Sfx = ImprimeDescAcrescItem ? QStringLiteral(" total") : QString();
    const double Outros = Tot.vOutro.ToDouble() + Tot.vSeg.ToDouble();
    // Any discount, desonerated ICMS shown as a discount, surcharge or freight means the total and
    // the payable amount differ. In that case the total prints plainly and the payable amount is
    // highlighted; otherwise the total itself is highlighted and no payable line prints.
    const bool Ajustado = Tot.vDesc.ToDouble() > 0 ||
                          (Tot.vICMSDeson.ToDouble() > 0 && ExibeICMSDesoneradoComoDesconto) ||
                          Outros + Tot.vFrete.ToDouble() > 0;
    Add(K + Espalhar("Qtde. total de itens|" + Zeros(N.Det.Count(), 3), C));
    // The total is the sum of products and ISSQN services.
    const QString Total = Dinheiro(Tot.vProd.ToDouble() + N.Total.ISSQNtot.vServ.ToDouble());
    if (Ajustado)
        Add(K + Espalhar("Valor total R$|" + Total, C));
    else
        Add("</ae>" + K + E1 + Espalhar("Valor total R$|" + Total, C / Divisor) + E2);
    const double Dt = CalcularValorDescontoTotal(N);
    if (Dt > 0)
        Add(K + Espalhar("Desconto" + Sfx + '|' + FormatarMascara(Dt, "-,0.00"), C));
    if (Outros > 0)
        Add(K + Espalhar(QStringLiteral("Acréscimo") + Sfx + '|' + FormatarMascara(Outros, "+,0.00"), C));
    if (Tot.vFrete.ToDouble() > 0)
        Add(K + Espalhar("Frete" + Sfx + '|' + FormatarMascara(Tot.vFrete.ToDouble(), "+,0.00"), C));
    if (Ajustado)
        Add("</ae>" + K + E1 + Espalhar("Valor a Pagar R$|" + Dinheiro(Tot.vNF.ToDouble()), C / Divisor) + E2);
}

void TDIDuNFeDANFeESCPOS::GerarPagamentos()
{
    const TNFe& N = *FpNFe;
    const QString K = ObterTagCondensado();
    const int C = ObterColunas();
    Add(K + Espalhar("FORMA DE PAGAMENTO | VALOR PAGO R$", C));
    for (int I = 0; I < N.pag.Count(); ++I) {
        const auto& Pag = N.pag.Items(I);
        Add(K + Espalhar(Dado(ManterDescricaoPagamentos(Pag)) + '|' + Dinheiro(Pag.vPag.ToDouble()), C));
    }
    // The note's change is used when it is positive; otherwise the vTroco member is used. Nothing
    // prints unless the chosen value is positive.
    const double Troco = N.pag.vTroco.ToDouble() > 0 ? N.pag.vTroco.ToDouble() : vTroco;
    if (Troco > 0)
        Add(K + Espalhar("Troco R$|" + Dinheiro(Troco), C));
}

void TDIDuNFeDANFeESCPOS::GerarChaveAcesso()
{
    const TNFe& N = *FpNFe;
    const QString K = ObterTagCondensado();
    const int C = ObterColunas();
    Add("</ce>" + K + "<n>Consulte pela Chave de Acesso em</n>");
    QString Url = N.infNFeSupl.urlChave;
    // When the note has no URL, the component's consultation URL for the note's UF, environment
    // and version is used. Without a component, an empty wrapped line is still added.
    if (Url.isEmpty() && DIDuNFe())
        Url = DIDuNFe()->GetURLConsultaNFCe(N.Ide.cUF, N.Ide.tpAmb, N.infNFe.Versao);
    Add("</ce>" + K + QuebrarLinhas(Dado(Url), C));
    // Only the digits of infNFe.ID are grouped, so any letters in the ID are left out.
    Add("</ce>" + K + QuebrarLinhas(FormatarChaveEmGrupos(Digitos(N.infNFe.ID)), C));
}

QString TDIDuNFeDANFeESCPOS::ObterQRCode()
{
    const TNFe& N = *FpNFe;
    // The note's QR text is used when it is non-blank. Otherwise the component builds one, and
    // with neither source the result is empty.
    if (!Aparar(N.infNFeSupl.qrCode).isEmpty())
        return N.infNFeSupl.qrCode;
    return DIDuNFe() ? DIDuNFe()->GetURLQRCode(N) : QString();
}

QString TDIDuNFeDANFeESCPOS::GerarMensagemFiscal(QChar P)
{
    const TNFe& N = *FpNFe;
    const QString K = ObterTagCondensado();
    const int C = ObterColunas();
    QStringList Linhas;
    // P == QChar(0) selects the side-by-side variant with half widths; any other P is the fill
    // character for centring.
    if (N.Ide.tpAmb == TpcnTipoAmbiente::taHomologacao)
        Linhas << "</ce>" + K + "<n>" +
                      QuebrarLinhas(QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"),
                                    P == QChar(0) ? C / 2 : C) +
                      "</n>";
    // Contingency lines print only for a non-normal emission type without a protocol. Printers
    // with fewer than 46 normal columns keep the normal font; wider ones use expanded font and its
    // column count.
    if (N.Ide.tpEmis != TpcnTipoEmissao::teNormal && N.procNFe.nProt().isEmpty()) {
        const QString Contingencia = QStringLiteral("EMITIDA EM CONTINGÊNCIA");
        const int Normal = FPosPrinter->ColunasFonteNormal();
        if (P == QChar(0)) {
            Linhas << "</ce></fn><n>" + QuebrarLinhas(Contingencia, Normal / 2) + "</n>";
            Linhas << "</ce>" + K + QStringLiteral("<n>Pendente de autorização</n>");
        } else {
            if (Normal < 46)
                Linhas << "</ce></fn><n>" + QuebrarLinhas(Contingencia, Normal) + "</n>";
            else
                Linhas << "</ce></fn><e><n>" +
                              QuebrarLinhas(Contingencia, FPosPrinter->ColunasFonteExpandida()) +
                              "</n></e>";
            Linhas << K + "<n>" + Centralizar(QStringLiteral(" Pendente de autorização "), C, P) + "</n>";
        }
    }
    // Each line ends with CRLF. When neither condition holds the result is empty, which callers
    // test before adding it.
    QString R;
    for (const QString& L : Linhas)
        R += L + CRLF;
    return R;
}

QString TDIDuNFeDANFeESCPOS::GerarConsumidor(bool ALateral)
{
    const TNFe& N = *FpNFe;
    const QString K = ObterTagCondensado();
    const int W = ALateral ? ObterColunas() / 2 : ObterColunas();
    const TDest& Dest = N.Dest;
    // With no foreign id and no CNPJCPF, only the unidentified-consumer line is returned, with no
    // name or address.
    if (Dest.idEstrangeiro.isEmpty() && Dest.CNPJCPF.isEmpty())
        return K + QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO");
    QString Id;
    // A foreign id takes precedence over CNPJCPF. Otherwise, a trimmed length under 12 means CPF:
    // for example, 11 characters print as CPF and 14 as CNPJ.
    if (!Dest.idEstrangeiro.isEmpty())
        Id = "CONSUMIDOR - Id. Estrangeiro " + Dado(Dest.idEstrangeiro);
    else if (Aparar(Dest.CNPJCPF).size() < 12)
        Id = "CONSUMIDOR - CPF " + FormatarCPF(Digitos(Dest.CNPJCPF));
    else
        Id = "CONSUMIDOR - CNPJ " + FormatarCNPJ(Digitos(Dest.CNPJCPF));
    QStringList Linhas;
    Linhas << "</ce>" + K + "<n>" + QuebrarLinhas(Id, W) + "</n> ";
    Linhas << QuebrarLinhas(Dado(Aparar(Dest.xNome)), W);
    const auto& E = Dest.EnderDest;
    const QString Endereco = EnderecoDe(E.xLgr, E.nro, E.xCpl, E.xBairro, E.xMun, E.UF);
    if (!Endereco.isEmpty())
        Linhas << K + QuebrarLinhas(Dado(Endereco), W);
    return Linhas.join(CRLF) + CRLF;
}

QString TDIDuNFeDANFeESCPOS::GerarIdentificacao(bool ALateral)
{
    const TNFe& N = *FpNFe;
    const QString K = ObterTagCondensado();
    const int W = ALateral ? ObterColunas() / 2 : ObterColunas();
    // '|' marks break points: in side-by-side mode they become CRLF, stacking the parts, and
    // otherwise they become spaces.
    const QString Separador = ALateral ? CRLF : QStringLiteral(" ");
    auto TrocarSeparador = [&](const QString& T) { return Trocar(T, QStringLiteral("|"), Separador); };
    QString R = "</ce>" + K + "<n>";
    QString Texto = QStringLiteral("NFC-e nº ") + NumeroDocumento(N) + " Série " +
                    Zeros(N.Ide.serie, 3) + '|' + DataHoraDANFE(N.Ide.dEmi) + "</n>";
    const QString Protocolo = Aparar(N.procNFe.nProt());
    // The copy label prints only while the note has no protocol.
    if (Protocolo.isEmpty())
        Texto += ViaConsumidor ? QStringLiteral("|Via Consumidor") : QStringLiteral("|Via Empresa");
    R += QuebrarLinhas(TrocarSeparador(Texto), W) + CRLF;
    // The protocol block is skipped only for offline contingency without a protocol. In every
    // other case it prints, even with an empty protocol, and the authorization date prints only
    // when dhRecbto is valid.
    if (!(N.Ide.tpEmis == TpcnTipoEmissao::teOffLine && Protocolo.isEmpty())) {
        R += QuebrarLinhas(TrocarSeparador(K + QStringLiteral("<n>Protocolo de Autorização:</n>|") +
                                           Dado(Protocolo)),
                           W) +
             CRLF;
        if (N.procNFe.dhRecbto().isValid())
            R += QuebrarLinhas(TrocarSeparador(K + QStringLiteral("<n>Data de Autorização</n>|") +
                                               DataHoraDANFE(N.procNFe.dhRecbto())),
                               W) +
                 CRLF;
    }
    return R + "</fn>";
}

QString TDIDuNFeDANFeESCPOS::GerarInformacoesFisco()
{
    const TNFe& N = *FpNFe;
    const QString K = ObterTagCondensado();
    QString R;
    // Line-break characters in infAdFisco become CRLF, which ConverterDados splits into a separate
    // data block per line.
    if (!Aparar(N.InfAdic.infAdFisco).isEmpty())
        R += K + Dado(Trocar(Aparar(N.InfAdic.infAdFisco), CaractereQuebraDeLinha(), CRLF)) + CRLF;
    if (!Aparar(N.procNFe.xMsg()).isEmpty())
        R += K + Dado(Aparar(N.procNFe.xMsg())) + CRLF;
    return R;
}

QString TDIDuNFeDANFeESCPOS::GerarBlocoQRCode(const QString& Dados, bool ComRotulos)
{
    const TNFe& N = *FpNFe;
    const QString K = ObterTagCondensado();
    QStringList Linhas;
    // Labels frame the QR only when requested, as in the event print. The module width comes from
    // the printer's QR configuration.
    if (ComRotulos) {
        Linhas << QStringLiteral("</fn></linha_simples>");
        Linhas << QStringLiteral("</ce>Consulta via leitor de QR Code");
    }
    Linhas << "<qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error><qrcode_largura>" +
                  QString::number(FPosPrinter->ConfigQRCode().LarguraModulo()) +
                  "</qrcode_largura><qrcode>" + Dados + "</qrcode>";
    if (ComRotulos) {
        Linhas << K + QStringLiteral("Protocolo de Autorização");
        // The date follows the protocol only when dhRecbto is valid.
        Linhas << K + Dado(Aparar(N.procNFe.nProt())) + ' ' +
                      (N.procNFe.dhRecbto().isValid() ? DataHoraDANFE(N.procNFe.dhRecbto()) : QString()) +
                      "</fn>";
        Linhas << QStringLiteral("</linha_simples>");
    }
    return Linhas.join(CRLF);
}

void TDIDuNFeDANFeESCPOS::GerarObservacoes()
{
    const TNFe& N = *FpNFe;
    const QString K = ObterTagCondensado();
    const int C = ObterColunas();
    const QString Q = CaractereQuebraDeLinha();
    // Contributor fields print only with ImprimeInfContr, each as xCampo, a colon, then xTexto.
    if (ImprimeInfContr)
        for (int I = 0; I < N.InfAdic.obsCont.Count(); ++I) {
            const auto& Obs = N.InfAdic.obsCont.Items(I);
            Add(K + Dado(Trocar(Aparar(Obs.xCampo) + ": " + Aparar(Obs.xTexto), Q, CRLF)));
        }
    if (!Aparar(N.InfAdic.infCpl).isEmpty())
        Add(K + Dado(Trocar(N.InfAdic.infCpl, Q, CRLF)));
    const auto& E = N.Entrega;
    // The delivery block prints only when the delivery street is non-empty.
    if (!E.xLgr.isEmpty()) {
        QStringList Linhas;
        Linhas << K + QStringLiteral("INFORMAÇÕES SOBRE A ENTREGA");
        if (!E.xNome.isEmpty())
            Linhas << QuebrarLinhas(Dado(Aparar(E.xNome)), C);
        const QString Endereco = EnderecoDe(E.xLgr, E.nro, E.xCpl, E.xBairro, E.xMun, E.UF);
        if (!Endereco.isEmpty())
            Linhas << K + QuebrarLinhas(Dado(Endereco), C);
        Add(Linhas.join(CRLF));
    }
}

void TDIDuNFeDANFeESCPOS::GerarTotalTributos()
{
    const TNFe& N = *FpNFe;
    const QString K = ObterTagCondensado();
    const int C = ObterColunas();
    if (ImprimeTributos == TpcnTributos::trbNenhum)
        return;
    // Separate federal, state and municipal amounts print only when their sum is above zero.
    // Otherwise, including separate mode with all three at zero, the note's vTotTrib prints when
    // it is positive.
    const double Soma = vTribFed + vTribEst + vTribMun;
    if (ImprimeTributos == TpcnTributos::trbSeparadamente && Soma > 0)
        Add(K + QuebrarLinhas(QStringLiteral("Tributos Incidentes Lei Federal 12.741/12 - Total R$ %1 "
                                             "Federal R$ %2 Estadual R$ %3 Municipal R$ %4")
                                  .arg(Dinheiro(Soma), Dinheiro(vTribFed), Dinheiro(vTribEst),
                                       Dinheiro(vTribMun)),
                              C));
    else if (N.Total.ICMSTot.vTotTrib.ToDouble() > 0)
        Add(K + QuebrarLinhas(QStringLiteral("Tributos Totais Incidentes(Lei Federal 12.741/12): R$ %1")
                                  .arg(Dinheiro(N.Total.ICMSTot.vTotTrib.ToDouble())),
                              C));
}

void TDIDuNFeDANFeESCPOS::GerarRodape()
{
    const QString K = ObterTagCondensado();
    const int C = ObterColunas();
    if (!Sistema.isEmpty())
        Add("</ce>" + K + QuebrarLinhas(Dado(Sistema), C));
    if (!Site.isEmpty())
        Add("</ce>" + K + QuebrarLinhas(Dado(Site), C));
    // The printer's cut setting decides whether the coupon ends with a cut or with skipped lines.
    Add(FPosPrinter->CortaPapel() ? QStringLiteral("</corte>") : QStringLiteral("</pular_linhas>"));
}

QStringList TDIDuNFeDANFeESCPOS::NormalizarLinhas(const QString& Texto)
{
    QString T = Texto;
    // CRLF and lone CR both become LF, and a trailing empty piece is dropped. Example: "a", CRLF,
    // "b", CRLF gives two lines, while a leading CRLF keeps an empty first line. The resulting
    // count sizes page-mode regions.
    T.replace(CRLF, QStringLiteral("\n")).replace('\r', '\n');
    QStringList Linhas = T.split('\n');
    if (!Linhas.isEmpty() && Linhas.last().isEmpty())
        Linhas.removeLast();
    return Linhas;
}

// --- Evento, inutilização, relatório livre e cupom verde ---------------------------------

void TDIDuNFeDANFeESCPOS::ImprimirEVENTO(TNFe* NFE)
{
    ImprimirDANFECancelado(NFE);
}

void TDIDuNFeDANFeESCPOS::ImprimirDANFECancelado(TNFe* NFE)
{
    // A note that is passed in is used as is. Otherwise the component's first note is used, which
    // fails when no component is linked or the component holds no notes.
    if (NFE) {
        FpNFe = NFE;
    } else {
        if (!DIDuNFe())
            throw EDIDuNFeException(QStringLiteral("Componente DIDuNFe não atribuído"));
        if (DIDuNFe()->QuantidadeNotas() == 0)
            throw EDIDuNFeException(
                QStringLiteral("XML da NFe não informado, obrigatório para o modelo ESCPOS"));
        FpNFe = &DIDuNFe()->Nota(0);
    }
    // O evento só existe no componente fiscal.
    if (!DIDuNFe())
        throw EDIDuNFeException(QStringLiteral("Componente DIDuNFe não atribuído"));
    // The pointer refers to the component's cached event, which the lambda below reads.
    const TEventoDANFE* Evento = DIDuNFe()->EventoNFe();
    if (!Evento)
        throw EDIDuNFeException(QStringLiteral("Arquivo de Evento não informado!"));
    // The printer is activated before Montar, so a failure there leaves the buffer as it was.
    AtivarPosPrinter();
    Montar([&] {
        GerarCabecalhoEmitente();
        GerarDadosEvento(*Evento);
        Add(GerarConsumidor(false));
        GerarDetalheEvento(*Evento);
        Add(GerarBlocoQRCode(ObterQRCode(), true));
        GerarRodape();
        FPosPrinter->Imprimir(QString(), false, true, true, NumCopias());
    });
}

void TDIDuNFeDANFeESCPOS::GerarDadosEvento(const TEventoDANFE& Evento)
{
    // Without an entry (Tem false), neither the event data nor its detail prints.
    if (!Evento.Tem)
        return;
    const TNFe& N = *FpNFe;
    Add(QStringLiteral("</fn></ce><n>Nota Fiscal para Consumidor Final</n>"));
    Add(QStringLiteral("Número: ") + NumeroDocumento(N) + QStringLiteral(" Série: ") +
        Zeros(N.Ide.serie, 3));
    Add(QStringLiteral("Emissão: ") + DataHoraDANFE(N.Ide.dEmi) + "</n>");
    // The document value line appears only when vNF is positive.
    if (N.Total.ICMSTot.vNF.ToDouble() > 0)
        Add("Valor Documento: R$ " + Dinheiro(N.Total.ICMSTot.vNF.ToDouble()) + "</n>");
    Add(QStringLiteral(" "));
    Add(ObterTagCondensado() + "CHAVE ACESSO");
    Add(FormatarChaveEmGrupos(Digitos(N.infNFe.ID)));
    Add(QStringLiteral("</linha_simples>"));
    Add(QStringLiteral("</fn><n>EVENTO</n>"));
    const TLinhasRotuladas Linhas = LinhasEvento(Evento, Dado);
    // Labels are padded to 11 characters, and only the first line carries the font and alignment
    // prefix.
    for (int I = 0; I < Linhas.size(); ++I)
        Add((I == 0 ? QStringLiteral("</fn></ae>") : QString()) + PadRight(Linhas[I].first, 11) +
            Linhas[I].second);
    Add(QStringLiteral("</linha_simples>"));
}

void TDIDuNFeDANFeESCPOS::GerarDetalheEvento(const TEventoDANFE& Evento)
{
    if (!Evento.Tem)
        return;
    // The justification takes precedence; the correction text prints only when there is no
    // justification.
    if (!Evento.xJust.isEmpty()) {
        Add(QStringLiteral("</linha_simples>"));
        Add(QStringLiteral("</fn></ce><n>JUSTIFICATIVA</n>"));
        Add("</fn></ae>" + Dado(Evento.xJust));
    } else if (!Evento.xCorrecao.isEmpty()) {
        Add(QStringLiteral("</linha_simples>"));
        Add(QStringLiteral("</fn></ce><n>CORREÇÃO</n>"));
        Add("</fn></ae>" + Dado(Evento.xCorrecao));
    }
}

void TDIDuNFeDANFeESCPOS::ImprimirINUTILIZACAO(TNFe* ANFe)
{
    if (!ANFe && !DIDuNFe())
        throw EDIDuNFeException(QStringLiteral("Componente DIDuNFe não atribuído"));
    // With no note given and an empty component, FpNFe stays null and the emitter header below is
    // skipped.
    FpNFe = ANFe ? ANFe
                 : (DIDuNFe()->QuantidadeNotas() > 0 ? &DIDuNFe()->Nota(0) : nullptr);
    // A inutilização só existe no componente fiscal.
    if (!DIDuNFe())
        throw EDIDuNFeException(QStringLiteral("Componente DIDuNFe não atribuído"));
    const TInutilizacaoDANFE* Inut = DIDuNFe()->InutNFe();
    if (!Inut)
        throw EDIDuNFeException(QStringLiteral("Objeto de inutilização não atribuído."));
    if (!FPosPrinter)
        throw EDIDuNFeException(QStringLiteral("Componente PosPrinter não associado"));
    Montar([&] {
        GerarTituloInutilizacao();
        if (FpNFe) {
            GerarCabecalhoEmitente();
            Add(QStringLiteral("</linha_simples>"));
        }
        GerarDadosInutilizacao(*Inut);
        if (!Inut->xJust.isEmpty()) {
            Add(QStringLiteral("</fn></ce><n>JUSTIFICATIVA</n>"));
            Add("</fn></ae>" + Dado(Inut->xJust));
            Add(QStringLiteral("</linha_simples>"));
        }
        GerarRodape();
        FPosPrinter->Imprimir(QString(), false, true, true, NumCopias());
    });
}

void TDIDuNFeDANFeESCPOS::GerarTituloInutilizacao()
{
    Add("</ce>" + ObterTagCondensado() + "<n>" +
        QuebrarLinhas(QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E"), ObterColunas()) + "</n>");
    Add(QStringLiteral("</ae> Não possui valor fiscal, simples representação do fato indicado abaixo."));
    Add(QStringLiteral("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA"));
    Add(QStringLiteral("</linha_simples>"));
}

void TDIDuNFeDANFeESCPOS::GerarDadosInutilizacao(const TInutilizacaoDANFE& R)
{
    Add(QStringLiteral("</fn></ce><n>INUTILIZAÇÃO</n>"));
    const TLinhasRotuladas Linhas = LinhasInutilizacao(R, Dado);
    // Labels here are padded to 18 characters.
    for (int I = 0; I < Linhas.size(); ++I)
        Add((I == 0 ? QStringLiteral("</fn></ae>") : QString()) + PadRight(Linhas[I].first, 18) +
            Linhas[I].second);
    Add(QStringLiteral("</linha_simples>"));
}

void TDIDuNFeDANFeESCPOS::ImprimirRelatorio(const QStringList& ATexto, int AVias, bool ACortaPapel,
                                            bool ALogo)
{
    if (!FPosPrinter)
        throw EDIDuNFeException(QStringLiteral("Componente PosPrinter não associado"));
    Montar([&] {
        Add(QStringLiteral("</zera>") + (ALogo ? QStringLiteral("</ce></logo>") : QString()) +
            QStringLiteral("</ae>"));
        // O relatório livre é do próprio sistema: as tags dele valem.
        for (const QString& Linha : ATexto)
            FPosPrinter->Buffer().Add(Linha);
        Add(ACortaPapel ? QStringLiteral("</corte>") : QStringLiteral("</pular_linhas>"));
        // The copy count comes from AVias here, not from NumCopias.
        FPosPrinter->Imprimir(QString(), true, true, true, AVias);
    });
}

void TDIDuNFeDANFeESCPOS::ImprimirCupomVerde(const QString& QRCode, const QString& MsgRodape,
                                             TNFe* NFE)
{
    FpNFe = &NotaOuPrimeira(NFE);
    AtivarPosPrinter();
    Montar([&] {
        GerarCupomVerde(QRCode, MsgRodape);
        // Exactly one copy is printed.
        FPosPrinter->Imprimir(QString(), false, true, true, 1);
    });
}

void TDIDuNFeDANFeESCPOS::GerarCupomVerde(const QString& QRCode, const QString& MsgRodape)
{
    Add("<n>" + Digitos(FpNFe->infNFe.ID) + "</n>");
    Add(QStringLiteral(" "));
    const QStringList Lista = NormalizarLinhas(GerarIdentificacao(true));
    const int T = FPosPrinter->CalcularAlturaTexto(int(Lista.size()));
    // The region height is the text height T alone, and the QR offset is derived from T. Example:
    // T = 100 gives M = 220 and E = 110, so the QR region is (110, 0, 100, 160).
    const int M = std::max(0, 270 - T / 2);
    const int E = M / 2;
    Add("<mp>" +
        FPosPrinter->ConfigurarRegiaoModoPagina(E, 0, T, 270 - E,
                                                TDIDuPosDirecao::dirEsquerdaParaDireita) +
        GerarBlocoQRCode(QRCode, false));
    Add(FPosPrinter->ConfigurarRegiaoModoPagina(270, 0, T, 325,
                                                TDIDuPosDirecao::dirEsquerdaParaDireita) +
        Lista.join(CRLF) + "</mp>");
    Add("</ce>" + ObterTagCondensado() + Dado(MsgRodape));
    GerarRodape();
}
