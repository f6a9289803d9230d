// Lista de notas do componente da NF-e: carga de arquivos e textos, geração, assinatura e
// validação de todas.
#include "fiscal/services/notas/TNotasFiscais.h"

#include "fiscal/services/componente/EDIDuNFeException.h"
#include "fiscal/services/componente/TDANFEVinculado.h"
#include "fiscal/services/componente/TDIDuNFe.h"
#include "fiscal/services/notas/TextoXmlUTF8.h"

#include <QDir>
#include <QFile>
#include <QIODevice>

namespace {

/// Posição do primeiro elemento a partir de Inicio (pula declarações, instruções e
/// comentários); -1 quando não há. Nome recebe o nome do elemento como está escrito.
qsizetype ProximoElemento(const QByteArray& Texto, qsizetype Inicio, QByteArray& Nome)
{
    // The search resumes after whatever it skips. A comment jumps past its "-->", while "<?", "<!"
    // and "</" advance only one character so that the next '<' is found.
    qsizetype Posicao = Inicio;
    while ((Posicao = Texto.indexOf('<', Posicao)) >= 0) {
        if (Texto.mid(Posicao, 4) == "<!--") {
            const qsizetype Fim = Texto.indexOf("-->", Posicao);
            // An unterminated comment ends the search with -1.
            if (Fim < 0)
                return -1;
            Posicao = Fim + 3;
            continue;
        }
        const char Seguinte = Posicao + 1 < Texto.size() ? Texto.at(Posicao + 1) : '\0';
        if (Seguinte == '?' || Seguinte == '!' || Seguinte == '/') {
            ++Posicao;
            continue;
        }
        qsizetype Fim = Posicao + 1;
        // The name runs up to whitespace, '/' or '>', so an nfeProc tag with a versao attribute
        // gives "nfeProc". A prefix such as "ns:" stays part of the name.
        while (Fim < Texto.size() && !QByteArrayView(" \t\r\n/>").contains(Texto.at(Fim)))
            ++Fim;
        Nome = Texto.mid(Posicao + 1, Fim - Posicao - 1);
        return Posicao;
    }
    return -1;
}

/// Separa o caminho em pasta (com o separador final) e nome, como estão escritos.
void SepararCaminho(const QString& Caminho, QString& Pasta, QString& Nome)
{
    // Either separator counts. With none, Barra is -1, so Pasta is empty and Nome is the whole
    // path; for example, "/tmp/a.xml" gives "/tmp/" and "a.xml".
    const qsizetype Barra = qMax(Caminho.lastIndexOf(u'/'), Caminho.lastIndexOf(QDir::separator()));
    Pasta = Caminho.left(Barra + 1);
    Nome = Caminho.mid(Barra + 1);
}

} // namespace

TNotasFiscais::TNotasFiscais(QObject* AOwner)
{
    // A null owner also fails the cast and throws. The configuration pointer is taken from the
    // owner once, here.
    FDIDuNFe = dynamic_cast<TDIDuNFe*>(AOwner);
    if (!FDIDuNFe)
        throw EDIDuNFeException(QStringLiteral("AOwner deve ser do tipo TDIDuNFe"));
    FConfiguracoes = &FDIDuNFe->Configuracoes();
}

TNotasFiscais::~TNotasFiscais() = default;

NotaFiscal& TNotasFiscais::Add()
{
    FItens.push_back(std::make_unique<NotaFiscal>(*this));
    return *FItens.back();
}

NotaFiscal& TNotasFiscais::Insert(int Index)
{
    // The index is clamped to [0, Count()], so Insert(10) on three notes appends, and Insert(-1)
    // puts the note first.
    const auto Posicao = FItens.begin() + qBound(0, Index, Count());
    return **FItens.insert(Posicao, std::make_unique<NotaFiscal>(*this));
}

void TNotasFiscais::Delete(int Index)
{
    // Index must lie in [0, Count()). The note is destroyed together with its unique_ptr.
    FItens.erase(FItens.begin() + Index);
}

// Matches by address, so only the very object held by this list is found; anything else gives -1.
int TNotasFiscais::IndexOf(const NotaFiscal& Nota) const
{
    for (int I = 0; I < Count(); ++I)
        if (FItens[size_t(I)].get() == &Nota)
            return I;
    return -1;
}

