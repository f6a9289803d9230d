// DANFE retrato em A4: canhoto, identificação com a chave, partes, faturamento, impostos,
// transporte, itens e dados adicionais, com as marcas de situação da nota.
#include "printing/danfe_report/TfrlDANFeRL.h"

#include "printing/base/FormatacaoDANFE.h"
#include "printing/base/TDFeReportBand.h"
#include "printing/danfe_report/TDIDuNFeDANFeRL.h"

#include "fiscal/foundation/ConversaoServicosNFe.h"
#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/nfe/modelo/TNFe.h"
#include "fiscal/services/componente/TDIDuNFe.h"

#include "platform/util/Validadores.h"

#include <QFileInfo>

#include <functional>

namespace {

// The grey fill shared by the cancelled or denied strip, the contingency strip and the item header
// title strip.
const QColor Cinza(0xE5, 0xE5, 0xE5);

QFont Arial(double Pixels, bool Negrito = false)
{
    QFont F(QStringLiteral("Arial"));
    // The size is truncated to whole pixels, so 7.9 becomes 7.
    F.setPixelSize(int(Pixels));
    F.setBold(Negrito);
    return F;
}

QString Dinheiro2(const Currency& Valor)
{
    return FormatarMascara(Valor.ToDouble(), QStringLiteral("#,##0.00"));
}

QString Data(const QDateTime& Momento)
{
    // Invalid dates and the zero epoch print blank, so an unset date leaves its box empty.
    return Momento.isValid() && Momento.toMSecsSinceEpoch() != 0
               ? Momento.toString(QStringLiteral("dd/MM/yyyy"))
               : QString();
}

QString DataHora(const QDateTime& Momento)
{
    // Only validity is checked here, unlike Data, so a zero timestamp still prints.
    return Momento.isValid() ? DataHoraDANFE(Momento) : QString();
}

QString Documento(const QString& CNPJCPF)
{
    return CNPJCPF.isEmpty() ? QString() : FormatarCNPJouCPF(CNPJCPF);
}

QString Cep(int CEP)
{
    // A CEP of 0 or less prints blank instead of a formatted zero.
    return CEP > 0 ? FormatarCEP(CEP) : QString();
}

/// Endereço "logradouro, número complemento": número "0" e complemento em branco ficam de fora.
QString Logradouro(const QString& xLgr, const QString& nro, const QString& xCpl,
                   const QString& SeparadorCpl = QStringLiteral(" "))
{
    QString R = xLgr.trimmed();
    // Examples: ("Rua A", "0", "") gives "Rua A", and ("Rua A", "12", "Sala 3") gives "Rua A, 12
    // Sala 3". With the " - " separator, the second becomes "Rua A, 12 - Sala 3".
    if (nro != QLatin1String("0"))
        R += QStringLiteral(", ") + nro;
    if (!xCpl.trimmed().isEmpty())
        R += SeparadorCpl + xCpl.trimmed();
    return R;
}

/// Altura do texto quebrado na largura, como a montagem mede.
double AlturaTexto(const QString& Texto, const QFont& Fonte, double Largura)
{
    // Empty text measures 0. Any other text is measured by word-wrapping inside a rectangle of the
    // given width and a practically unbounded height of 1e7.
    if (Texto.isEmpty())
        return 0;
    return MetricasRelatorio(Fonte)
        .boundingRect(QRectF(0, 0, Largura, 1e7), Qt::AlignLeft | Qt::TextWordWrap, Texto)
        .height();
}

/// Quebra as palavras mais largas que a largura no último caractere que cabe, para que o texto
/// inteiro apareça e o corte dos dados adicionais sempre ache onde cortar.
QString QuebrarPalavrasLongas(const QString& Texto, const QFont& Fonte, double Largura)
{
    const QFontMetricsF M = MetricasRelatorio(Fonte);
    QString Saida;
    QString Palavra;
    auto Fechar = [&] {
        // A word wider than Largura is cut at the longest prefix that fits. Each piece is followed
        // by '\n'. Example: with room for 4 characters, "ABCDEFGHIJ" becomes "ABCD\nEFGH\nIJ".
        while (!Palavra.isEmpty() && M.horizontalAdvance(Palavra) > Largura) {
            // N starts at 1, so even a single character wider than Largura is cut off and the loop
            // always moves forward.
            int N = 1;
            while (N < Palavra.size() && M.horizontalAdvance(Palavra.left(N + 1)) <= Largura)
                ++N;
            Saida += Palavra.left(N) + '\n';
            Palavra.remove(0, N);
        }
        Saida += Palavra;
        Palavra.clear();
    };
    for (const QChar C : Texto) {
        // Spaces, CR and LF end a word and are copied through unchanged, so the original layout of
        // the text stays.
        if (C == ' ' || C == '\r' || C == '\n') {
            Fechar();
            Saida += C;
        } else {
            Palavra += C;
        }
    }
    Fechar();
    return Saida;
}

/// A parte do texto que cabe na altura, cortada no último branco ou quebra; sem nenhum, no
/// último caractere que cabe (o corte sempre termina). Resto recebe o que sobra, sem os
/// brancos do começo.
QString Dividir(const QString& Texto, const QFont& Fonte, double Largura, double Altura,
                QString& Resto)
{
    int Corte = int(Texto.size());
    // Corte starts at the whole text. While that prefix is too tall, it moves back to the last
    // space or line break before it, or back one character when there is none. It never goes below
    // 1, so at least one character is returned even if it does not fit.
    while (Corte > 1 && AlturaTexto(Texto.left(Corte), Fonte, Largura) > Altura) {
        int Separador = -1;
        for (int I = Corte - 1; I > 0; --I)
            if (Texto[I] == ' ' || Texto[I] == '\r' || Texto[I] == '\n') {
                Separador = I;
                break;
            }
        // Example: for "aa bb cc", when the whole text is too tall the cut moves to the space at
        // 5, giving "aa bb". If that is still too tall, the cut moves to 2, giving "aa". Resto
        // becomes "bb cc" after the leading space is stripped.
        Corte = Separador > 0 ? Separador : Corte - 1;
    }
    Resto = Texto.mid(Corte);
    // Leading blanks are stripped from Resto, so the continuation never starts with an empty line
    // or a space.
    while (Resto.startsWith(' ') || Resto.startsWith('\r') || Resto.startsWith('\n'))
        Resto.remove(0, 1);
    return Texto.left(Corte);
}

/// Altura de um quadro de n entradas, quatro por linha.
double CalcularAlturaQuadro(int N)
{
    // The number of rows is rounded up. Examples: N = 0 to 4 gives a height of 27, N = 5 gives 2
    // rows and 40, and N = 60 gives 15 rows and 209.
    const int Linhas = N / 4 + (N % 4 ? 1 : 0);
    return Linhas <= 1 ? 27 : 27 + 13 * (Linhas - 1);
}

} // namespace

QFont TfrlDANFeRLRetrato::FonteValor(double Delta) const
{
    const TFonte& F = fpDANFe.Fonte;
    QString Familia = QStringLiteral("Times New Roman");
    if (F.Nome == TNomeFonte::nfArial)
        Familia = QStringLiteral("Arial");
    else if (F.Nome == TNomeFonte::nfCourierNew) {
        Familia = QStringLiteral("Courier New");
        // Courier New is set one point smaller than the other families. The size never goes below
        // 4, so a size of 8 with Delta -1 gives 6 in Courier and 7 otherwise.
        Delta -= 1;
    }
    QFont Fonte(Familia);
    // The field size is in points, while the labels from FonteRotulo and Arial use pixels. Values
    // therefore scale with the font settings and legends do not.
    Fonte.setPointSizeF(std::max(4.0, F.TamanhoFonteDemaisCampos + Delta));
    Fonte.setBold(F.Negrito);
    return Fonte;
}

QFont TfrlDANFeRLRetrato::FonteRotulo(int Pixels, bool Negrito) const
{
    return Arial(Pixels, Negrito);
}

namespace {

struct TCaixa
{
    // Pointers to the legend and value labels of a box, so callers can set the value text or
    // change the legend afterwards.
    TRotuloRelatorio* Rotulo = nullptr;
    TRotuloRelatorio* Valor = nullptr;
};

} // namespace

// Um retângulo com a legenda pequena no alto e o valor embaixo.
static TCaixa Caixa(TPainelRelatorio& P, double X, double Y, double L, double A,
                    const QString& Legenda, const QFont& FonteValor,
                    int Alinhamento = Qt::AlignLeft)
{
    auto& R = P.Novo<TRetanguloRelatorio>();
    R.DefinirArea(X, Y, L, A);
    auto& C = P.Novo<TRotuloRelatorio>();
    C.Texto = Legenda;
    C.Fonte = Arial(7);
    // The legend sits inside the rectangle at the top in 7-pixel Arial, inset by 2.
    C.DefinirArea(X + 2, Y + 1, L - 4, 9);
    C.Alinhamento = Qt::AlignLeft | Qt::AlignTop;
    auto& V = P.Novo<TRotuloRelatorio>();
    V.Fonte = FonteValor;
    // The value takes the area from Y+10 down to 1 above the bottom and is aligned to the bottom.
    // With the default AltLinhaComun of 30, that area is 19 high.
    V.DefinirArea(X + 3, Y + 10, L - 6, A - 11);
    V.Alinhamento = Alinhamento | Qt::AlignBottom;
    return {&C, &V};
}

static TRotuloRelatorio& Rotulo(TPainelRelatorio& P, double X, double Y, double L, double A,
                                const QString& Texto, const QFont& Fonte,
                                int Alinhamento = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto& R = P.Novo<TRotuloRelatorio>();
    R.Texto = Texto;
    R.Fonte = Fonte;
    R.Alinhamento = Alinhamento;
    R.DefinirArea(X, Y, L, A);
    return R;
}

static void Titulo(TPainelRelatorio& P, const QString& Texto)
{
    // A fixed 500 by 11 area in the top-left corner, bottom-aligned so the title sits just above
    // the first box at Y 12.
    Rotulo(P, 0, 0, 500, 11, Texto, Arial(8, true), Qt::AlignLeft | Qt::AlignBottom);
}

/// Uma banda de altura fixa com o título do bloco no alto.
static TBandaRelatorio& BandaComTitulo(TRelatorio& R, TTipoBanda Tipo, const char* Nome,
                                       const QString& Texto)
{
    auto& B = R.NovaBanda(Tipo, 0, Nome);
    // Crescer is false, so callers must set Altura themselves after placing the boxes.
    B.Crescer = false;
    Titulo(B, Texto);
    return B;
}

static void Linha(TPainelRelatorio& P, double X1, double Y1, double X2, double Y2)
{
    auto& L = P.Novo<TLinhaRelatorio>();
    // The width and height are the differences between the endpoints, so a horizontal line has
    // height 0 and a vertical one width 0.
    L.DefinirArea(X1, Y1, X2 - X1, Y2 - Y1);
}

