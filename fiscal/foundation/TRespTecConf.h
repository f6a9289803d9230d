// Configurações do responsável técnico (identificador e código do CSRT).
#pragma once

#include <QString>

class TConfiguracoes;
class TIniFile;

/// Identificador e código do CSRT com que o gerador da nota calcula o hash do responsável
/// técnico.
class TRespTecConf
{
public:
    explicit TRespTecConf(TConfiguracoes& AConfiguracoes);
    virtual ~TRespTecConf();
    TRespTecConf(const TRespTecConf&) = delete;
    TRespTecConf& operator=(const TRespTecConf&) = delete;

    QString Name() const { return QStringLiteral("RespTecConf"); }
    virtual void Assign(TRespTecConf& DeRespTecConf);
    virtual void GravarIni(TIniFile& AIni);
    virtual void LerIni(const TIniFile& AIni);

    int IdCSRT() const { return FIdCSRT; }
    void SetIdCSRT(int Valor) { FIdCSRT = Valor; }
    QString CSRT() const { return FCSRT; }
    void SetCSRT(const QString& Valor) { FCSRT = Valor; }

protected:
    TConfiguracoes& fpConfiguracoes;

private:
    int FIdCSRT = 0;
    QString FCSRT;
};
