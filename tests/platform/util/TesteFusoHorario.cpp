// Fusos das UFs, horário de verão, datas com fuso e a configuração de fuso.
#include "platform/util/FusoHorario.h"

#include "tests/support/ImpressaoQt.h"

#include <gtest/gtest.h>

namespace {

// Builds a local QDateTime with no explicit zone; omitted fields are zero, so DH(2018, 2, 18) is
// midnight.
QDateTime DH(int Ano, int Mes, int Dia, int Hora = 0, int Minuto = 0, int Segundo = 0)
{
    return QDateTime(QDate(Ano, Mes, Dia), QTime(Hora, Minuto, Segundo));
}

TTimeZoneConf Configuracao(TTimeZoneModoDeteccao Modo, const QString& Texto = QString())
{
    TTimeZoneConf Conf;
    Conf.SetModoDeteccao(Modo);
    Conf.SetTimeZoneStr(Texto);
    return Conf;
}

} // namespace

// Offsets are minutes from UTC and the UF is matched without case, so AC at -300 is five hours
// behind; unknown, empty or prefixed codes give an empty result.
TEST(FusoHorario, DeslocamentoPadraoEPascoa)
{
    EXPECT_EQ(DeslocamentoPadraoUF("AC"), -300);
    EXPECT_EQ(DeslocamentoPadraoUF("am"), -240);
    EXPECT_EQ(DeslocamentoPadraoUF("RR"), -240);
    EXPECT_EQ(DeslocamentoPadraoUF("SP"), -180);
    EXPECT_EQ(DeslocamentoPadraoUF("TO"), -180);
    EXPECT_FALSE(DeslocamentoPadraoUF("EX"));
    EXPECT_FALSE(DeslocamentoPadraoUF(""));
    EXPECT_FALSE(DeslocamentoPadraoUF(".SP"));

    // Inclui os dois casos de exceção da regra de Gauss (1954 e 1981).
    EXPECT_EQ(DomingoDePascoa(2024), QDate(2024, 3, 31));
    EXPECT_EQ(DomingoDePascoa(2019), QDate(2019, 4, 21));
    EXPECT_EQ(DomingoDePascoa(2000), QDate(2000, 4, 23));
    EXPECT_EQ(DomingoDePascoa(1954), QDate(1954, 4, 18));
    EXPECT_EQ(DomingoDePascoa(1981), QDate(1981, 4, 19));
}

// The cases bracket each season edge: the start Sunday counts from midnight, the end Sunday only
// at exactly midnight, so one second later is false; 2012 ends a week late, 2018 starts in
// November, and there is no season from 2019 on.
TEST(FusoHorario, HorarioVeraoAtivo)
{
    struct Caso
    {
        const char* UF;
        QDateTime DataHora;
        bool Esperado;
    };
    const Caso Casos[] = {
        {"SP", DH(2017, 12, 1, 12), true},
        {"sp", DH(2017, 12, 1, 12), true},
        {"BA", DH(2017, 12, 1, 12), false},      // UF sem horário de verão
        {"SP", DH(2017, 10, 14, 23, 59), false}, // véspera do terceiro domingo de outubro
        {"SP", DH(2017, 10, 15), true},
        {"SP", DH(2018, 2, 18), true}, // meia-noite do terceiro domingo de fevereiro
        {"SP", DH(2018, 2, 18, 0, 0, 1), false},
        {"RS", DH(2012, 2, 20), true}, // 19/02/2012 era domingo de Carnaval: uma semana a mais
        {"RS", DH(2012, 2, 26), true},
        {"RS", DH(2012, 2, 27), false},
        {"DF", DH(2018, 10, 25), false}, // em 2018 começou no primeiro domingo de novembro
        {"DF", DH(2018, 11, 4), true},
        {"DF", DH(2019, 2, 17), true},
        {"DF", DH(2019, 2, 18), false},
        {"SP", DH(2019, 12, 1), false}, // não houve temporada 2019-2020
        {"SP", DH(2020, 1, 10), false},
        {"SP", DH(2030, 1, 10), false},
        {"SP", QDateTime(), false},
    };
    // Streaming the UF and ISO date lets a failing case identify itself.
    for (const Caso& C : Casos)
        EXPECT_EQ(HorarioVeraoAtivo(C.UF, C.DataHora), C.Esperado)
            << C.UF << " " << C.DataHora.toString(Qt::ISODate).toStdString();
}

