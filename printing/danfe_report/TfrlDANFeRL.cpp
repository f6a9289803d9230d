// Base dos formulários do DANFE: impressão em trabalho único e PDF com título e palavras-chave.
#include "printing/danfe_report/TfrlDANFeRL.h"

#include "printing/base/FormatacaoDANFE.h"
#include "printing/base/TDFeReportBand.h"
#include "printing/base/TVinculoDANFE.h"
#include "printing/danfe_report/TDIDuNFeDANFeRL.h"

#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/nfe/modelo/TNFe.h"

#include "platform/report/TSaidaRelatorio.h"
#include "platform/util/InscricaoEstadual.h"
#include "platform/util/Validadores.h"

#include <QStringList>

TfrlDANFeRL::TfrlDANFeRL(TDIDuNFeDANFeRL& ADANFe, TNFe& ANFe) : fpNFe(ANFe), fpDANFe(ADANFe) {}

TfrlDANFeRL::~TfrlDANFeRL() = default;

// The order is needed. The layout form is chosen first. fpAuxDiferencaPDF is set (10 for PDF, 0
// for printing) before Montar runs. The margins are applied to RLNFe before any band is built.
std::unique_ptr<TfrlDANFeRL> TfrlDANFeRL::Criar(TDIDuNFeDANFeRL& ADANFe, TNFe& ANFe, bool PDF)
{
    auto Form = ADANFe.CriarFormulario(ANFe);
    Form->fpAuxDiferencaPDF = PDF ? 10 : 0;
    TDFeReportBand::AjustarMargem(Form->RLNFe, ADANFe);
    Form->Montar();
    return Form;
}

void TfrlDANFeRL::PreencherDocumentoPDF()
{
    // These title and keyword strings are the PDF document's metadata. The total uses the
    // "#,##0.00" mask and the issue date uses dd/MM/yyyy.
    const QString Numero = fpDANFe.NumeroDocumento(fpNFe);
    RLNFe.Titulo = QStringLiteral("DANFE - Nota fiscal nº ") + Numero;
    RLNFe.PalavrasChave =
        QStringLiteral("Número:") + Numero + QStringLiteral("; Data de emissão: ") +
        fpNFe.Ide.dEmi.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("; Destinatário: ") +
        fpNFe.Dest.xNome + QStringLiteral("; CNPJ: ") + fpNFe.Dest.CNPJCPF +
        QStringLiteral("; Valor total: ") +
        FormatarMascara(fpNFe.Total.ICMSTot.vNF.ToDouble(), QStringLiteral("#,##0.00"));
}

namespace {

/// Imprime ou mostra os relatórios encadeados com os ajustes do DANFE.
void ImprimirRelatorios(TDIDuNFeDANFeRL& ADANFe, const std::vector<TRelatorio*>& Relatorios,
                        const QString& ArquivoPadrao)
{
    // An empty list returns here without opening a preview or a print job.
    if (Relatorios.empty())
        return;
    TDocumentoRelatorio Documento;
    // Only the first report tunes the document settings. AjustarReport runs before Preparar, and
    // then the pages and title of the prepared set replace those in Documento while its other
    // settings stay.
    TDFeReportBand::AjustarReport(*Relatorios.front(), Documento, ADANFe);
    const TDocumentoRelatorio Pronto = TSaidaRelatorio::Preparar(Relatorios);
    Documento.Paginas = Pronto.Paginas;
    Documento.Titulo = Pronto.Titulo;
    Documento.ArquivoPadraoPDF = ArquivoPadrao;
    // MostraPreview chooses between showing the document and sending it straight to the printer.
    // ArquivoPadrao is the name offered when the user saves from the preview.
    if (ADANFe.MostraPreview)
        TSaidaRelatorio::Visualizar(Documento);
    else
        TSaidaRelatorio::Imprimir(Documento);
}

} // namespace