QString TfrlDANFeRLRetrato::TextoContingenciaDados() const
{
    return TDIDuNFe::GerarChaveContingencia(fpNFe);
}

void TfrlDANFeRLRetrato::Montar()
{
    TRelatorio& R = RLNFe;
    // 210 by 297 is the A4 size. LarguraUtil then gives the usable width inside the margins set by
    // Criar.
    R.LarguraPapel = 210;
    R.AlturaPapel = 297;
    R.Fonte = Arial(8);
    // W caps the layout at 742 units. The fixed X positions used below assume 742, and several
    // blocks rescale by W / 742.
    W = std::min(742.0, R.LarguraUtil());
    R.Titulo = Digitos(fpNFe.infNFe.ID);
    // fpQuantItens is read later by the item subgroup's Registro and by the item header's
    // visibility.
    fpQuantItens = fpNFe.Det.Count();

    // Canhoto e linha de corte: no alto (cabeçalho) ou embaixo (rodapé), só na página 1.
    const bool Rodape = fpDANFe.PosCanhoto == TPosRecibo::prRodape;
    const TTipoBanda TipoCanhoto = Rodape ? TTipoBanda::RodapePagina : TTipoBanda::CabecalhoPagina;
    const bool Barra = fpDANFe.PosCanhotoLayout == TPosReciboLayout::prlBarra;
    auto SoPrimeira = [this](TBandaRelatorio&, bool& Imprimir) {
        // This keeps any earlier veto: the band prints only if it was already allowed and the
        // report is on page 1.
        Imprimir = Imprimir && RLNFe.PaginaAtual() == 1;
    };
    TBandaRelatorio* Canhoto = nullptr;
    TBandaRelatorio* Divisao = nullptr;
    auto CriarCanhoto = [&] {
        Canhoto = &R.NovaBanda(TipoCanhoto, 0, Barra ? "rlbReciboHeaderBarra" : "rlbReciboHeader");
        Canhoto->AntesImprimirBanda = SoPrimeira;
        MontarCanhoto(*Canhoto, Barra);
    };
    auto CriarDivisao = [&] {
        Divisao = &R.NovaBanda(TipoCanhoto, 14, "rlbDivisaoRecibo");
        Divisao->AntesImprimirBanda = SoPrimeira;
        // A dashed cut line with 3-unit dashes every 6 units. The last dash is clipped at W.
        for (double X = 0; X < W; X += 6)
            Linha(*Divisao, X, 7, std::min(W, X + 3), 7);
    };
    // At the top, the stub band is created before the cut line. At the bottom, both are created
    // after every other band and in the reverse order.
    if (!Rodape) {
        CriarCanhoto();
        CriarDivisao();
    }

    auto& Emitente = R.NovaBanda(TTipoBanda::CabecalhoPagina, 0, "rlbEmitente");
    MontarEmitente(Emitente);

    MontarDestinatario();
    MontarLocal(true);
    MontarLocal(false);
    MontarFatura();
    MontarDuplicatas();
    MontarPagamentos();
    MontarImposto();
    MontarTransporte();
    MontarAvisos();
    MontarItens();
    MontarISSQN();
    MontarDadosAdicionais();
    if (Rodape) {
        CriarDivisao();
        CriarCanhoto();
    }
    // This must come after MontarEmitente, MontarAvisos and MontarDadosAdicionais. Those functions
    // set FCodigoBarras, FXmotivo, FProtocolo, FCanceladaDenegada and FHomologacao, which
    // AplicarStatus dereferences.
    AplicarStatus();

    // Da página 2 em diante: sem ISSQN e dados adicionais, itens com o título de continuação.
    Emitente.AntesImprimirBanda = [this](TBandaRelatorio&, bool&) {
        // This runs each time the emitter header is about to print. It sets, page by page, whether
        // the ISSQN and additional data bands show and which title the item header carries.
        const bool Primeira = RLNFe.PaginaAtual() == 1;
        for (TBandaRelatorio* B : FSoPrimeiraPagina)
            B->Visivel = Primeira;
        if (FCabecalhoItens) {
            // The item header is hidden when the note has no items.
            FCabecalhoItens->Visivel = fpQuantItens > 0;
            FCabecalhoItensTitulo->Texto =
                Primeira ? QStringLiteral("DADOS DO PRODUTO / SERVIÇOS")
                         : QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS");
        }
    };
}

void TfrlDANFeRLRetrato::MontarCanhoto(TBandaRelatorio& B, bool Barra)
{
    TDIDuNFeDANFeRL& D = fpDANFe;
    const bool Resumo = D.ExibeResumoCanhoto;
    // The stub is 85 high in bar mode with the summary, 65 in bar mode without it, and 50 in the
    // normal layout.
    const double Altura = Barra ? (Resumo ? 85 : 65) : 50;
    // Example with W = 742: the receipt box runs from 0 to 630, and the number and series box runs
    // from 632 to 742.
    const double Direita = W - 112;
    auto& Caixa1 = B.Novo<TRetanguloRelatorio>();
    Caixa1.DefinirArea(0, 0, Direita, Altura);
    auto& Frase = B.Novo<TMemoRelatorio>("rllRecebemosDe");
    // %s is replaced by the emitter's name throughout the sentence.
    Frase.Texto = QStringLiteral("RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL "
                                 "INDICADO AO LADO")
                      .replace(QStringLiteral("%s"), fpNFe.Emit.xNome);
    Frase.Fonte = Arial(7);
    Frase.AutoTamanho = false;
    Frase.DefinirArea(3, 1, Direita - 6, 10);
    // Interna is the Y of the line under the sentence. It is 15, or 25 when the summary line is
    // added.
    double Interna = 15;
    if (Resumo) {
        // A non-blank TextoResumoCanhoto wins. Otherwise the line shows the issue date, the
        // recipient and the total, for example "EMISSÃO: 01/02/2024  -  DEST. / REM.: X  -  VALOR
        // TOTAL: R$ 10,00".
        QString Texto = D.TextoResumoCanhoto.trimmed();
        if (Texto.isEmpty())
            Texto = QStringLiteral("EMISSÃO: ") + Data(fpNFe.Ide.dEmi) + QStringLiteral("  -  ") +
                    QStringLiteral("DEST. / REM.: ") + fpNFe.Dest.xNome + QStringLiteral("  -  ") +
                    QStringLiteral("VALOR TOTAL: R$ ") + Dinheiro2(fpNFe.Total.ICMSTot.vNF);
        Rotulo(B, 3, 12, Direita - 6, 10, Texto, Arial(7), Qt::AlignLeft | Qt::AlignVCenter).Nome =
            QStringLiteral("rllResumo");
        Interna = 25;
    }
    if (Barra)
        Interna += Resumo ? 0 : 0;
    Linha(B, 0, Interna, Direita, Interna);
    // The vertical split between the reception date and the signature is at 120 in bar mode and at
    // 150 otherwise.
    const double Divisor = Barra ? 120 : 150;
    Linha(B, Divisor, Interna, Divisor, Altura);
    Rotulo(B, 3, Interna + 3, Divisor - 6, 9, QStringLiteral("DATA DE RECEBIMENTO"), Arial(7),
           Qt::AlignLeft | Qt::AlignTop);
    Rotulo(B, Divisor + 3, Interna + 3, 300, 9,
           QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), Arial(7),
           Qt::AlignLeft | Qt::AlignTop);
    auto& Caixa2 = B.Novo<TRetanguloRelatorio>();
    Caixa2.DefinirArea(Direita + 2, 0, W - Direita - 2, Altura);
    const double Xn = Direita + 2;
    Rotulo(B, Xn, 2, W - Xn, 16, QStringLiteral("NF-e"), Arial(14, true), Qt::AlignCenter);
    auto& Numero = Rotulo(B, Xn, 19, W - Xn, 12, QStringLiteral("Nº ") + D.NumeroDocumento(fpNFe),
                          Arial(10, true), Qt::AlignCenter);
    auto& Serie =
        Rotulo(B, Xn, 32, W - Xn, 12, QStringLiteral("SÉRIE ") + Zeros(fpNFe.Ide.serie, 3),
               Arial(10, true), Qt::AlignCenter);
    // Formulário pré-impresso: do canhoto só saem os valores.
    if (D.FormularioContinuo)
        for (auto& C : B.Controles)
            C->Visivel = C.get() == &Numero || C.get() == &Serie;
    // The barcode and its separator line are added after the continuous-form hiding pass, so they
    // stay visible on pre-printed forms.
    if (Barra) {
        auto& Codigo = B.Novo<TCodigoBarrasRelatorio>("rlbCodigoBarrasRecibo");
        Codigo.Texto = Digitos(fpNFe.infNFe.ID);
        // The barcode is 340 wide and ends 3 before Direita. For W = 742 it starts at 287, and a
        // vertical line is drawn at 284.
        Codigo.DefinirArea(Direita - 343, Interna + 3, 340, Altura - Interna - 6);
        Linha(B, Direita - 346, Interna, Direita - 346, Altura);
    }
    // The band is 2 units taller than the stub, leaving a gap before the next band.
    B.Altura = Altura + 2;
    B.Crescer = false;
}

