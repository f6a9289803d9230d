// Bandas e preenchimento dos relatórios do DANFCe.
#include "printing/danfce_report/TDIDuNFeDANFCeBandFr.h"

#include "printing/base/FormatacaoDANFE.h"
#include "printing/base/TDFeReportBand.h"
#include "printing/base/TVinculoDANFE.h"
#include "printing/danfce_report/TDIDuNFeDANFCeBand.h"

#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/nfe/modelo/TNFe.h"

#include "platform/util/InscricaoEstadual.h"
#include "platform/util/Validadores.h"

namespace
{

// Builds an Arial font sized in pixels, not points, with bold and italic off unless asked; for
// example, Fonte(12, true) gives the 12-pixel bold used for the trade name.
QFont Fonte(int Pixels, bool Negrito = false, bool Italico = false)
{
    QFont F(QStringLiteral("Arial"));
    F.setPixelSize(Pixels);
    F.setBold(Negrito);
    F.setItalic(Italico);
    return F;
}

/// Um texto de largura inteira do painel, que quebra e cresce.
TMemoRelatorio& Texto(TPainelRelatorio& Painel, const QString& Nome, double Largura,
                      const QFont& F = Fonte(9), int Alinhamento = Qt::AlignHCenter)
{
    // The memo is created inside the given panel under Nome; callers pass an empty name ({}) for
    // fixed titles that nothing looks up later.
    auto& M = Painel.Novo<TMemoRelatorio>(Nome);
    M.Fonte = F;
    // AlignTop is always added to the caller's horizontal alignment, so wrapped text starts at the
    // top of the memo however tall it grows.
    M.Alinhamento = Alinhamento | Qt::AlignTop;
    // Only the width is fixed here; the zero height leaves the memo to grow with its wrapped text,
    // and callers place it through the parent panel's stacking.
    M.DefinirArea(0, 0, Largura, 0);
    return M;
}

/// Uma linha com um rótulo à esquerda e um valor à direita; devolve o valor.
TRotuloRelatorio& Linha(TPainelRelatorio& Painel, const QString& Rotulo, const QString& NomeValor,
                        double Largura, bool Negrito = false, TPainelRelatorio** PainelLinha = nullptr)
{
    // Each row is its own 12-high panel named after the value control plus "Linha", so rows
    // stacked in a band never collide.
    auto& P = Painel.Novo<TPainelRelatorio>(NomeValor + QStringLiteral("Linha"));
    P.DefinirArea(0, 0, Largura, 12);
    auto& R = P.Novo<TRotuloRelatorio>();
    R.Texto = Rotulo;
    R.Fonte = Fonte(9, Negrito);
    // The label covers 0–60% of the width and the value 40–100%, so the two areas overlap by a
    // fifth; with Largura 270 the label spans 0–162 and the value 108–270.
    R.DefinirArea(0, 0, Largura * 0.6, 12);
    auto& V = P.Novo<TRotuloRelatorio>(NomeValor);
    V.Fonte = Fonte(9, Negrito);
    V.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    V.DefinirArea(Largura * 0.4, 0, Largura * 0.6, 12);
    // The optional out-parameter hands back the row panel, which lets a caller hide a whole row or
    // reach its left label through the panel's controls.
    if (PainelLinha)
        *PainelLinha = &P;
    return V;
}

/// A imagem do QR Code dos dados, ampliada sem suavizar e centrada na área.
void ImagemQR(TImagemRelatorio& Imagem, const QString& Dados)
{
    // Empty data gives a null image instead of asking for a QR Code from an empty string.
    Imagem.Figura = Dados.isEmpty() ? QImage() : ImagemQRCode(Dados);
    // Smoothing is off so that scaling keeps the QR modules as sharp square blocks.
    Imagem.Suavizar = false;
    Imagem.Esticar = false;
    Imagem.Ajustar = true;
    Imagem.Centralizar = true;
}

// Drops entries that are empty or only whitespace before joining, so conditional lines written as
// `cond ? text : QString()` leave no blank lines; {"", "SEM VALOR FISCAL", "", ""} becomes "SEM
// VALOR FISCAL".
QString Juntar(const QStringList& Linhas)
{
    QStringList Cheias;
    for (const QString& L : Linhas)
        if (!L.trimmed().isEmpty())
            Cheias << L;
    // An all-blank list yields an empty string, and callers use that to hide the memo.
    return Cheias.join('\n');
}

} // namespace

// Both reports are built once, here, against references to the owner and the note, so both must
// outlive this object and keep the values they had at construction for everything computed at
// build time.
TDIDuNFeDANFCeBandFr::TDIDuNFeDANFCeBandFr(TDIDuNFeDANFCeBand& Dono, TNFe& Nota, bool Resumido)
    : fDIDuNFeDANFCeBand(Dono), FNota(Nota), fResumido(Resumido)
{
    // Largura e margens valem já na montagem das bandas (as larguras dos controles vêm delas).
    for (TRelatorio* R : {&rlVenda, &rlCancelamento}) {
        // The paper width has to be set before MontarVenda and MontarCancelamento run, since every
        // control's width comes from LarguraUtil(); building first would lay the controls out
        // against the report's previous width.
        R->LarguraPapel = Dono.LarguraPapelMm();
        TDFeReportBand::AjustarMargem(*R, Dono);
        // A fixed paper height is set for both reports; the receipt length comes from the bands.
        R->AlturaPapel = 400;
    }
    MontarVenda();
    MontarCancelamento();
}

// Each optional part is appended only when present, and the CEP only when positive; xLgr "Rua A",
// nro "10", xMun "X", UF "SP" gives "Rua A, 10 - X - SP". The IE is formatted using the emitter's
// UF.
QString TDIDuNFeDANFCeBandFr::MontarEnderecoEmitente() const
{
    const auto& E = FNota.Emit.EnderEmit;
    QString R = E.xLgr;
    if (!E.nro.isEmpty())
        R += ", " + E.nro;
    if (!E.xCpl.isEmpty())
        R += ' ' + E.xCpl;
    if (!E.xBairro.isEmpty())
        R += ' ' + E.xBairro;
    if (!E.xMun.isEmpty())
        R += " - " + E.xMun;
    if (!E.UF.isEmpty())
        R += " - " + E.UF;
    if (E.CEP > 0)
        R += ' ' + FormatarCEP(E.CEP);
    if (!E.fone.isEmpty())
        R += " Fone: " + FormatarFone(E.fone);
    if (!FNota.Emit.IE.isEmpty())
        R += " I.E.: " + FormatarIE(FNota.Emit.IE, E.UF);
    return R;
}

