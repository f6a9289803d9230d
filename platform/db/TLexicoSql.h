// Leitura de um texto SQL em pedaços: espaços, comentários, literais, palavras e símbolos.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

/// Varre um texto SQL reconhecendo o que nunca deve ser interpretado: literais '...',
/// identificadores "..." e comentários (-- e /* */). Usado na troca de parâmetros nomeados
/// e na divisão de scripts.
class TLexicoSql
{
public:
    enum class TTipo
    {
        Fim,
        Espaco,
        Comentario,
        Literal,
        Identificador, // entre aspas duplas
        Palavra,       // letras, dígitos, _ e $
        Parametro,     // :NOME
        Simbolo        // um caractere
    };
    struct TToken
    {
        TTipo Tipo = TTipo::Fim;
        int Inicio = 0;
        int Tamanho = 0;
    };

    explicit TLexicoSql(QStringView Texto) : FTexto(Texto) {}
    TToken Proximo();
    int Posicao() const { return FPos; }
    void Avancar(int N) { FPos += N; }
    QStringView Texto() const { return FTexto; }

    /// A primeira palavra do texto (maiúscula), pulando espaços e comentários.
    static QString PrimeiraPalavra(QStringView Texto, int Quantas = 1);

private:
    QStringView FTexto;
    int FPos = 0;
};

/// Um texto SQL com parâmetros nomeados (:NOME) trocados por "?" na ordem em que aparecem.
/// O mesmo nome pode se repetir; nomes não distinguem maiúsculas. Nada muda dentro de
/// literais, identificadores entre aspas e comentários.
struct TSqlParametrizado
{
    QString Sql;
    QStringList Nomes;   // em maiúsculas, um por posição
    QList<int> Posicoes; // índice de cada "?" em Sql

    static TSqlParametrizado Converter(const QString& Texto);
};