void TfrlDANFeRLRetrato::MontarEmitente(TBandaRelatorio& B)
{
    TDIDuNFeDANFeRL& D = fpDANFe;
    const TNFe& N = fpNFe;
    // L is the height of each box row below the top area, with a default of 30.
    const double L = D.AltLinhaComun;
    // Topo is the height of the three top boxes. The DANFE box starts at X 270 and the key box at
    // X 394.
    const double Topo = 130;
    const double XDanfe = 270;
    const double XChave = 394;

    // Textos e linhas fixos: no formulário pré-impresso só os valores saem.
    const size_t InicioFixos = B.Controles.size();
    // Valores collects the controls that still print on a pre-printed form. Together with
    // InicioFixos, it limits the hiding pass to controls added in this function.
    std::vector<TControleRelatorio*> Valores;

    // Identificação do emitente: logo, nome e endereço.
    auto& CaixaEmit = B.Novo<TRetanguloRelatorio>();
    CaixaEmit.DefinirArea(0, 0, XDanfe - 2, Topo);
    Rotulo(B, 3, 1, 200, 9, QStringLiteral("IDENTIFICAÇAO DO EMITENTE"), Arial(7),
           Qt::AlignLeft | Qt::AlignTop);
    auto& Logo = B.Novo<TImagemRelatorio>("rliLogo");
    // The logo shows only when CarregarLogo reports success. The name and address layout below
    // depends on that result.
    const bool ComLogo = TDFeReportBand::CarregarLogo(Logo, D.Logo);
    Logo.Visivel = ComLogo;
    Logo.Esticar = false;
    Logo.Ajustar = true;
    Logo.Centralizar = true;
    auto& Nome = B.Novo<TMemoRelatorio>("rlmEmitente");
    Nome.Fonte = FonteValor();
    Nome.Fonte.setPointSize(D.Fonte.TamanhoFonteRazaoSocial + 2);
    Nome.Fonte.setBold(true);
    Nome.Alinhamento = Qt::AlignHCenter | Qt::AlignTop;
    Nome.AutoTamanho = false;
    auto& Endereco = B.Novo<TMemoRelatorio>("rlmEndereco");
    Endereco.Fonte = FonteValor();
    Endereco.Fonte.setPointSize(D.Fonte.TamanhoFonteEndereco > 0 ? D.Fonte.TamanhoFonteEndereco
                                                                 : 7);
    Endereco.Fonte.setBold(false);
    Endereco.Alinhamento = Qt::AlignHCenter | Qt::AlignTop;
    Endereco.AutoTamanho = false;
    // Both logo sizes at 0 select the default layouts, which are logo above the name or an 80 by
    // 80 logo on the left. Otherwise the logo takes the custom size, and the text starts at its
    // width plus 6. For example, a width of 100 puts the text at X 106 with a width of 156.
    const bool LogoPadrao = D.TamanhoLogoHeight == 0 && D.TamanhoLogoWidth == 0;
    if (!ComLogo) {
        Nome.DefinirArea(4, 14 + D.RecuoEmpresa, XDanfe - 10, 30);
        Endereco.DefinirArea(4, 46 + D.RecuoEndereco, XDanfe - 10, Topo - 46 - 4);
    } else if (LogoPadrao && D.LogoemCima) {
        Logo.DefinirArea(8, 12 + D.RecuoLogo, 250, 42);
        Nome.DefinirArea(8, 56 + D.RecuoEmpresa, 255, 26);
        Endereco.DefinirArea(8, 82 + D.RecuoEndereco, 255, Topo - 84);
    } else if (LogoPadrao) {
        Logo.DefinirArea(4, 14 + D.RecuoLogo, 80, 80);
        Nome.DefinirArea(88, 14 + D.RecuoEmpresa, XDanfe - 94, 30);
        Endereco.DefinirArea(88, 46 + D.RecuoEndereco, XDanfe - 94, Topo - 46 - 4);
    } else {
        Logo.DefinirArea(4, 3 + D.RecuoLogo, D.TamanhoLogoWidth, D.TamanhoLogoHeight);
        Logo.Esticar = true;
        const double X = D.TamanhoLogoWidth + 6;
        Nome.DefinirArea(X, 12 + D.RecuoEmpresa, XDanfe - X - 8, 30);
        Endereco.DefinirArea(X, 44 + D.RecuoEndereco, XDanfe - X - 8, Topo - 48);
    }
    // Expanding the logo applies only to the default size with a loaded logo. It hides the name
    // and address and stretches the logo over the whole emitter box.
    if (D.ExpandeLogoMarca && LogoPadrao && ComLogo) {
        Nome.Visivel = false;
        Endereco.Visivel = false;
        Logo.DefinirArea(2, 14, XDanfe - 6, Topo - 18);
        TDFeReportBand::AjustarLogo(Logo, D.ExpandeLogoMarcaConfig);
    }
    // ManterNomeImpresso picks between xNome and xFant only with the default logo size. A custom
    // logo size always prints xNome.
    Nome.Texto = LogoPadrao ? D.ManterNomeImpresso(N.Emit.xNome, N.Emit.xFant) : N.Emit.xNome;
    const auto& E = N.Emit.EnderEmit;
    QStringList Linhas;
    // Example address line: "Rua A, 10 - Centro - CEP:12345-678 - Cidade - SP". The site and
    // e-mail lines are added only when they are not blank.
    Linhas << Logradouro(E.xLgr, E.nro, E.xCpl) + QStringLiteral(" - ") + E.xBairro.trimmed() +
                  QStringLiteral(" - CEP:") + Cep(E.CEP) + QStringLiteral(" - ") + E.xMun +
                  QStringLiteral(" - ") + E.UF;
    Linhas << QStringLiteral("TEL: ") + FormatarFone(E.fone);
    if (!D.Site.trimmed().isEmpty())
        Linhas << D.Site;
    if (!D.Email.trimmed().isEmpty())
        Linhas << D.Email;
    Endereco.Texto = Linhas.join('\n');

    // Quadro DANFE.
    const double LD = XChave - XDanfe - 2;
    // LD is the width of the DANFE box, 394 - 270 - 2 = 122.
    auto& CaixaDanfe = B.Novo<TRetanguloRelatorio>();
    CaixaDanfe.DefinirArea(XDanfe, 0, LD, Topo);
    Rotulo(B, XDanfe, 3, LD, 18, QStringLiteral("DANFE"), Arial(16, true), Qt::AlignCenter);
    Rotulo(B, XDanfe, 22, LD, 9, QStringLiteral("DOCUMENTO AUXILIAR DA"), Arial(7),
           Qt::AlignCenter);
    Rotulo(B, XDanfe, 31, LD, 9, QStringLiteral("NOTA FISCAL ELETRÔNICA"), Arial(7),
           Qt::AlignCenter);
    Rotulo(B, XDanfe + 6, 45, 70, 9, QStringLiteral("0 - ENTRADA"), Arial(7));
    Rotulo(B, XDanfe + 6, 55, 70, 9, QStringLiteral("1 - SAÍDA"), Arial(7));
    auto& CaixaTipo = B.Novo<TRetanguloRelatorio>();
    CaixaTipo.DefinirArea(XDanfe + LD - 28, 45, 20, 19);
    // An entry note prints "0". Every other tpNF prints "1".
    auto& EntradaSaida =
        Rotulo(B, XDanfe + LD - 28, 45, 20, 19,
               N.Ide.tpNF == TpcnTipoNFe::tnEntrada ? QStringLiteral("0") : QStringLiteral("1"),
               Arial(12, true), Qt::AlignCenter);
    EntradaSaida.Nome = QStringLiteral("rllEntradaSaida");
    Valores.push_back(&EntradaSaida);
    auto& Numero = Rotulo(B, XDanfe, 70, LD, 14, QStringLiteral("Nº ") + D.NumeroDocumento(N),
                          FonteValor(2), Qt::AlignCenter);
    Numero.Nome = QStringLiteral("rllNumNF1");
    Numero.Fonte.setBold(true);
    // With Courier, the number shrinks another 3 points on top of the 1 point that FonteValor
    // already takes off.
    if (D.Fonte.Nome == TNomeFonte::nfCourierNew)
        Numero.Fonte.setPointSizeF(Numero.Fonte.pointSizeF() - 3);
    Valores.push_back(&Numero);
    auto& SerieDanfe =
        Rotulo(B, XDanfe, 86, LD, 12, QStringLiteral("SÉRIE ") + Zeros(N.Ide.serie, 3),
               FonteValor(1), Qt::AlignCenter);
    SerieDanfe.Fonte.setBold(true);
    Valores.push_back(&SerieDanfe);
    auto& Folha = B.Novo<TInfoSistemaRelatorio>("rliFolha");
    Valores.push_back(&Folha);
    Folha.Texto = QStringLiteral("FOLHA %PAGINA%/%TOTAL%");
    Folha.Fonte = Arial(8, true);
    Folha.Alinhamento = Qt::AlignCenter;
    Folha.DefinirArea(XDanfe, 102, LD, 12);

    // Quadro da chave: código de barras, chave, consulta ou a situação da nota.
    const double LC = W - XChave;
    // LC is the width of the key box, W - 394, so 348 at full width.
    auto& CaixaChave = B.Novo<TRetanguloRelatorio>();
    CaixaChave.DefinirArea(XChave, 0, LC, Topo);
    FCodigoBarras = &B.Novo<TCodigoBarrasRelatorio>("rlbCodigoBarras");
    FCodigoBarras->Texto = Digitos(N.infNFe.ID);
    FCodigoBarras->DefinirArea(XChave + 8, 4, LC - 16, 44);
    Linha(B, XChave, 52, W, 52);
    Rotulo(B, XChave + 3, 53, 200, 9, QStringLiteral("CHAVE DE ACESSO"), Arial(7),
           Qt::AlignLeft | Qt::AlignTop);
    auto& Chave = Rotulo(B, XChave + 3, 62, LC - 6, 14, FormatarChaveEmGrupos(Digitos(N.infNFe.ID)),
                         FonteValor(1), Qt::AlignCenter);
    Chave.Nome = QStringLiteral("rllChave");
    Chave.Fonte.setBold(true);
    if (D.Fonte.Nome == TNomeFonte::nfCourierNew)
        Chave.Fonte.setPointSizeF(Chave.Fonte.pointSizeF() - 1);
    // A chave encolhe ponto a ponto até sobrarem 10 unidades no quadro.
    while (Chave.Fonte.pointSizeF() > 4 &&
           MetricasRelatorio(Chave.Fonte).horizontalAdvance(Chave.Texto) > LC - 6 - 10)
        Chave.Fonte.setPointSizeF(Chave.Fonte.pointSizeF() - 1);
    Linha(B, XChave, 78, W, 78);

    // The three lines start hidden. The tpEmis switch at the end decides which ones show.
    QStringList Consulta = {QStringLiteral("Consulta de autenticidade no portal nacional da NF-e"),
                            QStringLiteral("www.nfe.fazenda.gov.br/portal"),
                            QStringLiteral("ou no site da Sefaz Autorizadora")};
    std::vector<TRotuloRelatorio*> Consultas;
    for (int I = 0; I < 3; ++I) {
        auto& C = Rotulo(B, XChave + 3, 84 + I * 12, LC - 6, 11, Consulta[I], FonteValor(),
                         Qt::AlignCenter);
        // The labels are named rllDadosVariaveis1a, 1b and 1c, in order.
        C.Nome = QStringLiteral("rllDadosVariaveis1%1").arg(QChar('a' + I));
        C.Visivel = false;
        Consultas.push_back(&C);
    }
    // The second barcode is hidden. It is shown only for contingency or FS-DA emission, carrying
    // the contingency data.
    auto& CodigoFS = B.Novo<TCodigoBarrasRelatorio>("rlbCodigoBarrasFS");
    CodigoFS.DefinirArea(XChave + 8, 82, LC - 16, 44);
    CodigoFS.Visivel = false;

    // FXmotivo covers the same area as the key barcode, 4 to 48. AplicarStatus shows either the
    // situation text or the barcode.
    FXmotivo = &B.Novo<TMemoRelatorio>("rllXmotivo");
    FXmotivo->Fonte = Arial(16, true);
    FXmotivo->Alinhamento = Qt::AlignCenter;
    FXmotivo->AutoTamanho = false;
    FXmotivo->DefinirArea(XChave + 4, 4, LC - 8, 44);

    for (TControleRelatorio* V :
         {static_cast<TControleRelatorio*>(FCodigoBarras), static_cast<TControleRelatorio*>(&Chave),
          static_cast<TControleRelatorio*>(&CodigoFS), static_cast<TControleRelatorio*>(FXmotivo)})
        Valores.push_back(V);
    for (TRotuloRelatorio* C : Consultas)
        Valores.push_back(C);
    // On a pre-printed form, every control added since InicioFixos that is not in Valores is
    // hidden. Controls in Valores keep their Visivel, so later steps can still change them. The
    // boxes added below this point are not part of this pass.
    if (D.FormularioContinuo)
        for (size_t I = InicioFixos; I < B.Controles.size(); ++I)
            if (std::find(Valores.begin(), Valores.end(), B.Controles[I].get()) == Valores.end())
                B.Controles[I]->Visivel = false;

    // Natureza da operação e protocolo; inscrições e CNPJ.
    const double Y1 = Topo + 2;
    const TCaixa Natureza =
        Caixa(B, 0, Y1, XChave - 2, L, QStringLiteral("NATUREZA DA OPERAÇÃO"), FonteValor());
    Natureza.Valor->Texto = N.Ide.natOp;
    const TCaixa Protocolo =
        Caixa(B, XChave, Y1, LC, L, QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"), FonteValor(),
              Qt::AlignHCenter);
    FProtocoloDescricao = Protocolo.Rotulo;
    FProtocolo = Protocolo.Valor;
    // A non-blank DANFE Protocolo overrides the note's data. Otherwise the box shows nProt, a
    // space and the receipt date and time.
    FProtocolo->Texto = !D.Protocolo.trimmed().isEmpty()
                            ? D.Protocolo
                            : N.procNFe.nProt() + ' ' + DataHora(N.procNFe.dhRecbto());
    const double Y2 = Y1 + L;
    // Each box in the second row is one third of W wide, 247.33 at full width. The last box takes
    // the remainder so the row ends exactly at W.
    const double Terco = W / 3;
    Caixa(B, 0, Y2, Terco, L, QStringLiteral("INSCRIÇÃO ESTADUAL"), FonteValor()).Valor->Texto =
        N.Emit.IE;
    Caixa(B, Terco, Y2, Terco, L, QStringLiteral("INSC.ESTADUAL DO SUBST. TRIBUTÁRIO"),
          FonteValor())
        .Valor->Texto = N.Emit.IEST;
    Caixa(B, 2 * Terco, Y2, W - 2 * Terco, L, QStringLiteral("CNPJ / CPF"), FonteValor())
        .Valor->Texto = Documento(N.Emit.CNPJCPF);
    // With L = 30, the band is 132 + 30 + 30 + 2 = 194 high.
    B.Altura = Y2 + L + 2;
    B.Crescer = false;

    // Contingência: o segundo código com os dados da NF-e, ou a consulta no portal.
    switch (N.Ide.tpEmis) {
    // In contingency and FS-DA, the protocol box becomes "DADOS DA NF-E". It shows the contingency
    // data in groups, and the same data goes into the second barcode.
    case TpcnTipoEmissao::teContingencia:
    case TpcnTipoEmissao::teFSDA: {
        const QString Dados = TextoContingenciaDados();
        FProtocoloDescricao->Texto = QStringLiteral("DADOS DA NF-E");
        CodigoFS.Texto = Dados;
        CodigoFS.Visivel = true;
        FProtocolo->Texto = FormatarChaveEmGrupos(Dados);
        break;
    }
    case TpcnTipoEmissao::teDPEC:
        // DPEC shows only the first two consultation lines. Without nProt, the protocol box shows
        // the EPEC registration number taken from the DANFE's Protocolo.
        Consultas[0]->Visivel = Consultas[1]->Visivel = true;
        if (N.procNFe.nProt().trimmed().isEmpty()) {
            FProtocoloDescricao->Texto = QStringLiteral("NÚMERO DE REGISTRO DO EPEC");
            FProtocolo->Texto = D.Protocolo.trimmed();
        } else {
            FProtocolo->Texto = N.procNFe.nProt() + ' ' + DataHora(N.procNFe.dhRecbto());
        }
        break;
    case TpcnTipoEmissao::teOffLine:
        break;
    // Normal and other emission types show all three consultation lines only when the note has a
    // cStat above 0.
    default:
        if (N.procNFe.cStat() > 0)
            for (TRotuloRelatorio* C : Consultas)
                C->Visivel = true;
    }
}

