/*
 * Splits an isql-style script into commands and runs them one by one inside a single transaction.
 * Dividir walks the tokens from TLexicoSql, keeping the current terminator and the first four
 * words of each command. For PSQL modules it also counts BEGIN, CASE and END, so semicolons inside
 * a body do not end the command. It tags COMMIT, ROLLBACK and SET AUTODDL as control entries and
 * drops isql-only SET commands. Executar sends the SQL entries, applies the control entries to its
 * TTransacao, commits after definitions when AutoDDL is on, and asks the tolerance callback before
 * failing.
 */
#include "platform/db/TExecutorScript.h"

#include "platform/db/EBancoDados.h"
#include "platform/db/TConexao.h"
#include "platform/db/TFirebird.h"
#include "platform/db/TLexicoSql.h"
#include "platform/db/TTransacao.h"

#include <QStringList>

#include <optional>

using namespace Firebird;

namespace {

/// Comandos que trazem corpo PSQL com ";" internos.
bool EhModulo(const QStringList& P)
{
    static const QStringList Tipos{QStringLiteral("PROCEDURE"), QStringLiteral("TRIGGER"),
                                   QStringLiteral("FUNCTION"), QStringLiteral("PACKAGE")};
    // EXECUTE BLOCK is recognised from its first two words alone.
    if (P.size() >= 2 && P[0] == QLatin1String("EXECUTE") && P[1] == QLatin1String("BLOCK"))
        return true;
    if (P.isEmpty())
        return false;
    int I = 1;
    if (P[0] == QLatin1String("CREATE") && P.size() > 2 && P[1] == QLatin1String("OR") &&
        P[2] == QLatin1String("ALTER"))
        I = 3;
    else if (P[0] != QLatin1String("CREATE") && P[0] != QLatin1String("ALTER") &&
             P[0] != QLatin1String("RECREATE"))
        return false;
    return I < P.size() && Tipos.contains(P[I]);
}

/// Comandos do isql que não vão ao servidor.
bool EhComandoIgnorado(const QStringList& P)
{
    static const QStringList Sets{
        QStringLiteral("NAMES"),         QStringLiteral("SQL"),      QStringLiteral("ECHO"),
        QStringLiteral("BAIL"),          QStringLiteral("LIST"),     QStringLiteral("COUNT"),
        QStringLiteral("HEADING"),       QStringLiteral("PLAN"),     QStringLiteral("PLANONLY"),
        QStringLiteral("STATS"),         QStringLiteral("WARNINGS"), QStringLiteral("BLOBDISPLAY"),
        QStringLiteral("TIME"),          QStringLiteral("WIDTH"),    QStringLiteral("ROWCOUNT"),
        QStringLiteral("SQLDA_DISPLAY"), QStringLiteral("EXPLAIN"),  QStringLiteral("WNG")};
    // SET TERM and SET AUTODDL are absent here because Dividir handles them before this check.
    return P.size() >= 2 && P[0] == QLatin1String("SET") && Sets.contains(P[1]);
}

bool EhDefinicao(const QString& Primeira)
{
    static const QStringList Lista{QStringLiteral("CREATE"),  QStringLiteral("ALTER"),
                                   QStringLiteral("DROP"),    QStringLiteral("RECREATE"),
                                   QStringLiteral("DECLARE"), QStringLiteral("COMMENT"),
                                   QStringLiteral("GRANT"),   QStringLiteral("REVOKE")};
    // Only the first word is tested; Executar uses this to decide when AutoDDL commits.
    return Lista.contains(Primeira);
}

} // namespace

