/*
 * Runs SQL on Firebird and keeps the whole result in memory as rows of QVariant, with a current
 * row, typed fields and an edit cycle. Preparar turns named parameters into positional ones, takes
 * a prepared statement from the connection's cache or prepares one, and rebuilds the fields.
 * ExecutarInterno fills the input buffer, runs the statement and reads every row. Edits stay in
 * FLinhas, FOriginal and FAlterados until Gravar builds an INSERT or UPDATE with RETURNING from
 * InfoTabela, runs it in a helper query and copies back what the server returned.
 */
#include "platform/db/TConsulta.h"

#include "platform/db/EBancoDados.h"
#include "platform/db/TConexao.h"
#include "platform/db/TConversao.h"
#include "platform/db/TFirebird.h"
#include "platform/db/TLexicoSql.h"
#include "platform/db/TTransacao.h"

#include <QElapsedTimer>
#include <QMap>
#include <QRegularExpression>

#include <cstring>
#include <list>
#include <limits>
#include <type_traits>

using namespace Firebird;

namespace {

// Character set ids as reported for a column, compared after the collation byte is masked off.
constexpr unsigned CharSetOctetos = 1;
constexpr unsigned CharSetUnicodeFss = 3;
constexpr unsigned CharSetUtf8 = 4;
constexpr qint64 DiaJulianoBase = 2400001; // 17/11/1858, dia zero das datas do Firebird

/// Posição e tipo de uma coluna numa mensagem do Firebird.
struct TColunaFb
{
    // SQL type with the low bit cleared; nullability is read from the null indicator instead.
    unsigned Tipo = 0;
    int SubTipo = 0;
    int Escala = 0;
    unsigned Tamanho = 0;
    unsigned CharSet = 0;
    // Byte offsets of the value and of its short null indicator inside the message buffer.
    unsigned Offset = 0;
    unsigned NullOffset = 0;
};

// Reads each column's type, scale, length, character set and buffer offsets; null metadata, as for
// a statement without input or output, gives an empty list.
std::vector<TColunaFb> Descrever(IMessageMetadata* Meta)
{
    std::vector<TColunaFb> Colunas;
    if (!Meta)
        return Colunas;
    TStatusFb St;
    const unsigned N = Meta->getCount(&St);
    for (unsigned I = 0; I < N; ++I) {
        TColunaFb C;
        // Firebird sets the low bit of the type to mark a nullable column, so it is cleared to
        // compare against the SQL_* constants.
        C.Tipo = Meta->getType(&St, I) & ~1u;
        C.SubTipo = Meta->getSubType(&St, I);
        C.Escala = Meta->getScale(&St, I);
        C.Tamanho = Meta->getLength(&St, I);
        C.CharSet = Meta->getCharSet(&St, I) & 0xFF; // sem a colação
        C.Offset = Meta->getOffset(&St, I);
        C.NullOffset = Meta->getNullOffset(&St, I);
        Colunas.push_back(C);
    }
    return Colunas;
}

// Maps the wire type to a field type. For example, SQL_LONG with scale -2 is Decimal, CHAR in
// OCTETS is Binario, and a text blob (subtype 1) is Memo unless its character set is OCTETS.
TTipoCampo TipoCampo(const TColunaFb& C)
{
    switch (C.Tipo) {
    case SQL_TEXT:
    case SQL_VARYING:
        return C.CharSet == CharSetOctetos ? TTipoCampo::Binario : TTipoCampo::Texto;
    case SQL_SHORT:
    case SQL_LONG:
        return C.Escala < 0 ? TTipoCampo::Decimal : TTipoCampo::Inteiro;
    case SQL_INT64:
        return C.Escala < 0 ? TTipoCampo::Decimal : TTipoCampo::InteiroGrande;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return TTipoCampo::Flutuante;
    case SQL_TYPE_DATE:
        return TTipoCampo::Data;
    case SQL_TYPE_TIME:
        return TTipoCampo::Hora;
    case SQL_TIMESTAMP:
        return TTipoCampo::DataHora;
    case SQL_BOOLEAN:
        return TTipoCampo::Logico;
    case SQL_BLOB:
        return C.SubTipo == 1 && C.CharSet != CharSetOctetos ? TTipoCampo::Memo
                                                             : TTipoCampo::Binario;
    default:
        return TTipoCampo::Desconhecido;
    }
}

// Converts byte lengths into characters: a UTF8 VARCHAR(10) reports 40 bytes, which gives 10
// characters.
int BytesPorCaractere(unsigned CharSet)
{
    return CharSet == CharSetUtf8 ? 4 : (CharSet == CharSetUnicodeFss ? 3 : 1);
}

bool EhTextoFb(const TColunaFb& C)
{
    return C.Tipo == SQL_TEXT || C.Tipo == SQL_VARYING;
}

// Two nulls are equal and a null never equals a value. Pairs of Currency values are compared
// through their own operator== rather than through QVariant's comparison.
bool MesmoValor(const QVariant& A, const QVariant& B)
{
    const bool NA = !A.isValid() || A.isNull();
    const bool NB = !B.isValid() || B.isNull();
    if (NA || NB)
        return NA == NB;
    const QMetaType TC = QMetaType::fromType<Currency>();
    if (A.metaType() == TC && B.metaType() == TC)
        return A.value<Currency>() == B.value<Currency>();
    return A == B;
}

// Quotes an identifier and doubles any inner quote, so My"T becomes "My""T".
QString Citar(const QString& Identificador)
{
    return QLatin1Char('"') +
           QString(Identificador).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

// Reads the blob in 32 KB pieces. RESULT_SEGMENT means the buffer filled before the segment ended,
// and reading goes on; any other status ends the loop.
QByteArray LerBlob(IAttachment* Anexo, ITransaction* Tra, ISC_QUAD Id)
{
    TStatusFb St;
    TRefFb<IBlob> Blob(Anexo->openBlob(&St, Tra, &Id, 0, nullptr));
    QByteArray Dados;
    char Pedaco[32768];
    for (;;) {
        unsigned Lidos = 0;
        const int R = Blob->getSegment(&St, sizeof(Pedaco), Pedaco, &Lidos);
        if (R == IStatus::RESULT_OK || R == IStatus::RESULT_SEGMENT)
            Dados.append(Pedaco, qsizetype(Lidos));
        else
            break;
    }
    Blob->close(&St);
    Blob.Soltar();
    return Dados;
}

// Creates a blob in the given transaction and writes it in 32768-byte segments: 70000 bytes go as
// 32768, 32768 and 4464. Empty data creates a blob with no segments. The returned id is what goes
// into the parameter buffer.
ISC_QUAD GravarBlob(IAttachment* Anexo, ITransaction* Tra, const QByteArray& Dados)
{
    TStatusFb St;
    ISC_QUAD Id{};
    TRefFb<IBlob> Blob(Anexo->createBlob(&St, Tra, &Id, 0, nullptr));
    for (qsizetype Pos = 0; Pos < Dados.size(); Pos += 32768) {
        const qsizetype N = qMin<qsizetype>(32768, Dados.size() - Pos);
        Blob->putSegment(&St, unsigned(N), Dados.constData() + Pos);
    }
    Blob->close(&St);
    Blob.Soltar();
    return Id;
}

// A nonzero null indicator gives an invalid QVariant, which the rest of the layer treats as null.
QVariant LerColuna(const TColunaFb& C, const unsigned char* Buffer, IAttachment* Anexo,
                   ITransaction* Tra)
{
    if (*reinterpret_cast<const short*>(Buffer + C.NullOffset))
        return QVariant();
    const unsigned char* D = Buffer + C.Offset;
    // Scale 0 or above gives a plain integer. Scale -1 to -4 rescales to four decimals and builds
    // a Currency from the raw number: scale -2 and 12345 give raw 1234500. Other scales, or an
    // overflowing multiplication, fall back to double, so 12345 at scale -6 becomes 0.012345.
    auto Escalado = [&](qint64 V) -> QVariant {
        if (C.Escala >= 0)
            return C.Tipo == SQL_INT64 ? QVariant(qlonglong(V)) : QVariant(int(V));
        if (C.Escala >= -4) {
            qint64 Raw = 0;
            qint64 Mult = 1;
            for (int I = 0; I < 4 + C.Escala; ++I)
                Mult *= 10;
            if (!__builtin_mul_overflow(V, Mult, &Raw))
                return QVariant::fromValue(Currency::FromRaw(Raw));
        }
        double Div = 1;
        for (int I = 0; I < -C.Escala; ++I)
            Div *= 10;
        return double(V) / Div;
    };
    switch (C.Tipo) {
    case SQL_TEXT: {
        const QByteArray Bytes(reinterpret_cast<const char*>(D), qsizetype(C.Tamanho));
        if (C.CharSet == CharSetOctetos)
            return Bytes;
        QString Texto = QString::fromUtf8(Bytes);
        qsizetype Fim = Texto.size();
        // CHAR comes padded with spaces up to its byte length, so trailing spaces are trimmed: "AB
        // " reads as "AB".
        while (Fim > 0 && Texto[Fim - 1] == QLatin1Char(' '))
            --Fim;
        Texto.truncate(Fim);
        return Texto;
    }
    case SQL_VARYING: {
        ISC_USHORT N = 0;
        // VARCHAR starts with a two-byte length followed by that many bytes of data.
        std::memcpy(&N, D, sizeof(N));
        const QByteArray Bytes(reinterpret_cast<const char*>(D) + 2, qsizetype(N));
        if (C.CharSet == CharSetOctetos)
            return Bytes;
        return QString::fromUtf8(Bytes);
    }
    case SQL_SHORT: {
        ISC_SHORT V;
        std::memcpy(&V, D, sizeof(V));
        return Escalado(V);
    }
    case SQL_LONG: {
        ISC_LONG V;
        std::memcpy(&V, D, sizeof(V));
        return Escalado(V);
    }
    case SQL_INT64: {
        ISC_INT64 V;
        std::memcpy(&V, D, sizeof(V));
        return Escalado(V);
    }
    case SQL_FLOAT: {
        float V;
        std::memcpy(&V, D, sizeof(V));
        return double(V);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double V;
        std::memcpy(&V, D, sizeof(V));
        return V;
    }
    case SQL_TYPE_DATE: {
        ISC_DATE V;
        std::memcpy(&V, D, sizeof(V));
        // Dates are day counts from the base day, so adding the base gives the Julian day QDate
        // expects.
        return QDate::fromJulianDay(qint64(V) + DiaJulianoBase);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME V;
        std::memcpy(&V, D, sizeof(V));
        // Firebird times count tenths of a millisecond, so dividing by 10 gives milliseconds: 10
        // seconds is 100000 and becomes 10000 ms, and the last digit is dropped.
        return QTime::fromMSecsSinceStartOfDay(int(V / 10));
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP V;
        std::memcpy(&V, D, sizeof(V));
        return QDateTime(QDate::fromJulianDay(qint64(V.timestamp_date) + DiaJulianoBase),
                         QTime::fromMSecsSinceStartOfDay(int(V.timestamp_time / 10)));
    }
    case SQL_BOOLEAN:
        return *D != 0;
    case SQL_BLOB: {
        ISC_QUAD Id;
        std::memcpy(&Id, D, sizeof(Id));
        // The blob is read at fetch time with the same transaction, so the row holds its full
        // contents.
        const QByteArray Dados = LerBlob(Anexo, Tra, Id);
        if (C.SubTipo == 1 && C.CharSet != CharSetOctetos)
            return QString::fromUtf8(Dados);
        return Dados;
    }
    default:
        return QVariant();
    }
}

/// Escreve um valor já normalizado no tipo do parâmetro.
void EscreverColuna(const TColunaFb& C, unsigned char* Buffer, const QVariant& Valor,
                    const QByteArray& Texto, IAttachment* Anexo, ITransaction* Tra,
                    const QString& Nome)
{
    // A null value only sets the indicator to -1 and leaves the data area untouched.
    short* Nulo = reinterpret_cast<short*>(Buffer + C.NullOffset);
    if (!Valor.isValid() || Valor.isNull()) {
        *Nulo = -1;
        return;
    }
    *Nulo = 0;
    unsigned char* D = Buffer + C.Offset;
    // ParaEscalado turns the value into an integer at the parameter's scale (12.34 for
    // NUMERIC(9,2) gives 1234). The result is then range-checked against the destination type, so
    // 40000 into a SMALLINT throws instead of being truncated.
    auto Inteiro = [&](auto& Destino) {
        qint64 V = 0;
        if (!TConversao::ParaEscalado(Valor, -C.Escala, V, Nome))
            throw EConjuntoDados(
                QStringLiteral("Valor fora do intervalo do parâmetro \"%1\".").arg(Nome));
        using T = std::remove_reference_t<decltype(Destino)>;
        if (V < qint64(std::numeric_limits<T>::min()) || V > qint64(std::numeric_limits<T>::max()))
            throw EConjuntoDados(
                QStringLiteral("Valor fora do intervalo do parâmetro \"%1\".").arg(Nome));
        Destino = T(V);
        std::memcpy(D, &Destino, sizeof(Destino));
    };
    switch (C.Tipo) {
    case SQL_TEXT:
        // CHAR is filled with spaces first, and text longer than the byte length is cut to fit.
        std::memset(D, ' ', C.Tamanho);
        std::memcpy(D, Texto.constData(), size_t(qMin<qsizetype>(Texto.size(), C.Tamanho)));
        break;
    case SQL_VARYING: {
        // The declared byte length caps the VARCHAR prefix and copy; the wide-parameter CAST in
        // ExecutarInterno exists so long text is not cut here.
        const ISC_USHORT N = ISC_USHORT(qMin<qsizetype>(Texto.size(), C.Tamanho));
        std::memcpy(D, &N, sizeof(N));
        std::memcpy(D + 2, Texto.constData(), N);
        break;
    }
    case SQL_SHORT: {
        ISC_SHORT V;
        Inteiro(V);
        break;
    }
    case SQL_LONG: {
        ISC_LONG V;
        Inteiro(V);
        break;
    }
    case SQL_INT64: {
        ISC_INT64 V;
        Inteiro(V);
        break;
    }
    case SQL_FLOAT: {
        const float V = float(TConversao::ParaReal(Valor, Nome));
        std::memcpy(D, &V, sizeof(V));
        break;
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        const double V = TConversao::ParaReal(Valor, Nome);
        std::memcpy(D, &V, sizeof(V));
        break;
    }
    case SQL_TYPE_DATE: {
        const ISC_DATE V =
            ISC_DATE(TConversao::ParaData(Valor, Nome).toJulianDay() - DiaJulianoBase);
        std::memcpy(D, &V, sizeof(V));
        break;
    }
    case SQL_TYPE_TIME: {
        // Milliseconds times 10 give Firebird's tenths of a millisecond, the reverse of LerColuna.
        const ISC_TIME V = ISC_TIME(TConversao::ParaHora(Valor, Nome).msecsSinceStartOfDay()) * 10;
        std::memcpy(D, &V, sizeof(V));
        break;
    }
    case SQL_TIMESTAMP: {
        const QDateTime DH = TConversao::ParaDataHora(Valor, Nome);
        ISC_TIMESTAMP V;
        V.timestamp_date = ISC_DATE(DH.date().toJulianDay() - DiaJulianoBase);
        V.timestamp_time = ISC_TIME(DH.time().msecsSinceStartOfDay()) * 10;
        std::memcpy(D, &V, sizeof(V));
        break;
    }
    case SQL_BOOLEAN:
        *D = TConversao::ParaLogico(Valor, Nome) ? 1 : 0;
        break;
    case SQL_BLOB: {
        // The blob is created and written in the execution's transaction before the statement
        // runs, from the bytes the caller prepared (UTF-8 text or raw).
        const ISC_QUAD Id = GravarBlob(Anexo, Tra, Texto);
        std::memcpy(D, &Id, sizeof(Id));
        break;
    }
    // A parameter of type SQL_NULL has no data area, so the indicator already written is all it
    // needs.
    case SQL_NULL:
        break;
    default:
        throw EConjuntoDados(
            QStringLiteral("Tipo do parâmetro \"%1\" não suportado (%2).").arg(Nome).arg(C.Tipo));
    }
}

// Formats a parameter for the SQL log: NULL, "<n bytes>" for binary data, strings in quotes, and
// anything over 200 characters cut with "...".
QString TextoLog(const QVariant& V)
{
    if (!V.isValid() || V.isNull())
        return QStringLiteral("NULL");
    if (V.metaType().id() == QMetaType::QByteArray)
        return QStringLiteral("<%1 bytes>").arg(V.toByteArray().size());
    QString T = TConversao::ParaTexto(V);
    if (T.size() > 200)
        T = T.left(200) + QStringLiteral("...");
    if (V.metaType().id() == QMetaType::QString)
        return QLatin1Char('\'') + T + QLatin1Char('\'');
    return T;
}

} // namespace

/// O comando preparado e as descrições das mensagens de entrada e saída.
struct TConsulta::TComandoFb
{
    TRefFb<IStatement> Comando;
    QString Texto;
    unsigned Tipo = 0;
    TRefFb<IMessageMetadata> MetaEntrada;
    TRefFb<IMessageMetadata> MetaSaida;
    std::vector<TColunaFb> Entrada;
    std::vector<TColunaFb> Saida;
    // One row of the output message, reused by each fetch and decoded before the next one
    // overwrites it.
    QByteArray BufferSaida;
    /// EXECUTE PROCEDURE: sempre devolve uma linha.
    bool Procedimento = false;
    /// A geração do cache da conexão quando foi preparado.
    unsigned Geracao = 0;
};

/// Comandos preparados que as consultas deixaram livres, por texto, dos mais recentes aos mais
/// antigos. Preparar custa mais que executar, e as rotinas criam suas consultas a cada chamada:
/// o mesmo texto reaproveita o comando. Fica na conexão e morre antes dela.
struct TConsulta::TCacheComandos
{
    // At most 128 free commands are kept; the least recently returned ones are dropped first.
    static constexpr size_t Limite = 128;
    std::list<std::unique_ptr<TComandoFb>> Livres;