void TfrlDANFeRLRetrato::MontarDestinatario()
{
    const TNFe& N = fpNFe;
    const double L = fpDANFe.AltLinhaComun;
    auto& B = BandaComTitulo(RLNFe, TTipoBanda::Titulo, "rlbDestinatario",
                             QStringLiteral("DESTINATÁRIO / REMETENTE"));
    const QFont F = FonteValor();
    const auto& E = N.Dest.EnderDest;
    // Y 12 leaves room for the block title drawn by BandaComTitulo.
    double Y = 12;
    Caixa(B, 0, Y, 450, L, QStringLiteral("NOME / RAZÃO SOCIAL"), F).Valor->Texto = N.Dest.xNome;
    // A non-blank foreign ID is printed instead of the formatted CNPJ or CPF.
    Caixa(B, 450, Y, 160, L, QStringLiteral("CNPJ / CPF"), F).Valor->Texto =
        N.Dest.idEstrangeiro.trimmed().isEmpty() ? Documento(N.Dest.CNPJCPF) : N.Dest.idEstrangeiro;
    Caixa(B, 612, Y, W - 612, L, QStringLiteral("DATA DA EMISSÃO"), F, Qt::AlignHCenter)
        .Valor->Texto = Data(N.Ide.dEmi);
    Y += L;
    Caixa(B, 0, Y, 340, L, QStringLiteral("ENDEREÇO"), F).Valor->Texto =
        Logradouro(E.xLgr, E.nro, E.xCpl);
    Caixa(B, 340, Y, 190, L, QStringLiteral("BAIRRO / DISTRITO"), F).Valor->Texto = E.xBairro;
    Caixa(B, 530, Y, 80, L, QStringLiteral("CEP"), F).Valor->Texto = Cep(E.CEP);
    Caixa(B, 612, Y, W - 612, L, QStringLiteral("DATA DA SAÍDA / ENTRADA"), F, Qt::AlignHCenter)
        .Valor->Texto = Data(N.Ide.dSaiEnt);
    Y += L;
    Caixa(B, 0, Y, 300, L, QStringLiteral("MUNICÍPIO"), F).Valor->Texto = E.xMun;
    Caixa(B, 300, Y, 130, L, QStringLiteral("FONE / FAX"), F).Valor->Texto = FormatarFone(E.fone);
    Caixa(B, 430, Y, 40, L, QStringLiteral("UF"), F, Qt::AlignHCenter).Valor->Texto = E.UF;
    Caixa(B, 470, Y, 140, L, QStringLiteral("INSCRIÇÃO ESTADUAL"), F).Valor->Texto = N.Dest.IE;
    QString Hora;
    // Notes of version 2.0 carry the time in hSaiEnt. Later versions take it from dSaiEnt, where
    // exactly midnight counts as no time and prints blank.
    if (N.infNFe.Versao == 2.0)
        Hora = N.Ide.hSaiEnt.isValid() ? N.Ide.hSaiEnt.toString(QStringLiteral("hh:mm:ss"))
                                       : QString();
    else if (N.Ide.dSaiEnt.isValid() && N.Ide.dSaiEnt.time() != QTime(0, 0))
        Hora = N.Ide.dSaiEnt.toString(QStringLiteral("hh:mm:ss"));
    Caixa(B, 612, Y, W - 612, L, QStringLiteral("HORA DA SAÍDA / ENTRADA"), F, Qt::AlignHCenter)
        .Valor->Texto = Hora;
    // The band holds three rows of boxes under the title: 12 + 3L + 2.
    B.Altura = Y + L + 2;
}

void TfrlDANFeRLRetrato::MontarLocal(bool Retirada)
{
    // One function builds both blocks. Retirada selects the pickup place, and otherwise the
    // delivery place is used.
    const TLocalNFe& Local = Retirada ? static_cast<const TLocalNFe&>(fpNFe.Retirada)
                                      : static_cast<const TLocalNFe&>(fpNFe.Entrega);
    // A place with a blank street is treated as absent, and no band is created for it.
    if (Local.xLgr.trimmed().isEmpty())
        return;
    const double L = fpDANFe.AltLinhaComun;
    auto& B = BandaComTitulo(RLNFe, TTipoBanda::Titulo, Retirada ? "rlbRetirada" : "rlbEntrega",
                             Retirada ? QStringLiteral("INFORMAÇÕES DO LOCAL DE RETIRADA")
                                      : QStringLiteral("INFORMAÇÕES DO LOCAL DE ENTREGA"));
    const QFont F = FonteValor();
    double Y = 12;
    Caixa(B, 0, Y, 450, L, QStringLiteral("NOME / RAZÃO SOCIAL"), F).Valor->Texto = Local.xNome;
    Caixa(B, 450, Y, 160, L, QStringLiteral("CNPJ / CPF"), F).Valor->Texto =
        Documento(Local.CNPJCPF);
    Caixa(B, 612, Y, W - 612, L, QStringLiteral("INSCRIÇÃO ESTADUAL"), F).Valor->Texto = Local.IE;
    Y += L;
    Caixa(B, 0, Y, 450, L, QStringLiteral("ENDEREÇO"), F).Valor->Texto =
        Logradouro(Local.xLgr, Local.nro, Local.xCpl, QStringLiteral(" - "));
    Caixa(B, 450, Y, 160, L, QStringLiteral("BAIRRO / DISTRITO"), F).Valor->Texto = Local.xBairro;
    Caixa(B, 612, Y, W - 612, L, QStringLiteral("CEP"), F).Valor->Texto = Cep(Local.CEP);
    Y += L;
    Caixa(B, 0, Y, 450, L, QStringLiteral("MUNICÍPIO"), F).Valor->Texto = Local.xMun;
    Caixa(B, 450, Y, 160, L, QStringLiteral("FONE / FAX"), F).Valor->Texto =
        FormatarFone(Local.fone);
    Caixa(B, 612, Y, W - 612, L, QStringLiteral("UF"), F, Qt::AlignHCenter).Valor->Texto = Local.UF;
    B.Altura = Y + L + 2;
}

