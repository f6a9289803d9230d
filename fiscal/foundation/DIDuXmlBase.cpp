// Rotinas comuns dos escritores e leitores tipados de XML: tipos de campo, ambiente, filtro de
// texto e leitura tipada do conteúdo dos nós.
#include "fiscal/foundation/DIDuXmlBase.h"

#include "fiscal/foundation/EDIDuException.h"
#include "fiscal/foundation/TCampoXml.h"
#include "fiscal/foundation/TDIDuXmlDocument.h"
#include "fiscal/foundation/TDIDuXmlNode.h"
#include "fiscal/foundation/TSignature.h"

#include "platform/util/TextoUtil.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

// A switch maps each environment to its code; a value outside the two enumerators falls through to
// the empty string.
QString TDIDuTipoAmbienteToStr(TDIDuTipoAmbiente Valor)
{
    switch (Valor) {
    case TDIDuTipoAmbiente::taProducao:
        return QStringLiteral("1");
    case TDIDuTipoAmbiente::taHomologacao:
        return QStringLiteral("2");
    }
    return {};
}

// Only an exact "2" gives taHomologacao. Every other text, including empty, gives taProducao, with
// Ok true only for exactly "1", so callers must check Ok to tell "1" from unreadable input.
TDIDuTipoAmbiente StrToTDIDuTipoAmbiente(bool& Ok, const QString& Texto)
{
    Ok = true;
    if (Texto == QStringLiteral("2"))
        return TDIDuTipoAmbiente::taHomologacao;
    Ok = Texto == QStringLiteral("1");
    return TDIDuTipoAmbiente::taProducao;
}

// Scans inward from both ends over code units below 33, so tabs, CR, LF and other control
// characters go along with spaces: "\t abc \r\n" gives "abc", and an all-blank text gives empty.
QString AparaTexto(const QString& Texto)
{
    qsizetype Inicio = 0;
    qsizetype Fim = Texto.size();
    while (Inicio < Fim && Texto.at(Inicio).unicode() < 33)
        ++Inicio;
    while (Fim > Inicio && Texto.at(Fim - 1).unicode() < 33)
        --Fim;
    return Texto.mid(Inicio, Fim - Inicio);
}

QString FiltrarTextoXML(bool RetirarEspacos, const QString& Texto, bool RetirarAcentos,
                        bool SubstituirQuebras, const QString& QuebraLinha, bool EscaparEntidades)
{
    QString T = Texto;
    if (RetirarAcentos) {
        T = RemoverAcentos(T);
        for (QChar& C : T) {
            const ushort U = C.unicode();
            // After RemoverAcentos, anything still outside printable ASCII becomes a space.
            // Backspace, LF and CR are kept so the line-break step below still finds them.
            if (U != 8 && U != 10 && U != 13 && (U < 32 || U > 126))
                C = QLatin1Char(' ');
        }
    }
    // Escaping runs before space collapsing and trimming, so the entity text added here is treated
    // as ordinary characters by those steps.
    if (EscaparEntidades)
        T = CodificarEntidadesXML(T);
    if (RetirarEspacos) {
        // Repeats until no double space is left, so a run of four spaces ends as one.
        while (T.contains(QStringLiteral("  ")))
            T.replace(QStringLiteral("  "), QStringLiteral(" "));
    }
    // CR LF is folded to LF first and lone CR to LF next, so each break is replaced once:
    // "a\r\nb\rc" with ";" gives "a;b;c". Text that trims to empty skips this step.
    if (SubstituirQuebras && !AparaTexto(T).isEmpty()) {
        T.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        T.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (QuebraLinha != QStringLiteral("\n"))
            T.replace(QLatin1Char('\n'), QuebraLinha);
    }
    return AparaTexto(T);
}