    // Creates the cache on first use inside the connection's type-erased pointer. The shared_ptr
    // made here keeps the deleter for TCacheComandos, so clearing it destroys the commands.
    static TCacheComandos& Da(TConexao& Con)
    {
        std::shared_ptr<void>& Ptr = Con.CacheComandos();
        if (!Ptr)
            Ptr = std::make_shared<TCacheComandos>();
        return *static_cast<TCacheComandos*>(Ptr.get());
    }
    // Takes out the first free command with the same text, so two queries never share one prepared
    // statement at the same time.
    std::unique_ptr<TComandoFb> Retirar(const QString& Texto)
    {
        for (auto It = Livres.begin(); It != Livres.end(); ++It)
            if ((*It)->Texto == Texto) {
                std::unique_ptr<TComandoFb> C = std::move(*It);
                Livres.erase(It);
                return C;
            }
        return nullptr;
    }
    // Newest goes to the front, so pop_back drops the oldest entries once the limit is passed.
    void Guardar(std::unique_ptr<TComandoFb> C)
    {
        Livres.push_front(std::move(C));
        while (Livres.size() > Limite)
            Livres.pop_back();
    }
};

/// O que a gravação precisa saber da tabela: chave e colunas com valor vindo do banco.
struct TConsulta::TInfoTabela
{
    // Column facts that make the server supply a value, so such a column is not required when
    // saving.
    struct TColuna
    {
        bool Identidade = false;
        bool Padrao = false;
        bool Calculada = false;
    };
    QString Tabela;
    QStringList Chave;
    QHash<QString, TColuna> Colunas;
};

// Registration lets the connection release this query's command on disconnect and cut it loose
// when the connection is destroyed.
TConsulta::TConsulta(TConexao& Conexao, const QString& Sql) : FConexao(&Conexao)
{
    FConexao->Registrar(this);
    DefinirSql(Sql);
}

TConsulta::TConsulta(TTransacao& Transacao, const QString& Sql)
    : FConexao(&Transacao.Conexao()), FTransacao(&Transacao)
{
    FConexao->Registrar(this);
    DefinirSql(Sql);
}

// Helper commands and the wide command go first, and the main one is returned to the cache while
// FConexao is still set, which DevolverComando needs.
TConsulta::~TConsulta()
{
    FComandosAtualizacao.clear();
    FComandoLargo.reset();
    DevolverComando();
    if (FConexao)
        FConexao->Desregistrar(this);
}

TConexao& TConsulta::Conexao() const
{
    // FConexao is null only after ConexaoDestruida.
    if (!FConexao)
        throw EBancoDados(QStringLiteral("Conexão com o banco de dados não está ativa."));
    return *FConexao;
}

void TConsulta::DefinirTransacao(TTransacao* Transacao)
{
    FTransacao = Transacao;
    // Helper queries used for saving follow the same transaction as this query.
    for (auto& C : FComandosAtualizacao)
        C->DefinirTransacao(Transacao);
}

TTransacao& TConsulta::TransacaoEmUso()
{
    if (FTransacao)
        return *FTransacao;
    return Conexao().TransacaoPadrao();
}

// Changing the SQL closes the query, gives the old command back to the cache and reads the new
// parameter names. Values already set with Param are kept. The table metadata is dropped because
// the table may change.
void TConsulta::DefinirSql(const QString& Sql)
{
    Fechar();
    FComandoLargo.reset();
    DevolverComando();
    FSql = Sql;
    FNomesPosicao = TSqlParametrizado::Converter(Sql).Nomes;
    FInfo.reset();
}

// ---------------------------------------------------------------- parâmetros

void TConsulta::Param(const QString& Nome, const QVariant& Valor)
{
    // Names are stored in uppercase, so Param("cliente") sets CLIENTE; a name not used in the SQL
    // throws.
    const QString N = Nome.toUpper();
    if (!FNomesPosicao.contains(N))
        throw EConjuntoDados(QStringLiteral("Parâmetro \"%1\" não encontrado.").arg(Nome));
    FParametros.insert(N, Valor);
}

QVariant TConsulta::ValorParam(const QString& Nome) const
{
    return FParametros.value(Nome.toUpper());
}

QStringList TConsulta::NomesParametros() const
{
    // A name used twice in the SQL appears twice in the positional list; this keeps the first
    // order without repeats: :A, :B, :A gives A, B.
    QStringList Lista;
    for (const QString& N : FNomesPosicao)
        if (!Lista.contains(N))
            Lista << N;
    return Lista;
}

void TConsulta::LimparParametros()
{
    FParametros.clear();
}

// ---------------------------------------------------------------- execução

void TConsulta::DevolverComando()
{
    // Moving the command out means this query lets go of it whether or not it is cached.
    std::unique_ptr<TComandoFb> C = std::move(FComando);
    if (!C || !C->Comando || !FConexao || !FConexao->Conectado())
        return;
    // Definição de estrutura não se repete, e seu comando não deve prender nada.
    if (C->Tipo == isc_info_sql_stmt_ddl || C->Geracao != FConexao->GeracaoComandos())
        return;
    // Only DML and queries of the current cache generation are kept for reuse.
    TCacheComandos::Da(*FConexao).Guardar(std::move(C));
}

bool TConsulta::Preparada() const
{
    return FComando && FComando->Comando;
}

std::unique_ptr<TConsulta::TComandoFb> TConsulta::PrepararTexto(const QString& Sql)
{
    TConexao& Con = Conexao();
    if (!Con.Conectado())
        throw EBancoDados(QStringLiteral("Conexão com o banco de dados não está ativa."));
    // A cached command skips both the prepare and the auto-commit hooks below.
    if (std::unique_ptr<TComandoFb> Guardado = TCacheComandos::Da(Con).Retirar(Sql))
        return Guardado;
    auto Novo = std::make_unique<TComandoFb>();
    Novo->Texto = Sql;
    Novo->Geracao = Con.GeracaoComandos();
    TStatusFb St;
    // Preparing needs a transaction; in auto-commit mode it is then confirmed or undone by the
    // hooks below.
    ITransaction* Tra = TransacaoEmUso().Handle();
    try {
        const QByteArray Texto = Sql.toUtf8();
        // Dialect 3, with metadata fetched along with the prepare so the describe calls below need
        // no extra round trips.
        Novo->Comando.Redefinir(Con.Anexo()->prepare(&St, Tra, unsigned(Texto.size()),
                                                     Texto.constData(), 3,
                                                     IStatement::PREPARE_PREFETCH_METADATA));
        Novo->Tipo = Novo->Comando->getType(&St);
        Novo->MetaEntrada.Redefinir(Novo->Comando->getInputMetadata(&St));
        Novo->MetaSaida.Redefinir(Novo->Comando->getOutputMetadata(&St));
        Novo->Entrada = Descrever(Novo->MetaEntrada.get());
        Novo->Saida = Descrever(Novo->MetaSaida.get());
        // The output buffer is sized to one output message, or zero when the statement returns
        // nothing.
        Novo->BufferSaida.resize(Novo->MetaSaida ? Novo->MetaSaida->getMessageLength(&St) : 0);
        // Looks at the first two words of the text to spot procedure calls, which always return a
        // row.
        Novo->Procedimento =
            TLexicoSql::PrimeiraPalavra(Sql, 2) == QLatin1String("EXECUTE PROCEDURE");
    } catch (const FbException& E) {
        // Only the default transaction follows auto-commit; a transaction set with
        // DefinirTransacao is left to its owner.
        if (!FTransacao)
            Con.FalhaComandoAutomatico();
        // The error carries FSql, the text with named parameters, rather than the positional one.
        throw TFirebird::Erro(E, QString(), FSql);
    }
    if (!FTransacao)
        Con.FimComandoAutomatico();
    return Novo;
}

void TConsulta::Preparar()
{
    // Once prepared, the conversion and prepare are skipped until DefinirSql or LiberarComando
    // drops the command.
    if (Preparada())
        return;
    const TSqlParametrizado P = TSqlParametrizado::Converter(FSql);
    FNomesPosicao = P.Nomes;
    FPosicoes = P.Posicoes;
    FSqlPosicional = P.Sql;
    // The wide variant was built from the old positional text, so it can't serve the new command.
    FComandoLargo.reset();
    auto Novo = PrepararTexto(P.Sql);
    FComando = std::move(Novo);
    // Os campos mudam: quem mostra a consulta é avisado (se já não estiver sendo).
    const bool Avisar = !FReiniciando;
    // Abrir and Executar emit AntesReiniciar themselves and set FReiniciando, so the signals
    // aren't sent twice.
    if (Avisar)
        emit AntesReiniciar();
    MontarCampos();
    if (Avisar)
        emit Reiniciada();
}

// Rebuilds the field list from the output columns. An existing TCampo with the same name is
// reused, so labels, formats and flags set by the program survive a reopen. Old fields with no
// matching column move to FCamposSoltos with index -1.
void TConsulta::MontarCampos()
{
    std::vector<std::unique_ptr<TCampo>> Antigos = std::move(FCampos);
    for (auto& C : FCamposSoltos)
        Antigos.push_back(std::move(C));
    FCamposSoltos.clear();
    FCampos.clear();
    TStatusFb St;
    IMessageMetadata* Meta = FComando->MetaSaida.get();
    QStringList Usados;
    for (unsigned I = 0; I < FComando->Saida.size(); ++I) {
        const TColunaFb& Col = FComando->Saida[I];
        // The alias is used when there is one, otherwise the source column name.
        QString Nome = QString::fromUtf8(Meta->getAlias(&St, I)).trimmed();
        const QString Origem = QString::fromUtf8(Meta->getField(&St, I)).trimmed();
        if (Nome.isEmpty())
            Nome = Origem;
        // Nomes repetidos (junções) ganham sufixo, como NOME_1.
        QString Unico = Nome;
        // A second NOME becomes NOME_1 and a third NOME_2, compared without case.
        for (int N = 1; Usados.contains(Unico, Qt::CaseInsensitive); ++N)
            Unico = Nome + QLatin1Char('_') + QString::number(N);
        Usados << Unico;
        std::unique_ptr<TCampo> Campo;
        for (auto& A : Antigos)
            if (A && A->FNome.compare(Unico, Qt::CaseInsensitive) == 0) {
                Campo = std::move(A);
                break;
            }
        if (!Campo)
            Campo.reset(new TCampo(this, Unico));
        Campo->FNome = Unico;
        Campo->FOrigem = Origem;
        Campo->FTabela = QString::fromUtf8(Meta->getRelation(&St, I)).trimmed();
        Campo->FTipo = TipoCampo(Col);
        Campo->FEscala = Col.Escala < 0 ? -Col.Escala : 0;
        // Text sizes are in characters: a UTF8 VARCHAR(50) reports 200 bytes and gives 50. Binary
        // CHAR keeps its byte length, and the other types get 0.
        Campo->FTamanho = EhTextoFb(Col) && Campo->FTipo == TTipoCampo::Texto
                              ? int(Col.Tamanho) / BytesPorCaractere(Col.CharSet)
                              : (EhTextoFb(Col) ? int(Col.Tamanho) : 0);
        Campo->FAceitaNulo = Meta->isNullable(&St, I);
        // The index ties the field to its position in each row of FLinhas.
        Campo->FIndice = int(I);
        FCampos.push_back(std::move(Campo));
    }
    for (auto& A : Antigos)
        if (A) {
            A->FIndice = -1;
            FCamposSoltos.push_back(std::move(A));
        }
}

// Runs the prepared statement once and loads every output row into FLinhas. When a text parameter
// would overflow the type the server deduced, it uses a variant of the statement with CAST
// parameters. Afetadas receives the row count for a SELECT and the affected records otherwise.
void TConsulta::ExecutarInterno(bool Abrindo, qint64* Afetadas)
{
    Preparar();
    TConexao& Con = Conexao();
    TComandoFb& Cmd = *FComando;
    const bool EhSelect =
        Cmd.Tipo == isc_info_sql_stmt_select || Cmd.Tipo == isc_info_sql_stmt_select_for_upd;
    // Opening a statement that has no output columns fails before anything runs.
    if (Abrindo && Cmd.Saida.empty())
        throw EConjuntoDados(QStringLiteral("O comando não retorna registros."));
    // A schema change clears the command cache first, because prepared commands pin the structure.
    if (Cmd.Tipo == isc_info_sql_stmt_ddl)
        Con.LimparCacheComandos();

    QElapsedTimer Relogio;
    // The timer covers parameter writing, execution and fetching, and the log uses it on success
    // and on Firebird failures.
    Relogio.start();
    FLinhas.clear();
    TStatusFb St;
    try {
        ITransaction* Tra = TransacaoEmUso().Handle();
        IAttachment* Anexo = Con.Anexo();
        // Names come from the positional list; when there are more inputs than names, the 1-based
        // position is used.
        auto NomeParametro = [&](size_t I) {
            return I < size_t(FNomesPosicao.size()) ? FNomesPosicao[int(I)]
                                                    : QString::number(I + 1);
        };

        // Valores e textos em bytes. Um texto mais longo que o tipo que o servidor deduziu
        // para o parâmetro (pesquisa LIKE numa coluna curta, por exemplo) vai num CAST do
        // tamanho dele; numa coluna, o servidor recusa o que não couber.
        const size_t N = Cmd.Entrada.size();
        std::vector<QVariant> Valores(N);
        std::vector<QByteArray> Bytes(N);
        QMap<int, int> Largos; // posição -> caracteres
        for (size_t I = 0; I < N; ++I) {
            const TColunaFb& C = Cmd.Entrada[I];
            // An unset parameter gives an invalid QVariant and is sent as NULL.
            const QVariant V = FParametros.value(NomeParametro(I));
            Valores[I] = V;
            if (!V.isValid() || V.isNull() || (!EhTextoFb(C) && C.Tipo != SQL_BLOB))
                continue;
            // OCTETS text and binary blobs take raw bytes; everything else is sent as UTF-8 text.
            const bool Octetos =
                C.CharSet == CharSetOctetos || (C.Tipo == SQL_BLOB && C.SubTipo != 1);
            Bytes[I] = Octetos ? TConversao::ParaBytes(V) : TConversao::ParaTexto(V).toUtf8();
            if (!EhTextoFb(C) || Octetos || I >= size_t(FPosicoes.size()))
                continue;
            // Characters are counted as code points and multiplied by the bytes per character. For
            // a deduced UTF8 VARCHAR(10) of 40 bytes, a 15-character value needs 60 bytes and is
            // cast to VARCHAR(64). Rounding up to a multiple of 64 keeps the same SQL text for
            // nearby lengths, so the wide command is reused. The cap is 8191.
            const qsizetype Caracteres = QString::fromUtf8(Bytes[I]).toUcs4().size();
            if (Caracteres * BytesPorCaractere(C.CharSet) > qsizetype(C.Tamanho))
                Largos.insert(int(I), int(qMin<qsizetype>(8191, (Caracteres + 63) / 64 * 64)));
        }
        TComandoFb* Usado = &Cmd;
        if (!Largos.isEmpty()) {
            QString Sql = FSqlPosicional;
            // Replaces from the last position to the first, so each longer CAST text doesn't shift
            // the offsets still to be used.
            for (auto It = Largos.constEnd(); It != Largos.constBegin();) {
                --It;
                const int P = FPosicoes[It.key()];
                Sql.replace(P, 1, QStringLiteral("CAST(? AS VARCHAR(%1))").arg(It.value()));
            }
            // The wide command is reused while its text matches; otherwise it is prepared,
            // possibly from the cache.
            if (!FComandoLargo || FComandoLargo->Texto != Sql)
                FComandoLargo = PrepararTexto(Sql);
            Usado = FComandoLargo.get();
            // The handle is read again because preparing may have committed the auto-commit
            // transaction.
            Tra = TransacaoEmUso().Handle();
        }
        IMessageMetadata* MetaEntrada = Usado->MetaEntrada.get();
        const std::vector<TColunaFb>* Entrada = &Usado->Entrada;
        // The input buffer starts zeroed; EscreverColuna then fills every value and indicator.
        QByteArray BufferEntrada(MetaEntrada ? int(MetaEntrada->getMessageLength(&St)) : 0, '\0');
        // Writes use the descriptions of the statement actually run, so widened parameters get
        // their VARCHAR(n) layout.
        for (size_t I = 0; I < N; ++I)
            EscreverColuna((*Entrada)[I], reinterpret_cast<unsigned char*>(BufferEntrada.data()),
                           Valores[I], Bytes[I], Anexo, Tra, NomeParametro(I));

        // Output always follows the original command's layout; the wide variant only changes
        // inputs, and its output is read through Cmd.MetaSaida.
        auto* Saida = reinterpret_cast<unsigned char*>(Cmd.BufferSaida.data());
        auto LerLinha = [&]() {
            QList<QVariant> Linha;
            Linha.reserve(qsizetype(Cmd.Saida.size()));
            for (const TColunaFb& C : Cmd.Saida)
                Linha << LerColuna(C, Saida, Anexo, Tra);
            FLinhas << Linha;
        };
        qint64 Linhas = 0;
        if (EhSelect) {
            TRefFb<IResultSet> Cursor(Usado->Comando->openCursor(
                &St, Tra, MetaEntrada, BufferEntrada.data(), Cmd.MetaSaida.get(), 0));
            // Every row is fetched now; the query keeps no open cursor afterwards.
            while (Cursor->fetchNext(&St, Saida) == IStatus::RESULT_OK)
                LerLinha();
            Cursor->close(&St);
            Cursor.Soltar();
            Linhas = FLinhas.size();
        } else {
            const bool ComSaida = !Cmd.Saida.empty();
            Usado->Comando->execute(&St, Tra, MetaEntrada, BufferEntrada.data(),
                                    ComSaida ? Cmd.MetaSaida.get() : nullptr,
                                    ComSaida ? Saida : nullptr);
            Linhas = qint64(Usado->Comando->getAffectedRecords(&St));
            // EXECUTE PROCEDURE always has a row to read; other statements with output, such as an
            // UPDATE with RETURNING, are read only when a row was affected, so one that matches
            // nothing leaves FLinhas empty.
            if (ComSaida && (Cmd.Procedimento || Linhas > 0))
                LerLinha();
        }
        if (Afetadas)
            *Afetadas = Linhas;
    } catch (const FbException& E) {
        // Partial rows are discarded, and the default transaction is rolled back in auto-commit
        // mode before the error is wrapped.
        FLinhas.clear();
        if (!FTransacao)
            Con.FalhaComandoAutomatico();
        RegistrarLog(Relogio.nsecsElapsed() / 1000);
        throw TFirebird::Erro(E, QString(), FSql);
    } catch (...) {
        // Other failures, such as a parameter conversion error from EscreverColuna, also roll back
        // auto-commit work but are rethrown unchanged and not logged.
        FLinhas.clear();
        if (!FTransacao)
            Con.FalhaComandoAutomatico();
        throw;
    }
    if (!FTransacao)
        Con.FimComandoAutomatico();
    RegistrarLog(Relogio.nsecsElapsed() / 1000);
}

void TConsulta::RegistrarLog(qint64 Microssegundos) const
{
    // Nothing is formatted unless the SQL log or the category's debug output is on.
    if (!TFirebird::LogSqlLigado() && !lcBancoDados().isDebugEnabled())
        return;
    QStringList Params;
    for (const QString& N : NomesParametros())
        Params << QStringLiteral(":%1=%2").arg(N, TextoLog(FParametros.value(N)));
    // Produces lines such as "1.234 ms | SELECT * FROM T WHERE ID = :ID | :ID=5".
    qCInfo(lcBancoDados).noquote()
        << QStringLiteral("%1 ms | %2%3")
               .arg(QString::number(double(Microssegundos) / 1000.0, 'f', 3),
                    QString(FSql).simplified(),
                    Params.isEmpty() ? QString()
                                     : QStringLiteral(" | ") + Params.join(QStringLiteral(", ")));
}

void TConsulta::Abrir()
{
    // Opening an active query is a no-op; Fechar first to run it again.
    if (Ativa())
        return;
    if (FAntesAbrir)
        FAntesAbrir(*this);
    emit AntesReiniciar();
    // FReiniciando stops Preparar from emitting the same pair of signals again.
    FReiniciando = true;
    try {
        ExecutarInterno(true, nullptr);
    } catch (...) {
        // A failed open leaves the query closed and still emits Reiniciada, so each AntesReiniciar
        // gets its pair.
        FReiniciando = false;
        FEstado = TEstadoConsulta::Fechada;
        emit Reiniciada();
        throw;
    }
    FReiniciando = false;
    FEstado = TEstadoConsulta::Navegando;
    // An empty result sets the current row to -1 with Eof and Bof both true.
    FAtual = FLinhas.isEmpty() ? -1 : 0;
    FEof = FLinhas.isEmpty();
    FBof = true;
    emit Reiniciada();
    emit PosicaoAlterada(FAtual);
    if (FDepoisAbrir)
        FDepoisAbrir(*this);
}

// A SELECT is reopened and returns its row count; anything else runs once and returns the affected
// records.
qint64 TConsulta::Executar()
{
    Preparar();
    if (FComando->Tipo == isc_info_sql_stmt_select ||
        FComando->Tipo == isc_info_sql_stmt_select_for_upd) {
        Fechar();
        Abrir();
        return QuantidadeLinhas();
    }
    Fechar();
    emit AntesReiniciar();
    FReiniciando = true;
    qint64 Afetadas = 0;
    try {
        ExecutarInterno(false, &Afetadas);
    } catch (...) {
        FReiniciando = false;
        emit Reiniciada();
        throw;
    }
    FReiniciando = false;
    // A statement with output, such as INSERT with RETURNING or a procedure, becomes navigable;
    // otherwise the query stays closed after Fechar.
    if (!FComando->Saida.empty()) {
        FEstado = TEstadoConsulta::Navegando;
        FAtual = FLinhas.isEmpty() ? -1 : 0;
        FEof = FLinhas.isEmpty();
        FBof = true;
    }
    emit Reiniciada();
    return Afetadas;
}

void TConsulta::Fechar()
{
    // Closing an already closed and empty query emits no signals.
    if (FEstado == TEstadoConsulta::Fechada && FLinhas.isEmpty())
        return;
    emit AntesReiniciar();
    FLinhas.clear();
    FOriginal.clear();
    FAlterados.clear();
    FEstado = TEstadoConsulta::Fechada;
    FAtual = -1;
    FEof = FBof = true;
    emit Reiniciada();
}

void TConsulta::LiberarComando()
{
    // The command is dropped rather than cached, since this runs when the attachment that owns it
    // goes away.
    Fechar();
    FComandoLargo.reset();
    FComando.reset();
}

void TConsulta::ConexaoDestruida()
{
    LiberarComando();
    // After this, Conexao() throws, and the destructor no longer deregisters.
    FConexao = nullptr;
    FTransacao = nullptr;
}

// ---------------------------------------------------------------- navegação

void TConsulta::IrPara(int Linha)
{
    // A pending insert or edit is saved before moving; if Gravar throws, the position stays where
    // it was.
    if (FEstado == TEstadoConsulta::Inserindo || FEstado == TEstadoConsulta::Editando)
        Gravar();
    if (FLinhas.isEmpty()) {
        FAtual = -1;
        FEof = FBof = true;
        return;
    }
    // Out-of-range rows are clamped: IrPara(99) on 10 rows goes to row 9, and a negative row goes
    // to 0.
    FAtual = qBound(0, Linha, int(FLinhas.size()) - 1);
    FEof = FBof = false;
    emit PosicaoAlterada(FAtual);
}

void TConsulta::Primeiro()
{
    IrPara(0);
    // IrPara clears both flags, so Bof is set again after moving to the first row.
    FBof = true;
}

void TConsulta::Ultimo()
{
    IrPara(int(FLinhas.size()) - 1);
    FEof = true;
    // On an empty query both flags stay true.
    FBof = FLinhas.isEmpty();
}

void TConsulta::Proximo()
{
    // At the last row, the position stays and only Eof turns true, which ends loops like "for
    // (Abrir(); !Eof(); Proximo())". A pending edit is still saved.
    if (FAtual + 1 >= FLinhas.size()) {
        if (FEstado == TEstadoConsulta::Inserindo || FEstado == TEstadoConsulta::Editando)
            Gravar();
        FEof = true;
        return;
    }
    IrPara(FAtual + 1);
}

void TConsulta::Anterior()
{
    // At the first row, or with no row, only Bof is set.
    if (FAtual <= 0) {
        FBof = true;
        return;
    }
    IrPara(FAtual - 1);
}

bool TConsulta::Localizar(const QString& Campos, const QVariant& Valor, bool SemCaixa, bool Parcial)
{
    return Localizar(Campos, QVariantList{Valor}, SemCaixa, Parcial);
}

bool TConsulta::Localizar(const QString& Campos, const QVariantList& Valores, bool SemCaixa,
                          bool Parcial)
{
    // Several fields are separated by ';', as in "UF;CIDADE", with one value for each.
    const QStringList Nomes = Campos.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (Nomes.size() != Valores.size())
        throw EConjuntoDados(QStringLiteral("Localizar: %1 campos e %2 valores.")
                                 .arg(Nomes.size())
                                 .arg(Valores.size()));
    QList<TCampo*> Lista;
    QVariantList Procurados;
    for (int I = 0; I < Nomes.size(); ++I) {
        TCampo& C = Campo(Nomes[I].trimmed());
        Lista << &C;
        // Each searched value is converted to its field's type, so the comparison is between
        // values of the same kind.
        Procurados << TConversao::Normalizar(Valores[I], C.Tipo(), C.Escala(), C.Nome());
    }
    for (int L = 0; L < FLinhas.size(); ++L) {
        bool Igual = true;
        for (int I = 0; I < Lista.size() && Igual; ++I) {
            const QVariant& V = FLinhas[L][Lista[I]->Indice()];
            const QVariant& P = Procurados[I];
            // Case-insensitive and prefix matching apply only when both sides are strings;
            // everything else must match exactly through MesmoValor.
            if ((SemCaixa || Parcial) && P.metaType().id() == QMetaType::QString &&
                V.metaType().id() == QMetaType::QString) {
                const Qt::CaseSensitivity Caixa =
                    SemCaixa ? Qt::CaseInsensitive : Qt::CaseSensitive;
                Igual = Parcial ? V.toString().startsWith(P.toString(), Caixa)
                                : V.toString().compare(P.toString(), Caixa) == 0;
            } else {
                Igual = MesmoValor(V, P);
            }
        }
        if (Igual) {
            // Moves to the first matching row in row order, saving any pending edit on the way.
            IrPara(L);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- campos

TCampo& TConsulta::Campo(int Indice)
{
    if (Indice < 0 || Indice >= int(FCampos.size()))
        throw EConjuntoDados(QStringLiteral("Campo de índice %1 não existe.").arg(Indice));
    return *FCampos[size_t(Indice)];
}

TCampo* TConsulta::ProcurarCampo(const QString& Nome)
{
    // Looks only at fields of the open result, without case; detached fields are not found.
    for (auto& C : FCampos)
        if (C->FNome.compare(Nome, Qt::CaseInsensitive) == 0)
            return C.get();
    return nullptr;
}

TCampo& TConsulta::Campo(const QString& Nome)
{
    if (TCampo* C = ProcurarCampo(Nome))
        return *C;
    throw EConjuntoDados(QStringLiteral("Campo \"%1\" não encontrado.").arg(Nome));
}

QList<TCampo*> TConsulta::Campos() const
{
    QList<TCampo*> Lista;
    for (const auto& C : FCampos)
        Lista << C.get();
    return Lista;
}

// Lets the program set properties before opening. An unknown name creates a detached field in
// uppercase, and MontarCampos adopts it when a column of that name appears.
TCampo& TConsulta::DefinirCampo(const QString& Nome)
{
    if (TCampo* C = ProcurarCampo(Nome))
        return *C;
    for (auto& C : FCamposSoltos)
        if (C->FNome.compare(Nome, Qt::CaseInsensitive) == 0)
            return *C;
    FCamposSoltos.emplace_back(new TCampo(this, Nome.toUpper()));
    return *FCamposSoltos.back();
}

QVariant TConsulta::Valor(int Linha, int Coluna) const
{
    // Any out-of-range row or column, including current row -1, reads as null.
    if (Linha < 0 || Linha >= FLinhas.size() || Coluna < 0 || Coluna >= FLinhas[Linha].size())
        return QVariant();
    return FLinhas[Linha][Coluna];
}

QVariant TConsulta::ValorAtual(int Coluna) const
{
    return Valor(FAtual, Coluna);
}

void TConsulta::DefinirValorAtual(int Coluna, const QVariant& Valor)
{
    // Writes only during an insert or edit, and never into a read-only field.
    if (FEstado != TEstadoConsulta::Inserindo && FEstado != TEstadoConsulta::Editando)
        throw EConjuntoDados(QStringLiteral("A consulta não está em inserção ou edição."));
    TCampo& C = Campo(Coluna);
    if (C.SomenteLeitura())
        throw EConjuntoDados(QStringLiteral("O campo \"%1\" é somente leitura.").arg(C.Rotulo()));
    // The value is stored already converted to the field's type and scale, and the column is
    // marked for saving.
    FLinhas[FAtual][Coluna] = TConversao::Normalizar(Valor, C.Tipo(), C.Escala(), C.Rotulo());
    FAlterados[Coluna] = true;
    emit LinhaAlterada(FAtual);
}

bool TConsulta::Alterado(int Coluna) const
{
    if (Coluna < 0 || Coluna >= FAlterados.size())
        return false;
    // While editing, a column counts as changed only if its value differs from the original, so
    // writing back the old value saves nothing. During an insert, every column that was set
    // counts.
    if (FEstado == TEstadoConsulta::Editando)
        return FAlterados[Coluna] && !MesmoValor(FLinhas[FAtual][Coluna], FOriginal[Coluna]);
    return FAlterados[Coluna];
}

// ---------------------------------------------------------------- edição

QString TConsulta::TabelaAtualizacao() const
{
    // An explicit table wins; otherwise the first field that comes from a table gives it.
    if (!FTabelaDefinida.isEmpty())
        return FTabelaDefinida;
    for (const auto& C : FCampos)
        if (!C->FTabela.isEmpty())
            return C->FTabela;
    return QString();
}

void TConsulta::DefinirCamposChave(const QStringList& Campos)
{
    FChaveDefinida.clear();
    for (const QString& C : Campos)
        FChaveDefinida << C.trimmed().toUpper();
    // Dropping the cached metadata makes the next InfoTabela use the new key.
    FInfo.reset();
}

void TConsulta::DefinirAutoIncremento(const QString& Campo, const QString& Gerador)
{
    FAutoIncCampo = Campo.toUpper();
    FAutoIncGerador = Gerador.trimmed();
}

// Reads a table's column flags and key from the system tables once, and reuses them while the
// table name stays the same. It runs in this query's transaction, or in the default one when none
// is set.
const TConsulta::TInfoTabela& TConsulta::InfoTabela() const
{
    const QString Tabela = TabelaAtualizacao();
    if (FInfo && FInfo->Tabela == Tabela)
        return *FInfo;
    auto Info = std::make_unique<TInfoTabela>();
    Info->Tabela = Tabela;
    if (!Tabela.isEmpty()) {
        // The metadata is filled in lazily from a const method, and the helper queries need a
        // non-const connection.
        auto* Eu = const_cast<TConsulta*>(this);
        TConsulta Colunas(
            Eu->Conexao(),
            QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME) AS NOME, RF.RDB$IDENTITY_TYPE AS "
                           "IDENTIDADE, CASE WHEN RF.RDB$DEFAULT_SOURCE IS NOT NULL OR "
                           "F.RDB$DEFAULT_SOURCE IS NOT NULL THEN 1 ELSE 0 END AS PADRAO, "
                           "CASE WHEN F.RDB$COMPUTED_BLR IS NOT NULL THEN 1 ELSE 0 END AS "
                           "CALCULADA FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON "
                           "F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME "
                           "= :TABELA"));
        Colunas.DefinirTransacao(FTransacao);
        Colunas.Param(QStringLiteral("TABELA"), Tabela);
        for (Colunas.Abrir(); !Colunas.Eof(); Colunas.Proximo()) {
            TInfoTabela::TColuna C;
            // A non-null identity type marks an identity column.
            C.Identidade = !Colunas.Campo(QStringLiteral("IDENTIDADE")).IsNull();
            C.Padrao = Colunas.Campo(QStringLiteral("PADRAO")).AsInteger() != 0;
            C.Calculada = Colunas.Campo(QStringLiteral("CALCULADA")).AsInteger() != 0;
            Info->Colunas.insert(Colunas.Campo(QStringLiteral("NOME")).AsString(), C);
        }
        // Key fields set by the program override the database's constraints.
        if (!FChaveDefinida.isEmpty()) {
            Info->Chave = FChaveDefinida;
        } else {
            // Chave primária; sem ela, a primeira restrição única.
            TConsulta Chave(
                Eu->Conexao(),
                QStringLiteral(
                    "SELECT TRIM(S.RDB$FIELD_NAME) AS CAMPO, TRIM(RC.RDB$CONSTRAINT_TYPE) "
                    "AS TIPO FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$INDEX_SEGMENTS "
                    "S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME WHERE "
                    "RC.RDB$RELATION_NAME = :TABELA AND RC.RDB$CONSTRAINT_TYPE IN "
                    "('PRIMARY KEY', 'UNIQUE') ORDER BY CASE WHEN "
                    "RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' THEN 0 ELSE 1 END, "
                    "RC.RDB$CONSTRAINT_NAME, S.RDB$FIELD_POSITION"));
            Chave.DefinirTransacao(FTransacao);
            Chave.Param(QStringLiteral("TABELA"), Tabela);
            QString Restricao;
            for (Chave.Abrir(); !Chave.Eof(); Chave.Proximo()) {
                const QString Tipo = Chave.Campo(QStringLiteral("TIPO")).AsString();
                // Primary key rows come first, and reading stops when the constraint type changes,
                // so a primary key's fields are not mixed with those of a unique constraint.
                if (!Restricao.isEmpty() && Tipo != Restricao)
                    break;
                Restricao = Tipo;
                Info->Chave << Chave.Campo(QStringLiteral("CAMPO")).AsString();
            }
        }
    }
    FInfo = std::move(Info);
    return *FInfo;
}

bool TConsulta::ObrigatorioPadrao(const TCampo& Campo) const
{
    // Nullable columns, expressions and fields without a source table are never required, nor is
    // the auto-increment field.
    if (Campo.FAceitaNulo || Campo.FOrigem.isEmpty() || Campo.FTabela.isEmpty())
        return false;
    if (Campo.FNome.compare(FAutoIncCampo, Qt::CaseInsensitive) == 0)
        return false;
    try {
        const TInfoTabela& Info = InfoTabela();
        // Fields of other tables in a join are not saved, so they are not required.
        if (Campo.FTabela != Info.Tabela)
            return false;
        const TInfoTabela::TColuna C = Info.Colunas.value(Campo.FOrigem);
        if (C.Identidade || C.Padrao || C.Calculada)
            return false;
        // A single-column integer key is left for the database to fill, so it is not required.
        if (Info.Chave.size() == 1 && Info.Chave.first() == Campo.FOrigem &&
            (Campo.FTipo == TTipoCampo::Inteiro || Campo.FTipo == TTipoCampo::InteiroGrande))
            return false;
    } catch (const std::runtime_error&) {
        // If the metadata can't be read, the field is treated as optional instead of failing.
        return false;
    }
    return true;
}

void TConsulta::ExigirEditavel() const
{
    if (FEstado == TEstadoConsulta::Fechada)
        throw EConjuntoDados(QStringLiteral("A consulta não está aberta."));
    if (TabelaAtualizacao().isEmpty())
        throw EConjuntoDados(QStringLiteral("A consulta não tem uma tabela para gravação."));
}

// Returns the first required field that is null in the current row, in field order, or null when
// there is none.
TCampo* TConsulta::CampoObrigatorioVazio()
{
    if (FAtual < 0)
        return nullptr;
    for (auto& C : FCampos)
        if (C->Obrigatorio() && C->IsNull())
            return C.get();
    return nullptr;
}

// Keeps one helper query for each SQL text, so repeated saves reuse prepared statements. When a
// 33rd distinct text arrives, the whole map is cleared. Each helper shares this query's
// transaction.
TConsulta& TConsulta::ComandoAtualizacao(const QString& Sql)
{
    if (!FComandosAtualizacao.contains(Sql) && FComandosAtualizacao.size() >= 32)
        FComandosAtualizacao.clear();
    auto& C = FComandosAtualizacao[Sql];
    if (!C) {
        C = std::make_shared<TConsulta>(Conexao(), Sql);
        C->DefinirTransacao(FTransacao);
    }
    return *C;
}

// Copies the RETURNING values into the row by source column name; an empty result leaves the row
// as it was.
void TConsulta::AplicarRetorno(TConsulta& Comando, int Linha)
{
    if (Comando.Vazia())
        return;
    const QString Tabela = TabelaAtualizacao();
    for (auto& C : FCampos) {
        if (C->FTabela != Tabela || C->FOrigem.isEmpty())
            continue;
        if (TCampo* R = Comando.ProcurarCampo(C->FOrigem))
            FLinhas[Linha][C->FIndice] = R->Valor();
    }
}

void TConsulta::Inserir()
{
    // A pending insert or edit is saved before the new row is started.
    if (FEstado == TEstadoConsulta::Inserindo || FEstado == TEstadoConsulta::Editando)
        Gravar();
    ExigirEditavel();
    const int N = int(FLinhas.size());
    emit AntesInserirLinha(N);
    // The new row is appended at the end with every column null.
    FLinhas.append(QList<QVariant>(qsizetype(FCampos.size())));
    emit LinhaInserida(N);
    FOriginal.clear();
    FAlterados = QList<bool>(qsizetype(FCampos.size()), false);
    FEstado = TEstadoConsulta::Inserindo;
    FAtual = N;
    FEof = FBof = false;
    emit PosicaoAlterada(FAtual);
    if (!FAutoIncGerador.isEmpty() && ProcurarCampo(FAutoIncCampo)) {
        try {
            // The generator name goes into the SQL text itself, so it must be a plain identifier.
            static const QRegularExpression Identificador(
                QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
            if (!Identificador.match(FAutoIncGerador).hasMatch())
                throw EConjuntoDados(
                    QStringLiteral("Nome de gerador inválido: \"%1\".").arg(FAutoIncGerador));
            TConsulta& Gen =
                ComandoAtualizacao(QStringLiteral("SELECT GEN_ID(%1, 1) AS VALOR FROM RDB$DATABASE")
                                       .arg(Citar(FAutoIncGerador.toUpper())));
            Gen.Fechar();
            Gen.Abrir();
            Campo(FAutoIncCampo).Definir(Gen.Campo(0).Valor());
            Gen.Fechar();
        } catch (...) {
            // If the generator fails, the half-built row is removed before the error propagates.
            Cancelar();
            throw;
        }
    }
}

void TConsulta::Editar()
{
    if (FEstado == TEstadoConsulta::Inserindo || FEstado == TEstadoConsulta::Editando)
        return;
    ExigirEditavel();
    if (FAtual < 0)
        throw EConjuntoDados(QStringLiteral("Não há registro para editar."));
    // The snapshot supplies the key values for the UPDATE and the row that Cancelar puts back.
    FOriginal = FLinhas[FAtual];
    FAlterados = QList<bool>(qsizetype(FCampos.size()), false);
    FEstado = TEstadoConsulta::Editando;
}

void TConsulta::Gravar()
{
    if (FEstado != TEstadoConsulta::Inserindo && FEstado != TEstadoConsulta::Editando)
        throw EConjuntoDados(QStringLiteral("A consulta não está em inserção ou edição."));
    // Required fields are checked before any SQL is built.
    if (TCampo* C = CampoObrigatorioVazio())
        throw EConjuntoDados(QStringLiteral("O campo \"%1\" é obrigatório").arg(C->Rotulo()));
    const TInfoTabela& Info = InfoTabela();
    const QString Tabela = Info.Tabela;
    const bool Inserindo = FEstado == TEstadoConsulta::Inserindo;

    QList<TCampo*> Retorno;
    QList<TCampo*> Gravados;
    // Retorno holds every field of the save table and Gravados the changed, non-computed ones
    // among them.
    for (auto& C : FCampos) {
        if (C->FTabela != Tabela || C->FOrigem.isEmpty())
            continue;
        Retorno << C.get();
        if (Info.Colunas.value(C->FOrigem).Calculada || !Alterado(C->FIndice))
            continue;
        Gravados << C.get();
    }
    // An edit that changed nothing ends without running a statement.
    if (!Inserindo && Gravados.isEmpty()) {
        FEstado = TEstadoConsulta::Navegando;
        FOriginal.clear();
        return;
    }
    QStringList Colunas;
    QStringList Parametros;
    for (int I = 0; I < Gravados.size(); ++I) {
        Colunas << Citar(Gravados[I]->FOrigem);
        Parametros << QStringLiteral(":P%1").arg(I);
    }
    QStringList Devolvidas;
    for (TCampo* C : Retorno)
        Devolvidas << Citar(C->FOrigem);
    // Every column of the table is returned, so defaults, triggers and generated values refresh
    // the row after saving.
    const QString Returning = Devolvidas.isEmpty() ? QString()
                                                   : QStringLiteral(" RETURNING ") +
                                                         Devolvidas.join(QStringLiteral(", "));

    QString Sql;
    QList<TCampo*> Chave;
    if (Inserindo) {
        // An insert with no changed columns uses DEFAULT VALUES.
        Sql = Gravados.isEmpty()
                  ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Citar(Tabela))
                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(Citar(Tabela), Colunas.join(QStringLiteral(", ")),
                             Parametros.join(QStringLiteral(", ")));
    } else {
        if (Info.Chave.isEmpty())
            throw EConjuntoDados(
                QStringLiteral("A tabela %1 não tem chave primária: informe os campos-chave.")
                    .arg(Tabela));
        QStringList Sets;
        for (int I = 0; I < Colunas.size(); ++I)
            Sets << Colunas[I] + QStringLiteral(" = ") + Parametros[I];
        QStringList Where;
        // Each key column must be among the table's fields in the query; a key ID gives WHERE "ID"
        // = :K0.
        for (int I = 0; I < Info.Chave.size(); ++I) {
            TCampo* K = nullptr;
            for (TCampo* C : Retorno)
                if (C->FOrigem == Info.Chave[I])
                    K = C;
            if (!K)
                throw EConjuntoDados(
                    QStringLiteral("O campo-chave %1 não está na consulta.").arg(Info.Chave[I]));
            Chave << K;
            Where << QStringLiteral("%1 = :K%2").arg(Citar(K->FOrigem)).arg(I);
        }
        Sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                  .arg(Citar(Tabela), Sets.join(QStringLiteral(", ")),
                       Where.join(QStringLiteral(" AND ")));
    }
    Sql += Returning;

    TConsulta& Cmd = ComandoAtualizacao(Sql);
    for (int I = 0; I < Gravados.size(); ++I)
        Cmd.Param(QStringLiteral("P%1").arg(I), FLinhas[FAtual][Gravados[I]->FIndice]);
    for (int I = 0; I < Chave.size(); ++I)
        Cmd.Param(QStringLiteral("K%1").arg(I), FOriginal[Chave[I]->FIndice]);
    const qint64 Afetadas = Cmd.Executar();
    // An UPDATE that matched no row means the row was deleted or its key changed meanwhile, and
    // the edit stays pending.
    if (!Inserindo && Afetadas == 0)
        throw EBancoDados(QStringLiteral("O registro não foi encontrado para gravação: foi "
                                         "excluído ou alterado por outro usuário."),
                          0, {}, Sql);
    AplicarRetorno(Cmd, FAtual);
    // The helper's returned rows are no longer needed once copied.
    Cmd.Fechar();
    FEstado = TEstadoConsulta::Navegando;
    FOriginal.clear();
    FAlterados.clear();
    emit LinhaAlterada(FAtual);
}

void TConsulta::Cancelar()
{
    // Cancelling an insert removes the new row and moves to the same index or to the last row
    // left.
    if (FEstado == TEstadoConsulta::Inserindo) {
        const int L = FAtual;
        emit AntesRemoverLinha(L);
        FLinhas.removeAt(L);
        emit LinhaRemovida(L);
        FEstado = TEstadoConsulta::Navegando;
        FAtual = FLinhas.isEmpty() ? -1 : qMin(L, int(FLinhas.size()) - 1);
        FEof = FBof = FLinhas.isEmpty();
        emit PosicaoAlterada(FAtual);
    } else if (FEstado == TEstadoConsulta::Editando) {
        // Cancelling an edit restores the snapshot taken by Editar.
        FLinhas[FAtual] = FOriginal;
        FEstado = TEstadoConsulta::Navegando;
        emit LinhaAlterada(FAtual);
    }
    FOriginal.clear();
    FAlterados.clear();
}

void TConsulta::Excluir()
{
    // Deleting a row that is being inserted only discards it, since it isn't in the database yet.
    if (FEstado == TEstadoConsulta::Inserindo) {
        Cancelar();
        return;
    }
    if (FEstado == TEstadoConsulta::Editando)
        Cancelar();
    ExigirEditavel();
    if (FAtual < 0)
        throw EConjuntoDados(QStringLiteral("Não há registro para excluir."));
    const TInfoTabela& Info = InfoTabela();
    if (Info.Chave.isEmpty())
        throw EConjuntoDados(
            QStringLiteral("A tabela %1 não tem chave primária: informe os campos-chave.")
                .arg(Info.Tabela));
    QStringList Where;
    QList<TCampo*> Chave;
    for (int I = 0; I < Info.Chave.size(); ++I) {
        TCampo* K = nullptr;
        // The key fields are looked up among the fields of the save table.
        for (auto& C : FCampos)
            if (C->FTabela == Info.Tabela && C->FOrigem == Info.Chave[I])
                K = C.get();
        if (!K)
            throw EConjuntoDados(
                QStringLiteral("O campo-chave %1 não está na consulta.").arg(Info.Chave[I]));
        Chave << K;
        Where << QStringLiteral("%1 = :K%2").arg(Citar(K->FOrigem)).arg(I);
    }
    const QString Sql = QStringLiteral("DELETE FROM %1 WHERE %2")
                            .arg(Citar(Info.Tabela), Where.join(QStringLiteral(" AND ")));
    TConsulta& Cmd = ComandoAtualizacao(Sql);
    for (int I = 0; I < Chave.size(); ++I)
        Cmd.Param(QStringLiteral("K%1").arg(I), FLinhas[FAtual][Chave[I]->FIndice]);
    // A delete that matched no row throws and leaves the row in place.
    if (Cmd.Executar() == 0)
        throw EBancoDados(QStringLiteral("O registro não foi encontrado para exclusão: foi "
                                         "excluído ou alterado por outro usuário."),
                          0, {}, Sql);
    const int L = FAtual;
    emit AntesRemoverLinha(L);
    FLinhas.removeAt(L);
    emit LinhaRemovida(L);
    // Removing the last row moves the position to the new last row; an empty query gets -1 and
    // Eof.
    FAtual = FLinhas.isEmpty() ? -1 : qMin(L, int(FLinhas.size()) - 1);
    FEof = FLinhas.isEmpty();
    emit PosicaoAlterada(FAtual);
}
