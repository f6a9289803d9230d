// Gerador de XML em texto: grupos e campos tipados acrescentados a um texto, com alertas.
#include "fiscal/foundation/TGerador.h"

#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/foundation/TCampoXml.h"

#include "platform/util/TextoUtil.h"
#include "platform/util/Validadores.h"

#include <QFile>

namespace {

/// Verdadeiro quando o texto do grupo começa por uma das entradas da lista "|a|b|".
bool ComecaPorEntrada(const QString& Texto, const QString& Lista)
{
    // SkipEmptyParts drops the pieces produced by the leading and trailing "|". "|infProt|det|"
    // yields "infProt" and "det", and an empty list never matches. The match is by prefix, so
    // "det" also matches "detPag".
    const QStringList Entradas = Lista.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString& Entrada : Entradas) {
        if (Texto.startsWith(Entrada))
            return true;
    }
    return false;
}

} // namespace

void TGerador::wLinha(const QByteArray& Texto)
{
    // Without indentation the text is appended with no line break.
    if (!FOpcoes.IdentarXML()) {
        FArquivoFormatoXML += Texto;
        return;
    }
    // With the default size of 3 at level 2, the line gets 6 spaces and ends in CRLF.
    const int Brancos = FOpcoes.TamanhoIdentacao() * FOpcoes.NivelIdentacao();
    FArquivoFormatoXML += QByteArray(qMax(0, Brancos), ' ') + Texto + "\r\n";
}

void TGerador::wGrupo(const QString& TAG, const QString& ID, bool Identar)
{
    const bool Fecha = TAG.startsWith(QLatin1Char('/'));
    // The prefix goes after the slash when closing. With prefix "nfe:", "/ide" becomes "/nfe:ide".
    const QString Grupo = Fecha ? QLatin1Char('/') + FPrefixo + TAG.mid(1) : FPrefixo + TAG;
    FIDNivel = ID;

    // Groups in the ignore list are still written; they just leave the TagNivel path unchanged.
    if (!ComecaPorEntrada(Grupo, FIgnorarTagNivel)) {
        if (!Fecha) {
            // The whole opening text, attributes included, is appended. The path grows like
            // "<NFe><infNFe><det nItem="1">".
            FTagNivel += QLatin1Char('<') + Grupo + QLatin1Char('>');
        } else {
            const QString Nome = Grupo.mid(1);
            // Closing any "det..." group cuts the path from the first "<det" to the end, dropping
            // entries nested inside it too.
            if (Nome.startsWith(QStringLiteral("det"))) {
                const int Det = FTagNivel.indexOf(QStringLiteral("<det"));
                if (Det >= 0)
                    FTagNivel.truncate(Det);
            } else {
                // A entrada do grupo aberto, com ou sem atributos.
                int Pos = FTagNivel.indexOf(QLatin1Char('<') + Nome + QLatin1Char('>'));
                if (Pos < 0)
                    Pos = FTagNivel.indexOf(QLatin1Char('<') + Nome + QLatin1Char(' '));
                // The entry is removed up to its ">". If the group was never opened, nothing is
                // removed.
                const int Fim = Pos < 0 ? -1 : FTagNivel.indexOf(QLatin1Char('>'), Pos);
                if (Fim >= 0)
                    FTagNivel.remove(Pos, Fim - Pos + 1);
            }
        }
    }

    const bool Identando = FOpcoes.IdentarXML() && Identar;
    // On closing, the level drops before the line is written so the closing tag lines up with its
    // opening tag. On opening, the level rises after the line.
    if (Identando && Fecha)
        MudarNivel(-1);
    wLinha(QByteArrayLiteral("<") + Grupo.toUtf8() + QByteArrayLiteral(">"));
    if (Identando && !Fecha)
        MudarNivel(+1);
    // Groups in this list drop one level after being written. On opening this cancels the
    // increase, so their children stay at the group's own level.
    if (FOpcoes.IdentarXML() && ComecaPorEntrada(Grupo, FIgnorarTagIdentacao))
        MudarNivel(-1);
}

void TGerador::MudarNivel(int Passo)
{
    // The level is clamped at 0, so extra closings cannot make the indentation negative.
    FOpcoes.SetNivelIdentacao(qMax(0, FOpcoes.NivelIdentacao() + Passo));
}