void TNotasFiscais::GerarNFe()
{
    // Notes are processed in list order. An exception from one note stops the loop, and the notes
    // before it stay processed.
    for (auto& Nota : FItens)
        Nota->GerarXML();
}

void TNotasFiscais::Assinar()
{
    // Uses the same order and the same stopping rule as GerarNFe.
    for (auto& Nota : FItens)
        Nota->Assinar();
}

void TNotasFiscais::Validar()
{
    for (auto& Nota : FItens)
        Nota->Validar();
}

bool TNotasFiscais::VerificarAssinatura(QString& Erros)
{
    Erros.clear();
    if (FItens.empty()) {
        Erros = QStringLiteral("Nenhuma ") + FDIDuNFe->GetNomeModeloDFe() +
                QStringLiteral(" carregada");
        return false;
    }
    bool Resultado = true;
    // Every note is checked even after a failure, so Erros collects all failures, each followed by
    // CRLF.
    for (auto& Nota : FItens) {
        if (!Nota->VerificarAssinatura()) {
            Resultado = false;
            Erros += Nota->ErroValidacao() + QStringLiteral("\r\n");
        }
    }
    return Resultado;
}

// Every print method goes through here, so a missing DANFE component throws before anything is
// printed.
TDANFEVinculado& TNotasFiscais::DANFELigado() const
{
    TDANFEVinculado* D = FDIDuNFe->DANFE();
    if (!D)
        throw EDIDuNFeException(QStringLiteral("Componente DANFE não associado."));
    return *D;
}

void TNotasFiscais::Imprimir()
{
    DANFELigado().ImprimirDANFE(nullptr);
}

void TNotasFiscais::ImprimirCancelado()
{
    DANFELigado().ImprimirDANFECancelado(nullptr);
}

void TNotasFiscais::ImprimirResumido()
{
    DANFELigado().ImprimirDANFEResumido(nullptr);
}

void TNotasFiscais::ImprimirPDF()
{
    DANFELigado().ImprimirDANFEPDF(nullptr);
}

void TNotasFiscais::ImprimirPDF(QIODevice& AStream)
{
    DANFELigado().ImprimirDANFEPDF(AStream, nullptr);
}

void TNotasFiscais::ImprimirResumidoPDF()
{
    DANFELigado().ImprimirDANFEResumidoPDF(nullptr);
}

void TNotasFiscais::ImprimirResumidoPDF(QIODevice& AStream)
{
    DANFELigado().ImprimirDANFEResumidoPDF(AStream, nullptr);
}

// Carga

bool TNotasFiscais::LoadFromFile(const QString& CaminhoArquivo, bool AGerarNFe)
{
    QFile Arquivo(CaminhoArquivo);
    if (!Arquivo.open(QIODevice::ReadOnly))
        throw EDIDuNFeException(QStringLiteral("Não foi possível abrir o arquivo ") +
                                CaminhoArquivo + QStringLiteral(": ") + Arquivo.errorString());
    const QByteArray Texto = Arquivo.readAll();
    // Counting before and after separates the notes added from this file from those already in the
    // list.
    const int Antes = Count();
    const bool Resultado = LoadFromString(Texto, AGerarNFe);
    // Quem carrega um arquivo conta com uma nota dele: um arquivo sem NF-e é um erro.
    if (Count() == Antes)
        throw EDIDuNFeException(QStringLiteral("Nenhuma NF-e encontrada no arquivo ") +
                                CaminhoArquivo);
    // Only the new notes receive the file path as NomeArq.
    for (int I = Antes; I < Count(); ++I)
        Items(I).SetNomeArq(CaminhoArquivo);
    // The result reflects the whole list, not just this file.
    return Resultado;
}

bool TNotasFiscais::LoadFromStream(QIODevice& AStream, bool AGerarNFe)
{
    // Random-access devices are rewound so the whole content is read. Sequential devices are read
    // from their current position.
    if (!AStream.isSequential())
        AStream.seek(0);
    return LoadFromString(AStream.readAll(), AGerarNFe);
}