// PCN derives the offset from the UF, Manual uses its own text, and Manual with no text or Sistema
// (even with a text) fall back to the computer's offset.
TEST(FusoHorario, DataHoraComFusoPeloModo)
{
    const TTimeZoneConf PCN = Configuracao(TTimeZoneModoDeteccao::tzPCN);
    const TTimeZoneConf Manual = Configuracao(TTimeZoneModoDeteccao::tzManual, "+01:30");
    const TTimeZoneConf ManualVazio = Configuracao(TTimeZoneModoDeteccao::tzManual);
    const TTimeZoneConf Sistema = Configuracao(TTimeZoneModoDeteccao::tzSistema, "-05:00");
    const QDateTime Marco = DH(2024, 3, 5, 14, 30);
    // The fallback is the computer's own offset for Marco, turned from seconds into minutes and
    // formatted the same way.
    const QString Computador =
        TextoDeslocamento(QDateTime(Marco.date(), Marco.time()).offsetFromUtc() / 60);

    // In March 2024 there is no daylight saving, so each UF gets its standard offset: SP -03:00,
    // AM -04:00, AC -05:00.
    EXPECT_EQ(DataHoraComFuso(Marco, "SP", PCN), "2024-03-05T14:30:00-03:00");
    EXPECT_EQ(DataHoraComFuso(Marco, "AM", PCN), "2024-03-05T14:30:00-04:00");
    EXPECT_EQ(DataHoraComFuso(Marco, "AC", PCN), "2024-03-05T14:30:00-05:00");
    EXPECT_EQ(FusoHorarioUF("SP", DH(2017, 12, 1, 10), PCN), "-02:00"); // horário de verão
    EXPECT_EQ(FusoHorarioUF("MT", DH(2017, 12, 1, 10), PCN), "-03:00");
    EXPECT_EQ(FusoHorarioUF("AM", DH(2017, 12, 1, 10), PCN), "-04:00"); // AM não tinha verão
    EXPECT_EQ(FusoHorarioUF("SP", Marco, Manual), "+01:30");
    // Sem UF válida, sem texto, ou no modo do sistema: o fuso do computador.
    EXPECT_EQ(FusoHorarioUF("XX", Marco, PCN), Computador);
    EXPECT_EQ(FusoHorarioUF("SP", Marco, ManualVazio), Computador);
    EXPECT_EQ(FusoHorarioUF("AC", Marco, Sistema), Computador);

    // Minutes become signed hours and minutes: 330 is 5 h 30 ahead and -570 is 9 h 30 behind.
    EXPECT_EQ(TextoDeslocamento(0), "+00:00");
    EXPECT_EQ(TextoDeslocamento(330), "+05:30");
    EXPECT_EQ(TextoDeslocamento(-570), "-09:30");
}

// SetTimeZoneStr takes a sign, two-digit hours up to 14 and minutes below 60, with surrounding
// spaces, or an empty text; anything else throws and keeps the earlier value.
TEST(FusoHorario, TextoDoFusoEHoraAtual)
{
    TTimeZoneConf Conf;
    for (const char* Valido : {"-03:00", "+00:00", " +14:00 ", ""})
        EXPECT_NO_THROW(Conf.SetTimeZoneStr(Valido)) << Valido;
    for (const char* Invalido : {"-3:00", "03:00", "+15:00", "-03:60", "abc", "-03:00x"}) {
        EXPECT_THROW(Conf.SetTimeZoneStr(Invalido), ETimeZoneInvalido) << Invalido;
        EXPECT_EQ(Conf.TimeZoneStr(), "") << "o texto anterior fica";
    }

    // O processo tem uma configuração só, que recebe cópias.
    TimeZoneConf().Assign(Configuracao(TTimeZoneModoDeteccao::tzManual, "+00:00"));
    // With the process configuration at manual +00:00, SP's current wall clock equals UTC's; the
    // 5-second margin covers the time between the two reads.
    EXPECT_EQ(TimeZoneConf().TimeZoneStr(), "+00:00");
    const QDateTime Utc = QDateTime::currentDateTimeUtc();
    const QDateTime NoFuso = DataHoraAtualNoFuso("SP");
    EXPECT_LE(std::abs(QDateTime(NoFuso.date(), NoFuso.time(), Qt::UTC).secsTo(Utc)), 5);
    // An explicit PCN configuration overrides the process one, so AC's wall clock is UTC minus
    // five hours.
    const QDateTime NoAcre = DataHoraAtualNoFuso("AC", Configuracao(TTimeZoneModoDeteccao::tzPCN));
    EXPECT_LE(std::abs(QDateTime(NoAcre.date(), NoAcre.time(), Qt::UTC)
                           .secsTo(QDateTime::currentDateTimeUtc().addSecs(-5 * 3600))),
              5);
    // Restoring a default configuration leaves later tests with the process default, under which
    // SP's current time matches the computer's local time.
    TimeZoneConf().Assign(TTimeZoneConf());
    EXPECT_LE(std::abs(DataHoraAtualNoFuso("SP").secsTo(QDateTime::currentDateTime())), 5);
}
