// Marcação do cupom: as tags entre "<" e ">", sua lista e o processador que as traduz.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

/// Uma tag do vocabulário: o nome sempre em minúsculas e na forma "<...>".
class TDIDuTag
{
public:
    QString Nome() const { return FNome; }
    /// Tira os brancos das pontas, passa para minúsculas e completa "<" e ">" que faltem.
    void SetNome(const QString& Valor);
    int Tamanho() const { return int(FNome.size()); }

    QString Ajuda;
    bool EhBloco = false;
    int Sequencia = 0;

private:
    QString FNome;
};

/// Lista dona das tags, na ordem em que foram registradas.
class TDIDuTags
{
public:
    TDIDuTag& New();
    void Add(std::unique_ptr<TDIDuTag> Obj);
    /// A primeira tag com esse nome (sem distinção de maiúsculas), ou nullptr.
    TDIDuTag* AcharTag(const QString& NomeTag) const;
    int Count() const { return int(FItens.size()); }
    const TDIDuTag& operator[](int Indice) const { return *FItens.at(Indice); }

private:
    std::vector<std::unique_ptr<TDIDuTag>> FItens;
};

/// Encontra as tags num texto de bytes e pede a tradução de cada uma a quem o usa. Tags que
/// não estão no vocabulário ficam no texto como estão; um bloco sem o seu fechamento some.
class TDIDuTagProcessor
{
public:
    using TDIDuTagOnTraduzirTag =
        std::function<void(const QString& ATag, QByteArray& TagTraduzida)>;
    using TDIDuTagOnTraduzirTagBloco = std::function<void(
        const QString& ATag, const QByteArray& ConteudoBloco, QByteArray& BlocoTraduzido)>;
    using TDIDuTagOnAdicionarBlocoResposta = std::function<void(const QByteArray& ConteudoBloco)>;

    void AddTags(const QStringList& ArrayTags, const QStringList& ArrayHelpTags, bool TagEhBloco);
    void AddTag(const QString& Nome, const QString& Ajuda, bool TagEhBloco);

    QByteArray DecodificarTagsFormatacao(const QByteArray& ABinaryString);
    QByteArray TraduzirTag(const QString& ATag);
    QByteArray TraduzirTagBloco(const QString& ATag, const QByteArray& ConteudoBloco);
    /// Uma linha por tag, na ordem de registro; com IncluiAjuda, " - Bloco" nos blocos e
    /// " - " e a ajuda em todas.
    void RetornarTags(QStringList& AStringList, bool IncluiAjuda) const;

    const TDIDuTags& Tags() const { return FTags; }

    bool TraduzirTags = true;
    bool IgnorarTags = false;
    TDIDuTagOnTraduzirTag OnTraduzirTag;
    TDIDuTagOnTraduzirTagBloco OnTraduzirTagBloco;
    TDIDuTagOnAdicionarBlocoResposta OnAdicionarBlocoResposta;

private:
    TDIDuTags FTags;
    int FNivel = 0;
};
