/*
 * Splits a SQL text into tokens, one call to Proximo at a time, and uses them in two ways.
 * PrimeiraPalavra reads the leading keywords. Converter rebuilds the text, replacing each :NOME
 * token with "?" and recording its name and offset. Quoted text and comments are always whole
 * tokens, so a colon inside them is never taken as a parameter.
 */
#include "platform/db/TLexicoSql.h"

#include <QStringList>

namespace {

bool CaractereDePalavra(QChar C)
{
    return C.isLetterOrNumber() || C == QLatin1Char('_') || C == QLatin1Char('$');
}

} // namespace

TLexicoSql::TToken TLexicoSql::Proximo()
{
    const int N = int(FTexto.size());
    TToken T;
    T.Inicio = FPos;
    // At the end of the text the default token is returned: Tipo Fim, Tamanho 0, Inicio equal to
    // the text length.
    if (FPos >= N)
        return T;
    const QChar C = FTexto[FPos];
    int P = FPos + 1;
    if (C.isSpace()) {
        T.Tipo = TTipo::Espaco;
        while (P < N && FTexto[P].isSpace())
            ++P;
    } else if (C == QLatin1Char('-') && P < N && FTexto[P] == QLatin1Char('-')) {
        T.Tipo = TTipo::Comentario;
        // Stops before the '\n', so the newline becomes part of the following Espaco token.
        while (P < N && FTexto[P] != QLatin1Char('\n'))
            ++P;
    } else if (C == QLatin1Char('/') && P < N && FTexto[P] == QLatin1Char('*')) {
        T.Tipo = TTipo::Comentario;
        const int Fim = int(FTexto.indexOf(QLatin1String("*/"), P + 1));
        P = Fim < 0 ? N : Fim + 2;
    } else if (C == QLatin1Char('\'') || C == QLatin1Char('"')) {
        // Both quote styles are scanned the same way and differ only in the token type.
        T.Tipo = C == QLatin1Char('\'') ? TTipo::Literal : TTipo::Identificador;
        while (P < N) {
            if (FTexto[P] == C) {
                // A doubled quote is an escaped quote inside the token, so 'it''s' stays one
                // Literal. A missing closing quote runs to the end.
                if (P + 1 < N && FTexto[P + 1] == C) {
                    P += 2;
                    continue;
                }
                ++P;
                break;
            }
            ++P;
        }
    } else if (C == QLatin1Char(':') && P < N &&
               (FTexto[P].isLetter() || FTexto[P] == QLatin1Char('_'))) {
        // Only a colon followed by a letter or '_' starts a parameter, so "::" and ":1" become
        // Simbolo tokens. The token includes the colon.
        T.Tipo = TTipo::Parametro;
        while (P < N && CaractereDePalavra(FTexto[P]))
            ++P;
    } else if (CaractereDePalavra(C)) {
        T.Tipo = TTipo::Palavra;
        while (P < N && CaractereDePalavra(FTexto[P]))
            ++P;
    } else {
        // Any other character is a one-character token.
        T.Tipo = TTipo::Simbolo;
    }
    T.Tamanho = P - FPos;
    FPos = P;
    return T;
}

QString TLexicoSql::PrimeiraPalavra(QStringView Texto, int Quantas)
{
    TLexicoSql L(Texto);
    QStringList Palavras;
    for (TToken T = L.Proximo(); T.Tipo != TTipo::Fim && Palavras.size() < Quantas;
         T = L.Proximo()) {
        if (T.Tipo == TTipo::Espaco || T.Tipo == TTipo::Comentario)
            continue;
        // The first token that is not a word ends the scan, so "(SELECT" gives an empty result.
        if (T.Tipo != TTipo::Palavra)
            break;
        Palavras << Texto.mid(T.Inicio, T.Tamanho).toString().toUpper();
    }
    return Palavras.join(QLatin1Char(' '));
}

TSqlParametrizado TSqlParametrizado::Converter(const QString& Texto)
{
    TSqlParametrizado R;
    // Blocos PSQL usam :VARIAVEL no corpo; lá não há parâmetros nomeados.
    const QString Inicio = TLexicoSql::PrimeiraPalavra(Texto, 2);
    if (Inicio.startsWith(QLatin1String("CREATE")) || Inicio.startsWith(QLatin1String("ALTER")) ||
        Inicio.startsWith(QLatin1String("RECREATE")) || Inicio == QLatin1String("EXECUTE BLOCK")) {
        R.Sql = Texto;
        return R;
    }
    TLexicoSql L(Texto);
    R.Sql.reserve(Texto.size());
    for (auto T = L.Proximo(); T.Tipo != TLexicoSql::TTipo::Fim; T = L.Proximo()) {
        if (T.Tipo == TLexicoSql::TTipo::Parametro) {
            // The leading colon is dropped and the name is upper-cased, so :id and :ID are the
            // same name.
            R.Nomes << Texto.mid(T.Inicio + 1, T.Tamanho - 1).toUpper();
            // The offset is taken before appending "?". For "WHERE A = :id" this gives Sql "WHERE
            // A = ?", Nomes ["ID"] and Posicoes [10].
            R.Posicoes << int(R.Sql.size());
            R.Sql += QLatin1Char('?');
        } else {
            R.Sql += QStringView(Texto).mid(T.Inicio, T.Tamanho);
        }
    }
    return R;
}