void TfrlDANFeRL::Imprimir(TDIDuNFeDANFeRL& ADANFe, const std::vector<TNFe*>& ANotas)
{
    // Each form must stay alive in Forms until printing ends, because Relatorios points at their
    // RLNFe members.
    std::vector<std::unique_ptr<TfrlDANFeRL>> Forms;
    std::vector<TRelatorio*> Relatorios;
    for (TNFe* Nota : ANotas) {
        Forms.push_back(Criar(ADANFe, *Nota, false));
        Relatorios.push_back(&Forms.back()->RLNFe);
    }
    if (Relatorios.empty())
        return;
    // The default file name comes from the last note's key, even when several notes are printed in
    // one job.
    ImprimirRelatorios(ADANFe, Relatorios,
                       ADANFe.PathPDF() + Digitos(ANotas.back()->infNFe.ID) +
                           QStringLiteral("-nfe.pdf"));
}

namespace {

// Any std::exception raised while preparing is turned into an EDIDuNFeException carrying the
// original message. PDF callers therefore see a single exception type.
TDocumentoRelatorio Preparado(TRelatorio& Relatorio)
{
    TDocumentoRelatorio Documento;
    try {
        Documento = TSaidaRelatorio::Preparar({&Relatorio});
    } catch (const std::exception& E) {
        throw EDIDuNFeException(
            QStringLiteral("Erro ao gerar PDF. O relatório não pôde ser preparado: ") +
            QString::fromUtf8(E.what()));
    }
    return Documento;
}

} // namespace

QString TfrlDANFeRL::SalvarPDF(TDIDuNFeDANFeRL& ADANFe, TNFe& ANFe, const QString& AFile)
{
    // The form is built with PDF true. AjustarFiltroPDF returns the final file name, which is both
    // written and returned. The metadata is filled before preparation so that it goes into the
    // file.
    auto Form = Criar(ADANFe, ANFe, true);
    TDocumentoRelatorio Documento;
    TDFeReportBand::AjustarReport(Form->RLNFe, Documento, ADANFe);
    const QString Arquivo = TDFeReportBand::AjustarFiltroPDF(Form->RLNFe, ADANFe, AFile);
    Form->PreencherDocumentoPDF();
    TSaidaRelatorio::GerarPDF(Preparado(Form->RLNFe), Arquivo);
    return Arquivo;
}

void TfrlDANFeRL::SalvarPDF(TDIDuNFeDANFeRL& ADANFe, TNFe& ANFe, QIODevice& AStream)
{
    // The stream variant skips AjustarReport and file naming. It writes into the stream as it is,
    // so callers empty the stream first.
    auto Form = Criar(ADANFe, ANFe, true);
    TDFeReportBand::AjustarFiltroStream(Form->RLNFe, ADANFe);
    Form->PreencherDocumentoPDF();
    TSaidaRelatorio::GerarPDF(Preparado(Form->RLNFe), AStream);
}

// --- Folhas do evento e da inutilização ----------------------------------------------------

namespace {

QFont FonteFolha(int Pixels, bool Negrito = false)
{
    QFont F(QStringLiteral("Arial"));
    // Pixel size, not point size, so the A4 sheets keep the same text size whatever the font
    // settings of the DANFE are.
    F.setPixelSize(Pixels);
    F.setBold(Negrito);
    return F;
}

/// Uma folha A4 montada de cima para baixo, uma linha de texto por vez.
class TMontagemFolha
{
public:
    // The whole sheet is a single title band with Empilhar set, so the controls go one after
    // another down the page. The Y given to DefinirArea is the spacing that Texto calls Acima.
    TMontagemFolha(TDIDuNFeDANFeRL& ADANFe, const QString& Titulo)
        : Relatorio(std::make_unique<TRelatorio>())
    {
        TDFeReportBand::AjustarMargem(*Relatorio, ADANFe);
        Relatorio->Titulo = Titulo;
        FBanda = &Relatorio->NovaBanda(TTipoBanda::Titulo, 0, QStringLiteral("rlbFolha"));
        FBanda->Empilhar = true;
        FLargura = Relatorio->LarguraUtil();
    }