// The CNPJ, IE and IM are appended as stored, without formatting; the cancellation header is the
// only user of this line.
QString TDIDuNFeDANFCeBandFr::MontarDocumentosEmitente() const
{
    QString R = "CNPJ:" + FNota.Emit.CNPJCPF;
    if (!FNota.Emit.IE.isEmpty())
        R += " IE:" + FNota.Emit.IE;
    if (!FNota.Emit.IM.isEmpty())
        R += " IM:" + FNota.Emit.IM;
    return R;
}

// A URL already stored in the note wins. Otherwise the owner's DIDuNFe component builds one from
// the note's UF, environment and version. With no component, the stored value is returned, which
// may be empty.
QString TDIDuNFeDANFCeBandFr::URLConsulta() const
{
    if (!FNota.infNFeSupl.urlChave.isEmpty() || !fDIDuNFeDANFCeBand.DIDuNFe())
        return FNota.infNFeSupl.urlChave;
    return fDIDuNFeDANFCeBand.DIDuNFe()->GetURLConsultaNFCe(FNota.Ide.cUF, FNota.Ide.tpAmb,
                                                             FNota.infNFe.Versao);
}

// Same precedence as URLConsulta: the trimmed stored QR data first, then data generated from the
// whole note by the DIDuNFe component, else the empty trimmed value.
QString TDIDuNFeDANFCeBandFr::DadosQRCode() const
{
    const QString QR = Aparar(FNota.infNFeSupl.qrCode);
    if (!QR.isEmpty() || !fDIDuNFeDANFCeBand.DIDuNFe())
        return QR;
    return fDIDuNFeDANFCeBand.DIDuNFe()->GetURLQRCode(FNota);
}

// The flag is set only for normal emission with a zero cStat, meaning no authorization status is
// stored. In that case a warning replaces the key, and callers paint it red. Contingency notes
// always get the formatted key.
QString TDIDuNFeDANFCeBandFr::ChaveOuAviso(bool& NaoEnviada) const
{
    NaoEnviada = FNota.Ide.tpEmis == TpcnTipoEmissao::teNormal && FNota.procNFe.cStat() == 0;
    return NaoEnviada ? QStringLiteral("NFC-E NÃO ENVIADA PARA SEFAZ")
                      : FormatarChaveEmGrupos(Digitos(FNota.infNFe.ID));
}

// Pads the current item's description to growing widths until the whole line, drawn in the item
// font, reaches Largura − 40 pixels. It reads fNumItem, so it is only meaningful inside the item
// band's callback after Registro has set the item.
QString TDIDuNFeDANFCeBandFr::EncaixarDescricao(const QString& Linha, double Largura) const
{
    // A width of 40 or less leaves no room, so an empty line comes back.
    if (Largura - 40 <= 0)
        return {};
    const QFontMetricsF M = MetricasRelatorio(fDIDuNFeDANFCeBand.FonteLinhaItem);
    const QString Descricao = Aparar(FNota.Det.Items(fNumItem).Prod.xProd);
    // With Largura 270 the target is 230 pixels. N starts at 10 and grows by one, and the first
    // padded line whose advance reaches 230 is returned. If even 999 is not enough, the template
    // comes back with the placeholder unreplaced.
    for (int N = 10; N < 1000; ++N) {
        QString L = Linha;
        L.replace(QStringLiteral("[DesProd]"), PadRight(Descricao, N));
        if (M.horizontalAdvance(L) >= Largura - 40)
            return L;
    }
    return Linha;
}

