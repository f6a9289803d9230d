// Leitor de XML em texto: recorta grupos pelas marcas e lê campos tipados do grupo atual.
#include "fiscal/foundation/TLeitor.h"

#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/foundation/EDIDuException.h"
#include "fiscal/foundation/TCampoXml.h"

#include "platform/util/TextoUtil.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QIODevice>

namespace {

constexpr int NiveisLeitor = 11;

/// Corte de Texto como Copy(Texto, Inicio, Tamanho), com posições a partir de 1.
QString Trecho(const QString& Texto, int Inicio, int Tamanho)
{
    // Positions start at 1, as in the header comment. A start past the end gives an empty part,
    // which Parte either replaces with its default or rejects.
    return Texto.mid(Inicio - 1, Tamanho);
}

[[noreturn]] void DataInvalida(const QString& Texto)
{
    // Every malformed date, time or date part ends here, with the whole original text in the
    // message.
    throw EDIDuException(QStringLiteral("'%1' não é uma data e hora válida").arg(Texto));
}

/// Número de uma parte da data; parte vazia vale Padrao quando ela pode faltar.
int Parte(const QString& Texto, int Inicio, int Tamanho, const QString& Original, int Padrao = -1)
{
    const QString P = Trecho(Texto, Inicio, Tamanho);
    // An empty part takes Padrao only when the caller passed one. Without a default, an empty part
    // fails toInt and is rejected.
    if (P.isEmpty() && Padrao >= 0)
        return Padrao;
    bool Ok = false;
    const int Valor = P.toInt(&Ok);
    // toInt would accept a sign, so "-1" or "+5" in a date part is rejected explicitly.
    if (!Ok || P.startsWith(QLatin1Char('-')) || P.startsWith(QLatin1Char('+')))
        DataInvalida(Original);
    return Valor;
}

QDateTime MontarDataHora(int Ano, int Mes, int Dia, int Hora, int Minuto, int Segundo,
                         const QString& Original)
{
    // QDate and QTime validity reject impossible values such as month 13, 30 February or hour 24,
    // instead of letting them roll over.
    const QDate Data(Ano, Mes, Dia);
    const QTime Tempo(Hora, Minuto, Segundo);
    if (!Data.isValid() || !Tempo.isValid())
        DataInvalida(Original);
    return QDateTime(Data, Tempo);
}

QTime MontarHora(const QString& T, int PosMinuto, int PosSegundo)
{
    // The hour is always at positions 1–2 and the minute is required. Only the seconds may be
    // missing. With positions 4 and 7, "14:30" gives 14:30:00.
    const QTime Hora(Parte(T, 1, 2, T), Parte(T, PosMinuto, 2, T), Parte(T, PosSegundo, 2, T, 0));
    if (!Hora.isValid())
        DataInvalida(T);
    return Hora;
}

QVariant Converter(TpcnTipoCampo Tipo, const QString& TAG, const QString& T, bool FloatIsIntString)
{
    const bool Vazio = T.isEmpty();
    switch (Tipo) {
    case TpcnTipoCampo::tcStr:
        // tcStr decodes XML entities, while tcEsp returns the text exactly as found.
        return DecodificarEntidadesXML(T);
    case TpcnTipoCampo::tcEsp:
        return T;
    case TpcnTipoCampo::tcInt:
    case TpcnTipoCampo::tcInt64: {
        bool Ok = false;
        // Non-digits are dropped before parsing, so "1.234" reads 1234 and empty text reads 0. For
        // tcInt, a value above the int range also reads 0.
        const qlonglong Valor = SomenteDigitos(T).toLongLong(&Ok);
        if (Tipo == TpcnTipoCampo::tcInt)
            return Ok && Valor <= std::numeric_limits<int>::max() ? int(Valor) : 0;
        return Ok ? Valor : 0;
    }
    case TpcnTipoCampo::tcDat:
        // The layout is yyyy-mm-dd, read by position, so the separators themselves are not
        // checked.
        return Vazio ? QDateTime()
                     : MontarDataHora(Parte(T, 1, 4, T), Parte(T, 6, 2, T), Parte(T, 9, 2, T), 0, 0,
                                      0, T);
    case TpcnTipoCampo::tcDatHor: {
        if (Vazio)
            return QDateTime();
        if (T.contains(QLatin1Char('/'))) {
            const QChar C11 = T.size() > 10 ? T.at(10) : QChar();
            // The slash form is dd/mm/yyyy. Its time starts at position 12 when position 11 holds
            // 'T' or a space, otherwise at 11. "07/05/2024 14:30:00" gives hour 14, minute 30 and
            // second 0. "07/05/2024" alone gives midnight.
            const int H = C11 == QLatin1Char('T') || C11 == QLatin1Char(' ') ? 12 : 11;
            return MontarDataHora(Parte(T, 7, 4, T), Parte(T, 4, 2, T), Parte(T, 1, 2, T),
                                  Parte(T, H, 2, T, 0), Parte(T, H + 3, 2, T, 0),
                                  Parte(T, H + 6, 2, T, 0), T);
        }
        // "2024-05-07T14:30:00-03:00" reads hour, minute and second from positions 12, 15 and 18.
        // Anything after the seconds, such as an offset, is not read.
        return MontarDataHora(Parte(T, 1, 4, T), Parte(T, 6, 2, T), Parte(T, 9, 2, T),
                              Parte(T, 12, 2, T, 0), Parte(T, 15, 2, T, 0), Parte(T, 18, 2, T, 0),
                              T);
    }
    case TpcnTipoCampo::tcHor:
        return Vazio ? QTime() : MontarHora(T, 4, 7);
    case TpcnTipoCampo::tcHorCFe:
        // The CF-e time has no separators, so "143000" takes the minute from position 3 and the
        // second from position 5.
        return Vazio ? QTime() : MontarHora(T, 3, 5);
    case TpcnTipoCampo::tcDatCFe:
        return Vazio ? QDateTime()
                     : MontarDataHora(Parte(T, 1, 4, T), Parte(T, 5, 2, T), Parte(T, 7, 2, T), 0, 0,
                                      0, T);
    case TpcnTipoCampo::tcDatVcto:
        return Vazio ? QDateTime()
                     : MontarDataHora(Parte(T, 7, 4, T), Parte(T, 4, 2, T), Parte(T, 1, 2, T), 0, 0,
                                      0, T);
    case TpcnTipoCampo::tcDatHorCFe:
        return Vazio ? QDateTime()
                     : MontarDataHora(Parte(T, 1, 4, T), Parte(T, 5, 2, T), Parte(T, 7, 2, T),
                                      Parte(T, 9, 2, T), Parte(T, 11, 2, T), Parte(T, 13, 2, T), T);
    case TpcnTipoCampo::tcDatBol:
        return Vazio ? QDateTime()
                     : MontarDataHora(Parte(T, 5, 4, T), Parte(T, 3, 2, T), Parte(T, 1, 2, T), 0, 0,
                                      0, T);
    case TpcnTipoCampo::tcDe2:
    case TpcnTipoCampo::tcDe3:
    case TpcnTipoCampo::tcDe4:
    case TpcnTipoCampo::tcDe5:
    case TpcnTipoCampo::tcDe6:
    case TpcnTipoCampo::tcDe7:
    case TpcnTipoCampo::tcDe8:
    case TpcnTipoCampo::tcDe10:
        // The number of decimals comes from TCampoXml's format for the type, so tcDe2 and tcDe10
        // differ only in that count.
        return LerDecimalTexto(T, TCampoXml::FormatoDe(Tipo).Decimais, FloatIsIntString);
    case TpcnTipoCampo::tcBoolStr:
    case TpcnTipoCampo::tcStrOrig:
    case TpcnTipoCampo::tcNumStr:
    case TpcnTipoCampo::tcDe1:
        // These types have no conversion here and fall through to the exception below, even when
        // the field is empty.
        break;
    }
    throw EDIDuException(QStringLiteral("Tag <%1> com conteúdo inválido. %2").arg(TAG, T));
}

/// O texto como o XML o lê: sem comentários nem instruções de processamento (um que não
/// termina leva o resto do texto) e com o conteúdo das seções CDATA escapado como texto.
/// Uma passada só.
QByteArray TextoSemMarcacaoNaoLida(const QByteArray& Texto)
{
    // Without any comment, instruction or CDATA marker, the input is returned as is.
    if (!Texto.contains("<!--") && !Texto.contains("<?") && !Texto.contains("<![CDATA["))
        return Texto;
    const QByteArrayView T(Texto);
    QByteArray R;
    R.reserve(Texto.size());
    qsizetype I = 0;
    while (I < T.size()) {
        const qsizetype Marca = T.indexOf('<', I);
        if (Marca < 0) {
            R.append(T.sliced(I));
            break;
        }
        R.append(T.sliced(I, Marca - I));
        const QByteArrayView Resto = T.sliced(Marca);
        if (Resto.startsWith("<!--")) {
            const qsizetype F = T.indexOf("-->", Marca + 4);
            // An unterminated comment drops the rest of the text.
            I = F < 0 ? T.size() : F + 3;
        } else if (Resto.startsWith("<?")) {
            const qsizetype F = T.indexOf("?>", Marca + 2);
            I = F < 0 ? T.size() : F + 2;
        } else if (Resto.startsWith("<![CDATA[")) {
            const qsizetype Conteudo = Marca + 9;
            const qsizetype F = T.indexOf("]]>", Conteudo);
            // An unterminated CDATA section takes everything after it as content.
            const QByteArrayView Dentro = T.sliced(Conteudo, (F < 0 ? T.size() : F) - Conteudo);
            // Escaping keeps CDATA content from looking like markup to rExtrai and rCampo.
            // "<a><![CDATA[x<y]]></a>" becomes "<a>x&lt;y</a>".
            for (const char C : Dentro) {
                if (C == '&')
                    R.append("&amp;");
                else if (C == '<')
                    R.append("&lt;");
                else if (C == '>')
                    R.append("&gt;");
                else
                    R.append(C);
            }
            I = F < 0 ? T.size() : F + 3;
        } else {
            // Any other '<' is ordinary markup. It is copied, and the scan resumes just after it.
            R.append('<');
            I = Marca + 1;
        }
    }
    return R;
}

} // namespace