void TfrlDANFeRLRetrato::MontarFatura()
{
    const TNFe& N = fpNFe;
    const TFat& Fat = N.Cobr.Fat;
    const bool TemFatura = !Fat.nFat.isEmpty();
    QString Pagamento;
    bool Mostrar = fpDANFe.ExibeCampoFatura;
    // From version 4, the block shows only with a fatura number. Before version 4, indPag 0 and 1
    // show whenever ExibeCampoFatura is set, and any other value also needs a fatura number.
    if (N.infNFe.Versao >= 4) {
        Pagamento = QStringLiteral("DADOS DA FATURA");
        Mostrar = Mostrar && TemFatura;
    } else {
        switch (int(N.Ide.indPag)) {
        case 0:
            Pagamento = QStringLiteral("PAGAMENTO A VISTA");
            break;
        case 1:
            Pagamento = QStringLiteral("PAGAMENTO A PRAZO");
            break;
        default:
            Pagamento = QStringLiteral("OUTROS");
            Mostrar = Mostrar && TemFatura;
        }
    }
    if (!Mostrar)
        return;
    const double L = fpDANFe.AltLinhaComun;
    auto& B = BandaComTitulo(RLNFe, TTipoBanda::Titulo, "rlbFaturaReal", QStringLiteral("FATURA"));
    const QFont F = FonteValor();
    const double Y = 12;
    auto& Caixa1 = B.Novo<TRetanguloRelatorio>();
    Caixa1.DefinirArea(0, Y, W, L);
    // From version 4 the legend is blank, and the value reads "DADOS DA FATURA".
    Rotulo(B, 3, Y + 1, 250, 9, N.infNFe.Versao >= 4 ? QString() : QStringLiteral("PAGAMENTO"),
           Arial(7), Qt::AlignLeft | Qt::AlignTop);
    Rotulo(B, 3, Y + 10, 250, L - 11, Pagamento, F, Qt::AlignLeft | Qt::AlignBottom);
    if (TemFatura) {
        // The four fatura columns sit at fixed X positions and are not rescaled by W / 742.
        const double X[] = {264, 439, 541, 652};
        const QString Legendas[] = {QStringLiteral("NÚMERO"), QStringLiteral("VALOR ORIGINAL"),
                                    QStringLiteral("VALOR DESCONTO"),
                                    QStringLiteral("VALOR LÍQUIDO")};
        const QString Valores[] = {Fat.nFat, Dinheiro2(Fat.vOrig), Dinheiro2(Fat.vDesc),
                                   Dinheiro2(Fat.vLiq)};
        for (int I = 0; I < 4; ++I) {
            Rotulo(B, X[I], Y + 1, 100, 9, Legendas[I], Arial(7), Qt::AlignLeft | Qt::AlignTop);
            Rotulo(B, X[I], Y + 10, 100, L - 11, Valores[I], F, Qt::AlignLeft | Qt::AlignBottom);
        }
    }
    B.Altura = Y + L + 2;
}

namespace {

/// Uma coluna dos quadros de duplicatas e pagamentos; Largura 0 vai até o fim da coluna.
struct TColunaQuadro
{
    QString Legenda;
    double X;
    // A value of 0 makes the field run to 4 units before the end of its quarter column.
    double Largura;
    int Alinhamento;
    // The text is filled with the entry number. PrimeiroNumero decides whether numbering starts at
    // 0 or 1.
    QString Nome; ///< "%1": o número da entrada
};

} // namespace

// Quadro de entradas quatro por linha, 13 unidades entre as linhas.
static void MontarQuadro(TRelatorio& R, double W, const char* Banda, const QString& Titulo_,
                         const std::vector<TColunaQuadro>& Colunas, int N, const QFont& F,
                         const std::function<QStringList(int)>& Valores, int PrimeiroNumero)
{
    auto& B = BandaComTitulo(R, TTipoBanda::Titulo, Banda, Titulo_);
    const double Altura = CalcularAlturaQuadro(N);
    const double Y = 12;
    auto& Caixa1 = B.Novo<TRetanguloRelatorio>();
    Caixa1.DefinirArea(0, Y, W, Altura);
    // Each of the four columns is W / 4 wide, and every TColunaQuadro.X is relative to the start
    // of its column.
    const double Coluna = W / 4;
    auto Largura = [&](const TColunaQuadro& C) {
        // Example with W = 742: a column is 185.5 wide. The duplicata VALOR field at X 128 with
        // width 0 gets 185.5 - 128 - 4 = 53.5.
        return C.Largura > 0 ? C.Largura : Coluna - C.X - 4;
    };
    for (int C = 0; C < 4; ++C) {
        const double X = C * Coluna;
        if (C > 0)
            Linha(B, X, Y, X, Y + Altura);
        for (const TColunaQuadro& Col : Colunas)
            Rotulo(B, X + Col.X, Y + 1, Largura(Col), 8, Col.Legenda, Arial(7),
                   Col.Alinhamento | Qt::AlignVCenter);
    }
    for (int I = 0; I < N; ++I) {
        const QStringList V = Valores(I);
        const double X = (I % 4) * Coluna;
        const double Yl = Y + 11 + (I / 4) * 13;
        for (size_t K = 0; K < Colunas.size(); ++K)
            Rotulo(B, X + Colunas[K].X, Yl, Largura(Colunas[K]), 13, V.value(int(K)), F,
                   Colunas[K].Alinhamento | Qt::AlignVCenter)
                .Nome = Colunas[K].Nome.arg(I + PrimeiroNumero);
    }
    B.Altura = Y + Altura + 2;
}

void TfrlDANFeRLRetrato::MontarDuplicatas()
{
    const auto& Dup = fpNFe.Cobr.Dup;
    // An empty list or ExibeCampoDuplicata off skips the block, and no band is added.
    if (Dup.Count() == 0 || !fpDANFe.ExibeCampoDuplicata)
        return;
    // Só as 60 primeiras cabem no quadro.
    MontarQuadro(
        RLNFe, W, "rlbFatura", QStringLiteral("DUPLICATAS"),
        {{QStringLiteral("Nº DUPLICATA"), 3, 70, Qt::AlignLeft, QStringLiteral("rllFatNum%1")},
         {QStringLiteral("VENC."), 75, 55, Qt::AlignLeft, QStringLiteral("rllFatData%1")},
         {QStringLiteral("VALOR"), 128, 0, Qt::AlignRight, QStringLiteral("rllFatValor%1")}},
        std::min(Dup.Count(), 60), FonteValor(-1),
        [&](int I) {
            const auto& D = Dup.Items(I);
            return QStringList{D.nDup, Data(D.dVenc), Dinheiro2(D.vDup)};
        },
        1);
}

void TfrlDANFeRLRetrato::MontarPagamentos()
{
    const auto& Pag = fpNFe.pag;
    // The payment box is built only when the payment mode is eipQuadro and the note has payments.
    if (fpDANFe.ExibeCampoDePagamento != TpcnInformacoesDePagamento::eipQuadro || Pag.Count() == 0)
        return;
    // Só os 16 primeiros cabem no quadro.
    MontarQuadro(
        RLNFe, W, "rlbPagamentoReal", QStringLiteral("PAGAMENTO"),
        {{QStringLiteral("DESCRIÇÃO"), 3, 110, Qt::AlignLeft, QStringLiteral("RLPagDescricao%1")},
         {QStringLiteral("VALOR"), 100, 0, Qt::AlignRight, QStringLiteral("RLPagValor%1")}},
        std::min(Pag.Count(), 16), FonteValor(-1),
        [&](int I) {
            const auto& P = Pag.Items(I);
            return QStringList{TpcnFormaPagamentoToDescricao(P.tPag, P.xPag), Dinheiro2(P.vPag)};
        },
        0);
}

void TfrlDANFeRLRetrato::MontarImposto()
{
    const TICMSTot& T = fpNFe.Total.ICMSTot;
    const double L = fpDANFe.AltLinhaComun;
    auto& B = BandaComTitulo(RLNFe, TTipoBanda::Titulo, "rlbImposto",
                             QStringLiteral("CÁLCULO DO IMPOSTO"));
    const QFont F = FonteValor();
    // K rescales the 742-unit divider positions to the current W.
    const double K = W / 742;
    auto Linha1 = [&](double Y, const std::vector<std::pair<QString, QString>>& Campos,
                      const std::vector<double>& Divisores) {
        for (size_t I = 0; I < Campos.size(); ++I) {
            // Divisores holds the right edge of each field on the 742 scale. The first field
            // starts at 0 and the last always ends at W.
            const double X = I == 0 ? 0 : Divisores[I - 1] * K;
            const double Fim = I + 1 < Campos.size() ? Divisores[I] * K : W;
            Caixa(B, X, Y, Fim - X, L, Campos[I].first, F, Qt::AlignRight).Valor->Texto =
                Campos[I].second;
        }
    };
    // The approximate tax field is added only when vTotTrib is positive and the mode is trbNormal.
    // The first row then has six fields and uses the five-divider set instead of the four-divider
    // one.
    const bool Aprox =
        T.vTotTrib > Currency() && fpDANFe.ImprimeTributos == TpcnTributos::trbNormal;
    std::vector<std::pair<QString, QString>> Primeira = {
        {QStringLiteral("BASE DE CÁLCULO DO ICMS"), Dinheiro2(T.vBC)},
        {QStringLiteral("VALOR DO ICMS"), Dinheiro2(T.vICMS)},
        {QStringLiteral("BASE CÁLC. ICMS SUBST."), Dinheiro2(T.vBCST)},
        {QStringLiteral("VALOR DO ICMS SUBST."), Dinheiro2(T.vST)},
    };
    if (Aprox)
        Primeira.push_back({QStringLiteral("VALOR APROX. DOS TRIBUTOS"), Dinheiro2(T.vTotTrib)});
    Primeira.push_back({QStringLiteral("VALOR TOTAL DOS PRODUTOS"), Dinheiro2(T.vProd)});
    Linha1(12, Primeira,
           Aprox ? std::vector<double>{112, 228, 344, 460, 573}
                 : std::vector<double>{141, 285, 429, 573});
    Linha1(12 + L,
           {{QStringLiteral("VALOR DO FRETE"), Dinheiro2(T.vFrete)},
            {QStringLiteral("VALOR DO SEGURO"), Dinheiro2(T.vSeg)},
            {QStringLiteral("DESCONTO"), Dinheiro2(T.vDesc)},
            {QStringLiteral("OUTRAS DESP. ACESS."), Dinheiro2(T.vOutro)},
            {QStringLiteral("VALOR DO IPI"), Dinheiro2(T.vIPI)},
            {QStringLiteral("VALOR TOTAL DA NOTA"), Dinheiro2(T.vNF)}},
           {112, 228, 344, 460, 573});
    // The band holds two rows of L under the title.
    B.Altura = 12 + 2 * L + 2;
}

