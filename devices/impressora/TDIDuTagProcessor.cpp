// Marcação do cupom: as tags entre "<" e ">", sua lista e o processador que as traduz.
#include "devices/impressora/TDIDuTagProcessor.h"

namespace {

// A tag found in the text. Posicao is the index of its "<" (-1 until one is found), Texto is the
// raw bytes through ">", and Nome is those bytes lowercased as Latin-1 for lookup.
struct TTagEncontrada
{
    qsizetype Posicao = -1;
    QByteArray Texto;
    QString Nome;
    qsizetype Fim() const { return Posicao + Texto.size(); }
};

// A próxima tag a partir de Posicao: de um "<" até o primeiro ">" depois dele; havendo outros
// "<" no meio, a tag começa no último deles.
bool AcharProximaTag(const QByteArray& Texto, qsizetype Posicao, TTagEncontrada& Tag)
{
    const qsizetype Abre = Texto.indexOf('<', Posicao);
    if (Abre < 0)
        return false;
    // A "<" with no ">" after it ends the search, and the caller emits the rest as plain text.
    const qsizetype Fecha = Texto.indexOf('>', Abre + 1);
    if (Fecha < 0)
        return false;
    // Searching back from ">" picks the last "<" before it. In "a<b<negrito>" the tag is
    // "<negrito>" at index 3, and the caller emits "a<b" as plain text.
    Tag.Posicao = Texto.lastIndexOf('<', Fecha);
    Tag.Texto = Texto.mid(Tag.Posicao, Fecha - Tag.Posicao + 1);
    Tag.Nome = QString::fromLatin1(Tag.Texto.toLower());
    return true;
}

// Mantém o contador de aninhamento durante uma chamada, também quando ela lança.
class TNivel
{
public:
    // Counts nested DecodificarTagsFormatacao calls, since TraduzirTagBloco calls it again on a
    // block's content; the destructor keeps the count right when a handler throws.
    explicit TNivel(int& Nivel) : FNivel(Nivel) { ++FNivel; }
    ~TNivel() { --FNivel; }
    TNivel(const TNivel&) = delete;
    TNivel& operator=(const TNivel&) = delete;

private:
    int& FNivel;
};

} // namespace

void TDIDuTag::SetNome(const QString& Valor)
{
    QString Nome = Valor.trimmed().toLower();
    if (!Nome.startsWith(u'<'))
        Nome.prepend(u'<');
    if (!Nome.endsWith(u'>'))
        Nome.append(u'>');
    FNome = Nome;
}

TDIDuTag& TDIDuTags::New()
{
    Add(std::make_unique<TDIDuTag>());
    return *FItens.back();
}

void TDIDuTags::Add(std::unique_ptr<TDIDuTag> Obj)
{
    FItens.push_back(std::move(Obj));
    // Sequencia is 1-based because it is read after the push: the first tag gets 1.
    FItens.back()->Sequencia = Count();
}

TDIDuTag* TDIDuTags::AcharTag(const QString& NomeTag) const
{
    const QString Nome = NomeTag.toLower();
    for (const auto& Tag : FItens) {
        // Stored names are already lowercased and bracketed by SetNome. Only the query is
        // lowercased here, so it must include "<" and ">".
        if (Tag->Nome() == Nome)
            return Tag.get();
    }
    return nullptr;
}

void TDIDuTagProcessor::AddTags(const QStringList& ArrayTags, const QStringList& ArrayHelpTags,
                                bool TagEhBloco)
{
    for (qsizetype I = 0; I < ArrayTags.size(); ++I)
        AddTag(ArrayTags[I], I < ArrayHelpTags.size() ? ArrayHelpTags[I] : QString(), TagEhBloco);
}

void TDIDuTagProcessor::AddTag(const QString& Nome, const QString& Ajuda, bool TagEhBloco)
{
    TDIDuTag& Tag = FTags.New();
    Tag.SetNome(Nome);
    Tag.Ajuda = Ajuda;
    Tag.EhBloco = TagEhBloco;
}

