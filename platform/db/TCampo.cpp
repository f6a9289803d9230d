/*
 * Implements TCampo by delegating to the query that owns it. Values are read from the query's
 * current row at the field's index and converted through TConversao, with the label named in
 * conversion errors. Writes go back through the query. A field kept from an earlier open whose
 * column is absent now (index -1) reads as null and refuses writes.
 */
#include "platform/db/TCampo.h"

#include "platform/db/EBancoDados.h"
#include "platform/db/TConsulta.h"
#include "platform/db/TConversao.h"
#include "platform/db/TFormatoExibicao.h"

#include <limits>

bool TCampo::Obrigatorio() const
{
    // An explicit DefinirObrigatorio wins; otherwise the query works out the default from table
    // metadata, and a detached field is never required.
    if (FObrigatorio)
        return *FObrigatorio;
    return FIndice >= 0 && FConsulta->ObrigatorioPadrao(*this);
}

QVariant TCampo::Valor() const
{
    return FIndice >= 0 ? FConsulta->ValorAtual(FIndice) : QVariant();
}

bool TCampo::IsNull() const
{
    const QVariant V = Valor();
    // Both an invalid QVariant and a null one count as null.
    return !V.isValid() || V.isNull();
}

QString TCampo::AsString() const
{
    return TConversao::ParaTexto(Valor());
}

int TCampo::AsInteger() const
{
    const qint64 N = TConversao::ParaInteiro(Valor(), Rotulo());
    // ParaInteiro returns 64 bits; a value such as 3000000000 exceeds the int range and throws
    // instead of wrapping to a negative number.
    if (N < std::numeric_limits<int>::min() || N > std::numeric_limits<int>::max())
        throw EConjuntoDados(
            QStringLiteral("O valor de \"%1\" não cabe num inteiro de 32 bits.").arg(Rotulo()));
    return int(N);
}

qint64 TCampo::AsInt64() const
{
    return TConversao::ParaInteiro(Valor(), Rotulo());
}

double TCampo::AsDouble() const
{
    return TConversao::ParaReal(Valor(), Rotulo());
}

Currency TCampo::AsCurrency() const
{
    return TConversao::ParaCurrency(Valor(), Rotulo());
}

QDate TCampo::AsDate() const
{
    return TConversao::ParaData(Valor(), Rotulo());
}

QTime TCampo::AsTime() const
{
    return TConversao::ParaHora(Valor(), Rotulo());
}

QDateTime TCampo::AsDateTime() const
{
    return TConversao::ParaDataHora(Valor(), Rotulo());
}

bool TCampo::AsBoolean() const
{
    return TConversao::ParaLogico(Valor(), Rotulo());
}

QByteArray TCampo::AsBytes() const
{
    return TConversao::ParaBytes(Valor());
}

QString TCampo::TextoExibicao() const
{
    return TextoExibicao(Valor());
}

QString TCampo::TextoExibicao(const QVariant& Valor) const
{
    // The formatting depends on the field's type as well as its format, so the same QVariant can
    // show differently in two fields.
    return TFormatoExibicao::Formatar(Valor, FTipo, FFormatoExibicao);
}

void TCampo::Definir(const QVariant& Valor)
{
    // Index -1 means the field survived from an earlier open (or was created by DefinirCampo) and
    // the current query has no such column.
    if (FIndice < 0)
        throw EConjuntoDados(
            QStringLiteral("O campo \"%1\" não está na consulta aberta.").arg(FNome));
    FConsulta->DefinirValorAtual(FIndice, Valor);
}