void TfrlDANFeRLRetrato::MontarTransporte()
{
    const TTransp& T = fpNFe.Transp;
    const double L = fpDANFe.AltLinhaComun;
    auto& B = BandaComTitulo(RLNFe, TTipoBanda::Titulo, "rlbTransp",
                             QStringLiteral("TRANSPORTADOR / VOLUMES TRANSPORTADOS"));
    const QFont F = FonteValor();
    bool Ok = false;
    TpcnVersaoDF Versao = DblToTpcnVersaoDF(Ok, fpNFe.infNFe.Versao);
    // If the version number cannot be converted, the freight description is taken as for version
    // 4.00.
    if (!Ok)
        Versao = TpcnVersaoDF::ve400;
    double Y = 12;
    Caixa(B, 0, Y, 250, L, QStringLiteral("NOME / RAZÃO SOCIAL"), F).Valor->Texto =
        T.Transporta.xNome;
    Caixa(B, 250, Y, 110, L, QStringLiteral("FRETE POR CONTA"), F).Valor->Texto =
        TpcnModalidadeFreteToDescricao(T.modFrete, Versao);
    Caixa(B, 360, Y, 90, L, QStringLiteral("CÓDIGO ANTT"), F).Valor->Texto = T.veicTransp.RNTC;
    Caixa(B, 450, Y, 80, L, QStringLiteral("PLACA DO VEÍCULO"), F).Valor->Texto =
        T.veicTransp.placa;
    Caixa(B, 530, Y, 30, L, QStringLiteral("UF"), F, Qt::AlignHCenter).Valor->Texto =
        T.veicTransp.UF;
    Caixa(B, 560, Y, W - 560, L, QStringLiteral("CNPJ / CPF"), F).Valor->Texto =
        Documento(T.Transporta.CNPJCPF);
    Y += L;
    Caixa(B, 0, Y, 360, L, QStringLiteral("ENDEREÇO"), F).Valor->Texto = T.Transporta.xEnder;
    Caixa(B, 360, Y, 170, L, QStringLiteral("MUNICÍPIO"), F).Valor->Texto = T.Transporta.xMun;
    Caixa(B, 530, Y, 30, L, QStringLiteral("UF"), F, Qt::AlignHCenter).Valor->Texto =
        T.Transporta.UF;
    Caixa(B, 560, Y, W - 560, L, QStringLiteral("INSCRIÇÃO ESTADUAL"), F).Valor->Texto =
        T.Transporta.IE;
    Y += L;
    // Volumes: uma linha de rótulos a mais por volume depois do primeiro.
    const int Volumes = T.Vol.Count();
    // Example: 3 volumes add 24 units to the height of the volume boxes.
    const double AlturaLinha = 12;
    const double Extra = Volumes > 1 ? (Volumes - 1) * AlturaLinha : 0;
    const double X[] = {0, 100, 230, 360, 490, 615};
    const QString Legendas[] = {
        QStringLiteral("QUANTIDADE"),      QStringLiteral("ESPÉCIE"),
        QStringLiteral("MARCA"),           QStringLiteral("NUMERAÇÃO"),
        QStringLiteral("PESO BRUTO (Kg)"), QStringLiteral("PESO LÍQUIDO (Kg)")};
    for (int C = 0; C < 6; ++C) {
        const double Fim = C < 5 ? X[C + 1] : W;
        auto Cx = Caixa(B, X[C], Y, Fim - X[C], L + Extra, Legendas[C], F,
                        C == 0 || C >= 4 ? Qt::AlignRight : Qt::AlignLeft);
        // Caixa's own value label is hidden. Its position and alignment are reused for one label
        // per volume, 12 units apart.
        Cx.Valor->Visivel = false;
        // At least one row is built, so a note without volumes still shows the six empty boxes.
        for (int V = 0; V < std::max(1, Volumes); ++V) {
            QString Texto;
            if (V < Volumes) {
                const auto& Vol = T.Vol.Items(V);
                const QString Peso3 = QStringLiteral("#,##0.000");
                switch (C) {
                case 0:
                    // Zero quantity and zero weights print blank. Weights use three decimals.
                    Texto = Vol.qVol > 0 ? QString::number(Vol.qVol) : QString();
                    break;
                case 1:
                    Texto = Vol.esp;
                    break;
                case 2:
                    Texto = Vol.marca;
                    break;
                case 3:
                    Texto = Vol.nVol;
                    break;
                case 4:
                    Texto = Vol.pesoB > Currency() ? FormatarMascara(Vol.pesoB.ToDouble(), Peso3)
                                                   : QString();
                    break;
                default:
                    Texto = Vol.pesoL > Currency() ? FormatarMascara(Vol.pesoL.ToDouble(), Peso3)
                                                   : QString();
                }
            }
            auto& Valor = Rotulo(
                B, Cx.Valor->Esquerda, Y + 10 + V * AlturaLinha, Cx.Valor->Largura, L - 11, Texto,
                F, (Cx.Valor->Alinhamento & Qt::AlignHorizontal_Mask) | Qt::AlignBottom);
            // The names are rllTransp followed by column_volume, for example rllTransp4_0 for the
            // first gross weight.
            Valor.Nome = QStringLiteral("rllTransp%1_%2").arg(C).arg(V);
        }
    }
    B.Altura = Y + L + Extra + 2;
}

void TfrlDANFeRLRetrato::MontarAvisos()
{
    // Faixa cinza de nota cancelada ou denegada, em toda página.
    FCanceladaDenegada = &RLNFe.NovaBanda(TTipoBanda::CabecalhoColunas, 34, "rlbCanceladaDenegada");
    // The strip is hidden here. AplicarStatus shows it with the text for cancelled or denied
    // notes.
    FCanceladaDenegada->Crescer = false;
    auto& Faixa = FCanceladaDenegada->Novo<TRetanguloRelatorio>();
    Faixa.DefinirArea(0, 4, W, 26);
    Faixa.Fundo = Cinza;
    FCanceladaTexto =
        &Rotulo(*FCanceladaDenegada, 0, 4, W, 26, QString(), Arial(18, true), Qt::AlignCenter);
    FCanceladaTexto->Nome = QStringLiteral("rllCanceladaDenegada");
    FCanceladaDenegada->Visivel = false;

    // Aviso de contingência e a linha da entrada em contingência.
    const TNFe& N = fpNFe;
    auto& Aviso = RLNFe.NovaBanda(TTipoBanda::CabecalhoColunas, 40, "rlbAvisoContingencia");
    Aviso.Crescer = false;
    auto& Faixa2 = Aviso.Novo<TRetanguloRelatorio>();
    Faixa2.DefinirArea(0, 4, W, 20);
    Faixa2.Fundo = Cinza;
    const bool Dpec = N.Ide.tpEmis == TpcnTipoEmissao::teDPEC;
    Rotulo(Aviso, 0, 4, W, 20,
           Dpec ? QStringLiteral("DANFE impresso em contingência - DPEC regularmente recebida pela "
                                 "Receita Federal do Brasil")
                : QStringLiteral(
                      "DANFE em Contingência - Impresso em decorrência de problemas técnicos"),
           Arial(11, true), Qt::AlignCenter);
    QString Entrada;
    // The entry line is filled only when both the contingency time and its justification exist.
    if (N.Ide.dhCont.isValid() && !N.Ide.xJust.isEmpty())
        Entrada = QStringLiteral("Data / Hora da entrada em contingência: ") +
                  DataHoraDANFE(N.Ide.dhCont) + QStringLiteral(" Motivo contingência: ") +
                  N.Ide.xJust;
    Rotulo(Aviso, 0, 25, W, 12, Entrada, Arial(8), Qt::AlignCenter).Nome =
        QStringLiteral("rllContingencia");
    // The notice shows for any emission other than normal, except DPEC with a protocol already
    // received.
    Aviso.Visivel = N.Ide.tpEmis != TpcnTipoEmissao::teNormal &&
                    (!Dpec || N.procNFe.nProt().trimmed().isEmpty());
}