namespace {

QString ConteudoAparado(const TDIDuXmlNode* ANode)
{
    return ANode ? AparaTexto(ANode->Content()) : QString();
}

/// Inteiro só pelos dígitos do texto; 0 quando não há dígitos ou não cabe.
qlonglong InteiroPelosDigitos(const QString& Texto, bool Cabe64)
{
    bool Ok = false;
    // Non-digits, including a minus sign or a dot, are dropped before parsing, so "-12" reads 12
    // and "1.5" reads 15. With Cabe64 false, a value above the int range reads 0 rather than being
    // cut by the caller's int cast.
    const qlonglong Valor = SomenteDigitos(Texto).toLongLong(&Ok);
    if (!Ok || (!Cabe64 && Valor > std::numeric_limits<int>::max()))
        return 0;
    return Valor;
}

[[noreturn]] void HoraInvalida(const QString& Texto)
{
    throw EDIDuException(QStringLiteral("'%1' não é uma hora válida").arg(Texto));
}

// The hour always comes from the first two characters, while minute and second positions follow
// the layout (3 and 6 for "HH:MM:SS", 2 and 4 for "HHMMSS"). A missing second reads 0, so "14:30"
// gives 14:30:00. A bad hour or minute, or an out-of-range value such as "25:00", throws.
QTime LerHora(const QString& Texto, int PosMinuto, int PosSegundo)
{
    bool OkH = false, OkM = false, OkS = false;
    const int H = Texto.mid(0, 2).toInt(&OkH);
    const int M = Texto.mid(PosMinuto, 2).toInt(&OkM);
    int S = Texto.mid(PosSegundo, 2).toInt(&OkS);
    if (!OkS)
        S = 0;
    const QTime Hora(H, M, S);
    if (!OkH || !OkM || !Hora.isValid())
        HoraInvalida(Texto);
    return Hora;
}

} // namespace

double LerDecimalTexto(const QString& Texto, int Decimais, bool FloatIsIntString)
{
    if (!FloatIsIntString)
        return TextoParaNumero(Texto);
    // O texto é um inteiro com as decimais implícitas nos últimos dígitos.
    QString Digitos = Texto.rightJustified(Decimais, QLatin1Char('0'));
    Digitos.insert(Digitos.size() - Decimais, QLatin1Char('.'));
    return TextoParaNumero(Digitos);
}

QVariant LerConteudoTipado(const TDIDuXmlNode* ANode, TDIDuTipoCampo Tipo)
{
    // A null node and blank content both read as an empty string, which each case below turns into
    // its own empty value.
    const QString C = ConteudoAparado(ANode);
    switch (Tipo) {
    case TDIDuTipoCampo::tcStr:
    case TDIDuTipoCampo::tcEsp:
    case TDIDuTipoCampo::tcStrOrig:
    case TDIDuTipoCampo::tcNumStr:
        return C;
    case TDIDuTipoCampo::tcInt:
        return int(InteiroPelosDigitos(C, false));
    case TDIDuTipoCampo::tcInt64:
        return InteiroPelosDigitos(C, true);
    case TDIDuTipoCampo::tcDe2:
    case TDIDuTipoCampo::tcDe3:
    case TDIDuTipoCampo::tcDe4:
    case TDIDuTipoCampo::tcDe5:
    case TDIDuTipoCampo::tcDe6:
    case TDIDuTipoCampo::tcDe7:
    case TDIDuTipoCampo::tcDe8:
    case TDIDuTipoCampo::tcDe10:
        // The decimal count comes from the field format of the type; the implicit-decimals reading
        // applies only when a node exists and carries the flag.
        return LerDecimalTexto(C, TCampoXml::FormatoDe(Tipo).Decimais,
                               ANode && ANode->FloatIsIntString());
    case TDIDuTipoCampo::tcDat:
    case TDIDuTipoCampo::tcDatHor:
    case TDIDuTipoCampo::tcDatCFe:
    case TDIDuTipoCampo::tcDatHorCFe:
        // The CFe variants share the year-first order; a compact "20240305" takes the
        // eight-character branch of TextoParaDataHora, where the order is not used.
        return C.isEmpty() ? QDateTime() : TextoParaDataHora(C, QStringLiteral("YYYY/MM/DD"));
    case TDIDuTipoCampo::tcDatVcto:
        return C.isEmpty() ? QDateTime() : TextoParaDataHora(C, QStringLiteral("DD/MM/YYYY"));
    case TDIDuTipoCampo::tcDatUSA:
        return C.isEmpty() ? QDateTime() : TextoParaDataHora(C, QStringLiteral("MM/DD/YYYY"));
    case TDIDuTipoCampo::tcHor:
        return C.isEmpty() ? QTime() : LerHora(C, 3, 6);
    case TDIDuTipoCampo::tcHorCFe:
        return C.isEmpty() ? QTime() : LerHora(C, 2, 4);
    case TDIDuTipoCampo::tcBool:
        // "TRUE" or "True" also count, but "1" reads false.
        return C.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
    }
    // Every enumerator returns above, so this is reached only for a value outside TDIDuTipoCampo.
    throw EDIDuException(QStringLiteral("Node <%1> com conteúdo inválido. %2")
                             .arg(ANode ? ANode->Name() : QString(), C));
}