QByteArray TDIDuTagProcessor::DecodificarTagsFormatacao(const QByteArray& ABinaryString)
{
    // With translation off, the input comes back unchanged and OnAdicionarBlocoResposta is not
    // called.
    if (!TraduzirTags)
        return ABinaryString;
    TNivel Nivel(FNivel);
    QByteArray Resultado;
    const auto Emitir = [this, &Resultado](const QByteArray& Pedaco) {
        Resultado += Pedaco;
        // Only the outermost call reports pieces. Content decoded inside a block reaches the
        // callback only as part of that block's translated result.
        if (FNivel <= 1 && OnAdicionarBlocoResposta)
            OnAdicionarBlocoResposta(Pedaco);
    };

    qsizetype Posicao = 0;
    TTagEncontrada Tag;
    while (AcharProximaTag(ABinaryString, Posicao, Tag)) {
        // Bytes between the previous stop and the tag go out verbatim.
        Emitir(ABinaryString.mid(Posicao, Tag.Posicao - Posicao));
        Posicao = Tag.Fim();
        const TDIDuTag* Registrada = FTags.AcharTag(Tag.Nome);
        if (!Registrada) {
            // An unregistered tag is kept exactly as typed, in its original case.
            Emitir(Tag.Texto);
        } else if (!Registrada->EhBloco) {
            Emitir(TraduzirTag(Registrada->Nome()));
        } else {
            // Blocos do mesmo nome não se aninham: o primeiro fechamento encerra o bloco.
            const QString Fechamento = QStringLiteral("</") + Registrada->Nome().mid(1);
            TTagEncontrada Fim;
            qsizetype Busca = Posicao;
            bool Achou = false;
            while (AcharProximaTag(ABinaryString, Busca, Fim)) {
                if (Fim.Nome == Fechamento) {
                    Achou = true;
                    break;
                }
                Busca = Fim.Fim();
            }
            // Without a closing tag, only the opening tag is dropped, since Posicao is already
            // past it. The bytes after it keep being parsed as ordinary text.
            if (Achou) {
                Emitir(TraduzirTagBloco(Registrada->Nome(),
                                        ABinaryString.mid(Posicao, Fim.Posicao - Posicao)));
                // Resumes after the closing tag, so neither tag of the block reaches the output on
                // its own.
                Posicao = Fim.Fim();
            }
        }
    }
    // Emits the text after the last tag, or the whole input when there was no tag.
    Emitir(ABinaryString.mid(Posicao));
    return Resultado;
}

QByteArray TDIDuTagProcessor::TraduzirTag(const QString& ATag)
{
    QByteArray Resultado;
    // With IgnorarTags set or no handler, a recognized non-block tag translates to nothing and
    // disappears from the output.
    if (!ATag.isEmpty() && !IgnorarTags && OnTraduzirTag)
        OnTraduzirTag(ATag, Resultado);
    return Resultado;
}

QByteArray TDIDuTagProcessor::TraduzirTagBloco(const QString& ATag, const QByteArray& ConteudoBloco)
{
    // Starts with the raw content. With IgnorarTags, with "<ignorar_tags>" or with no handler, the
    // block's content comes out undecoded, inner tags included.
    QByteArray Resultado = ConteudoBloco;
    if (!ATag.isEmpty() && !IgnorarTags && ATag != QLatin1String("<ignorar_tags>")) {
        // The content is decoded first, so the handler sees inner tags already translated. The
        // handler receives Resultado holding the raw content and must replace it.
        const QByteArray Decodificado = DecodificarTagsFormatacao(ConteudoBloco);
        if (OnTraduzirTagBloco)
            OnTraduzirTagBloco(ATag, Decodificado, Resultado);
    }
    return Resultado;
}

void TDIDuTagProcessor::RetornarTags(QStringList& AStringList, bool IncluiAjuda) const
{
    AStringList.clear();
    for (int I = 0; I < FTags.Count(); ++I) {
        const TDIDuTag& Tag = FTags[I];
        QString Linha = Tag.Nome();
        if (IncluiAjuda) {
            if (Tag.EhBloco)
                Linha += QStringLiteral(" - Bloco");
            Linha += QStringLiteral(" - ") + Tag.Ajuda;
        }
        AStringList.append(Linha);
    }
}