void TGerador::wCampo(TpcnTipoCampo Tipo, const QString& ID, const QString& TAG, qint16 min,
                      qint16 max, qint16 ocorrencias, const QVariant& valor,
                      const QString& Descricao, bool ParseTextoXML, const QString& Atributo)
{
    // A negative occurrence count writes nothing and raises no alert.
    if (ocorrencias < 0)
        return;
    const QString Id = ID.trimmed();
    const QString Atrib = Atributo.trimmed();
    const QString Tag = FPrefixo + TAG.trimmed();

    const TCampoXml::TTipo F = TCampoXml::FormatoDe(Tipo);
    const TCampoXml Campo = TCampoXml::Formatar(F.Formato, F.Decimais, valor, min, max, ocorrencias,
                                                FOpcoes.DecimalChar(), FOpcoes.SuprimirDecimais());
    // Both alert sources go through wAlerta, which discards empty messages.
    if (Campo.SoDigitosFalhou)
        wAlerta(Id, Tag, Descricao, TCampoXml::ConteudoInvalido);
    wAlerta(Id, Tag, Descricao, Campo.Alerta(valor, ocorrencias, 1));
    // In validate-only mode the alerts are collected but no text is written.
    if (FOpcoes.SomenteValidar())
        return;

    const QByteArray Nome = Tag.toUtf8();
    const QByteArray TextoAtributo = Atrib.isEmpty() ? QByteArray() : " " + Atrib.toUtf8();
    // A required empty field is still written, as "<TAG/>" or "<TAG></TAG>" depending on the
    // option. The attribute is kept only when not indenting.
    if (ocorrencias == 1 && Campo.Vazio) {
        // Identado, a linha sai sem o atributo.
        const QByteArray Inicio =
            "<" + Nome + (FOpcoes.IdentarXML() ? QByteArray() : TextoAtributo);
        wLinha(FOpcoes.TagVaziaNoFormatoResumido() ? Inicio + "/>" : Inicio + "></" + Nome + ">");
        return;
    }
    // An optional empty field is omitted entirely.
    if (Campo.Vazio)
        return;
    // With ParseTextoXML false, Campo.Texto is written exactly as formatted.
    const QString Conteudo =
        ParseTextoXML ? FiltrarTextoXML(FOpcoes.RetirarEspacos(), Campo.Texto,
                                        FOpcoes.RetirarAcentos(), true, FOpcoes.QuebraLinha(), true)
                      : Campo.Texto;
    wLinha("<" + Nome + TextoAtributo + ">" + Conteudo.toUtf8() + "</" + Nome + ">");
}

void TGerador::wCampoCNPJCPF(const QString& ID1, const QString& ID2, const QString& CNPJCPF,
                             bool obrigatorio, bool PreencheZeros)
{
    const TCampoXml::TDocumento D = TCampoXml::PrepararCNPJCPF(CNPJCPF, obrigatorio, PreencheZeros);
    // The preparer decides CNPJ or CPF. The ID, the tag and the maximum length (14 or 11) follow
    // that choice; the minimum stays 0.
    const QString Id = D.EhCNPJ ? ID1 : ID2;
    const QString Tag = D.EhCNPJ ? QStringLiteral("CNPJ") : QStringLiteral("CPF");
    wCampo(TpcnTipoCampo::tcStr, Id, Tag, 0, D.EhCNPJ ? 14 : 11, obrigatorio ? 1 : 0, D.Digitos);
    if (D.Recusado)
        wAlerta(Id, Tag, Tag, TCampoXml::ConteudoInvalido);
    // A length problem is reported under the combined ID "ID1-ID2" and the tag "CNPJ-CPF", because
    // neither kind applies.
    if (D.TamanhoInvalido)
        wAlerta(ID1 + QLatin1Char('-') + ID2, QStringLiteral("CNPJ-CPF"),
                QStringLiteral("CNPJ/CPF"), TCampoXml::ConteudoInvalido);
}

void TGerador::wCampoCNPJ(const QString& ID, const QString& CNPJ, int cPais, bool obrigatorio)
{
    wCampoDocumento(ID, QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), 14, CNPJ, cPais,
                    obrigatorio);
}

void TGerador::wCampoCPF(const QString& ID, const QString& CPF, int cPais, bool obrigatorio)
{
    wCampoDocumento(ID, QStringLiteral("CPF"), QStringLiteral("CPF"), 11, CPF, cPais, obrigatorio);
}

void TGerador::wCampoDocumento(const QString& ID, const QString& TAG, const QString& Descricao,
                               int Tamanho, const QString& Documento, int cPais, bool obrigatorio)
{
    // For any country code other than 1058, a required empty element is written whatever
    // obrigatorio says, and no validation runs.
    if (cPais != 1058) {
        wCampo(TpcnTipoCampo::tcStr, ID, TAG, 0, 0, 1, QString());
        return;
    }
    const QString Digitos = SomenteDigitos(Documento.trimmed());
    // Minimum and maximum are both Tamanho, so the field must have exactly 14 or 11 digits.
    wCampo(TpcnTipoCampo::tcEsp, ID, TAG, Tamanho, Tamanho, obrigatorio ? 1 : 0, Digitos,
           Descricao);
    // The validators return the problem text, which is empty when the number is valid.
    const QString Problema = Tamanho == 14 ? ValidarCNPJ(Digitos) : ValidarCPF(Digitos);
    if (!Problema.isEmpty())
        wAlerta(ID, TAG, Descricao, TCampoXml::ConteudoInvalido);
}

void TGerador::wAlerta(const QString& ID, const QString& TAG, const QString& Descricao,
                       const QString& Alerta)
{
    // Blank or whitespace-only messages add no line.
    if (Alerta.trimmed().isEmpty())
        return;
    // The current TagNivel is passed, so the alert records the group path open at the moment of
    // the alert.
    FListaDeAlertas.append(
        TCampoXml::FormatarAlerta(FOpcoes.FormatoAlerta(), &FTagNivel, ID, TAG, Descricao, Alerta));
}

bool TGerador::SalvarArquivo(const QString& CaminhoArquivo,
                             TpcnFormatoGravacao FormatoGravacao) const
{
    QFile Arquivo(CaminhoArquivo);
    // Truncate replaces any earlier content. A failure to open returns false before anything is
    // written.
    if (!Arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray& Texto =
        FormatoGravacao == TpcnFormatoGravacao::fgTXT ? FArquivoFormatoTXT : FArquivoFormatoXML;
    // Returns true only when every byte was written and the flush succeeded.
    return Arquivo.write(Texto) == Texto.size() && Arquivo.flush();
}