QList<TComandoScript> TExecutorScript::Dividir(const QString& Script)
{
    QList<TComandoScript> Lista;
    // The terminator carries over from command to command and changes only through SET TERM.
    QString Terminador = QStringLiteral(";");
    TLexicoSql L(Script);
    int Inicio = -1; // início do comando atual (primeiro pedaço que não é espaço/comentário)
    QStringList Palavras; // primeiras palavras do comando, em maiúsculas
    bool Modulo = false;
    // AposAs marks that a module has reached its body, where ";" may be internal; Profundidade
    // counts open BEGIN and CASE blocks.
    bool AposAs = false;
    bool ViuBegin = false;
    int Profundidade = 0;

    auto Linha = [&](int Pos) {
        return int(QStringView(Script).left(Pos).count(QLatin1Char('\n'))) + 1;
    };
    // Closes the command that ends just before Fim and resets all per-command state. With no start
    // seen, as between ";;", nothing is added.
    auto Terminar = [&](int Fim) {
        if (Inicio >= 0) {
            TComandoScript C;
            C.Texto = Script.mid(Inicio, Fim - Inicio).trimmed();
            C.Linha = Linha(Inicio);
            const QStringList P = Palavras;
            if (P.size() >= 2 && P[0] == QLatin1String("SET") && P[1] == QLatin1String("TERM")) {
                // SET TERM <novo>: o resto do texto, sem espaços, é o novo terminador.
                QString Novo =
                    C.Texto.mid(C.Texto.indexOf(QLatin1String("TERM"), 0, Qt::CaseInsensitive) + 4)
                        .trimmed();
                if (!Novo.isEmpty())
                    Terminador = Novo;
            } else if (P.size() >= 2 && P[0] == QLatin1String("SET") &&
                       P[1] == QLatin1String("AUTODDL")) {
                // Anything but OFF, including a bare SET AUTODDL, turns AutoDDL on.
                C.Tipo = P.value(2) == QLatin1String("OFF")
                             ? TComandoScript::TTipo::AutoDdlDesligado
                             : TComandoScript::TTipo::AutoDdlLigado;
                // Numero counts only listed entries, so SET TERM and ignored SET commands take no
                // number.
                C.Numero = int(Lista.size()) + 1;
                Lista << C;
            } else if (EhComandoIgnorado(P)) {
            } else {
                // Only a bare COMMIT or ROLLBACK, or one followed by WORK, becomes a control
                // entry; forms such as COMMIT RETAIN stay SQL and go to the server.
                if ((P.value(0) == QLatin1String("COMMIT") ||
                     P.value(0) == QLatin1String("ROLLBACK")) &&
                    (P.size() == 1 || (P.size() == 2 && P[1] == QLatin1String("WORK"))))
                    C.Tipo = P[0] == QLatin1String("COMMIT") ? TComandoScript::TTipo::Commit
                                                             : TComandoScript::TTipo::Rollback;
                C.Numero = int(Lista.size()) + 1;
                Lista << C;
            }
        }
        Inicio = -1;
        Palavras.clear();
        Modulo = AposAs = ViuBegin = false;
        Profundidade = 0;
    };

    for (auto T = L.Proximo(); T.Tipo != TLexicoSql::TTipo::Fim; T = L.Proximo()) {
        using TT = TLexicoSql::TTipo;
        if (T.Tipo == TT::Espaco || T.Tipo == TT::Comentario)
            continue;
        // O terminador pode ter mais de um caractere ou ser um caractere qualquer.
        if (T.Tipo != TT::Literal && T.Tipo != TT::Identificador &&
            QStringView(Script).mid(T.Inicio).startsWith(Terminador)) {
            // A ";" stays inside the body only in a module past AS, until a BEGIN was seen and the
            // depth is back at 0. In "CREATE PROCEDURE P AS BEGIN X = 1; END;", the first ";" is
            // at depth 1 and is kept; the one after END ends the command.
            const bool DentroDoCorpo = Terminador == QLatin1String(";") && Modulo && AposAs &&
                                       !(ViuBegin && Profundidade == 0);
            if (!DentroDoCorpo) {
                Terminar(T.Inicio);
                // Moves the lexer past the whole terminator, which matters when it spans several
                // characters such as "^^".
                L.Avancar(T.Inicio + int(Terminador.size()) - L.Posicao());
                continue;
            }
        }
        // The start is the first token that is not space or comment, so leading comments are left
        // out of the text and out of the line number.
        if (Inicio < 0)
            Inicio = T.Inicio;
        if (T.Tipo == TT::Palavra) {
            const QString P = Script.mid(T.Inicio, T.Tamanho).toUpper();
            // Four words are enough for "CREATE OR ALTER <type>"; after that Modulo keeps its last
            // value.
            if (Palavras.size() < 4) {
                Palavras << P;
                Modulo = EhModulo(Palavras);
            }
            if (Modulo) {
                // Only the first AS counts, so a later AS, as in a CAST, changes nothing.
                if (P == QLatin1String("AS") && !AposAs)
                    AposAs = true;
                else if (P == QLatin1String("BEGIN") || P == QLatin1String("CASE")) {
                    AposAs = true; // EXECUTE BLOCK sem AS não existe, mas BEGIN vale por ele
                    if (P == QLatin1String("BEGIN"))
                        ViuBegin = true;
                    ++Profundidade;
                } else if (P == QLatin1String("END") && Profundidade > 0) {
                    --Profundidade;
                }
            }
        }
    }
    // Text after the last terminator becomes the final command.
    Terminar(int(Script.size()));
    return Lista;
}

