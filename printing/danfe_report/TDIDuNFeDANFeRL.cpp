// DANFE de NF-e no gerador de relatórios.
#include "printing/danfe_report/TDIDuNFeDANFeRL.h"

#include "printing/base/FormatacaoDANFE.h"
#include "printing/base/TVinculoDANFE.h"
#include "printing/danfe_report/TfrlDANFeRL.h"

#include "fiscal/nfe/modelo/TNFe.h"
#include "fiscal/services/notas/NotaFiscal.h"

#include <QFileInfo>

#include <algorithm>

TDIDuNFeDANFeRL::TDIDuNFeDANFeRL() = default;

// Portrait clears FExibeEAN as soon as it is chosen, so an EAN flag set under another layout does
// not carry over. SetExibeEAN applies the same rule when it is called after the type is set.
void TDIDuNFeDANFeRL::SetTipoDANFE(TpcnTipoImpressao Value)
{
    TDIDuNFeDANFEClass::SetTipoDANFE(Value);
    if (Value == TpcnTipoImpressao::tiRetrato)
        FExibeEAN = false;
}

void TDIDuNFeDANFeRL::SetExibeEAN(bool Value)
{
    // The check reads the current TipoDANFE. While the layout is portrait, any value passed is
    // stored as false.
    FExibeEAN = TipoDANFE() == TpcnTipoImpressao::tiRetrato ? false : Value;
}

std::unique_ptr<TfrlDANFeRL> TDIDuNFeDANFeRL::CriarFormulario(TNFe& Nota)
{
    // Só o retrato existe neste sistema; os outros leiautes não são montados.
    switch (TipoDANFE()) {
    // Per the class comment, NaoImplementado raises for these layouts. Only portrait with Etiqueta
    // off reaches the TfrlDANFeRLRetrato construction below.
    case TpcnTipoImpressao::tiPaisagem:
        NaoImplementado(QStringLiteral("TfrlDANFeRLPaisagem"));
    case TpcnTipoImpressao::tiSimplificado:
        NaoImplementado(QStringLiteral("TfrlDANFeRLSimplificado"));
    default:
        break;
    }
    // Etiqueta is checked after the layout type, so a portrait layout with Etiqueta set is refused
    // as well.
    if (Etiqueta)
        NaoImplementado(QStringLiteral("TfrlDANFeRLEtiqueta"));
    return std::make_unique<TfrlDANFeRLRetrato>(*this, Nota);
}

// When a note is given, it is returned alone. Otherwise every note loaded in the component is
// returned, in index order, as pointers into the component, which must outlive their use.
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
    // All notes go to TfrlDANFeRL::Imprimir as one job. An empty list makes Imprimir return
    // without printing anything.
    TfrlDANFeRL::Imprimir(*this, Notas(ANFe));
}

// Example: with NomeDocumento " pedido " and Lote false, the result is PathPDF() + "pedido.pdf".
// With "pedido.txt", the suffix is kept. In a batch, or with a blank NomeDocumento, the result is
// PathPDF() + NomePadrao unchanged.
QString TDIDuNFeDANFeRL::ArquivoPDFNomeado(const QString& NomePadrao, bool Lote)
{
    QString Nome = NomePadrao;
    // No lote cada documento tem o arquivo da sua chave: um NomeDocumento faria um sobrescrever
    // o outro.
    if (!Lote && !NomeDocumento().trimmed().isEmpty()) {
        Nome = NomeDocumento().trimmed();
        if (QFileInfo(Nome).suffix().isEmpty())
            Nome += QStringLiteral(".pdf");
    }
    return PathPDF() + Nome;
}

QString TDIDuNFeDANFeRL::ArquivoDaNota(const TNFe& Nota, bool Lote)
{
    // The default name is Digitos(infNFe.ID) followed by "-nfe.pdf". ArquivoPDFNomeado may still
    // replace it with NomeDocumento outside a batch.
    return ArquivoPDFNomeado(Digitos(Nota.infNFe.ID) + QStringLiteral("-nfe.pdf"), Lote);
}