    void Texto(const QString& ATexto, int Pixels = 12, bool Negrito = false, bool Centro = false,
               double Acima = 2)
    {
        auto& M = FBanda->Novo<TMemoRelatorio>();
        M.Texto = ATexto;
        M.Fonte = FonteFolha(Pixels, Negrito);
        M.Alinhamento = (Centro ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
        // Every text takes the full usable width and a height of Pixels + 4, for example 16 for
        // the default 12.
        M.DefinirArea(0, Acima, FLargura, Pixels + 4);
    }
    // Section titles are bold, 14 pixels, centred, with 10 units of space above.
    void Titulo(const QString& ATexto) { Texto(ATexto, 14, true, true, 10); }
    void Linha()
    {
        auto& L = FBanda->Novo<TLinhaRelatorio>();
        L.DefinirArea(0, 6, FLargura, 0);
    }
    // Each pair becomes a 16-high panel. The label is in bold in the first 160 units and the value
    // fills the rest of the width.
    void Rotulados(const TLinhasRotuladas& Linhas)
    {
        for (const auto& [Rotulo, Valor] : Linhas) {
            auto& P = FBanda->Novo<TPainelRelatorio>();
            P.DefinirArea(0, 2, FLargura, 16);
            auto& R = P.Novo<TRotuloRelatorio>();
            R.Texto = Rotulo;
            R.Fonte = FonteFolha(12, true);
            R.Alinhamento = Qt::AlignLeft | Qt::AlignTop;
            R.DefinirArea(0, 0, 160, 16);
            auto& V = P.Novo<TMemoRelatorio>();
            V.Texto = Valor;
            V.Fonte = FonteFolha(12);
            V.DefinirArea(160, 0, FLargura - 160, 16);
        }
    }
    /// Emitente da nota: nome, CNPJ, IE e endereço.
    void Emitente(const TNFe& N)
    {
        const auto& E = N.Emit.EnderEmit;
        Texto(Aparar(N.Emit.xNome), 14, true, true, 4);
        Texto(QStringLiteral("CNPJ: ") + FormatarCNPJ(N.Emit.CNPJCPF) + QStringLiteral(" IE: ") +
                  FormatarIE(N.Emit.IE, E.UF),
              12, false, true);
        QStringList Partes;
        // Example: xLgr "Rua A", nro "10", xCpl "Sala 2", bairro "Centro", city "Cidade", UF "SP"
        // gives "Rua A, 10 - Sala 2 - Centro - Cidade-SP". A blank number drops ", 10", and a
        // blank complement or district drops its part.
        Partes << Aparar(E.xLgr) + (Aparar(E.nro).isEmpty() ? QString() : ", " + Aparar(E.nro));
        for (const QString& P : {E.xCpl, E.xBairro})
            if (!Aparar(P).isEmpty())
                Partes << Aparar(P);
        Partes << Aparar(E.xMun) + '-' + Aparar(E.UF);
        Texto(Partes.join(QStringLiteral(" - ")), 12, false, true);
        Linha();
    }

    std::unique_ptr<TRelatorio> Relatorio;

private:
    TBandaRelatorio* FBanda = nullptr;
    double FLargura = 0;
};

QString SemMarca(const QString& Texto)
{
    // The text is returned unchanged. It is handed to LinhasEvento and LinhasInutilizacao as the
    // formatter for their values.
    return Texto;
}

} // namespace

std::unique_ptr<TRelatorio> TfrlDANFeRLFolha::Evento(TDIDuNFeDANFeRL& ADANFe,
                                                     const TEventoDANFE& AEvento, const TNFe* ANFe)
{
    TMontagemFolha F(ADANFe, QStringLiteral("Evento - ") + AEvento.DescEvento);
    // The key comes from the note when one is given, and from the event's chNFe otherwise. The
    // same rule is used for the key printed on the sheet.
    F.Relatorio->PalavrasChave = QStringLiteral("Chave de acesso: ") +
                                 Digitos(ANFe ? ANFe->infNFe.ID : AEvento.chNFe) +
                                 QStringLiteral("; Protocolo: ") + AEvento.RetnProt;
    // The emitter, number and series, issue date and value lines appear only when a note is given.
    if (ANFe) {
        const TNFe& N = *ANFe;
        F.Emitente(N);
        F.Texto(QStringLiteral("Número: ") + ADANFe.NumeroDocumento(N) +
                    QStringLiteral(" Série: ") + Zeros(N.Ide.serie, 3),
                12, true);
        F.Texto(QStringLiteral("Emissão: ") + DataHoraDANFE(N.Ide.dEmi));
        // The document value line is printed only for a positive vNF.
        if (N.Total.ICMSTot.vNF.ToDouble() > 0)
            F.Texto(QStringLiteral("Valor Documento: R$ ") +
                    Dinheiro(N.Total.ICMSTot.vNF.ToDouble()));
    }
    F.Texto(QStringLiteral("CHAVE ACESSO"), 12, true, false, 8);
    F.Texto(FormatarChaveEmGrupos(Digitos(ANFe ? ANFe->infNFe.ID : AEvento.chNFe)));
    F.Linha();
    F.Titulo(QStringLiteral("EVENTO"));
    F.Rotulados(LinhasEvento(AEvento, SemMarca));
    if (ANFe) {
        const TDest& Dest = ANFe->Dest;
        F.Linha();
        F.Titulo(QStringLiteral("DESTINATÁRIO"));
        // A foreign ID is printed instead of the CNPJ or CPF. When both are empty, only the
        // recipient's name is printed.
        if (!Dest.CNPJCPF.isEmpty() || !Dest.idEstrangeiro.isEmpty())
            F.Texto(Dest.idEstrangeiro.isEmpty() ? FormatarCNPJouCPF(Digitos(Dest.CNPJCPF))
                                                 : Dest.idEstrangeiro);
        F.Texto(Aparar(Dest.xNome));
    }
    if (!AEvento.xJust.isEmpty() || !AEvento.xCorrecao.isEmpty()) {
        // When both fields are filled, xJust wins. xCorrecao is printed only when there is no
        // justification.
        const bool Justificativa = !AEvento.xJust.isEmpty();
        F.Linha();
        F.Titulo(Justificativa ? QStringLiteral("JUSTIFICATIVA") : QStringLiteral("CORREÇÃO"));
        F.Texto(Justificativa ? AEvento.xJust : AEvento.xCorrecao);
    }
    return std::move(F.Relatorio);
}

std::unique_ptr<TRelatorio> TfrlDANFeRLFolha::Inutilizacao(TDIDuNFeDANFeRL& ADANFe,
                                                           const TInutilizacaoDANFE& AInut,
                                                           const TNFe* ANFe)
{
    TMontagemFolha F(ADANFe, QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E"));
    F.Relatorio->PalavrasChave = QStringLiteral("Protocolo: ") + AInut.nProt;
    F.Titulo(QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E"));
    F.Texto(
        QStringLiteral("Não possui valor fiscal, simples representação do fato indicado abaixo."),
        12, false, true);
    F.Texto(QStringLiteral("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA"), 12, false,
            true);
    F.Linha();
    // Without a note, the sheet goes straight from the notice lines to the INUTILIZAÇÃO block.
    if (ANFe)
        F.Emitente(*ANFe);
    F.Titulo(QStringLiteral("INUTILIZAÇÃO"));
    F.Rotulados(LinhasInutilizacao(AInut, SemMarca));
    // The justification block is added only when xJust is not empty.
    if (!AInut.xJust.isEmpty()) {
        F.Linha();
        F.Titulo(QStringLiteral("JUSTIFICATIVA"));
        F.Texto(AInut.xJust);
    }
    return std::move(F.Relatorio);
}

void TfrlDANFeRLFolha::Imprimir(TDIDuNFeDANFeRL& ADANFe, const std::vector<TRelatorio*>& AFolhas,
                                const QString& ArquivoPadrao)
{
    // The evento and inutilização sheets share the note path's printing helper, so only the first
    // sheet's settings tune the job.
    ImprimirRelatorios(ADANFe, AFolhas, ArquivoPadrao);
}

QString TfrlDANFeRLFolha::SalvarPDF(TDIDuNFeDANFeRL& ADANFe, TRelatorio& AFolha,
                                    const QString& AFile)
{
    TDocumentoRelatorio Documento;
    // These are the same steps as the note PDF minus PreencherDocumentoPDF. The sheet's title and
    // keywords were already set when it was built.
    TDFeReportBand::AjustarReport(AFolha, Documento, ADANFe);
    const QString Arquivo = TDFeReportBand::AjustarFiltroPDF(AFolha, ADANFe, AFile);
    TSaidaRelatorio::GerarPDF(Preparado(AFolha), Arquivo);
    return Arquivo;
}

void TfrlDANFeRLFolha::SalvarPDF(TDIDuNFeDANFeRL& ADANFe, TRelatorio& AFolha, QIODevice& AStream)
{
    TDFeReportBand::AjustarFiltroStream(AFolha, ADANFe);
    TSaidaRelatorio::GerarPDF(Preparado(AFolha), AStream);
}
