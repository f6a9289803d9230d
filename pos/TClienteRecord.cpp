/*
 * Loads a sale's customer from CAD_CLIENTES into a TClienteRecord, either by code or by CPF/CNPJ
 * document. Both lookups reset the record with Limpar, run a query built by CriarQuery and copy
 * the shared address and contact columns through Preencher. Each lookup then adds its own extra
 * columns.
 */
#include "pos/TClienteRecord.h"

#include "core/RotinasSQL.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "platform/util/TextoUtil.h"

#include <memory>

namespace {

/// O documento só com letras e dígitos, com a máscara de CPF (11) ou CNPJ (14).
QString Mascarado(const QString& Documento)
{
    // Keeps only letters and digits, so "111.222.333-44" becomes the 11-character "11122233344",
    // which then gets the CPF mask back.
    QString Limpo;
    for (const QChar C : Documento)
        if (C.isLetterOrNumber())
            Limpo += C;
    if (Limpo.size() == 11)
        return QStringLiteral("%1.%2.%3-%4")
            .arg(Limpo.mid(0, 3), Limpo.mid(3, 3), Limpo.mid(6, 3), Limpo.mid(9, 2));
    if (Limpo.size() == 14)
        return QStringLiteral("%1.%2.%3/%4-%5")
            .arg(Limpo.mid(0, 2), Limpo.mid(2, 3), Limpo.mid(5, 3), Limpo.mid(8, 4),
                 Limpo.mid(12, 2));
    // Any other length comes back unmasked, so :MASCARA then holds just the cleaned text.
    return Limpo;
}

void Preencher(TClienteRecord& R, TConsulta& Q)
{
    auto Texto = [&Q](const char* Coluna) {
        return Q.Campo(QLatin1String(Coluna)).AsString().trimmed();
    };
    // Non-digits are stripped before toInt, so "12.345-678" becomes 12345678; an empty or
    // unparseable CEP gives 0.
    R.CEP = SomenteDigitos(Texto("END_CEP")).toInt();
    R.IDCliente = Q.Campo(QStringLiteral("CODIGO")).AsInteger();
    R.Nome = Texto("NOME");
    R.Endereco = Texto("END_ENDERECO");
    R.Numero = Texto("END_NUMERO");
    R.Complemento = Texto("END_COMPLEMENTO");
    R.Referencia = Texto("END_REFERENCIA");
    R.Bairro = Texto("END_BAIRRO");
    R.Cidade = Texto("END_CIDADE");
    R.UF = Texto("END_UF");
    R.IDCidade = Q.Campo(QStringLiteral("END_IDCIDADE")).AsInteger();
    R.IDUF = Q.Campo(QStringLiteral("END_IDUF")).AsInteger();
    // Area code and number are joined first and only then reduced to digits.
    R.Fone = SomenteDigitos(Texto("DDD_FONE") + Texto("FONE"));
}

} // namespace

void TClienteRecord::Limpar()
{
    *this = TClienteRecord();
}

void TClienteRecord::GetByID(int aCliente)
{
    // Resetting first means a code with no row leaves the defaults, not the previous customer.
    Limpar();
    if (aCliente < 0)
        return;
    auto Q = CriarQuery();
    Q->DefinirSql(QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE CODIGO = :CODIGO"));
    Q->Param(QStringLiteral("CODIGO"), aCliente);
    Q->Abrir();
    if (!Q->Vazia()) {
        Preencher(*this, *Q);
        Documento = Q->Campo(QStringLiteral("CPF_CNPJ")).AsString().trimmed();
    }
}

void TClienteRecord::GetCliente(const QString& aDocumento)
{
    Limpar();
    if (aDocumento.isEmpty())
        return;
    // Set before the query, so the typed document survives even when no row matches and can still
    // go to the note's destination.
    Documento = aDocumento;
    auto Q = CriarQuery();
    Q->DefinirSql(QStringLiteral("SELECT * FROM CAD_CLIENTES WHERE ((CAD_CLIENTES.CPF_CNPJ = :DOC) "
                                 "or (CAD_CLIENTES.CPF_CNPJ = :MASCARA))"));
    // Both the trimmed text and its masked form are compared, so a document stored with or without
    // punctuation is found.
    Q->Param(QStringLiteral("DOC"), aDocumento.trimmed());
    Q->Param(QStringLiteral("MASCARA"), Mascarado(aDocumento.trimmed()));
    Q->Abrir();
    if (Q->Vazia())
        return;
    Preencher(*this, *Q);
    NomeFantasia = Q->Campo(QStringLiteral("NOME_FANTASIA")).AsString().trimmed();
    Email = Q->Campo(QStringLiteral("EMAIL")).AsString().trimmed();
}