// FArquivoPDF ends up holding the written file names joined by CRLF. It is rewritten after each
// note, so if a later note throws it still lists the files already saved.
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
            // IndexImpressaoIndividual holds the position of the note being saved during its
            // SalvarPDF call. It is put back to 0 on both the normal and the exception path.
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
    // A stream that is not yet open is opened write-only. A stream that is already open is written
    // in whatever mode it already has.
    if (!AStream->isOpen())
        AStream->open(QIODevice::WriteOnly);
    for (TNFe* Nota : Notas(ANFe)) {
        // Cada nota começa o fluxo de novo: ao fim ele tem o PDF da última.
        EsvaziarFluxo(*AStream);
        TfrlDANFeRL::SalvarPDF(*this, *Nota, *AStream);
    }
}

// --- Eventos e inutilização ----------------------------------------------------------------

std::vector<std::pair<TEventoDANFE, TNFe*>> TDIDuNFeDANFeRL::EventosComNota(TNFe* ANFe)
{
    // Os eventos só existem no componente fiscal.
    if (!DIDuNFe())
        throw EDIDuNFeException(QStringLiteral("Componente DIDuNFe não atribuído"));
    // With ANFe given, every event is paired with it without comparing keys. Otherwise each event
    // takes the first loaded note whose key digits equal its chNFe digits, or nullptr when none
    // matches. The loop stops at the first match because Nota is no longer null.
    const QList<TEventoDANFE> Eventos = DIDuNFe()->EventosNFe();
    if (Eventos.isEmpty())
        throw EDIDuNFeException(QStringLiteral("Arquivo de Evento não informado!"));
    std::vector<std::pair<TEventoDANFE, TNFe*>> Lista;
    for (const TEventoDANFE& Evento : Eventos) {
        TNFe* Nota = ANFe;
        if (!ANFe) {
            for (int I = 0; I < DIDuNFe()->QuantidadeNotas() && !Nota; ++I)
                if (Digitos(DIDuNFe()->Nota(I).infNFe.ID) == Digitos(Evento.chNFe))
                    Nota = &DIDuNFe()->Nota(I);
        }
        Lista.emplace_back(Evento, Nota);
    }
    return Lista;
}

void TDIDuNFeDANFeRL::ImprimirEVENTO(TNFe* ANFe)
{
    // Folhas owns the sheets until Imprimir returns, and Relatorios only borrows them. Arquivo is
    // overwritten on each pass, so the preview's default file name is that of the last event.
    std::vector<std::unique_ptr<TRelatorio>> Folhas;
    std::vector<TRelatorio*> Relatorios;
    QString Arquivo;
    for (const auto& [Evento, Nota] : EventosComNota(ANFe)) {
        Folhas.push_back(TfrlDANFeRLFolha::Evento(*this, Evento, Nota));
        Relatorios.push_back(Folhas.back().get());
        Arquivo = PathPDF() + Digitos(Evento.Id) + QStringLiteral("-procEventoNFe.pdf");
    }
    TfrlDANFeRLFolha::Imprimir(*this, Relatorios, Arquivo);
}

void TDIDuNFeDANFeRL::ImprimirEVENTOPDF(TNFe* ANFe)
{
    FArquivoPDF.clear();
    const auto Eventos = EventosComNota(ANFe);
    QStringList Arquivos;
    for (const auto& [Evento, Nota] : Eventos) {
        auto Folha = TfrlDANFeRLFolha::Evento(*this, Evento, Nota);
        // The batch flag is true whenever there is more than one event, so NomeDocumento names the
        // file only when a single event is saved.
        Arquivos << TfrlDANFeRLFolha::SalvarPDF(
            *this, *Folha,
            ArquivoPDFNomeado(Digitos(Evento.Id) + QStringLiteral("-procEventoNFe.pdf"),
                              Eventos.size() > 1));
        FArquivoPDF = Arquivos.join(QStringLiteral("\r\n"));
    }
}

