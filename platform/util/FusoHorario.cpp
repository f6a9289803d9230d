/*
 * Works out the UTC offset, in minutes, for a Brazilian state at a given wall-clock time, in one
 * of three modes read from TTimeZoneConf: the computer's zone, the state's standard offset plus
 * summer time, or a configured text. Summer time is decided from date rules: the season's start
 * and end Sundays, with the end moved past Carnival using the Easter date. These dates are
 * compared as plain wall-clock values and never converted. The offset feeds the "+hh:mm" text and
 * the timestamp with zone, and DataHoraAtualNoFuso applies the same choice to the current UTC
 * time.
 */
#include "platform/util/FusoHorario.h"

namespace {

// A mesma data e hora de relógio como UTC, para comparar sem conversão de fuso.
QDateTime Relogio(const QDate& Data, const QTime& Hora = QTime(0, 0))
{
    return QDateTime(Data, Hora, Qt::UTC);
}

QDate EnesimoDomingo(int Ano, int Mes, int N)
{
    QDate Dia(Ano, Mes, 1);
    // Moves the first of the month forward to its first Sunday. On 1 Oct 2017, a Sunday, dayOfWeek
    // is 7 and the step is 0, so N = 3 gives 15 Oct.
    Dia = Dia.addDays((7 - Dia.dayOfWeek()) % 7); // dayOfWeek: domingo é 7
    return Dia.addDays(7 * (N - 1));
}

// Início da temporada do ano; data nula quando não há.
QDate InicioVerao(int Ano)
{
    if (Ano < 2018)
        return EnesimoDomingo(Ano, 10, 3);
    if (Ano == 2018)
        return EnesimoDomingo(Ano, 11, 1);
    return {};
}

// Fim da temporada que termina no ano; data nula quando não há.
QDate FimVerao(int Ano)
{
    if (Ano >= 2020)
        return {};
    const QDate Domingo = EnesimoDomingo(Ano, 2, 3);
    // When the third Sunday is Easter minus 49 days (Carnival Sunday), the end moves a week later.
    // In 2012 Easter is 8 Apr; minus 49 is 19 Feb, the third Sunday, so the season ends 26 Feb.
    return Domingo == DomingoDePascoa(Ano).addDays(-49) ? Domingo.addDays(7) : Domingo;
}

int DeslocamentoComputador(const QDateTime& DataHora)
{
    // Reads the same date and time as the machine's local time, so the offset is the one the
    // computer applies at that wall-clock moment, summer time included.
    return QDateTime(DataHora.date(), DataHora.time(), Qt::LocalTime).offsetFromUtc() / 60;
}

} // namespace

std::optional<int> DeslocamentoPadraoUF(const QString& UF)
{
    static const QString Todas = QStringLiteral(
        ".AC.AL.AP.AM.BA.CE.DF.ES.GO.MA.MT.MS.MG.PA.PB.PR.PE.PI.RJ.RN.RS.RO.RR.SC.SP.SE.TO.");
    const QString Sigla = UF.trimmed().toUpper();
    if (Sigla.size() != 2 || !Todas.contains(QLatin1Char('.') + Sigla + QLatin1Char('.')))
        return std::nullopt;
    if (Sigla == QLatin1String("AC"))
        return -300;
    if (QStringLiteral(".AM.MT.MS.RO.RR.").contains(QLatin1Char('.') + Sigla + QLatin1Char('.')))
        return -240;
    return -180;
}

QDate DomingoDePascoa(int Ano)
{
    // Cálculo gregoriano (coincide com a regra de Gauss de 1900 a 2099).
    const int A = Ano % 19;
    const int B = Ano / 100;
    const int C = Ano % 100;
    const int D = B / 4;
    const int E = B % 4;
    const int F = (B + 8) / 25;
    const int G = (B - F + 1) / 3;
    const int H = (19 * A + B - D - G + 15) % 30;
    const int I = C / 4;
    const int K = C % 4;
    const int L = (32 + 2 * E + 2 * I - H - K) % 7;
    const int M = (A + 11 * H + 22 * L) / 451;
    const int Mes = (H + L - 7 * M + 114) / 31;
    const int Dia = (H + L - 7 * M + 114) % 31 + 1;
    return QDate(Ano, Mes, Dia);
}