QVariant LerConteudoFilho(const TDIDuXmlNode* Pai, const QString& Nome, TDIDuTipoCampo Tipo)
{
    return LerConteudoTipado(Pai ? Pai->Childrens().FindAnyNs(Nome) : nullptr, Tipo);
}

QString LerAtributo(const TDIDuXmlNode* ANode, const QString& Nome)
{
    return ANode ? LerConteudoAtributo(ANode->Attributes().GetItem(Nome)) : QString();
}

bool LerRetornoXml(const QByteArray& XmlRetorno,
                   const std::function<void(const TDIDuXmlNode& Raiz)>& Ler)
{
    if (XmlRetorno.isEmpty())
        return false;
    // Exceptions derived from std::exception, whether thrown by loading or inside Ler, become
    // false. Values Ler assigned before the throw stay in place.
    try {
        TDIDuXmlDocument Doc;
        Doc.LoadFromXml(XmlRetorno);
        Ler(*Doc.Root());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString LerConteudoAtributo(const TDIDuXmlAttribute* AAttribute)
{
    return AAttribute ? AAttribute->Content().trimmed() : QString();
}

QString LerCNPJCPF(const TDIDuXmlNode* ANode)
{
    if (!ANode)
        return {};
    const QString CNPJ = ConteudoAparado(ANode->Childrens().FindAnyNs(QStringLiteral("CNPJ")));
    // CNPJ wins when both children are present and non-empty.
    if (!CNPJ.isEmpty())
        return CNPJ;
    return ConteudoAparado(ANode->Childrens().FindAnyNs(QStringLiteral("CPF")));
}

void LerAssinatura(const TDIDuXmlNode* ANode, TSignature& Assinatura)
{
    if (!ANode)
        return;
    // Um elemento ausente em qualquer ponto do caminho dá o valor vazio.
    auto Filho = [](const TDIDuXmlNode* Pai, const char* Nome) -> const TDIDuXmlNode* {
        return Pai ? Pai->Childrens().FindAnyNs(QString::fromLatin1(Nome)) : nullptr;
    };
    const TDIDuXmlNode* Reference = Filho(Filho(ANode, "SignedInfo"), "Reference");
    const TDIDuXmlNode* X509Data = Filho(Filho(ANode, "KeyInfo"), "X509Data");
    Assinatura.SetURI(
        Reference ? LerConteudoAtributo(Reference->Attributes().GetItem(QStringLiteral("URI")))
                  : QString());
    Assinatura.SetDigestValue(ConteudoAparado(Filho(Reference, "DigestValue")));
    Assinatura.SetSignatureValue(ConteudoAparado(Filho(ANode, "SignatureValue")));
    Assinatura.SetX509Certificate(ConteudoAparado(Filho(X509Data, "X509Certificate")));
}

double TextoParaNumero(const QString& Texto, bool* Ok)
{
    QString Numero = Texto.trimmed();
    // The rightmost "." or "," is the decimal separator, and earlier ones are dropped: "1.234,56"
    // becomes "1234.56" and reads 1234.56, while "1,234" reads 1.234. Parsing then uses the C
    // locale.
    const int Ultimo =
        std::max(Numero.lastIndexOf(QLatin1Char('.')), Numero.lastIndexOf(QLatin1Char(',')));
    if (Ultimo >= 0) {
        QString Inteira = Numero.left(Ultimo);
        Inteira.remove(QLatin1Char('.')).remove(QLatin1Char(','));
        Numero = Inteira + QLatin1Char('.') + Numero.mid(Ultimo + 1);
    }
    bool Convertido = false;
    const double Valor = QLocale::c().toDouble(Numero, &Convertido);
    if (Ok)
        *Ok = Convertido;
    return Convertido ? Valor : 0.0;
}

namespace {

[[noreturn]] void DataInvalida(const QString& Texto)
{
    throw EDIDuException(QStringLiteral("'%1' não é uma data e hora válida").arg(Texto));
}

int Numero(const QString& Parte, const QString& Original)
{
    bool Ok = false;
    const int Valor = Parte.toInt(&Ok);
    // Empty parts and explicit signs, which toInt would accept, are rejected, so "+05" or "-1"
    // inside a date throws instead of reading as a number.
    if (!Ok || Parte.isEmpty() || Parte.startsWith(QLatin1Char('-')) ||
        Parte.startsWith(QLatin1Char('+')))
        DataInvalida(Original);
    return Valor;
}

} // namespace

QDateTime TextoParaDataHora(const QString& Texto, const QString& FormatoData)
{
    const QString Original = Texto;
    QString T = Texto.trimmed().toUpper();
    if (T.endsWith(QLatin1Char('Z')))
        T.chop(1);
    static const QRegularExpression Fuso(QStringLiteral("[+-]\\d{2}:\\d{2}$"));
    // O deslocamento só existe depois de uma hora (uma data "2024-03-05" termina em "-03-05").
    if (T.contains(QLatin1Char(':'))) {
        const QRegularExpressionMatch M = Fuso.match(T);
        // For "2024-03-05T10:20:30-03:00" the match at index 19 lies past the colon at 13, so it
        // is cut and the time stays 10:20:30 with no conversion.
        if (M.hasMatch() && M.capturedStart() > T.indexOf(QLatin1Char(':')))
            T.truncate(M.capturedStart());
    }
    T = T.trimmed();

    QString ParteData = T;
    QString ParteHora;
    // The text is already upper-cased, so a lowercase "t" separates too.
    const int Separador = T.indexOf(QRegularExpression(QStringLiteral("[T ]")));
    if (Separador >= 0) {
        ParteData = T.left(Separador);
        ParteHora = T.mid(Separador + 1).trimmed();
    }
    ParteData.replace(QLatin1Char('-'), QLatin1Char('/'))
        .replace(QLatin1Char('.'), QLatin1Char('/'));

    int Ano = 0, Mes = 0, Dia = 1;
    const bool SemSeparador = !ParteData.contains(QLatin1Char('/'));
    // Compact forms ignore FormatoData: "202403" gives 1 March 2024 and "20240305" gives 5 March
    // 2024.
    if (SemSeparador && ParteData.size() == 6) {
        Ano = Numero(ParteData.left(4), Original);
        Mes = Numero(ParteData.mid(4, 2), Original);
    } else if (SemSeparador && ParteData.size() == 8) {
        Ano = Numero(ParteData.left(4), Original);
        Mes = Numero(ParteData.mid(4, 2), Original);
        Dia = Numero(ParteData.mid(6, 2), Original);
    } else if (ParteData.size() == 7 && ParteData.count(QLatin1Char('/')) == 1) {
        Mes = Numero(ParteData.left(2), Original);
        Ano = Numero(ParteData.mid(3), Original);
    } else {
        const QStringList Partes = ParteData.split(QLatin1Char('/'));
        if (Partes.size() != 3)
            DataInvalida(Original);
        // Posição do ano, do mês e do dia conforme o formato.
        const QStringList Ordem = FormatoData.toUpper().split(QLatin1Char('/'));
        for (int I = 0; I < 3; ++I) {
            const QString Campo = Ordem.value(I);
            if (Campo.startsWith(QLatin1Char('Y'))) {
                if (Partes[I] == QStringLiteral("0000"))
                    return {};
                Ano = Numero(Partes[I], Original);
                // Years of one or two digits are counted from 2000, so "05/03/24" with
                // "DD/MM/YYYY" gives 5 March 2024.
                if (Partes[I].size() <= 2)
                    Ano += 2000;
            } else if (Campo.startsWith(QLatin1Char('M'))) {
                Mes = Numero(Partes[I], Original);
            } else if (Campo.startsWith(QLatin1Char('D'))) {
                Dia = Numero(Partes[I], Original);
            } else {
                DataInvalida(Original);
            }
        }
    }
    // A year parsing to 0 with three or more digits, such as "000", gives a null result instead of
    // an error.
    if (Ano == 0)
        return {};
    const QDate Data(Ano, Mes, Dia);
    if (!Data.isValid())
        DataInvalida(Original);

    QTime Hora(0, 0);
    if (!ParteHora.isEmpty()) {
        // Fractional seconds are cut before splitting, so "10:20:30.123" reads 10:20:30, and
        // "10:20" gets seconds 0.
        const int Ponto = ParteHora.indexOf(QLatin1Char('.'));
        if (Ponto >= 0)
            ParteHora.truncate(Ponto);
        const QStringList Partes = ParteHora.split(QLatin1Char(':'));
        if (Partes.size() < 2 || Partes.size() > 3)
            DataInvalida(Original);
        Hora = QTime(Numero(Partes[0], Original), Numero(Partes[1], Original),
                     Partes.size() == 3 ? Numero(Partes[2], Original) : 0);
        if (!Hora.isValid())
            DataInvalida(Original);
    }
    return QDateTime(Data, Hora);
}

QByteArray CarregarArquivoTexto(const QString& CaminhoArquivo)
{
    QFile Arquivo(CaminhoArquivo);
    if (!Arquivo.open(QIODevice::ReadOnly))
        throw EDIDuException(
            QStringLiteral("Não foi possível abrir o arquivo \"%1\".").arg(CaminhoArquivo));
    QByteArray Bytes = Arquivo.readAll();
    // Marca de ordem de bytes: UTF-8 sai sem ela; UTF-16 vira UTF-8.
    if (Bytes.startsWith("\xEF\xBB\xBF")) {
        Bytes.remove(0, 3);
    } else if (Bytes.startsWith("\xFF\xFE") || Bytes.startsWith("\xFE\xFF")) {
        QStringDecoder Decodificador(Bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                                  : QStringDecoder::Utf16BE);
        Bytes = QString(Decodificador.decode(Bytes.mid(2))).toUtf8();
    }
    QByteArray Texto;
    // About 2.5% extra is reserved for the line-end bytes added below.
    Texto.reserve(Bytes.size() + Bytes.size() / 40);
    qsizetype Inicio = 0;
    // Each LF, CR or CR LF ends a line, and every line, the last included, gets CR LF: "a\nb"
    // gives "a\r\nb\r\n", and "a\r\n" comes out unchanged. An empty file gives empty.
    while (Inicio < Bytes.size()) {
        qsizetype Fim = Inicio;
        while (Fim < Bytes.size() && Bytes[Fim] != '\n' && Bytes[Fim] != '\r')
            ++Fim;
        Texto += Bytes.mid(Inicio, Fim - Inicio);
        Texto += "\r\n";
        // A CR directly followed by LF is consumed as one break, not two empty lines.
        if (Fim < Bytes.size() && Bytes[Fim] == '\r' && Fim + 1 < Bytes.size() &&
            Bytes[Fim + 1] == '\n')
            ++Fim;
        Inicio = Fim + 1;
    }
    return Texto;
}
