// DANFE de NF-e no gerador de relatórios.
#include "printing/danfe_report/TDIDuNFeDANFeRL.h"

#include "printing/base/FormatacaoDANFE.h"
#include "printing/base/TVinculoDANFE.h"
#include "printing/danfe_report/TfrlDANFeRL.h"

#include "fiscal/nfe/modelo/TNFe.h"

#include <QBuffer>
#include <QFileInfo>

TDIDuNFeDANFeRL::TDIDuNFeDANFeRL() = default;

void TDIDuNFeDANFeRL::SetTipoDANFE(TpcnTipoImpressao Value)
{
    TDIDuNFeDANFEClass::SetTipoDANFE(Value);
    if (Value == TpcnTipoImpressao::tiRetrato)
        FExibeEAN = false;
}

void TDIDuNFeDANFeRL::SetExibeEAN(bool Value)
{
    FExibeEAN = TipoDANFE() == TpcnTipoImpressao::tiRetrato ? false : Value;
}

std::unique_ptr<TfrlDANFeRL> TDIDuNFeDANFeRL::CriarFormulario(TNFe& Nota)
{
    // Só o retrato existe neste sistema; os outros leiautes não são montados.
    switch (TipoDANFE()) {
    case TpcnTipoImpressao::tiPaisagem:
        NaoImplementado(QStringLiteral("TfrlDANFeRLPaisagem"));
    case TpcnTipoImpressao::tiSimplificado:
        NaoImplementado(QStringLiteral("TfrlDANFeRLSimplificado"));
    default:
        break;
    }
    if (Etiqueta)
        NaoImplementado(QStringLiteral("TfrlDANFeRLEtiqueta"));
    return std::make_unique<TfrlDANFeRLRetrato>(*this, Nota);
}

std::vector<TNFe*> TDIDuNFeDANFeRL::Notas(TNFe* ANFe)
{
    if (ANFe)
        return {ANFe};
    NotaOuPrimeira(nullptr); // as mensagens de componente ausente ou sem notas
    std::vector<TNFe*> Lista;
    for (int I = 0; I < DIDuNFe()->QuantidadeNotas(); ++I)
        Lista.push_back(&DIDuNFe()->Nota(I));
    return Lista;
}

void TDIDuNFeDANFeRL::ImprimirDANFE(TNFe* ANFe)
{
    TfrlDANFeRL::Imprimir(*this, Notas(ANFe));
}

QString TDIDuNFeDANFeRL::ArquivoDaNota(const TNFe& Nota, bool Lote)
{
    QString Nome = Digitos(Nota.infNFe.ID) + QStringLiteral("-nfe.pdf");
    // No lote cada nota tem o arquivo da sua chave: um NomeDocumento faria uma sobrescrever
    // a outra.
    if (!Lote && !NomeDocumento().trimmed().isEmpty()) {
        Nome = NomeDocumento().trimmed();
        if (QFileInfo(Nome).suffix().isEmpty())
            Nome += QStringLiteral(".pdf");
    }
    return PathPDF() + Nome;
}

void TDIDuNFeDANFeRL::ImprimirDANFEPDF(TNFe* ANFe)
{
    FArquivoPDF.clear();
    if (ANFe) {
        FArquivoPDF = TfrlDANFeRL::SalvarPDF(*this, *ANFe, ArquivoDaNota(*ANFe, false));
        return;
    }
    const std::vector<TNFe*> Lista = Notas(nullptr);
    QStringList Arquivos;
    try {
        for (size_t I = 0; I < Lista.size(); ++I) {
            IndexImpressaoIndividual = int(I);
            Arquivos << TfrlDANFeRL::SalvarPDF(*this, *Lista[I], ArquivoDaNota(*Lista[I], true));
            FArquivoPDF = Arquivos.join(QStringLiteral("\r\n"));
        }
    } catch (...) {
        IndexImpressaoIndividual = 0;
        throw;
    }
    IndexImpressaoIndividual = 0;
}

void TDIDuNFeDANFeRL::ImprimirDANFEPDF(QIODevice& AStream, TNFe* ANFe)
{
    ImprimirDANFEPDF(&AStream, ANFe);
}

void TDIDuNFeDANFeRL::ImprimirDANFEPDF(QIODevice* AStream, TNFe* ANFe)
{
    if (!AStream)
        throw EDIDuNFeException(QStringLiteral("AStream precisa estar definido"));
    if (!AStream->isOpen())
        AStream->open(QIODevice::WriteOnly);
    for (TNFe* Nota : Notas(ANFe)) {
        // Cada nota começa o fluxo de novo: ao fim ele tem o PDF da última.
        if (auto* Buffer = qobject_cast<QBuffer*>(AStream)) {
            Buffer->buffer().clear();
            Buffer->seek(0);
        }
        TfrlDANFeRL::SalvarPDF(*this, *Nota, *AStream);
    }
}