void TfrlDANFeRLRetrato::MontarItens()
{
    TDIDuNFeDANFeRL& D = fpDANFe;
    const TNFe& N = fpNFe;

    // Colunas: código, descrição, NCM, CST, CFOP, unidade, quantidade, valor unitário, total,
    // desconto, base e valor do ICMS, valor do IPI e as alíquotas.
    struct TColuna
    {
        QString L1, L2;
        double X1, X2;
        int Alinhamento;
    };
    // For Simples Nacional the header reads "CSOSN / CST" instead of "CST".
    const bool Simples =
        N.Emit.CRT == TpcnCRT::crtSimplesNacional || int(N.Emit.CRT) == 3 /* MEI */;
    // With the default LarguraCodProd of 54, the code column spans 0 to 56 and the description
    // spans 56 to 243.
    const double Cod = D.LarguraCodProd;
    // X1 and X2 are the left and right edges of each column on the 742-unit scale. They are
    // rescaled below.
    std::vector<TColuna> Colunas = {
        {Cod < 114 ? QStringLiteral("CÓDIGO DO PROD. / SERV.")
                   : QStringLiteral("CÓDIGO DO PRODUTO / SERVIÇO"),
         {},
         0,
         Cod + 2,
         Qt::AlignLeft},
        {QStringLiteral("DESCRIÇÃO DO PRODUTO / SERVIÇO"), {}, Cod + 2, 243, Qt::AlignLeft},
        {QStringLiteral("NCM / SH"), {}, 243, 282, Qt::AlignHCenter},
        {Simples ? QStringLiteral("CSOSN") : QStringLiteral("CST"),
         Simples ? QStringLiteral("/ CST") : QString(), 282, 307, Qt::AlignHCenter},
        {QStringLiteral("CFOP"), {}, 307, 330, Qt::AlignHCenter},
        {QStringLiteral("UNID."), {}, 330, 359, Qt::AlignHCenter},
        {QStringLiteral("QUANT."), {}, 359, 404, Qt::AlignRight},
        {QStringLiteral("VALOR"), QStringLiteral("UNITÁRIO"), 404, 455, Qt::AlignRight},
        {QStringLiteral("VALOR"), QStringLiteral("TOTAL"), 455, 508, Qt::AlignRight},
        {QStringLiteral("DESCONTO"), {}, 508, 554, Qt::AlignRight},
        {QStringLiteral("BASE"), QStringLiteral("CÁLC. ICMS"), 554, 609, Qt::AlignRight},
        {QStringLiteral("VALOR"), QStringLiteral("I.C.M.S."), 609, 650, Qt::AlignRight},
        {QStringLiteral("VALOR"), QStringLiteral("I.P.I."), 650, 690, Qt::AlignRight},
        {QStringLiteral("ALÍQUOTAS"), QStringLiteral("ICMS"), 690, 714, Qt::AlignRight},
        {QStringLiteral("ALÍQUOTAS"), QStringLiteral("IPI"), 714, 740, Qt::AlignRight},
    };
    // Example: LarguraCodProd 198 or more gives Cod + 2 ≥ 200, and both edges are fixed at 150.
    if (Cod + 2 >= 200) // código largo demais: a descrição nunca some
        Colunas[0].X2 = Colunas[1].X1 = 150;
    // Sem a coluna de desconto, quantidade, valor unitário e total dividem o espaço dela.
    const bool Desconto = D.ManterColunaDesconto(N.Total.ICMSTot.vDesc.ToDouble());
    if (!Desconto) {
        const double Inicio = Colunas[6].X1, Fim = Colunas[9].X2;
        // Example: Inicio 359 and Fim 554 give Parte 65. Quantity spans 359 to 424, unit value 424
        // to 489 and total 489 to 554. All three reach their thresholds, so the headers take the
        // full one-line names.
        const double Parte = std::trunc((Fim - Inicio) / 3);
        Colunas[6].X2 = Colunas[7].X1 = Inicio + Parte;
        Colunas[7].X2 = Colunas[8].X1 = Inicio + 2 * Parte;
        Colunas[8].X2 = Fim;
        // Removing the discount column moves every later column down one index. The ICMS base
        // column becomes index 9.
        Colunas.erase(Colunas.begin() + 9);
        if (Parte >= 48)
            Colunas[6].L1 = QStringLiteral("QUANTIDADE");
        if (Parte >= 62) {
            Colunas[7].L1 = QStringLiteral("VALOR UNITÁRIO");
            Colunas[7].L2.clear();
        }
        if (Parte >= 53) {
            Colunas[8].L1 = QStringLiteral("VALOR TOTAL");
            Colunas[8].L2.clear();
        }
    }
    const double K = W / 742;
    for (auto& C : Colunas) {
        C.X1 *= K;
        // Edges are clamped to W, and the last column is then stretched to W so the grid always
        // closes at the right margin.
        C.X2 = std::min(W, C.X2 * K);
    }
    Colunas.back().X2 = W;

    // The header band is 40 high: a 12-unit grey title strip and a 26-unit column grid starting at
    // 13.
    auto& Cab = RLNFe.NovaBanda(TTipoBanda::CabecalhoColunas, 40, "rlbCabecalhoItens");
    Cab.Crescer = false;
    FCabecalhoItens = &Cab;
    auto& Faixa = Cab.Novo<TRetanguloRelatorio>();
    Faixa.DefinirArea(0, 0, W, 12);
    Faixa.Fundo = Cinza;
    Faixa.Borda = false;
    FCabecalhoItensTitulo = &Rotulo(Cab, 2, 0, W, 12, QStringLiteral("DADOS DO PRODUTO / SERVIÇOS"),
                                    Arial(8, true), Qt::AlignLeft | Qt::AlignVCenter);
    FCabecalhoItensTitulo->Nome = QStringLiteral("lblDadosDoProduto");
    auto& Grade = Cab.Novo<TRetanguloRelatorio>();
    Grade.DefinirArea(0, 13, W, 26);
    for (size_t I = 0; I < Colunas.size(); ++I) {
        const TColuna& C = Colunas[I];
        if (I > 0)
            Linha(Cab, C.X1, 13, C.X1, 39);
        // Two-part headers are drawn on two lines in the same 24-high memo.
        const QString Texto = C.L2.isEmpty() ? C.L1 : C.L1 + '\n' + C.L2;
        auto& M = Cab.Novo<TMemoRelatorio>();
        M.Texto = Texto;
        M.Fonte = Arial(6);
        M.AutoTamanho = false;
        M.Alinhamento = Qt::AlignCenter;
        M.DefinirArea(C.X1 + 1, 14, C.X2 - C.X1 - 2, 24);
    }
    // Marca d'água no meio da área dos itens, desenhada antes deles; um arquivo que falta não
    // impede o DANFE.
    FMarcaDagua = &Cab.Novo<TImagemRelatorio>("rliMarcaDagua1");
    FMarcaDagua->Esticar = false;
    FMarcaDagua->Ajustar = true;
    FMarcaDagua->Centralizar = true;
    FMarcaDagua->Visivel = false;
    // The image shows only if the path is non-blank, the file exists and QImage decodes it.
    if (!D.MarcadAgua.trimmed().isEmpty() && QFileInfo::exists(D.MarcadAgua)) {
        FMarcaDagua->Figura = QImage(D.MarcadAgua);
        FMarcaDagua->Visivel = !FMarcaDagua->Figura.isNull();
    }
    // The image is 400 by 260, centred horizontally and 50 below the top of the item header.
    FMarcaDagua->DefinirArea(W / 2 - 200, 50, 400, 260);

    // Uma linha por item e, abaixo, as informações adicionais do item.
    auto& Sub = RLNFe.NovoSubGrupo();
    // Records are 1-based. Record N selects item N - 1, and the first record past fpQuantItens
    // returns false and ends the subgroup. Example: with 3 items, records 1 to 3 print and record
    // 4 stops.
    Sub.Registro = [this](int Registro) {
        FNumItem = Registro - 1;
        return Registro <= fpQuantItens;
    };
    // Values of EspacoEntreProdutos below 13 give a 12-unit row. The default of 7 therefore gives
    // 12.
    const double AlturaLinha = D.EspacoEntreProdutos >= 13 ? D.EspacoEntreProdutos : 12;
    auto& Item = Sub.NovaBanda(TTipoBanda::Detalhe, AlturaLinha, "rlbItens");
    Item.Crescer = false;
    auto& Fundo = Item.Novo<TRetanguloRelatorio>("FundoItem");
    Fundo.Borda = false;
    Fundo.Fundo = fpCorDestaqueProdutos;
    Fundo.DefinirArea(0, 0, W, AlturaLinha);
    QFont FonteItem = FonteValor(-1);
    FonteItem.setBold(false);
    std::vector<TMemoRelatorio*> Celulas;
    for (const TColuna& C : Colunas) {
        auto& M = Item.Novo<TMemoRelatorio>();
        M.Fonte = FonteItem;
        M.AutoTamanho = false;
        M.Alinhamento = C.Alinhamento | Qt::AlignTop;
        M.DefinirArea(C.X1 + 2, 1, C.X2 - C.X1 - 4, AlturaLinha);
        Celulas.push_back(&M);
    }
    std::vector<TLinhaRelatorio*> Divisores;
    // There is one more divider than there are columns. The last one sits at W as the right
    // border.
    for (size_t I = 0; I <= Colunas.size(); ++I) {
        auto& L = Item.Novo<TLinhaRelatorio>();
        const double X = I < Colunas.size() ? Colunas[I].X1 : W;
        L.DefinirArea(X, 0, 0, AlturaLinha);
        Divisores.push_back(&L);
    }
    auto& Base = Item.Novo<TLinhaRelatorio>();
    Base.DefinirArea(0, AlturaLinha, W, 0);

    // The band starts at height 0. It is shown under each item only when that item has additional
    // text.
    auto& InfAd = Sub.NovaBanda(TTipoBanda::Detalhe, 0, "RLBandInfAd");
    auto& MemoInfAd = InfAd.Novo<TMemoRelatorio>("RLMemoInfAd");
    MemoInfAd.Fonte = FonteItem;
    MemoInfAd.DefinirArea(2, 1, W - 4, 0);
    auto& LinhaInfAd = InfAd.Novo<TLinhaRelatorio>();
    LinhaInfAd.DefinirArea(0, 0, W, 0);

    // The captured references point at controls inside the report's bands, which this handler
    // resizes and refills for each item.
    Item.AntesImprimirBanda = [this, Desconto, Celulas, Divisores, &Base, &Fundo, &Item,
                               AlturaLinha, &InfAd, &MemoInfAd](TBandaRelatorio&, bool&) {
        TDIDuNFeDANFeRL& D = fpDANFe;
        const TNFe& N = fpNFe;
        const int I = FNumItem;
        const auto& Det = N.Det.Items(I);
        const TProd& P = Det.Prod;
        const auto& ICMS = Det.Imposto.ICMS;
        QStringList V;
        // The CST column is blank for service items (cListServ filled). For goods it is the origin
        // code followed by the CST or CSOSN that ManterCst chooses.
        V << D.ManterCodigo(P.cEAN, P.cProd) << D.ManterXProd(N, I) << P.NCM;
        V << (Det.Imposto.ISSQN.cListServ.isEmpty()
                  ? TpcnOrigemMercadoriaToStr(ICMS.orig) +
                        D.ManterCst(N.Emit.CRT, ICMS.CSOSN, ICMS.CST)
                  : QString());
        V << P.CFOP;
        // Both units, quantities and unit values print only when the setting asks for both and the
        // units differ. Otherwise only the taxable or only the commercial values print.
        const bool Ambas =
            D.ImprimeValor == TImprimirUnidQtdeValor::iuComercialETributavel && P.uCom != P.uTrib;
        if (Ambas) {
            V << D.ManterUnidades(P.uCom, P.uTrib)
              << D.ManterQuantidades(P.qCom.ToDouble(), P.qTrib.ToDouble())
              << D.ManterValoresUnitarios(P.vUnCom, P.vUnTrib);
        } else if (D.ImprimeValor == TImprimirUnidQtdeValor::iuTributavel) {
            V << P.uTrib << D.FormatarQuantidade(P.qTrib.ToDouble(), true)
              << D.FormatarValorUnitario(P.vUnTrib);
        } else {
            V << P.uCom << D.FormatarQuantidade(P.qCom.ToDouble(), true)
              << D.FormatarValorUnitario(P.vUnCom);
        }
        V << Dinheiro2(P.vProd);
        // The discount cell is added only when the header kept the column, so V stays aligned with
        // Celulas.
        if (Desconto)
            V << FormatarMascara(D.ManterVDesc(P.vDesc, P.vUnCom, P.qCom.ToDouble()),
                                 QStringLiteral("#,##0.00"));
        V << Dinheiro2(ICMS.vBC) << Dinheiro2(ICMS.vICMS) << Dinheiro2(Det.Imposto.IPI.vIPI)
          << Dinheiro2(ICMS.pICMS) << Dinheiro2(Det.Imposto.IPI.pIPI);
        double Altura = AlturaLinha;
        // The row grows to the tallest wrapped cell + 2. Example: if the description measures 20,
        // every cell, divider and the background get 22, and the band gets 23.
        for (size_t C = 0; C < Celulas.size() && C < size_t(V.size()); ++C) {
            Celulas[C]->Texto = V[int(C)];
            Altura = std::max(Altura,
                              AlturaTexto(V[int(C)], Celulas[C]->Fonte, Celulas[C]->Largura) + 2);
        }
        for (TMemoRelatorio* M : Celulas)
            M->Altura = Altura;
        for (TLinhaRelatorio* L : Divisores)
            L->Altura = Altura;
        Base.Topo = Altura;
        Fundo.Altura = Altura;
        // With AlternaCoresProdutos, items at odd indices (the 2nd, 4th, and so on) get the
        // highlight fill.
        Fundo.Visivel = D.AlternaCoresProdutos && I % 2 == 1;
        Item.Altura = Altura + 1;

        QString Adicional = Aparar(Det.infAdProd);
        // The configured line-break character is replaced by CRLF so the memo wraps there.
        const QString Q = D.CaractereQuebraDeLinha();
        if (!Q.isEmpty())
            Adicional.replace(Q, QStringLiteral("\r\n"));
        MemoInfAd.Texto = Adicional;
        // The extra text gets its own band only in infSeparadamente mode.
        InfAd.Visivel =
            !Adicional.isEmpty() && D.ExibeInforAdicProduto == TinfAdcProd::infSeparadamente;
    };
}