void TDIDuNFeDANFeRL::ImprimirEVENTOPDF(QIODevice& AStream, TNFe* ANFe)
{
    // EventosComNota throws when the component has no events. Because of that, Eventos.front()
    // below always has an element.
    auto Eventos = EventosComNota(nullptr);
    if (ANFe) {
        // Só o primeiro evento da nota; nenhum casando, o primeiro da lista sem nota.
        auto Da = std::find_if(Eventos.begin(), Eventos.end(), [&](const auto& Par) {
            return Digitos(Par.first.chNFe) == Digitos(ANFe->infNFe.ID);
        });
        const bool Casou = Da != Eventos.end();
        // Example: with events for keys A and B and ANFe of key B, the result is one pair (B's
        // event, ANFe). With ANFe of key C, the result is one pair (A's event, nullptr).
        Eventos = {{Casou ? Da->first : Eventos.front().first, Casou ? ANFe : nullptr}};
    }
    if (!AStream.isOpen())
        AStream.open(QIODevice::WriteOnly);
    for (const auto& [Evento, Nota] : Eventos) {
        EsvaziarFluxo(AStream);
        auto Folha = TfrlDANFeRLFolha::Evento(*this, Evento, Nota);
        TfrlDANFeRLFolha::SalvarPDF(*this, *Folha, AStream);
    }
}

const TInutilizacaoDANFE& TDIDuNFeDANFeRL::InutilizacaoDoComponente()
{
    // A inutilização só existe no componente fiscal.
    if (!DIDuNFe())
        throw EDIDuNFeException(QStringLiteral("Componente DIDuNFe não atribuído"));
    // A missing inutilização raises instead of returning null, so the callers below can
    // dereference the result directly.
    const TInutilizacaoDANFE* Inut = DIDuNFe()->InutNFe();
    if (!Inut)
        throw EDIDuNFeException(QStringLiteral("Objeto de inutilização não atribuído."));
    return *Inut;
}

TNFe* TDIDuNFeDANFeRL::NotaDaInutilizacao(TNFe* ANFe)
{
    // The given note wins. Otherwise the first loaded note is used. With no component or no notes
    // the result is nullptr, and the sheet then has no emitter block.
    if (ANFe || !DIDuNFe() || DIDuNFe()->QuantidadeNotas() == 0)
        return ANFe;
    return &DIDuNFe()->Nota(0);
}

void TDIDuNFeDANFeRL::ImprimirINUTILIZACAO(TNFe* ANFe)
{
    const TInutilizacaoDANFE& Inut = InutilizacaoDoComponente();
    auto Folha = TfrlDANFeRLFolha::Inutilizacao(*this, Inut, NotaDaInutilizacao(ANFe));
    // When saving from the preview, the default file name is the digits of the inutilização ID
    // followed by "-procInutNFe.pdf".
    TfrlDANFeRLFolha::Imprimir(*this, {Folha.get()},
                               PathPDF() + Digitos(Inut.ID) + QStringLiteral("-procInutNFe.pdf"));
}

void TDIDuNFeDANFeRL::ImprimirINUTILIZACAOPDF(TNFe* ANFe)
{
    FArquivoPDF.clear();
    const TInutilizacaoDANFE& Inut = InutilizacaoDoComponente();
    auto Folha = TfrlDANFeRLFolha::Inutilizacao(*this, Inut, NotaDaInutilizacao(ANFe));
    FArquivoPDF = TfrlDANFeRLFolha::SalvarPDF(
        *this, *Folha,
        ArquivoPDFNomeado(Digitos(Inut.ID) + QStringLiteral("-procInutNFe.pdf"), false));
}

void TDIDuNFeDANFeRL::ImprimirINUTILIZACAOPDF(QIODevice& AStream, TNFe* ANFe)
{
    const TInutilizacaoDANFE& Inut = InutilizacaoDoComponente();
    auto Folha = TfrlDANFeRLFolha::Inutilizacao(*this, Inut, NotaDaInutilizacao(ANFe));
    if (!AStream.isOpen())
        AStream.open(QIODevice::WriteOnly);
    // There is only one sheet here, so the stream is emptied once and then receives that single
    // PDF.
    EsvaziarFluxo(AStream);
    TfrlDANFeRLFolha::SalvarPDF(*this, *Folha, AStream);
}