// Band creation order is print order: logo and header, title, notices, legend, the items subgroup,
// the totals and payments subgroup, then the summary bands for the key, consumer with QR Code, and
// footer.
void TDIDuNFeDANFCeBandFr::MontarVenda()
{
    TDIDuNFeDANFCeBand& D = fDIDuNFeDANFCeBand;
    TNFe& N = FNota;
    TRelatorio& R = rlVenda;
    R.Fonte = Fonte(9);
    const double W = R.LarguraUtil();
    const QString Q = D.CaractereQuebraDeLinha();
    const QString Quando = DataHoraDANFE(N.Ide.dEmi);
    const QString Numero = D.NumeroDocumento(N);
    // A missing protocol drives the contingency notice and the "Via" suffix after the number.
    const bool SemProtocolo = N.procNFe.nProt().isEmpty();
    const bool Homologacao = N.Ide.tpAmb == TpcnTipoAmbiente::taHomologacao;
    // The contingency notice applies only while a non-normal emission still has no protocol; once
    // authorized, the note prints without it.
    const bool Contingencia = N.Ide.tpEmis != TpcnTipoEmissao::teNormal && SemProtocolo;
    const bool Lateral = D.ImprimeQRCodeLateral;
    // Counters are reset before each run, so printing the same report again restarts at item 0 and
    // a zero payment total.
    R.AntesImprimir = [this](TRelatorio&) {
        fNumItem = 0;
        fNumPagto = 0;
        fTotalPagto = 0;
    };

    // Cabeçalho: clichê da empresa, título, mensagens e legenda.
    auto& Cliche = R.NovaBanda(TTipoBanda::CabecalhoGrupo, 0, "rlbDadosCliche");
    auto& pLogo = Cliche.Novo<TPainelRelatorio>("pLogo");
    auto& imgLogo = pLogo.Novo<TImagemRelatorio>("imgLogo");
    // The logo panel is shown only when a logo actually loads.
    const bool ComLogo = TDFeReportBand::CarregarLogo(imgLogo, D.Logo);
    pLogo.Visivel = ComLogo;
    imgLogo.Ajustar = true;
    imgLogo.Esticar = false;
    imgLogo.Centralizar = true;
    if (D.ExpandeLogoMarca)
        TDFeReportBand::AjustarLogo(imgLogo, D.ExpandeLogoMarcaConfig);
    auto& pCliche = Cliche.Novo<TPainelRelatorio>("pCliche");
    pCliche.Empilhar = true;
    const bool LogoAoLado = ComLogo && D.ImprimeLogoLateral;
    // With the logo beside the text, the text column loses the logo width plus a 4-pixel gap: W
    // 270 with width 77 leaves 189.
    const double LarguraCliche = LogoAoLado ? W - D.TamanhoLogoWidth - 4 : W;
    const int Alinhamento = LogoAoLado ? Qt::AlignLeft : Qt::AlignHCenter;
    if (LogoAoLado) {
        pLogo.DefinirArea(0, 0, D.TamanhoLogoWidth, D.TamanhoLogoHeight);
        imgLogo.DefinirArea(0, 0, D.TamanhoLogoWidth, D.TamanhoLogoHeight);
        pCliche.DefinirArea(D.TamanhoLogoWidth + 4, 0, LarguraCliche, 0);
    } else {
        // With the logo on top, the header band stacks the logo panel above the texts; with no
        // logo its height is 0, so the texts move up.
        Cliche.Empilhar = true;
        pLogo.DefinirArea(0, 0, W, ComLogo ? D.TamanhoLogoHeight : 0);
        // Centres the logo horizontally: (270 − 77) / 2 = 96.5.
        imgLogo.DefinirArea((W - D.TamanhoLogoWidth) / 2, 0, D.TamanhoLogoWidth, D.TamanhoLogoHeight);
        pCliche.DefinirArea(0, 2, W, 0);
    }
    auto& lNomeFantasia = Texto(pCliche, "lNomeFantasia", LarguraCliche, Fonte(12, true), Alinhamento);
    // The trade-name line is always created and only its visibility follows the option, so the
    // controls below keep their order either way.
    lNomeFantasia.Visivel = D.ImprimeNomeFantasia;
    lNomeFantasia.Texto = N.Emit.xFant;
    Texto(pCliche, "lRazaoSocial", LarguraCliche, Fonte(9), Alinhamento).Texto =
        "CNPJ: " + FormatarCNPJ(N.Emit.CNPJCPF) + ' ' + N.Emit.xNome;
    Texto(pCliche, "lEndereco", LarguraCliche, Fonte(9), Alinhamento).Texto = MontarEnderecoEmitente();

    auto& MsgDANFe = R.NovaBanda(TTipoBanda::CabecalhoGrupo, 0, "rlbMsgDANFe");
    auto& Titulo = Texto(MsgDANFe, {}, W, Fonte(7, true));
    Titulo.Texto = QStringLiteral("DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA");
    Titulo.Topo = 4;

    auto& MsgContingencia = R.NovaBanda(TTipoBanda::CabecalhoGrupo, 0, "rlbMsgContingencia");
    auto& lMsgContingencia = Texto(MsgContingencia, "lMsgContingencia", W, Fonte(9, true));
    // Homologation and contingency lines are joined without blanks; for example, a homologation
    // note in normal emission shows just the two homologation lines.
    lMsgContingencia.Texto = Juntar(
        {Homologacao ? QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO") : QString(),
         Homologacao ? QStringLiteral("SEM VALOR FISCAL") : QString(),
         Contingencia ? QStringLiteral("EMITIDA EM CONTINGÊNCIA") : QString(),
         Contingencia ? QStringLiteral("Pendente de Autorização") : QString()});
    // The notice band is shown for any non-normal emission or in homologation, regardless of
    // whether the joined text is empty.
    MsgContingencia.Visivel = N.Ide.tpEmis != TpcnTipoEmissao::teNormal || Homologacao;

    // The legend band has a fixed height of 14 and is hidden in the summarized layout, which has
    // no item lines.
    auto& Legenda = R.NovaBanda(TTipoBanda::CabecalhoGrupo, 14, "rlbLegenda");
    auto& lLegendaItens = Legenda.Novo<TRotuloRelatorio>("lLegendaItens");
    lLegendaItens.Fonte = Fonte(9, true);
    lLegendaItens.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    lLegendaItens.DefinirArea(0, 2, W, 12);
    Legenda.Visivel = !fResumido;
    // The '|'-separated column headings are laid out by the shared helper within W − 10 pixels in
    // the legend's bold font.
    lLegendaItens.Texto = TDFeReportBand::EspacejarTextoGrafico(
        QStringLiteral("#|Cód|Descrição|Qtd|Un|Vl Unit.|Vl Total"), int(W - 10), lLegendaItens.Fonte);

    // Itens.
    auto& Itens = R.NovoSubGrupo();
    // Converts the 1-based record number to the zero-based fNumItem that every item band callback
    // reads. It returns true only when not summarized and within the item count, so the summarized
    // layout gets no item records.
    Itens.Registro = [this, &N](int Registro) {
        fNumItem = Registro - 1;
        return !fResumido && Registro <= N.Det.Count();
    };
    auto& DetItem = Itens.NovaBanda(TTipoBanda::Detalhe, 0, "rlbDetItem");
    DetItem.Empilhar = true;
    auto& mLinhaItem = Texto(DetItem, "mLinhaItem", W, D.FonteLinhaItem, Qt::AlignLeft);
    auto& LinhaTotal = DetItem.Novo<TPainelRelatorio>("pLinhaTotalItem");
    LinhaTotal.DefinirArea(0, 0, W, 0);
    auto& lTotalItem = LinhaTotal.Novo<TRotuloRelatorio>("lTotalItem");
    lTotalItem.Fonte = D.FonteLinhaItem;
    lTotalItem.Alinhamento = Qt::AlignRight | Qt::AlignTop;
    lTotalItem.DefinirArea(W - 50, 0, 50, 10);
    auto& mLinhaTotalItem = Texto(LinhaTotal, "mLinhaTotalItem", W - 50, D.FonteLinhaItem, Qt::AlignLeft);
    // In one-line mode the total sits inside mLinhaItem, so the separate total row is hidden.
    LinhaTotal.Visivel = !D.ImprimeEmUmaLinha();
    // Each item prints in one of three layouts. One line: code, padded description, quantity,
    // unit, price and total. Two lines: padded description, then the quantity row. Otherwise: full
    // description plus additional info, then the quantity row.
    DetItem.AntesImprimirBanda = [this, &D, &N, &mLinhaItem, &mLinhaTotalItem, &lTotalItem,
                                  W](TBandaRelatorio&, bool& Imprimir) {
        Imprimir = !fResumido;
        const TProd& P = N.Det.Items(fNumItem).Prod;
        // The item number is zero-padded to three digits, so item 7 starts "007 " followed by the
        // code the owner chooses between EAN and product code.
        const QString Inicio = Zeros(P.nItem, 3) + ' ' + D.ManterCodigo(P.cEAN, P.cProd) + ' ';
        const QString Qt = D.FormatarQuantidade(P.qCom.ToDouble(), false);
        const QString Un = Aparar(P.uCom);
        const QString VU = D.FormatarValorUnitario(P.vUnCom);
        // All three texts are cleared first so a layout that does not set one never shows the
        // previous item's value.
        mLinhaItem.Texto.clear();
        mLinhaTotalItem.Texto.clear();
        lTotalItem.Texto.clear();
        // The quantity, unit and unit price go in the memo that is W − 50 wide, and the item total
        // goes in the 50-pixel right-aligned label at W − 50.
        auto TotalEmDuasLinhas = [&] {
            mLinhaTotalItem.Texto = TDFeReportBand::EspacejarTextoGrafico(
                "| " + Qt + '|' + Un + " X " + VU + '|', int(mLinhaTotalItem.Largura - 10),
                mLinhaTotalItem.Fonte);
            lTotalItem.Texto = Dinheiro(P.vProd.ToDouble());
        };
        if (D.ImprimeEmUmaLinha()) {
            mLinhaItem.Texto = EncaixarDescricao(Inicio + "[DesProd] " + Qt + ' ' + Un + " X " + VU +
                                                     ' ' + Dinheiro(P.vProd.ToDouble()),
                                                 W);
        } else if (D.ImprimeEmDuasLinhas()) {
            mLinhaItem.Texto = EncaixarDescricao(Inicio + "[DesProd]", W);
            TotalEmDuasLinhas();
        } else {
            mLinhaItem.Texto = Inicio + Aparar(P.xProd);
            const QString InfAd = D.ManterinfAdProd(N, fNumItem);
            // The additional info is appended directly after the description, and only when it is
            // not blank.
            if (!InfAd.trimmed().isEmpty())
                mLinhaItem.Texto += InfAd;
            TotalEmDuasLinhas();
        }
    };

    // Builds one adjustment band with the amount row and a "Valor Líquido" row. The pointers are
    // returned in a tuple and later captured by copy, because C++17 lambdas cannot capture
    // structured bindings directly.
    auto Ajuste = [&](const QString& NomeBanda, const QString& Rotulo, const QString& NomeValor,
                      const QString& NomeLiquido, const QFont& F) {
        auto& B = Itens.NovaBanda(TTipoBanda::Detalhe, 0, NomeBanda);
        B.Empilhar = true;
        auto& V = Linha(B, Rotulo, NomeValor, W);
        TPainelRelatorio* PainelLiquido = nullptr;
        auto& L = Linha(B, QStringLiteral("Valor Líquido"), NomeLiquido, W, false, &PainelLiquido);
        V.Fonte = F;
        L.Fonte = F;
        return std::tuple<TBandaRelatorio*, TRotuloRelatorio*, TRotuloRelatorio*, TPainelRelatorio*>(
            &B, &V, &L, PainelLiquido);
    };
    auto [DescItem, lDesconto, lDescValLiq, pDescLiq] =
        Ajuste("rlbDescItem", "Desconto", "lDesconto", "lDescValLiq", D.FonteLinhaItem);
    DescItem->AntesImprimirBanda = [this, &D, &N, lDesconto = lDesconto, lDescValLiq = lDescValLiq,
                                    pDescLiq = pDescLiq](TBandaRelatorio&, bool& Imprimir) {
        const double Desc = D.CalcularValorDescontoItem(N, fNumItem);
        // The discount band prints only with a positive discount, adjustments enabled and the full
        // layout.
        Imprimir = !fResumido && D.ImprimeDescAcrescItem && Desc > 0;
        const TProd& P = N.Det.Items(fNumItem).Prod;
        lDesconto->Texto = FormatarMascara(Desc, "-,0.00");
        // The net row appears on the discount band only when the item has no freight, insurance or
        // other charge. Otherwise a later band shows the net including them. Example: discount 2
        // and freight 5 hides the net here and shows it, with both applied, under freight.
        pDescLiq->Visivel = P.vFrete.ToDouble() + P.vSeg.ToDouble() + P.vOutro.ToDouble() <= 0;
        lDescValLiq->Texto = Dinheiro(D.CalcularValorLiquidoItem(N, fNumItem, TVLDesconto));
    };
    auto [FreteItem, lFreteItem, lFreteItemValLiq, pFreteLiq] =
        Ajuste("rlbFreteItem", "Frete", "lFreteItem", "lFreteItemValLiq", Fonte(9));
    FreteItem->AntesImprimirBanda = [this, &D, &N, lFreteItem = lFreteItem,
                                     lFreteItemValLiq = lFreteItemValLiq, pFreteLiq = pFreteLiq](TBandaRelatorio&, bool& Imprimir) {
        const TProd& P = N.Det.Items(fNumItem).Prod;
        Imprimir = !fResumido && D.ImprimeDescAcrescItem && P.vFrete.ToDouble() > 0;
        lFreteItem->Texto = FormatarMascara(P.vFrete.ToDouble(), "+,0.00");
        pFreteLiq->Visivel = P.vSeg.ToDouble() + P.vOutro.ToDouble() <= 0;
        // The net value under freight applies freight and discount together.
        lFreteItemValLiq->Texto = Dinheiro(D.CalcularValorLiquidoItem(N, fNumItem, TVLFrete | TVLDesconto));
    };
    auto [OutroItem, lOutro, lOutroValLiq, pOutroLiq] =
        Ajuste("rlbOutroItem", QStringLiteral("Acréscimo"), "lOutro", "lOutroValLiq", D.FonteLinhaItem);
    (void)pOutroLiq;
    OutroItem->AntesImprimirBanda = [this, &D, &N, lOutro = lOutro, lOutroValLiq = lOutroValLiq](
                                        TBandaRelatorio&, bool& Imprimir) {
        const TProd& P = N.Det.Items(fNumItem).Prod;
        const double A = P.vSeg.ToDouble() + P.vOutro.ToDouble();
        Imprimir = !fResumido && D.ImprimeDescAcrescItem && A > 0;
        lOutro->Texto = FormatarMascara(A, "+,0.00");
        // The surcharge band is the last adjustment, so its net applies all three groups.
        lOutroValLiq->Texto =
            Dinheiro(D.CalcularValorLiquidoItem(N, fNumItem, TVLFrete | TVLDesconto | TVLOutros));
    };
    // A 2-high group footer closes the item list, and it is suppressed in the summarized layout.
    auto& Gap = Itens.NovaBanda(TTipoBanda::RodapeGrupo, 2, "rlbGap");
    Gap.AntesImprimirBanda = [this](TBandaRelatorio&, bool& Imprimir) { Imprimir = !fResumido; };

    // Totais e pagamentos.
    auto& Pagamentos = R.NovoSubGrupo();
    // Unlike the items, payments ignore fResumido and print in both layouts.
    Pagamentos.Registro = [this, &N](int Registro) {
        fNumPagto = Registro - 1;
        return Registro <= N.pag.Count();
    };
    const auto& Tot = N.Total.ICMSTot;
    auto& Total = Pagamentos.NovaBanda(TTipoBanda::CabecalhoGrupo, 0, "rlbTotal");
    Total.Empilhar = true;
    // The item count is zero-padded to three digits: 5 items show "005".
    Linha(Total, "QTD. TOTAL DE ITENS", "lQtdTotalItensVal", W).Texto = Zeros(N.Det.Count(), 3);
    // The total adds products and services, before discounts and charges.
    Linha(Total, "VALOR TOTAL R$", "lTotal", W, true).Texto =
        Dinheiro(Tot.vProd.ToDouble() + N.Total.ISSQNtot.vServ.ToDouble());
    // Each total gets its own band, so hiding one removes its whole height from the stack.
    auto Total1 = [&](const QString& Banda, const QString& Rotulo, const QString& Nome, bool Mostra,
                      const QString& Valor, bool Negrito = false) {
        auto& B = Pagamentos.NovaBanda(TTipoBanda::CabecalhoGrupo, 0, Banda);
        B.Empilhar = true;
        Linha(B, Rotulo, Nome, W, Negrito).Texto = Valor;
        B.Visivel = Mostra;
    };
    const double DescTotal = D.CalcularValorDescontoTotal(N);
    Total1("rlbTotalDesconto", "Descontos R$", "lTotalDesconto", DescTotal > 0, "-" + Dinheiro(DescTotal), true);
    Total1("rlbTotalFrete", "Frete R$", "lTotalFrete", Tot.vFrete.ToDouble() > 0,
           "+" + Dinheiro(Tot.vFrete.ToDouble()));
    const double Acrescimos = Tot.vSeg.ToDouble() + Tot.vOutro.ToDouble();
    Total1("rlbTotalAcrescimo", QStringLiteral("Acréscimos R$"), "lTotalAcrescimo", Acrescimos > 0,
           "+" + Dinheiro(Acrescimos));
    // "VALOR A PAGAR" appears whenever there is freight, insurance plus other charges, or a
    // discount, and it shows vNF.
    Total1("rlbTotalAPagar", "VALOR A PAGAR R$", "lTotalAPagar",
           Tot.vFrete.ToDouble() + Acrescimos > 0 || Tot.vDesc.ToDouble() > 0,
           Dinheiro(Tot.vNF.ToDouble()), true);
    auto& PagTitulo = Pagamentos.NovaBanda(TTipoBanda::CabecalhoGrupo, 0, "rlbPagamentoTitulo");
    PagTitulo.Empilhar = true;
    Linha(PagTitulo, "FORMA DE PAGAMENTO", "lTitValorPago", W, true).Texto = "Valor Pago";
    auto& Pagamento = Pagamentos.NovaBanda(TTipoBanda::Detalhe, 0, "rlbPagamento");
    Pagamento.Empilhar = true;
    TPainelRelatorio* LinhaPagamento = nullptr;
    auto& lPagamento = Linha(Pagamento, {}, "lPagamento", W, false, &LinhaPagamento);
    // The first control Linha adds to the row panel is the left label; here it holds the payment
    // description, so this depends on Linha's creation order.
    auto* lMeioPagamento = static_cast<TRotuloRelatorio*>(LinhaPagamento->Controles.front().get());
    Pagamento.AntesImprimirBanda = [this, &D, &N, &lPagamento, lMeioPagamento](TBandaRelatorio&, bool&) {
        const auto& Pag = N.pag.Items(fNumPagto);
        lMeioPagamento->Texto = D.ManterDescricaoPagamentos(Pag);
        lPagamento.Texto = Dinheiro(Pag.vPag.ToDouble());
        // The running total is reset by AntesImprimir, so repeated runs do not add up.
        fTotalPagto += Pag.vPag.ToDouble();
    };
    auto& Troco = Pagamentos.NovaBanda(TTipoBanda::RodapeGrupo, 0, "rlbTroco");
    Troco.Empilhar = true;
    // A non-zero change in the note wins over the owner's vTroco, and the band is hidden unless
    // the change is positive.
    const double ValorTroco = N.pag.vTroco.ToDouble() != 0 ? N.pag.vTroco.ToDouble() : D.vTroco;
    Linha(Troco, "Troco R$", "lTroco", W).Texto = Dinheiro(ValorTroco);
    Troco.Visivel = ValorTroco > 0;

    // Chave, consumidor, mensagens e QR Code.
    bool NaoEnviada = false;
    const QString Chave = ChaveOuAviso(NaoEnviada);
    // The via name is appended only when there is no protocol.
    const QString Via = SemProtocolo ? QStringLiteral(" Via ") + (D.ViaConsumidor ? "Consumidor" : "Empresa")
                                     : QString();
    auto& BandaChave = R.NovaBanda(TTipoBanda::Sumario, 0, "rlbChaveDeAcesso");
    BandaChave.Empilhar = true;
    auto& Tit = Texto(BandaChave, "lTitConsulteChave", W, Fonte(9, true));
    Tit.Texto = QStringLiteral("Consulte pela Chave de Acesso em");
    Tit.Topo = 4;
    auto& lURLConsulta = Texto(BandaChave, "lURLConsulta", W, Fonte(13));
    lURLConsulta.Texto = URLConsulta();
    // After setting the URL, the 13-pixel font is handed to the shared helper with 5 as its
    // argument, so that a long URL can be shrunk.
    TDFeReportBand::DiminuirFonteSeNecessario(lURLConsulta, 5);
    auto& lChaveDeAcesso = Texto(BandaChave, "lChaveDeAcesso", W, Fonte(9));
    lChaveDeAcesso.Texto = Chave;
    if (NaoEnviada)
        lChaveDeAcesso.Cor = Qt::red;
    auto& lCancelada = Texto(BandaChave, "lCancelada", W, Fonte(11, true));
    lCancelada.Texto = QStringLiteral("NFC-e CANCELADA");
    lCancelada.Visivel = D.Cancelada;

    // Textos do consumidor e da identificação, no bloco normal ou no lateral.
    QString Consumidor;
    QString NomeConsumidor;
    // A foreign id has priority. Otherwise a trimmed document shorter than 12 characters is
    // treated as a CPF (11 digits) and anything longer as a CNPJ. The name is shown only when the
    // consumer is identified.
    if (!N.Dest.idEstrangeiro.isEmpty())
        Consumidor = "CONSUMIDOR Id. Estrangeiro: " + N.Dest.idEstrangeiro;
    else if (!N.Dest.CNPJCPF.isEmpty())
        Consumidor = Aparar(N.Dest.CNPJCPF).size() < 12
                         ? "CONSUMIDOR CPF: " + FormatarCPF(Digitos(N.Dest.CNPJCPF))
                         : "CONSUMIDOR CNPJ: " + FormatarCNPJ(Digitos(N.Dest.CNPJCPF));
    else
        Consumidor = QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO");
    if (!N.Dest.idEstrangeiro.isEmpty() || !N.Dest.CNPJCPF.isEmpty())
        NomeConsumidor = N.Dest.xNome;
    const auto& ED = N.Dest.EnderDest;
    // The outer trim removes the spaces left behind by empty address parts.
    const QString EnderecoConsumidor = Aparar(Aparar(ED.xLgr) + ' ' + Aparar(ED.nro) + ' ' +
                                              Aparar(ED.xCpl) + ' ' + Aparar(ED.xBairro) + ' ' +
                                              Aparar(ED.xMun));
    const QString Protocolo = Aparar(N.procNFe.nProt()).isEmpty()
                                  ? QString()
                                  : QStringLiteral("Protocolo de Autorização: ") + N.procNFe.nProt();
    // The authorization date appears only with a protocol and a valid receipt time.
    const QString DataAutorizacao =
        Protocolo.isEmpty() || !N.procNFe.dhRecbto().isValid()
            ? QString()
            : QStringLiteral("Data de Autorização ") + DataHoraDANFE(N.procNFe.dhRecbto());
    const QString Fiscal = Juntar({Homologacao ? QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO") : QString(),
                                   Homologacao ? QStringLiteral("SEM VALOR FISCAL") : QString(),
                                   N.procNFe.xMsg()});
    const QString TextoContingencia =
        Juntar({Contingencia ? QStringLiteral("EMITIDA EM CONTINGÊNCIA") : QString(),
                Contingencia ? QStringLiteral("Pendente de Autorização") : QString()});

    // One filler serves both layouts: Separado is the side-QR layout, with left alignment, bold
    // name, protocol and date, and number, series and date on separate lines. Sufixo is added to
    // every control name, and each memo hides itself when blank.
    auto PreencherIdentificacao = [&](TPainelRelatorio& P, double L, const QFont& F, bool Separado,
                                      const QString& Sufixo) {
        auto Novo = [&](const QString& Nome, const QString& Valor, bool Negrito) {
            QFont G = F;
            G.setBold(Negrito);
            auto& M = Texto(P, Nome + Sufixo, L, G, Separado ? Qt::AlignLeft : Qt::AlignHCenter);
            M.Texto = Valor;
            M.Visivel = !Valor.trimmed().isEmpty();
            return &M;
        };
        Novo("lConsumidor", Consumidor, true);
        Novo("lNomeConsumidor", NomeConsumidor, Separado);
        Novo("lEnderecoConsumidor", EnderecoConsumidor, false);
        Novo("lNumeroSerie",
             Separado ? QStringLiteral("NFC-e nº ") + Numero + " \nSérie " + Zeros(N.Ide.serie, 3) +
                            " \n" + Quando + '\n' + Via
                      : QStringLiteral("NFC-e nº ") + Numero + " Série " + Zeros(N.Ide.serie, 3) +
                            ' ' + Quando + Via,
             true);
        Novo("lProtocolo", Protocolo, Separado);
        Novo("lDataAutorizacao", DataAutorizacao, Separado);
        Novo("lContingencia", TextoContingencia, true);
        Novo("lMensagemFiscal", Fiscal, false);
    };
    const QString QR = DadosQRCode();
    if (Lateral) {
        auto& QRLateral = R.NovaBanda(TTipoBanda::Sumario, 0, "rlbQRLateral");
        auto& pQR = QRLateral.Novo<TPainelRelatorio>("pQRCodeLateral");
        // The side layout uses a 144-square panel with the 136-pixel QR inset by 4; the texts
        // start at x 148, so W 270 leaves them 122 pixels.
        pQR.DefinirArea(0, 4, 144, 144);
        auto& imgQRCodeLateral = pQR.Novo<TImagemRelatorio>("imgQRCodeLateral");
        imgQRCodeLateral.DefinirArea(4, 4, 136, 136);
        ImagemQR(imgQRCodeLateral, QR);
        auto& Textos = QRLateral.Novo<TPainelRelatorio>("pTextosLaterais");
        Textos.Empilhar = true;
        Textos.DefinirArea(148, 4, W - 148, 0);
        PreencherIdentificacao(Textos, W - 148, Fonte(8), true, QStringLiteral("1"));
    } else {
        auto& BandaConsumidor = R.NovaBanda(TTipoBanda::Sumario, 0, "rlbConsumidor");
        BandaConsumidor.Empilhar = true;
        PreencherIdentificacao(BandaConsumidor, W, Fonte(9), false, QString());
        auto& BandaQR = R.NovaBanda(TTipoBanda::Sumario, 0, "rlbQRCode");
        auto& imgQRCode = BandaQR.Novo<TImagemRelatorio>("imgQRCode");
        // The QR side is capped at 136 and centred: W 270 gives x = 67.
        const double Lado = std::min(W, 136.0);
        imgQRCode.DefinirArea((W - Lado) / 2, 4, Lado, Lado);
        ImagemQR(imgQRCode, QR);
    }

    // Rodapé: observações, tributos, sistema e o espaço final.
    auto& Rodape = R.NovaBanda(TTipoBanda::Sumario, 0, "rlbRodape");
    Rodape.Empilhar = true;
    QStringList Observacoes;
    // Taxpayer observations are printed only when the owner enables them. The owner's line-break
    // character is turned into real newlines, as it is for infCpl.
    if (D.ImprimeInfContr)
        for (int I = 0; I < N.InfAdic.obsCont.Count(); ++I)
            Observacoes << QString(N.InfAdic.obsCont.Items(I).xCampo + ": " +
                                   N.InfAdic.obsCont.Items(I).xTexto)
                               .replace(Q, QStringLiteral("\n"));
    if (!N.InfAdic.infCpl.isEmpty())
        Observacoes << QString(N.InfAdic.infCpl).replace(Q, QStringLiteral("\n"));
    // The delivery block is added only when a delivery street exists.
    if (!N.Entrega.xLgr.isEmpty()) {
        Observacoes << QStringLiteral("INFORMAÇÕES SOBRE A ENTREGA");
        if (!N.Entrega.xNome.isEmpty())
            Observacoes << N.Entrega.xNome;
        const auto& E = N.Entrega;
        Observacoes << Aparar(Aparar(E.xLgr) + ' ' + Aparar(E.nro) + ' ' + Aparar(E.xCpl) + ' ' +
                              Aparar(E.xBairro) + ' ' + Aparar(E.xMun) + ' ' + Aparar(E.UF));
    }
    auto& lObservacoes = Texto(Rodape, "lObservacoes", W, Fonte(9));
    lObservacoes.Texto = Observacoes.join('\n');
    lObservacoes.Visivel = !Observacoes.isEmpty();
    lObservacoes.Topo = 4;
    QString Tributos;
    const double Soma = D.vTribFed + D.vTribEst + D.vTribMun;
    // The separate breakdown needs that option and a positive sum of the owner's three values.
    // Otherwise any option except trbNenhum prints the note's vTotTrib, so trbSeparadamente with
    // all-zero values falls to the total line.
    if (D.ImprimeTributos == TpcnTributos::trbSeparadamente && Soma > 0)
        Tributos = QStringLiteral("Tributos Incidentes Lei Federal 12.741/12 - Total R$ %1 Federal R$ %2 "
                                  "Estadual R$ %3 Municipal R$ %4")
                       .arg(Dinheiro(Soma), Dinheiro(D.vTribFed), Dinheiro(D.vTribEst), Dinheiro(D.vTribMun));
    else if (D.ImprimeTributos != TpcnTributos::trbNenhum && Tot.vTotTrib.ToDouble() > 0)
        Tributos = QStringLiteral("Tributos Totais Incidentes(Lei Federal 12.741/12): R$ %1")
                       .arg(Dinheiro(Tot.vTotTrib.ToDouble()));
    auto& lTitLei12741 = Texto(Rodape, "lTitLei12741", W, Fonte(9));
    lTitLei12741.Texto = Tributos;
    lTitLei12741.Visivel = !Tributos.isEmpty();
    auto& lSistema = Texto(Rodape, "lSistema", W, Fonte(8, true, true), Qt::AlignRight);
    // A custom system name gets 8 trailing spaces, which push the right-aligned text inward from
    // the edge.
    lSistema.Texto = D.Sistema.isEmpty() ? QStringLiteral("Projeto DIDu  ") : D.Sistema + QString(8, ' ');
    auto& pGap = Rodape.Novo<TPainelRelatorio>("pGapEspacofinalVenda");
    // The final panel adds EspacoFinal pixels of blank paper after the footer.
    pGap.DefinirArea(0, 0, W, D.EspacoFinal);
}

