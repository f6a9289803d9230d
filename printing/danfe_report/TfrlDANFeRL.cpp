// Base dos formulários do DANFE: impressão em trabalho único e PDF com título e palavras-chave.
#include "printing/danfe_report/TfrlDANFeRL.h"

#include "printing/base/FormatacaoDANFE.h"
#include "printing/base/TDFeReportBand.h"
#include "printing/danfe_report/TDIDuNFeDANFeRL.h"

#include "fiscal/nfe/modelo/TNFe.h"

#include "platform/report/TSaidaRelatorio.h"

TfrlDANFeRL::TfrlDANFeRL(TDIDuNFeDANFeRL& ADANFe, TNFe& ANFe) : fpNFe(ANFe), fpDANFe(ADANFe) {}

TfrlDANFeRL::~TfrlDANFeRL() = default;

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
    const QString Numero = fpDANFe.NumeroDocumento(fpNFe);
    RLNFe.Titulo = QStringLiteral("DANFE - Nota fiscal nº ") + Numero;
    RLNFe.PalavrasChave =
        QStringLiteral("Número:") + Numero + QStringLiteral("; Data de emissão: ") +
        fpNFe.Ide.dEmi.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("; Destinatário: ") +
        fpNFe.Dest.xNome + QStringLiteral("; CNPJ: ") + fpNFe.Dest.CNPJCPF +
        QStringLiteral("; Valor total: ") +
        FormatarMascara(fpNFe.Total.ICMSTot.vNF.ToDouble(), QStringLiteral("#,##0.00"));
}

void TfrlDANFeRL::Imprimir(TDIDuNFeDANFeRL& ADANFe, const std::vector<TNFe*>& ANotas)
{
    std::vector<std::unique_ptr<TfrlDANFeRL>> Forms;
    std::vector<TRelatorio*> Relatorios;
    for (TNFe* Nota : ANotas) {
        Forms.push_back(Criar(ADANFe, *Nota, false));
        Relatorios.push_back(&Forms.back()->RLNFe);
    }
    if (Relatorios.empty())
        return;
    TDocumentoRelatorio Documento;
    TDFeReportBand::AjustarReport(*Relatorios.front(), Documento, ADANFe);
    const TDocumentoRelatorio Pronto = TSaidaRelatorio::Preparar(Relatorios);
    Documento.Paginas = Pronto.Paginas;
    Documento.Titulo = Pronto.Titulo;
    Documento.ArquivoPadraoPDF =
        ADANFe.PathPDF() + Digitos(ANotas.back()->infNFe.ID) + QStringLiteral("-nfe.pdf");
    if (ADANFe.MostraPreview)
        TSaidaRelatorio::Visualizar(Documento);
    else
        TSaidaRelatorio::Imprimir(Documento);
}

namespace {

TDocumentoRelatorio Preparado(TfrlDANFeRL& Form)
{
    TDocumentoRelatorio Documento;
    try {
        Documento = TSaidaRelatorio::Preparar({&Form.RLNFe});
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
    auto Form = Criar(ADANFe, ANFe, true);
    TDocumentoRelatorio Documento;
    TDFeReportBand::AjustarReport(Form->RLNFe, Documento, ADANFe);
    const QString Arquivo = TDFeReportBand::AjustarFiltroPDF(Form->RLNFe, ADANFe, AFile);
    Form->PreencherDocumentoPDF();
    TSaidaRelatorio::GerarPDF(Preparado(*Form), Arquivo);
    return Arquivo;
}

void TfrlDANFeRL::SalvarPDF(TDIDuNFeDANFeRL& ADANFe, TNFe& ANFe, QIODevice& AStream)
{
    auto Form = Criar(ADANFe, ANFe, true);
    TDFeReportBand::AjustarFiltroStream(Form->RLNFe, ADANFe);
    Form->PreencherDocumentoPDF();
    TSaidaRelatorio::GerarPDF(Preparado(*Form), AStream);
}