void TExecutorScript::Executar(const QString& Script, const QString& Nome)
{
    // The counter restarts on each call, so ComandosExecutados reports only this script.
    FExecutados = 0;
    const QList<TComandoScript> Comandos = Dividir(Script);
    // Comandos preparados guardados prendem as tabelas que a estrutura nova altera.
    FConexao.LimparCacheComandos();
    TTransacao Transacao(FConexao, false);
    // A local copy, so SET AUTODDL inside one script does not carry into the next call.
    bool AutoDdl = FAutoDdl;
    for (const TComandoScript& C : Comandos) {
        switch (C.Tipo) {
        case TComandoScript::TTipo::Commit:
            Transacao.Commit();
            continue;
        case TComandoScript::TTipo::Rollback:
            Transacao.Rollback();
            continue;
        case TComandoScript::TTipo::AutoDdlLigado:
            AutoDdl = true;
            continue;
        case TComandoScript::TTipo::AutoDdlDesligado:
            AutoDdl = false;
            continue;
        case TComandoScript::TTipo::Sql:
            break;
        }
        // Counted before running, so failed and tolerated commands are included.
        ++FExecutados;
        std::optional<EBancoDados> Erro;
        try {
            TStatusFb St;
            try {
                const QByteArray Texto = C.Texto.toUtf8();
                FConexao.Anexo()->execute(&St, Transacao.Handle(), unsigned(Texto.size()),
                                          Texto.constData(), 3, nullptr, nullptr, nullptr, nullptr);
            } catch (const FbException& E) {
                throw TFirebird::Erro(E, QString(), C.Texto);
            }
            // A failing automatic commit is also caught below and goes through the same tolerance
            // check.
            if (AutoDdl && EhDefinicao(TLexicoSql::PrimeiraPalavra(C.Texto)))
                Transacao.Commit();
        } catch (const EBancoDados& E) {
            Erro = E;
        }
        // A tolerated failure continues in the same transaction with the next command.
        if (!Erro || (FTolerancia && FTolerancia(C, *Erro)))
            continue;
        // The pending work is rolled back before the error is raised.
        Transacao.Rollback();
        QString Trecho = C.Texto;
        // The message shows at most 400 characters, while the full text is still passed as the
        // command.
        if (Trecho.size() > 400)
            Trecho = Trecho.left(400) + QStringLiteral("...");
        throw EBancoDados(
            QStringLiteral("Erro no comando %1 (linha %2)%3: %4\nComando: %5")
                .arg(C.Numero)
                .arg(C.Linha)
                .arg(Nome.isEmpty() ? QString() : QStringLiteral(" do script \"%1\"").arg(Nome),
                     Erro->Mensagem(), Trecho),
            Erro->SqlCode(), Erro->CodigosGds(), C.Texto);
    }
    // Commits whatever is still pending after the last command.
    Transacao.Commit();
}
