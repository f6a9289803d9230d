// Configuração do fuso horário das datas e horas dos documentos fiscais.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <stdexcept>

/// De onde vem o fuso: do computador, da UF do documento ou de um texto fixo.
enum class TTimeZoneModoDeteccao : quint8
{
    tzSistema,
    tzPCN,
    tzManual
};

/// Texto de fuso recusado por TTimeZoneConf::SetTimeZoneStr.
class ETimeZoneInvalido : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Modo e texto do fuso horário; o motor fiscal guarda um por componente e copia-o para a
/// configuração do processo (TimeZoneConf()) antes de escrever as datas com fuso.
class TTimeZoneConf
{
public:
    TTimeZoneModoDeteccao ModoDeteccao() const { return FModoDeteccao; }
    void SetModoDeteccao(TTimeZoneModoDeteccao Modo) { FModoDeteccao = Modo; }

    /// O fuso do modo tzManual, como "-03:00".
    QString TimeZoneStr() const { return FTimeZoneStr; }
    /// Aceita vazio ou sinal, horas (00 a 14), ":" e minutos (00 a 59); o resto lança
    /// ETimeZoneInvalido "Fuso horário inválido: <texto>. Informe no formato -03:00".
    void SetTimeZoneStr(const QString& Texto);

    void Assign(const TTimeZoneConf& Origem) { *this = Origem; }

    /// O deslocamento em minutos de um texto como "-03:00"; vazio quando o texto não serve.
    static std::optional<int> LerDeslocamento(const QString& Texto);

private:
    TTimeZoneModoDeteccao FModoDeteccao = TTimeZoneModoDeteccao::tzSistema;
    QString FTimeZoneStr;
};

/// A configuração de fuso do processo, usada pelas datas com fuso (FusoHorario.h). É lida e
/// escrita na thread da interface, como todo o motor fiscal.
TTimeZoneConf& TimeZoneConf();