TLeitor::TLeitor()
{
    // Levels 0 through NiveisLeitor - 1 must all exist, because rExtrai indexes FNivel and
    // FCursores directly.
    for (int I = 0; I < NiveisLeitor; ++I) {
        FNivel.append(QByteArray());
        FCursores.append(TCursor());
    }
}

bool TLeitor::CarregarArquivo(const QString& CaminhoArquivo)
{
    SetArquivo(CarregarArquivoTexto(CaminhoArquivo));
    return true;
}

bool TLeitor::CarregarArquivo(QIODevice& Stream)
{
    SetArquivo(Stream.readAll());
    return true;
}

void TLeitor::SetArquivo(const QByteArray& Valor)
{
    FArquivo = Valor;
    FTexto = TextoSemMarcacaoNaoLida(Valor);
    // Cursors hold offsets into the old text, so they become meaningless once the text changes.
    for (TCursor& Cursor : FCursores)
        Cursor.Valido = false;
}

void TLeitor::SetGrupo(const QByteArray& Valor)
{
    // A group set by hand gets the same cleaning as a loaded file, so rCampo reads it the same
    // way.
    FGrupo = TextoSemMarcacaoNaoLida(Valor);
}

QByteArray TLeitor::rExtrai(int nivel, const QString& TagInicio, const QString& TagFim, int item)
{
    // Level 0 is refreshed from the text on every call. Grupo is cleared, so a failed extraction
    // leaves nothing for rCampo to read.
    FNivel[0] = FTexto;
    FGrupo.clear();
    if (nivel < 1 || nivel >= NiveisLeitor)
        return {};
    // Um nível novo muda o texto de onde os níveis de baixo recortam.
    for (int Abaixo = nivel + 1; Abaixo < NiveisLeitor; ++Abaixo)
        FCursores[Abaixo].Valido = false;
    const QByteArray& S = FNivel[nivel - 1];
    const QByteArray I = TagInicio.trimmed().toUtf8();
    // Each group closes with either "</F>" or a prefixed "</F:...>".
    const QByteArray F = (TagFim.trimmed().isEmpty() ? TagInicio : TagFim).trimmed().toUtf8();
    const QByteArray Fim = "</" + F + ">";
    const QByteArray FimPrefixado = "</" + F + ":";

    // Tudo por posições no texto do nível, sem copiar o resto a cada grupo pulado.
    auto FimDoGrupo = [&](qsizetype De, qsizetype Limite) -> qsizetype {
        qsizetype P = S.indexOf(Fim, De);
        // The plain closing is preferred. The prefixed form is tried only when no plain closing
        // lies within Limite.
        if (P >= 0 && P + Fim.size() <= Limite)
            return P + Fim.size();
        P = S.indexOf(FimPrefixado, De);
        if (P < 0 || P + FimPrefixado.size() > Limite)
            return -1;
        const qsizetype Fecha = S.indexOf('>', P);
        return Fecha < 0 || Fecha >= Limite ? -1 : Fecha + 1;
    };

    TCursor& Cursor = FCursores[nivel];
    qsizetype Desde = 0;
    int Pulados = 1;
    // The cursor is reused only for the same closing tag and an item not earlier than the saved
    // one. Reading items 1, 2, 3 in order therefore skips a single closing per call.
    if (Cursor.Valido && Cursor.Fim == Fim && Cursor.Item <= item) {
        Desde = Cursor.Desde;
        Pulados = Cursor.Item;
    }
    // Item n starts after the (n-1)-th plain closing tag. Running out of closings means there is
    // no such item.
    for (; Pulados < item; ++Pulados) {
        const qsizetype P = S.indexOf(Fim, Desde);
        if (P < 0) {
            Cursor.Valido = false;
            return {};
        }
        Desde = P + Fim.size();
    }
    // The cursor is saved before the opening is looked for, so the next item can continue from
    // here even if this one is empty.
    Cursor = TCursor{true, Fim, item, Desde};

    // The opening must come before the first closing after Desde. Without this bound, a later
    // group with the same closing could be taken for this item.
    const qsizetype Corte = FimDoGrupo(Desde, S.size());
    if (Corte < 0)
        return {};
    auto Abertura = [&](const QByteArray& Marca) -> qsizetype {
        const qsizetype P = S.indexOf(Marca, Desde);
        return P >= 0 && P + Marca.size() <= Corte ? P : -1;
    };
    // The tag is tried bare, then with attributes ("<I "), then with a prefix ("<I:").
    qsizetype Inicio = Abertura("<" + I + ">");
    if (Inicio < 0)
        Inicio = Abertura("<" + I + " ");
    if (Inicio < 0)
        Inicio = Abertura("<" + I + ":");
    if (Inicio < 0)
        return {};
    const qsizetype Final = FimDoGrupo(Inicio, Corte);
    if (Final < 0)
        return {};
    QByteArray Resultado = S.mid(Inicio, Final - Inicio);
    // Trailing bytes up to and including space (blanks, CR, LF, tabs) are cut from the group.
    while (!Resultado.isEmpty() && quint8(Resultado.back()) <= ' ')
        Resultado.chop(1);
    // Stored as this level's text, so the next level down cuts from it.
    FNivel[nivel] = Resultado;
    FGrupo = Resultado;
    return Resultado;
}

