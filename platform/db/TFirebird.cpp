/*
 * Gives process-wide access to the Firebird client and turns its error status into EBancoDados.
 * Master, Util and Provedor hand out interfaces from one master obtained once, and TStatusFb wraps
 * a status from that master and disposes it on destruction. Erro walks the status vector to
 * collect the GDS codes, adds a Portuguese explanation for known ones and the client's formatted
 * text, and keeps the SQLCODE. An atomic flag, seeded from ORVI_LOG_SQL, records whether SQL
 * logging is on.
 */
#include "platform/db/TFirebird.h"

#include <QStringList>

#include <ibase.h>

#include <atomic>

Q_LOGGING_CATEGORY(lcBancoDados, "orvi.platform.db", QtInfoMsg)

namespace {

// Any non-zero integer turns logging on; an unset or non-numeric variable reads as 0.
std::atomic<bool> GLogSql{qEnvironmentVariableIntValue("ORVI_LOG_SQL") != 0};

/// Explicação em português para os erros que o operador entende.
QString Explicacao(const QList<qint64>& Codigos)
{
    // The first code, in vector order, that has an explanation wins. With none, an empty string
    // leaves only the formatted detail.
    for (const qint64 C : Codigos) {
        switch (C) {
        case isc_login:
            return QStringLiteral("usuário ou senha do banco de dados inválidos");
        case isc_network_error:
        case isc_net_connect_err:
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_unavailable:
            return QStringLiteral("o servidor de banco de dados não respondeu");
        case isc_io_error:
        case isc_io_open_err:
            return QStringLiteral("o arquivo do banco de dados não pôde ser aberto "
                                  "(não existe ou não há permissão)");
        case isc_lock_conflict:
        case isc_update_conflict:
        case isc_deadlock:
        case isc_lock_timeout:
            return QStringLiteral("o registro está em uso por outro usuário ou terminal");
        case isc_shutdown:
        case isc_att_shutdown:
            return QStringLiteral("a conexão com o banco de dados foi encerrada");
        default:
            break;
        }
    }
    return QString();
}

} // namespace

TStatusFb::TStatusFb() : Firebird::ThrowStatusWrapper(TFirebird::Master()->getStatus()) {}

TStatusFb::~TStatusFb()
{
    dispose();
}

Firebird::IMaster* TFirebird::Master()
{
    static Firebird::IMaster* const M = Firebird::fb_get_master_interface();
    return M;
}

Firebird::IUtil* TFirebird::Util()
{
    return Master()->getUtilInterface();
}

Firebird::IProvider* TFirebird::Provedor()
{
    // Criado uma vez e mantido até o fim do processo: o despachante é seguro entre threads.
    static Firebird::IProvider* const P = Master()->getDispatcher();
    return P;
}

EBancoDados TFirebird::Erro(const Firebird::IStatus* Status, const QString& Contexto,
                            const QString& Comando)
{
    auto* S = const_cast<Firebird::IStatus*>(Status);
    QList<qint64> Codigos;
    const intptr_t* V = S->getErrors();
    // Entries are tag and value pairs, but isc_arg_cstring carries a length and a pointer, so two
    // values are skipped after it.
    while (V && *V != isc_arg_end) {
        const intptr_t Tipo = *V++;
        if (Tipo == isc_arg_gds) {
            Codigos << qint64(*V++);
        } else if (Tipo == isc_arg_cstring) {
            V += 2;
        } else {
            ++V;
        }
    }
    char Buffer[4096];
    // Text longer than the 4096-byte buffer is cut off.
    Util()->formatStatus(Buffer, sizeof(Buffer), S);
    QString Detalhe = QString::fromUtf8(Buffer).trimmed();
    const int SqlCode = isc_sqlcode(S->getErrors());

    QString Texto = Contexto;
    const QString Exp = Explicacao(Codigos);
    // With an empty Contexto, the explanation is capitalised and ends with "."; otherwise it
    // follows the context after ": ". The client detail goes on a new line.
    if (!Exp.isEmpty())
        Texto +=
            (Texto.isEmpty() ? Exp.left(1).toUpper() + Exp.mid(1) : QStringLiteral(": ") + Exp) +
            QLatin1Char('.');
    if (!Detalhe.isEmpty())
        Texto += (Texto.isEmpty() ? QString() : QStringLiteral("\n")) + Detalhe;
    // Used only when there is no context, no explanation and no detail.
    if (Texto.isEmpty())
        Texto = QStringLiteral("Erro desconhecido do banco de dados.");
    return EBancoDados(Texto, SqlCode, Codigos, Comando);
}

void TFirebird::DefinirLogSql(bool Ligado)
{
    GLogSql = Ligado;
}

bool TFirebird::LogSqlLigado()
{
    return GLogSql;
}
