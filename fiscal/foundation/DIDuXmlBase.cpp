// Rotinas comuns dos escritores e leitores tipados de XML: tipos de campo, ambiente, filtro de
// texto e leitura tipada do conteúdo dos nós.
#include "fiscal/foundation/DIDuXmlBase.h"

#include "fiscal/foundation/EDIDuException.h"

#include <QLocale>
#include <QRegularExpression>

double TextoParaNumero(const QString& Texto, bool* Ok)
{
    QString Numero = Texto.trimmed();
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
        if (M.hasMatch() && M.capturedStart() > T.indexOf(QLatin1Char(':')))
            T.truncate(M.capturedStart());
    }
    T = T.trimmed();

    QString ParteData = T;
    QString ParteHora;
    const int Separador = T.indexOf(QRegularExpression(QStringLiteral("[T ]")));
    if (Separador >= 0) {
        ParteData = T.left(Separador);
        ParteHora = T.mid(Separador + 1).trimmed();
    }
    ParteData.replace(QLatin1Char('-'), QLatin1Char('/'))
        .replace(QLatin1Char('.'), QLatin1Char('/'));

    int Ano = 0, Mes = 0, Dia = 1;
    const bool SemSeparador = !ParteData.contains(QLatin1Char('/'));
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
    if (Ano == 0)
        return {};
    const QDate Data(Ano, Mes, Dia);
    if (!Data.isValid())
        DataInvalida(Original);

    QTime Hora(0, 0);
    if (!ParteHora.isEmpty()) {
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