QVariant TLeitor::rCampo(TpcnTipoCampo Tipo, const QString& TAG, const QString& TAGparada)
{
    const QByteArray Tag = TAG.trimmed().toUpper().toUtf8();
    // The tag and group are compared uppercased. The content is then taken from FGrupo at the same
    // positions.
    const QByteArray G = FGrupo.toUpper();
    const QByteArray Abertura = "<" + Tag + ">";
    const QByteArray Fechamento = "</" + Tag + ">";
    const qsizetype P = G.indexOf(Abertura);
    qsizetype Parada;
    if (!TAGparada.trimmed().isEmpty()) {
        // With TAGparada, the field must open before that marker. A marker that is absent sets no
        // limit, because Parada becomes P.
        Parada = G.indexOf("<" + TAGparada.trimmed().toUpper().toUtf8() + ">");
        if (Parada < 0)
            Parada = P;
    } else {
        Parada = G.indexOf(Fechamento);
    }
    QString Texto;
    // The closing is searched from the opening, or from the start when the opening has attributes
    // and P is -1.
    const qsizetype Fim = G.indexOf(Fechamento, qMax<qsizetype>(P, 0));
    if (Parada >= P && Fim >= 0) {
        qsizetype Inicio;
        if (P >= 0) {
            Inicio = P + Abertura.size();
        } else {
            // A marca tem atributos: o conteúdo começa depois do último ">" antes do fechamento.
            Inicio = G.lastIndexOf('>', Fim - 1) + 1;
        }
        if (Inicio <= Fim)
            Texto = AparaTexto(QString::fromUtf8(FGrupo.mid(Inicio, Fim - Inicio)));
    }
    // A missing field arrives here as empty text. Numbers become 0 and dates and times become
    // null.
    return Converter(Tipo, QString::fromUtf8(Tag), Texto, FFloatIsIntString);
}

