// Fusos horários das UFs, horário de verão e datas com o deslocamento UTC.
#pragma once

#include "platform/util/TTimeZoneConf.h"

#include <QDateTime>
#include <QString>

#include <optional>

/// Deslocamento padrão da UF em minutos, sem horário de verão: -300 no AC; -240 em AM, MT, MS,
/// RO e RR; -180 nas demais. Vazio para uma sigla que não é UF.
std::optional<int> DeslocamentoPadraoUF(const QString& UF);

/// Verdadeiro quando o instante (hora de relógio) cai no horário de verão da UF. O ano da
/// temporada é o de DataHora, um a menos antes de outubro; a temporada começa à meia-noite do
/// terceiro domingo de outubro (até 2017; em 2018 no primeiro domingo de novembro) e termina à
/// meia-noite do terceiro domingo de fevereiro do ano seguinte, uma semana depois quando esse
/// domingo é o de Carnaval; não há temporada que termine de 2020 em diante. Só valem as UFs de
/// ".MT.MS.GO.MG.ES.RJ.SP.PR.SC.RS.DF.".
bool HorarioVeraoAtivo(const QString& UF, const QDateTime& DataHora);

/// Domingo de Páscoa do ano.
QDate DomingoDePascoa(int Ano);

/// Deslocamento UTC em minutos para a UF no instante, conforme a configuração: tzSistema o do
/// computador; tzPCN o da UF com o horário de verão; tzManual o texto configurado. Sem UF válida
/// (tzPCN) ou sem texto (tzManual), o do computador.
int DeslocamentoFuso(const QString& UF, const QDateTime& DataHora,
                     const TTimeZoneConf& Configuracao = TimeZoneConf());

/// Minutos como texto de fuso: -180 dá "-03:00", 0 dá "+00:00".
QString TextoDeslocamento(int Minutos);

/// O fuso da UF no instante como texto ("-03:00"), conforme a configuração.
QString FusoHorarioUF(const QString& UF, const QDateTime& DataHora,
                      const TTimeZoneConf& Configuracao = TimeZoneConf());

/// "yyyy-MM-ddThh:mm:ss" da hora de relógio seguido do fuso da UF: "2024-03-05T14:30:00-03:00".
QString DataHoraComFuso(const QDateTime& DataHora, const QString& UF,
                        const TTimeZoneConf& Configuracao = TimeZoneConf());

/// A hora atual no fuso da configuração (hora de relógio): no modo tzSistema a do computador;
/// nos outros, a hora UTC levada ao fuso da UF (tzPCN) ou do texto (tzManual).
QDateTime DataHoraAtualNoFuso(const QString& UF,
                              const TTimeZoneConf& Configuracao = TimeZoneConf());