bool TNotasFiscais::LoadFromString(const QByteArray& AXMLString, bool AGerarNFe)
{
    // Tudo em UTF-8 (sem marca de ordem de bytes, convertido da codificação declarada) e sem a
    // declaração; cada documento ganha a sua ao ser carregado.
    QByteArray Resto = AXMLString.trimmed().isEmpty()
                           ? QByteArray()
                           : SemDeclaracaoXml(XmlEmUTF8(AXMLString)).trimmed();

    // Each pass cuts one document off the front of Resto. The loop runs only while some "</NFe>"
    // remains, and blank input leaves it unrun, so the result then depends on notes already in the
    // list.
    while (Resto.contains("</NFe>")) {
        // O documento vai até o fim do elemento com que ele abre: um NFe solto seguido de um
        // nfeProc são duas notas.
        QByteArray Nome;
        const qsizetype Inicio = ProximoElemento(Resto, 0, Nome);
        if (Inicio < 0)
            break;
        const QByteArray Fechamento = "</" + Nome + ">";
        // The first closing tag with the opening name ends the document. When there is none, the
        // first "</NFe>" (6 bytes) is used instead.
        qsizetype Fim = Resto.indexOf(Fechamento, Inicio);
        qsizetype Tamanho = Fechamento.size();
        if (Fim < 0) {
            Fim = Resto.indexOf("</NFe>", Inicio);
            Tamanho = 6;
        }
        if (Fim < 0)
            break;
        // For example, "<NFe>..</NFe><nfeProc>..</nfeProc>" yields the NFe on this pass and the
        // nfeProc on the next.
        const QByteArray Documento = Resto.mid(Inicio, Fim + Tamanho - Inicio);
        Resto = Resto.mid(Fim + Tamanho).trimmed();

        // Notes read earlier in this same call stay in the list when a later document fails.
        NotaFiscal& Nota = Add();
        try {
            Nota.LerXML(Documento);
            if (AGerarNFe)
                Nota.GerarXML();
        } catch (...) {
            // Nenhuma nota lida pela metade fica na lista.
            Delete(IndexOf(Nota));
            throw;
        }
    }
    return Count() > 0;
}

bool TNotasFiscais::LoadFromIni(const QString& AIniString)
{
    // As in LoadFromString, the note is removed again if reading throws. After a successful read
    // the list holds at least this note, so the result is true.
    NotaFiscal& Nota = Add();
    try {
        Nota.LerArqIni(AIniString);
    } catch (...) {
        Delete(IndexOf(Nota));
        throw;
    }
    return Count() > 0;
}

QString TNotasFiscais::GerarIni()
{
    // Only the first note is written; an empty list gives an empty string.
    if (FItens.empty())
        return {};
    return FItens.front()->GerarNFeIni();
}

// Gravação

bool TNotasFiscais::GravarXML(const QString& APathNomeArquivo)
{
    QString Pasta;
    QString Nome;
    SepararCaminho(APathNomeArquivo, Pasta, Nome);
    bool Resultado = true;
    // Every note gets the same name and folder. The loop stops at the first failure, so earlier
    // notes stay written, and an empty list returns true.
    for (auto& Nota : FItens) {
        Resultado = Nota->GravarXML(Nome, Pasta);
        if (!Resultado)
            break;
    }
    return Resultado;
}

bool TNotasFiscais::GravarTXT(const QString& APathNomeArquivo)
{
    QStringList Linhas;
    for (auto& Nota : FItens)
        Linhas << Nota->GerarTXT();
    // Notes whose TXT is empty are dropped. If none remain, nothing is written and the result is
    // false.
    Linhas.removeAll(QString());
    if (Linhas.isEmpty())
        return false;
    // The header count is Count(), which includes any note dropped above for an empty TXT.
    Linhas.prepend(QStringLiteral("NOTA FISCAL|") + QString::number(Count()));
    QString Caminho = APathNomeArquivo;
    // With no path given, the file goes into PathSalvar, with a separator added if missing; on a
    // '/' system, "/notas" gives "/notas/NFe.TXT".
    if (Caminho.isEmpty()) {
        QString Pasta = FConfiguracoes->Arquivos().PathSalvar();
        if (!Pasta.endsWith(u'/') && !Pasta.endsWith(QDir::separator()))
            Pasta += QDir::separator();
        Caminho = Pasta + QStringLiteral("NFe.TXT");
    }
    QFile Arquivo(Caminho);
    // Truncate replaces any earlier file. Lines are joined with CRLF and written as UTF-8.
    if (!Arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    Arquivo.write(Linhas.join(QStringLiteral("\r\n")).toUtf8());
    return true;
}