QString TLeitor::rCampoCNPJCPF(const QString& TAGparada)
{
    const QString CNPJ = rCampo(TpcnTipoCampo::tcStr, QStringLiteral("CNPJ"), TAGparada).toString();
    // A CNPJ made only of blanks counts as absent, so CPF is read instead.
    if (!CNPJ.trimmed().isEmpty())
        return CNPJ;
    return rCampo(TpcnTipoCampo::tcStr, QStringLiteral("CPF"), TAGparada).toString();
}

QVariant TLeitor::rAtributo(const QString& Atributo, const QString& Tag)
{
    const QByteArray Nome = Atributo.trimmed().toUtf8();
    if (Nome.isEmpty())
        return QString();
    const QByteArray Marca = Tag.trimmed().toUtf8();
    auto Procurar = [&](qsizetype De, qsizetype& Tamanho) -> qsizetype {
        // A name already ending in '=' is tried as is. Otherwise "name=" is tried, then "name "
        // for a space before the '='.
        const QByteArray Opcoes[] = {Nome.endsWith('=') ? Nome : QByteArray(), Nome + "=",
                                     Nome + " "};
        for (const QByteArray& Opcao : Opcoes) {
            if (Opcao.isEmpty())
                continue;
            const qsizetype Pos = FGrupo.indexOf(Opcao, De);
            if (Pos >= 0) {
                Tamanho = Nome.size();
                return Pos;
            }
        }
        return -1;
    };
    qsizetype Tamanho = 0;
    qsizetype A = Procurar(0, Tamanho);
    const qsizetype PosTag = Marca.isEmpty() ? -1 : FGrupo.indexOf(Marca);
    // When Tag is given and the first match lies before it, the search restarts at the tag, so the
    // attribute of that tag wins.
    if (PosTag >= 0 && A >= 0 && A < PosTag)
        A = Procurar(PosTag, Tamanho);
    if (A < 0)
        return QString();

    qsizetype Pos = A + Tamanho;
    while (Pos < FGrupo.size() && FGrupo[Pos] == ' ')
        ++Pos;
    const qsizetype Aspas = FGrupo.indexOf('"', Pos);
    const qsizetype Apostrofo = FGrupo.indexOf('\'', Pos);
    qsizetype Abre = Aspas;
    // Whichever quote character comes first after the name opens the value, and the same character
    // must close it.
    if (Abre < 0 || (Apostrofo >= 0 && Apostrofo < Abre))
        Abre = Apostrofo;
    if (Abre < 0)
        return QString();
    const char Delimitador = FGrupo[Abre];
    qsizetype InicioValor = Abre + 1;
    while (InicioValor < FGrupo.size() && FGrupo[InicioValor] == ' ')
        ++InicioValor;
    const qsizetype Fecha = FGrupo.indexOf(Delimitador, InicioValor);
    if (Fecha < 0)
        return QString();
    QString Valor = QString::fromUtf8(FGrupo.mid(InicioValor, Fecha - InicioValor)).trimmed();
    // A value wrapped in CDATA only loses the CDATA markers. Entities inside it stay undecoded.
    if (Valor.contains(QStringLiteral("<![CDATA[")))
        return Valor.remove(QStringLiteral("<![CDATA[")).remove(QStringLiteral("]]>"));
    return DecodificarEntidadesXML(Valor);
}

int TLeitor::PosLast(const QString& SubStr, const QString& S)
{
    if (SubStr.isEmpty())
        return 0;
    // lastIndexOf returns -1 when the substring is absent, so adding 1 yields 0.
    return int(S.lastIndexOf(SubStr)) + 1;
}

void TLeitor::GroupRestore(bool ARemoveLast)
{
    if (FGroup.isEmpty()) {
        // With nothing stored, the group becomes the whole cleaned text, not the raw file.
        FGrupo = FTexto;
        return;
    }
    // Without ARemoveLast, the saved group stays stored and can be restored again.
    FGrupo = ARemoveLast ? FGroup.takeLast() : FGroup.last();
}