void TfrlDANFeRLRetrato::MontarISSQN()
{
    const TNFe& N = fpNFe;
    const auto& T = N.Total.ISSQNtot;
    // The block shows when it is forced, or when service value, base and ISS add up to more than
    // zero and the municipal registration is not blank.
    const bool Mostrar = fpDANFe.ExibeDadosISSQN || ((T.vServ + T.vBC + T.vISS) > Currency() &&
                                                     !N.Emit.IM.trimmed().isEmpty());
    if (!Mostrar)
        return;
    const double L = fpDANFe.AltLinhaComun;
    auto& B = BandaComTitulo(RLNFe, TTipoBanda::RodapePagina, "rlbISSQN",
                             QStringLiteral("CÁLCULO DO ISSQN"));
    const QFont F = FonteValor();
    const double Q = W / 4;
    Caixa(B, 0, 12, Q, L, QStringLiteral("INSCRIÇÃO MUNICIPAL"), F).Valor->Texto = N.Emit.IM;
    Caixa(B, Q, 12, Q, L, QStringLiteral("VALOR TOTAL DOS SERVIÇOS"), F, Qt::AlignRight)
        .Valor->Texto = Dinheiro2(T.vServ);
    Caixa(B, 2 * Q, 12, Q, L, QStringLiteral("BASE DE CÁLCULO DO ISSQN"), F, Qt::AlignRight)
        .Valor->Texto = Dinheiro2(T.vBC);
    Caixa(B, 3 * Q, 12, W - 3 * Q, L, QStringLiteral("VALOR DO ISSQN"), F, Qt::AlignRight)
        .Valor->Texto = Dinheiro2(T.vISS);
    B.Altura = 12 + L + 2;
    // This is a page footer listed in FSoPrimeiraPagina, so the emitter header's handler hides it
    // from page 2 on.
    FSoPrimeiraPagina.push_back(&B);
}

void TfrlDANFeRLRetrato::MontarDadosAdicionais()
{
    TDIDuNFeDANFeRL& D = fpDANFe;
    const TNFe& N = fpNFe;
    auto& B = RLNFe.NovaBanda(TTipoBanda::RodapePagina, 0, "rlbDadosAdicionais");
    // With Crescer set, the band grows with the text instead of cutting it at the fixed box
    // height.
    B.Crescer = D.ExpandirDadosAdicionaisAuto;
    Titulo(B, QStringLiteral("DADOS ADICIONAIS"));
    // The information memo takes 458 of 742 units, and the fiscal box takes the rest.
    const double LarguraMemo = 458 * W / 742;
    const double AlturaMemo = 120;
    // The family is Times New Roman, or Courier New when that font is chosen.
    QFont Fonte(QStringLiteral("Times New Roman"));
    Fonte.setPointSize(D.Fonte.TamanhoFonteInformacoesComplementares);
    if (D.Fonte.Nome == TNomeFonte::nfCourierNew)
        Fonte.setFamily(QStringLiteral("Courier New"));

    // Long words are broken at 2 units less than the measured width, so each piece fits when the
    // memo wraps it.
    const QString Texto =
        QuebrarPalavrasLongas(D.ManterInformacoesDadosAdicionais(N), Fonte, LarguraMemo - 2);
    QString Visivel = Texto;
    FContinuacao.clear();
    // Without auto-expansion, text taller than 120 is split. The box keeps the part that fits, and
    // the rest goes to FContinuacao.
    if (!D.ExpandirDadosAdicionaisAuto && AlturaTexto(Texto, Fonte, LarguraMemo) > AlturaMemo) {
        Visivel = Dividir(Texto, Fonte, LarguraMemo, AlturaMemo, FContinuacao);
    }
    // Example: with auto-expansion, text 200 tall gives a box of 212. Without it, the box is
    // always 132.
    const double AlturaCaixa =
        D.ExpandirDadosAdicionaisAuto
            ? std::max(AlturaMemo, AlturaTexto(Texto, Fonte, LarguraMemo)) + 12
            : AlturaMemo + 12;
    auto& Caixa1 = B.Novo<TRetanguloRelatorio>();
    Caixa1.DefinirArea(0, 12, LarguraMemo + 6, AlturaCaixa);
    Rotulo(B, 3, 13, 200, 9, QStringLiteral("INFORMAÇÕES COMPLEMENTARES"), Arial(7),
           Qt::AlignLeft | Qt::AlignTop);
    auto& Memo = B.Novo<TMemoRelatorio>("rlmDadosAdicionais");
    Memo.Fonte = Fonte;
    Memo.Texto = Visivel;
    Memo.AutoTamanho = false;
    Memo.DefinirArea(3, 22, LarguraMemo, AlturaCaixa - 10);
    auto& Caixa2 = B.Novo<TRetanguloRelatorio>();
    Caixa2.DefinirArea(LarguraMemo + 8, 12, W - LarguraMemo - 8, AlturaCaixa);
    Rotulo(B, LarguraMemo + 11, 13, 200, 9, QStringLiteral("RESERVADO AO FISCO"), Arial(7),
           Qt::AlignLeft | Qt::AlignTop);
    auto& Fisco = B.Novo<TMemoRelatorio>("rlmDadosFisco");
    Fisco.Fonte = Fonte;
    Fisco.Texto = N.procNFe.xMsg();
    Fisco.AutoTamanho = false;
    Fisco.DefinirArea(LarguraMemo + 11, 22, W - LarguraMemo - 14, AlturaCaixa - 10);

    // This memo overlays the information memo. AplicarStatus may replace its text with the "not
    // registered" warning.
    FHomologacao = &B.Novo<TMemoRelatorio>("rllHomologacao");
    FHomologacao->Fonte = Arial(16, true);
    FHomologacao->Cor = QColor(0x80, 0x80, 0x80);
    FHomologacao->Alinhamento = Qt::AlignCenter;
    FHomologacao->AutoTamanho = false;
    FHomologacao->DefinirArea(3, 22, LarguraMemo, AlturaCaixa - 10);
    FHomologacao->Visivel = false;
    if (N.Ide.tpAmb == TpcnTipoAmbiente::taHomologacao) {
        FHomologacao->Texto = QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL");
        FHomologacao->Visivel = true;
    }

    // The system name and the print date line sit 1 unit below the boxes.
    const double YRodape = 12 + AlturaCaixa + 1;
    auto& Sistema = Rotulo(B, 0, YRodape, W / 2, 10, D.Sistema, Arial(7, true),
                           Qt::AlignLeft | Qt::AlignVCenter);
    Sistema.Nome = QStringLiteral("rllSistema");
    Sistema.Visivel = !D.Sistema.trimmed().isEmpty();
    auto& Usuario =
        Rotulo(B, W / 2, YRodape, W / 2, 10,
               QStringLiteral("DATA / HORA DA IMPRESSÃO: ") +
                   DataHoraDANFE(QDateTime::currentDateTime()) + QStringLiteral(" - ") + D.Usuario,
               Arial(7, true), Qt::AlignRight | Qt::AlignVCenter);
    Usuario.Nome = QStringLiteral("rllUsuario");
    Usuario.Visivel = !D.Usuario.trimmed().isEmpty();
    B.Altura = YRodape + 11;
    // The band is listed in FSoPrimeiraPagina, so only page 1 carries it.
    FSoPrimeiraPagina.push_back(&B);

    // O que não coube continua no fim, numa página seguinte (ou já na 1 quando pedido).
    if (FContinuacao.isEmpty())
        return;
    // Em pedaços que cabem numa página: uma banda maior que a página seria cortada.
    QString Resto = FContinuacao;
    bool Primeira = true;
    while (!Resto.isEmpty()) {
        QString Depois;
        // The continuation is cut into pieces at most 600 tall at width W - 6. Each piece gets its
        // own summary band with a frame sized to it. Example: about 1500 units of text gives
        // pieces of about 600, 600 and 300, cut at blanks.
        const QString Parte = Dividir(Resto, Fonte, W - 6, 600, Depois);
        auto& C =
            RLNFe.NovaBanda(TTipoBanda::Sumario, 0, "rlbContinuacaoInformacoesComplementares");
        const double Topo = Primeira ? 12 : 0;
        if (Primeira)
            Titulo(C, QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"));
        auto& Memo2 = C.Novo<TMemoRelatorio>("rlmContinuacaoDadosAdicionais");
        Memo2.Fonte = Fonte;
        Memo2.Texto = Parte;
        Memo2.DefinirArea(3, Topo + 2, W - 6, 0);
        auto& Moldura = C.Novo<TRetanguloRelatorio>();
        Moldura.DefinirArea(0, Topo, W, AlturaTexto(Parte, Fonte, W - 6) + 4);
        // Only the first piece carries the title and the rule to start a new page while still on
        // page 1, unless ImprimeContinuacaoDadosAdicionaisPrimeiraPagina is set.
        if (Primeira)
            C.AntesImprimirBanda = [this](TBandaRelatorio& Banda, bool&) {
                Banda.PaginaNovaAntes = RLNFe.PaginaAtual() == 1 &&
                                        !fpDANFe.ImprimeContinuacaoDadosAdicionaisPrimeiraPagina;
            };
        Primeira = false;
        Resto = Depois;
    }
}

void TfrlDANFeRLRetrato::AplicarStatus()
{
    const TNFe& N = fpNFe;
    const int cStat = N.procNFe.cStat();
    bool Barras = false;
    bool Protocolo = true;
    QString Situacao;
    QString Faixa;
    // The Cancelada flag is checked before cStat. A note marked cancelled gets the strip whatever
    // its status.
    if (fpDANFe.Cancelada) {
        Situacao = Faixa = QStringLiteral("NF-e CANCELADA");
    } else if (cStat <= 0) {
        // With no status, normal or SCAN emission counts as not sent. The protocol box is hidden,
        // and the homologação memo switches to the "NÃO PROTOCOLADA" warning.
        if (N.Ide.tpEmis == TpcnTipoEmissao::teNormal || N.Ide.tpEmis == TpcnTipoEmissao::teSCAN) {
            Situacao = QStringLiteral("NF-E NÃO ENVIADA PARA SEFAZ");
            Protocolo = false;
            FHomologacao->Texto =
                QStringLiteral("NF-e NÃO PROTOCOLADA NA SEFAZ - SEM VALOR FISCAL");
            FHomologacao->Visivel = true;
        } else {
            // Em contingência a nota viaja com a mercadoria: a chave tem de sair em barras.
            Barras = true;
        }
    } else if (cStat == 100 || cStat == 150) {
        // Statuses 100 and 150 keep the barcode and the protocol.
        Barras = true;
    } else if (cStat == 101 || cStat == 135 || cStat == 151 || cStat == 155) {
        Situacao = Faixa = QStringLiteral("NF-e CANCELADA");
    } else if (cStat == 110 || cStat == 205 || cStat == 301 || cStat == 302) {
        Situacao = Faixa = QStringLiteral("NF-e DENEGADA");
    } else {
        // Any other status shows xMotivo where the barcode would be, and hides the protocol box.
        Situacao = N.procNFe.xMotivo();
        Protocolo = false;
    }
    // The barcode shows only for authorised notes or for contingency notes without a status. In
    // every other case FXmotivo shows the situation text in its place.
    FCodigoBarras->Visivel = Barras;
    FXmotivo->Texto = Situacao;
    FXmotivo->Visivel = !Situacao.isEmpty();
    FProtocoloDescricao->Visivel = FProtocolo->Visivel = Protocolo;
    FCanceladaTexto->Texto = Faixa;
    // The grey strip is shown only for cancelled or denied notes.
    FCanceladaDenegada->Visivel = !Faixa.isEmpty();
}