bool HorarioVeraoAtivo(const QString& UF, const QDateTime& DataHora)
{
    const QString Sigla = UF.trimmed().toUpper();
    if (Sigla.size() != 2 || !DataHora.isValid() ||
        !QStringLiteral(".MT.MS.GO.MG.ES.RJ.SP.PR.SC.RS.DF.")
             .contains(QLatin1Char('.') + Sigla + QLatin1Char('.')))
        return false;
    // January to September belong to the season that began the previous October, so 5 Feb 2018
    // checks the 2017 season.
    const int Temporada =
        DataHora.date().month() < 10 ? DataHora.date().year() - 1 : DataHora.date().year();
    const QDate Inicio = InicioVerao(Temporada);
    const QDate Fim = FimVerao(Temporada + 1);
    // From the 2019 season on there is no end date, so summer time is never active.
    if (Fim.isNull())
        return false;
    const QDateTime Instante = Relogio(DataHora.date(), DataHora.time());
    // An instant equal to the end Sunday's midnight still counts as summer time; any later time
    // that day does not.
    return (Inicio.isNull() || Instante >= Relogio(Inicio)) && Instante <= Relogio(Fim);
}

int DeslocamentoFuso(const QString& UF, const QDateTime& DataHora,
                     const TTimeZoneConf& Configuracao)
{
    switch (Configuracao.ModoDeteccao()) {
    case TTimeZoneModoDeteccao::tzPCN:
        if (const std::optional<int> Padrao = DeslocamentoPadraoUF(UF))
            return *Padrao + (HorarioVeraoAtivo(UF, DataHora) ? 60 : 0);
        break;
    case TTimeZoneModoDeteccao::tzManual:
        if (const std::optional<int> Manual =
                TTimeZoneConf::LerDeslocamento(Configuracao.TimeZoneStr()))
            return *Manual;
        break;
    case TTimeZoneModoDeteccao::tzSistema:
        break;
    }
    // Reached for tzSistema, for tzPCN with an unknown state, and for tzManual when the text can't
    // be read.
    return DeslocamentoComputador(DataHora);
}

QString TextoDeslocamento(int Minutos)
{
    // The sign is written apart from the hours, so -30 gives "-00:30" without losing the minus,
    // and -210 gives "-03:30".
    const int Absoluto = Minutos < 0 ? -Minutos : Minutos;
    return QStringLiteral("%1%2:%3")
        .arg(Minutos < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(Absoluto / 60, 2, 10, QLatin1Char('0'))
        .arg(Absoluto % 60, 2, 10, QLatin1Char('0'));
}

QString FusoHorarioUF(const QString& UF, const QDateTime& DataHora,
                      const TTimeZoneConf& Configuracao)
{
    return TextoDeslocamento(DeslocamentoFuso(UF, DataHora, Configuracao));
}

QString DataHoraComFuso(const QDateTime& DataHora, const QString& UF,
                        const TTimeZoneConf& Configuracao)
{
    return DataHora.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")) +
           FusoHorarioUF(UF, DataHora, Configuracao);
}

QDateTime DataHoraAtualNoFuso(const QString& UF, const TTimeZoneConf& Configuracao)
{
    const QDateTime Local = QDateTime::currentDateTime();
    const QDateTime Utc = Local.toUTC();
    std::optional<int> Deslocamento;
    if (Configuracao.ModoDeteccao() == TTimeZoneModoDeteccao::tzManual) {
        Deslocamento = TTimeZoneConf::LerDeslocamento(Configuracao.TimeZoneStr());
    } else if (Configuracao.ModoDeteccao() != TTimeZoneModoDeteccao::tzPCN) {
        return Local;
    } else if (const std::optional<int> Padrao = DeslocamentoPadraoUF(UF)) {
        // Summer time is judged on the state's standard-time wall clock, because the season rules
        // are written as local dates.
        const QDateTime Padronizado = Utc.addSecs(*Padrao * 60);
        const bool Verao = HorarioVeraoAtivo(UF, Relogio(Padronizado.date(), Padronizado.time()));
        Deslocamento = *Padrao + (Verao ? 60 : 0);
    }
    if (!Deslocamento)
        return Local;
    const QDateTime NoFuso = Utc.addSecs(*Deslocamento * 60);
    // Tagged as local time only to carry the target zone's wall clock; this is a different instant
    // from now whenever the computer's zone differs.
    return QDateTime(NoFuso.date(), NoFuso.time(), Qt::LocalTime);
}