// Builds the cancellation receipt from the same note: emitter header, titles, optional taxpayer
// message, consumer, fiscal data with the key, then the QR Code and protocol footer.
void TDIDuNFeDANFCeBandFr::MontarCancelamento()
{
    TDIDuNFeDANFCeBand& D = fDIDuNFeDANFCeBand;
    TNFe& N = FNota;
    TRelatorio& R = rlCancelamento;
    R.Fonte = Fonte(9);
    const double W = R.LarguraUtil();
    const QString Q = D.CaractereQuebraDeLinha();
    const QString Numero = D.NumeroDocumento(N);
    // Each section starts with a zero-height line at y 3 followed by a 6-high empty panel as
    // spacing.
    auto Regua = [&](TPainelRelatorio& P) {
        auto& L = P.Novo<TLinhaRelatorio>();
        L.DefinirArea(0, 3, W, 0);
        L.Altura = 0;
        auto& Espaco = P.Novo<TPainelRelatorio>();
        Espaco.DefinirArea(0, 0, W, 6);
    };

    auto& Cabecalho = R.NovaBanda(TTipoBanda::CabecalhoGrupo, 0, "rlbCabecalhoCanc");
    Cabecalho.Empilhar = true;
    Texto(Cabecalho, "lNomeFantasiaCanc", W, Fonte(15, true)).Texto = N.Emit.xFant;
    Texto(Cabecalho, "lRazaoSocialCanc", W).Texto = N.Emit.xNome;
    Texto(Cabecalho, "lEmitCNPJ_IE_IM_Camc", W).Texto = MontarDocumentosEmitente();
    Texto(Cabecalho, "lEnderecoCanc", W).Texto = MontarEnderecoEmitente();
    auto& Titulos = R.NovaBanda(TTipoBanda::CabecalhoGrupo, 0, "rlbTitulosCanc");
    Titulos.Empilhar = true;
    Regua(Titulos);
    Texto(Titulos, {}, W).Texto = QStringLiteral("DANFE NFC-e - Documento Auxiliar");
    Texto(Titulos, {}, W).Texto = QStringLiteral("da Nota Fiscal Eletrônica para Consumidor Final");
    Texto(Titulos, {}, W, Fonte(11, true)).Texto = QStringLiteral("DOCUMENTO CANCELADO");

    auto& Contribuinte = R.NovaBanda(TTipoBanda::Sumario, 0, "rlbMensagemContribuinteCanc");
    Contribuinte.Empilhar = true;
    Regua(Contribuinte);
    Texto(Contribuinte, {}, W, Fonte(9, true)).Texto =
        QStringLiteral("AREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE");
    Texto(Contribuinte, "lObservacoesCanc", W).Texto = QString(N.InfAdic.infCpl).replace(Q, "\n");
    // The taxpayer message band is hidden when infCpl is empty.
    Contribuinte.Visivel = !N.InfAdic.infCpl.isEmpty();

    auto& Consumidor = R.NovaBanda(TTipoBanda::Sumario, 0, "rlbConsumidorCanc");
    Consumidor.Empilhar = true;
    Regua(Consumidor);
    Texto(Consumidor, {}, W, Fonte(9, true)).Texto = QStringLiteral("CONSUMIDOR");
    QString Id;
    // Unlike the sale receipt, the consumer name is appended on the same line as the document.
    if (!N.Dest.idEstrangeiro.isEmpty())
        Id = "CONSUMIDOR ID Estrangeiro: " + N.Dest.idEstrangeiro + ' ' + N.Dest.xNome;
    else if (!N.Dest.CNPJCPF.isEmpty())
        Id = (Aparar(N.Dest.CNPJCPF).size() < 12
                  ? "CONSUMIDOR CPF: " + FormatarCPF(Digitos(N.Dest.CNPJCPF))
                  : "CONSUMIDOR CNPJ: " + FormatarCNPJ(Digitos(N.Dest.CNPJCPF))) +
             ' ' + N.Dest.xNome;
    else
        Id = QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO");
    Texto(Consumidor, "lCPF_CNPJ_ID_Canc", W).Texto = Id;
    const auto& ED = N.Dest.EnderDest;
    Texto(Consumidor, "lEnderecoConsumidorCanc", W).Texto =
        Aparar(Aparar(ED.xLgr) + ' ' + Aparar(ED.nro) + ' ' + Aparar(ED.xCpl) + ' ' +
               Aparar(ED.xBairro) + ' ' + Aparar(ED.xMun));

    auto& Fiscal = R.NovaBanda(TTipoBanda::Sumario, 0, "rlbMensagemFiscalCanc");
    Fiscal.Empilhar = true;
    Regua(Fiscal);
    QString Mensagem;
    // Homologation takes precedence, so a homologation note in contingency shows only the
    // homologation message.
    if (N.Ide.tpAmb == TpcnTipoAmbiente::taHomologacao)
        Mensagem = QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
    else if (N.Ide.tpEmis != TpcnTipoEmissao::teNormal)
        Mensagem = QStringLiteral("EMITIDA EM CONTINGÊNCIA");
    auto& lMensagemFiscalCanc = Texto(Fiscal, "lMensagemFiscalCanc", W, Fonte(9, true));
    lMensagemFiscalCanc.Texto = Mensagem;
    lMensagemFiscalCanc.Visivel = !Mensagem.isEmpty();
    Texto(Fiscal, "lNumeroSerieCanc", W).Texto =
        QStringLiteral("Número ") + Numero + " - Série " + Zeros(N.Ide.serie, 3);
    Texto(Fiscal, "lEmissaoViaCanc", W).Texto =
        QStringLiteral("Emissão ") + DataHoraDANFE(N.Ide.dEmi) + " - Via " +
        (D.ViaConsumidor ? QStringLiteral("Consumidor") : QStringLiteral("Estabelecimento"));
    Regua(Fiscal);
    auto& Consulte = Texto(Fiscal, "lTitConsulteChaveCanc", W, Fonte(9));
    Consulte.Texto = QStringLiteral("Consulte pela Chave de Acesso em ") + URLConsulta();
    TDFeReportBand::DiminuirFonteSeNecessario(Consulte, 5);
    Texto(Fiscal, {}, W, Fonte(9, true)).Texto = QStringLiteral("CHAVE DE ACESSO");
    bool NaoEnviada = false;
    auto& lChave = Texto(Fiscal, "lChaveDeAcessoCanc", W);
    lChave.Texto = ChaveOuAviso(NaoEnviada);
    if (NaoEnviada)
        lChave.Cor = Qt::red;
    auto& lCanceladaCanc = Texto(Fiscal, "lCanceladaCanc", W, Fonte(11, true));
    lCanceladaCanc.Texto = QStringLiteral("NFC-e CANCELADA");
    lCanceladaCanc.Visivel = D.Cancelada;
    auto& rllFisco = Texto(Fiscal, "rllFisco", W);
    rllFisco.Texto = N.procNFe.xMsg();
    rllFisco.Visivel = !rllFisco.Texto.isEmpty();

    auto& Rodape = R.NovaBanda(TTipoBanda::Sumario, 0, "rlbRodapeCanc");
    Rodape.Empilhar = true;
    Regua(Rodape);
    Texto(Rodape, {}, W).Texto = QStringLiteral("Consulta via leitor de QR Code");
    auto& pQR = Rodape.Novo<TPainelRelatorio>("pQRCodeCanc");
    // The QR panel is as high as the smaller of W and 136, and the image fills its whole width,
    // where Ajustar and Centralizar keep the code square and centred.
    pQR.DefinirArea(0, 2, W, std::min(W, 136.0));
    auto& imgQRCodeCanc = pQR.Novo<TImagemRelatorio>("imgQRCodeCanc");
    ImagemQR(imgQRCodeCanc, DadosQRCode());
    imgQRCodeCanc.DefinirArea(0, 0, W, pQR.Altura);
    // The protocol line is always printed, even when the protocol is empty.
    Texto(Rodape, "lProtocoloCanc", W, Fonte(8, true)).Texto =
        QStringLiteral("Protocolo de Autorização: ") + N.procNFe.nProt() + ' ' +
        DataHoraDANFE(N.procNFe.dhRecbto());
    Texto(Rodape, "lSistemaCanc", W, Fonte(8, true, true), Qt::AlignRight).Texto =
        D.Sistema.isEmpty() ? QStringLiteral("Projeto DIDu") : D.Sistema + QString(8, ' ');
    auto& pGap = Rodape.Novo<TPainelRelatorio>("pGapEspacofinalCancelamento");
    pGap.DefinirArea(0, 0, W, D.EspacoFinal);
}
